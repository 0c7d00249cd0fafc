#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// Key texts: "" no key, one character an ordinary key, "\0" plus scan code an extended key.
inline const std::string kKeyEnter = "\r";
inline const std::string kKeyEsc = "\x1b";
inline const std::string kKeyTab = "\t";
inline const std::string kKeyBackspace = "\b";

inline std::string extendedKey(char scanCode) {
    return std::string{'\0', scanCode};
}

inline const std::string kKeyUp = extendedKey('H');
inline const std::string kKeyDown = extendedKey('P');
inline const std::string kKeyLeft = extendedKey('K');
inline const std::string kKeyRight = extendedKey('M');
inline const std::string kKeyInsert = extendedKey('R');
inline const std::string kKeyDelete = extendedKey('S');
inline const std::string kKeyHome = extendedKey('G');
inline const std::string kKeyEnd = extendedKey('O');
inline const std::string kKeyPageUp = extendedKey('I');
inline const std::string kKeyPageDown = extendedKey('Q');
// A key with no PC counterpart: extended, with a scan code no PC key has.
inline const std::string kKeyUnknown = extendedKey('\0');
// F1-F10 are scan codes 59-68.
inline std::string functionKey(int n) {
    return extendedKey(static_cast<char>(58 + n));
}

inline bool isExtendedKey(std::string_view key) {
    return key.size() == 2 && key[0] == '\0';
}

// Code of the key's first character as the PC reports it: 0 for an extended key.
inline int keyCode(std::string_view key) {
    return key.empty() ? -1 : static_cast<unsigned char>(key[0]);
}

}  // namespace tarnok
