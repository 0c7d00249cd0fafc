/*
 * Turns key texts into words for spoken sentences and KeyPlace values into their names. keyName
 * sends extended keys to extendedName and names the others itself, and keyRefusedSentence builds
 * on its result.
 */
#include "screen/key_names.h"

#include "screen/keys.h"

namespace tarnok {

namespace {

std::string extendedName(char scan) {
    switch (scan) {
        case 'H':
            return "Up";
        case 'P':
            return "Down";
        case 'K':
            return "Left";
        case 'M':
            return "Right";
        case 'R':
            return "Insert";
        case 'S':
            return "Delete";
        case 'G':
            return "Home";
        case 'O':
            return "End";
        case 'I':
            return "Page Up";
        case 'Q':
            return "Page Down";
        default:
            break;
    }
    // Function keys are numbered from their scan code: 59 gives F1 and 68 gives F10.
    const int code = static_cast<unsigned char>(scan);
    if (code >= 59 && code <= 68) return "F" + std::to_string(code - 58);
    return "That key";
}

}  // namespace

std::string keyName(std::string_view key) {
    if (isExtendedKey(key)) return extendedName(key[1]);
    if (key == kKeyEnter) return "Enter";
    if (key == kKeyEsc) return "Esc";
    if (key == kKeyTab) return "Tab";
    if (key == kKeyBackspace) return "Backspace";
    if (key == " ") return "Space";
    // Catches the empty text, longer texts, control codes and codes beyond ASCII. Space lies below
    // '!', so it has to be named before this test.
    if (key.size() != 1 || key[0] < '!' || key[0] > '~') return "That key";
    const char c = key[0];
    // A small letter is named by its capital, so "r" and "R" both give "R".
    return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

std::string keyRefusedSentence(std::string_view key) {
    return keyName(key) + " refused.";
}

// Returns string literals, which stay valid for the whole run and are not freed by the caller.
const char* keyPlaceName(KeyPlace place) {
    switch (place) {
        case KeyPlace::None:
            return "None";
        case KeyPlace::Continue:
            return "Continue";
        case KeyPlace::Enter:
            return "Enter";
        case KeyPlace::Title:
            return "Title";
        case KeyPlace::Number:
            return "Number";
        case KeyPlace::Name:
            return "Name";
        case KeyPlace::Turn:
            return "Turn";
        case KeyPlace::Totals:
            return "Totals";
        case KeyPlace::Menu:
            return "Menu";
        case KeyPlace::Winner:
            return "Winner";
        case KeyPlace::YesNo:
            return "YesNo";
        case KeyPlace::Help:
            return "Help";
    }
    // Reached only by a value outside the enum; with no default above, a compiler can warn when a
    // new place lacks its case.
    return "None";
}

}  // namespace tarnok
