#pragma once

#include <string>
#include <vector>

#include "screen/keys.h"

namespace tarnok::testing {

// An extended key's text (a null, then the scan code), as the keyboard hands it on.
inline std::string ext(int scanCode) {
    return extendedKey(static_cast<char>(scanCode));
}

// Key texts as readable codes, so that a failure shows which key went wrong.
inline std::string shown(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += '[';
        for (unsigned char c : key)
            text += ' ' + std::to_string(c);
        text += " ]";
    }
    return text;
}

}  // namespace tarnok::testing
