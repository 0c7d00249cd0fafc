#include "screen/pc_keyboard.h"

#include <cctype>
#include <cstring>

#include "screen/keys.h"

namespace tarnok {

namespace {

bool isKeypadDigitKey(PcKey key) {
    return (key >= PcKey::Keypad0 && key <= PcKey::Keypad9) || key == PcKey::KeypadPeriod;
}

// What a keypad key types with Num Lock on.
char keypadCharacter(PcKey key) {
    if (key == PcKey::KeypadPeriod) return '.';
    return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(PcKey::Keypad0)));
}

// The PC's scan codes of the editing and function keys, with the keypad's own meaning when
// Num Lock is off.
int extendedScanCode(PcKey key, PcModifiers modifiers) {
    switch (key) {
        case PcKey::Up:
        case PcKey::Keypad8:
            return 72;
        case PcKey::Down:
        case PcKey::Keypad2:
            return 80;
        case PcKey::Left:
        case PcKey::Keypad4:
            return 75;
        case PcKey::Right:
        case PcKey::Keypad6:
            return 77;
        case PcKey::Home:
        case PcKey::Keypad7:
            return 71;
        case PcKey::End:
        case PcKey::Keypad1:
            return 79;
        case PcKey::PageUp:
        case PcKey::Keypad9:
            return 73;
        case PcKey::PageDown:
        case PcKey::Keypad3:
            return 81;
        case PcKey::Insert:
        case PcKey::Keypad0:
            return 82;
        case PcKey::Delete:
        case PcKey::KeypadPeriod:
            return 83;
        case PcKey::Keypad5:
            return 76;
        default:
            break;
    }
    if (key >= PcKey::F1 && key <= PcKey::F10) {
        const int n = static_cast<int>(key) - static_cast<int>(PcKey::F1);
        // The PC gives each function key four codes: plain, Shift, Ctrl and Alt.
        if (modifiers.alt) return 104 + n;
        if (modifiers.ctrl) return 94 + n;
        if (modifiers.shift) return 84 + n;
        return 59 + n;
    }
    if (key == PcKey::F11 || key == PcKey::F12) {
        const int n = key == PcKey::F11 ? 0 : 1;
        if (modifiers.alt) return 139 + n;
        if (modifiers.ctrl) return 137 + n;
        if (modifiers.shift) return 135 + n;
        return 133 + n;
    }
    return 0;
}

}  // namespace

std::string pcKeyText(PcKey key, PcModifiers modifiers, bool numLock) {
    if (isKeypadDigitKey(key) && numLock != modifiers.shift && !modifiers.alt)
        return std::string(1, keypadCharacter(key));
    switch (key) {
        case PcKey::None:
            return {};
        case PcKey::Enter:
        case PcKey::KeypadEnter:
            return kKeyEnter;
        case PcKey::Escape:
            return kKeyEsc;
        case PcKey::Backspace:
            return kKeyBackspace;
        case PcKey::Tab:
            return modifiers.shift ? extendedKey(15) : kKeyTab;
        case PcKey::KeypadPlus:
            return "+";
        case PcKey::KeypadMinus:
            return "-";
        case PcKey::KeypadMultiply:
            return "*";
        case PcKey::KeypadDivide:
            return "/";
        default:
            break;
    }
    const int scanCode = extendedScanCode(key, modifiers);
    return scanCode ? extendedKey(static_cast<char>(scanCode)) : std::string{};
}

std::string altKeyText(char character) {
    // Scan codes of the letter rows, in the order of the alphabet.
    static constexpr unsigned char kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                           36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                           31, 20, 22, 47, 17, 45, 21, 44};
    const unsigned char c = static_cast<unsigned char>(character);
    if (std::isalpha(c))
        return extendedKey(static_cast<char>(kLetterScanCodes[std::tolower(c) - 'a']));
    // Alt with a digit row key: 1-9 are 120-128, 0 is 129, then - and =.
    if (c >= '1' && c <= '9') return extendedKey(static_cast<char>(120 + (c - '1')));
    if (c == '0') return extendedKey(static_cast<char>(129));
    if (c == '-') return extendedKey(static_cast<char>(130));
    if (c == '=') return extendedKey(static_cast<char>(131));
    return {};
}

}  // namespace tarnok
