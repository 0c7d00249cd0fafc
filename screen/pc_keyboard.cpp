#include "screen/pc_keyboard.h"

#include <cctype>
#include <cstring>

#include "screen/cp437.h"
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

// Scan codes of the cursor block (the keypad's own with Num Lock off): plain, with Ctrl and
// with Alt, as the enhanced keyboard gives them. Alt with the keypad's 5 gives nothing.
struct CursorCodes {
    PcKey key;
    PcKey keypad;
    int plain, ctrl, alt;
};
constexpr CursorCodes kCursorCodes[] = {
    {PcKey::Up, PcKey::Keypad8, 72, 141, 152},
    {PcKey::Down, PcKey::Keypad2, 80, 145, 160},
    {PcKey::Left, PcKey::Keypad4, 75, 115, 155},
    {PcKey::Right, PcKey::Keypad6, 77, 116, 157},
    {PcKey::Home, PcKey::Keypad7, 71, 119, 151},
    {PcKey::End, PcKey::Keypad1, 79, 117, 159},
    {PcKey::PageUp, PcKey::Keypad9, 73, 132, 153},
    {PcKey::PageDown, PcKey::Keypad3, 81, 118, 161},
    {PcKey::Insert, PcKey::Keypad0, 82, 146, 162},
    {PcKey::Delete, PcKey::KeypadPeriod, 83, 147, 163},
    {PcKey::None, PcKey::Keypad5, 76, 143, 0},
};

// The PC's scan codes of the editing and function keys; 0 for none.
int extendedScanCode(PcKey key, PcModifiers modifiers) {
    for (const CursorCodes& c : kCursorCodes)
        if (key == c.key || key == c.keypad)
            return modifiers.alt ? c.alt : modifiers.ctrl ? c.ctrl : c.plain;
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

// Alt with the keys that otherwise give a control code or a keypad sign: their own codes.
int altScanCode(PcKey key) {
    switch (key) {
        case PcKey::Escape:
            return 1;
        case PcKey::Backspace:
            return 14;
        case PcKey::Enter:
            return 28;
        case PcKey::Tab:
            return 165;
        case PcKey::KeypadEnter:
            return 166;
        case PcKey::KeypadDivide:
            return 164;
        case PcKey::KeypadMultiply:
            return 55;
        case PcKey::KeypadMinus:
            return 74;
        case PcKey::KeypadPlus:
            return 78;
        default:
            return 0;
    }
}

}  // namespace

std::string pcKeyText(PcKey key, PcModifiers modifiers, bool numLock) {
    if (isKeypadDigitKey(key) && numLock != modifiers.shift && !modifiers.alt)
        return std::string(1, keypadCharacter(key));
    if (modifiers.alt) {
        const int scanCode = altScanCode(key);
        if (scanCode) return extendedKey(static_cast<char>(scanCode));
    }
    switch (key) {
        case PcKey::None:
            return {};
        case PcKey::Unknown:
            return kKeyUnknown;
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
    // The other character keys, each with its shifted character: the digit row from 1 to =
    // (Alt-1 120 .. Alt-= 131), then the punctuation keys of the letter rows.
    struct OtherKey {
        char plain, shifted;
        unsigned char scanCode;
    };
    static constexpr OtherKey kOtherKeys[] = {
        {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123}, {'5', '%', 124},
        {'6', '^', 125}, {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128}, {'0', ')', 129},
        {'-', '_', 130}, {'=', '+', 131}, {'[', '{', 26},  {']', '}', 27},  {';', ':', 39},
        {'\'', '"', 40}, {'`', '~', 41},  {'\\', '|', 43}, {',', '<', 51},  {'.', '>', 52},
        {'/', '?', 53},
    };
    const unsigned char c = static_cast<unsigned char>(character);
    if (c < 128 && std::isalpha(c))
        return extendedKey(static_cast<char>(kLetterScanCodes[std::tolower(c) - 'a']));
    for (const OtherKey& k : kOtherKeys)
        if (character == k.plain || character == k.shifted)
            return extendedKey(static_cast<char>(k.scanCode));
    return {};
}

std::string characterKeyText(char32_t character, bool alt) {
    if (character == ' ') return " ";
    if (alt) {
        std::string text = character < 0x80 ? altKeyText(static_cast<char>(character)) : "";
        return text.empty() ? kKeyUnknown : text;
    }
    if (character < 0x80) return std::string(1, static_cast<char>(character));
    const int code = typedCp437Code(character);
    return code ? std::string(1, static_cast<char>(code)) : kKeyUnknown;
}

}  // namespace tarnok
