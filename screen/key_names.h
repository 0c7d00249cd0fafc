#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// A key as a player would call it, for sentences told to a screen reader: "R", "4",
// "Space", "Enter", "Esc", "Up", "F1"; "That key" for one without a plain name.
std::string keyName(std::string_view key);
// A key a field or a prompt will not take: "X refused."
std::string keyRefusedSentence(std::string_view key);

}  // namespace tarnok
