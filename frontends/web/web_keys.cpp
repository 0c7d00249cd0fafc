#include "frontends/web/web_keys.h"

#include <cstdint>
#include <utility>

#include "screen/cp437.h"
#include "screen/pc_keyboard.h"

namespace tarnok {

namespace {

// KeyboardEvent.code of every key that is not a plain character.
// clang-format off
constexpr std::pair<std::string_view, PcKey> kNamedKeys[] = {
    {"Numpad0", PcKey::Keypad0}, {"Numpad1", PcKey::Keypad1}, {"Numpad2", PcKey::Keypad2},
    {"Numpad3", PcKey::Keypad3}, {"Numpad4", PcKey::Keypad4}, {"Numpad5", PcKey::Keypad5},
    {"Numpad6", PcKey::Keypad6}, {"Numpad7", PcKey::Keypad7}, {"Numpad8", PcKey::Keypad8},
    {"Numpad9", PcKey::Keypad9}, {"NumpadDecimal", PcKey::KeypadPeriod},
    {"NumpadEnter", PcKey::KeypadEnter}, {"NumpadAdd", PcKey::KeypadPlus},
    {"NumpadSubtract", PcKey::KeypadMinus}, {"NumpadMultiply", PcKey::KeypadMultiply},
    {"NumpadDivide", PcKey::KeypadDivide},
    {"ArrowUp", PcKey::Up}, {"ArrowDown", PcKey::Down}, {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right}, {"Home", PcKey::Home}, {"End", PcKey::End},
    {"PageUp", PcKey::PageUp}, {"PageDown", PcKey::PageDown}, {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"F1", PcKey::F1}, {"F2", PcKey::F2}, {"F3", PcKey::F3}, {"F4", PcKey::F4},
    {"F5", PcKey::F5}, {"F6", PcKey::F6}, {"F7", PcKey::F7}, {"F8", PcKey::F8},
    {"F9", PcKey::F9}, {"F10", PcKey::F10}, {"F11", PcKey::F11}, {"F12", PcKey::F12},
    {"Enter", PcKey::Enter}, {"Escape", PcKey::Escape}, {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
};
// The character row keys that Alt turns into extended keys, by the character they carry
// unshifted on a US layout (Alt works on the key, whatever the layout types).
constexpr std::pair<std::string_view, char> kPunctuationKeys[] = {
    {"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"BracketRight", ']'},
    {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'}, {"Backslash", '\\'},
    {"Comma", ','}, {"Period", '.'}, {"Slash", '/'}, {"Space", ' '},
};
// clang-format on

PcKey namedKey(std::string_view code) {
    for (const auto& [name, key] : kNamedKeys)
        if (name == code) return key;
    return PcKey::None;
}

// The character printed on the key named by code, or 0.
char characterOfKey(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5];
    for (const auto& [name, character] : kPunctuationKeys)
        if (name == code) return character;
    return 0;
}

// The one code point of a UTF-8 text, or 0 when it holds none or more than one (key names
// such as "Shift" or "Dead").
char32_t singleCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::size_t length = 1;
    char32_t value = byte(0);
    if (value >= 0xF0) {
        length = 4;
        value &= 0x07;
    } else if (value >= 0xE0) {
        length = 3;
        value &= 0x0F;
    } else if (value >= 0xC0) {
        length = 2;
        value &= 0x1F;
    } else if (value >= 0x80) {
        return 0;
    }
    if (text.size() != length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    return value;
}

// A typed character as the game's one-character key text: ASCII as it is, anything else by
// its code page 437 code, "" for a character the PC cannot type.
std::string typedKeyText(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return std::string(1, static_cast<char>(character));
    if (character < 0x80) return {};
    for (int code = 128; code < 256; ++code)
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == character)
            return std::string(1, static_cast<char>(code));
    return {};
}

}  // namespace

std::string webKeyText(const WebKeyEvent& event, bool numLock) {
    // AltGr arrives as Ctrl+Alt on some systems and types a character; take that.
    const bool altGraph = event.ctrl && event.alt;
    if (event.meta || (event.ctrl && !altGraph)) return {};
    const PcKey named = namedKey(event.code);
    if (named != PcKey::None) {
        // Shift+Tab leaves the screen for the links beside it; the game has no use for it.
        if (named == PcKey::Tab && event.shift) return {};
        const PcModifiers modifiers{event.shift, false, event.alt && !altGraph};
        return pcKeyText(named, modifiers, numLock);
    }
    if (event.alt && !altGraph) {
        const char character = characterOfKey(event.code);
        return character ? altKeyText(character) : std::string{};
    }
    return typedKeyText(singleCodePoint(event.key));
}

}  // namespace tarnok
