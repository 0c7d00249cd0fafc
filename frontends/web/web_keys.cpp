#include "frontends/web/web_keys.h"

#include <cstdint>
#include <utility>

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
    // Keys with no PC meaning: one key press the game has no use for.
    {"F13", PcKey::Unknown}, {"F14", PcKey::Unknown}, {"F15", PcKey::Unknown},
    {"F16", PcKey::Unknown}, {"F17", PcKey::Unknown}, {"F18", PcKey::Unknown},
    {"F19", PcKey::Unknown}, {"F20", PcKey::Unknown}, {"F21", PcKey::Unknown},
    {"F22", PcKey::Unknown}, {"F23", PcKey::Unknown}, {"F24", PcKey::Unknown},
    {"ContextMenu", PcKey::Unknown}, {"Help", PcKey::Unknown}, {"Undo", PcKey::Unknown},
    {"Again", PcKey::Unknown}, {"Cut", PcKey::Unknown}, {"Copy", PcKey::Unknown},
    {"Paste", PcKey::Unknown}, {"Find", PcKey::Unknown}, {"Select", PcKey::Unknown},
    {"Open", PcKey::Unknown}, {"Props", PcKey::Unknown},
    {"MediaPlayPause", PcKey::Unknown}, {"MediaStop", PcKey::Unknown},
    {"MediaTrackNext", PcKey::Unknown}, {"MediaTrackPrevious", PcKey::Unknown},
    {"MediaSelect", PcKey::Unknown}, {"LaunchApp1", PcKey::Unknown},
    {"LaunchApp2", PcKey::Unknown}, {"LaunchMail", PcKey::Unknown},
    {"AudioVolumeMute", PcKey::Unknown}, {"AudioVolumeDown", PcKey::Unknown},
    {"AudioVolumeUp", PcKey::Unknown},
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

}  // namespace

std::string webKeyText(const WebKeyEvent& event, bool numLock) {
    // AltGr arrives as Ctrl+Alt on some systems and types a character; take that.
    const bool altGraph = event.ctrl && event.alt;
    if (event.meta) return {};
    if (event.ctrl && !altGraph) {
        // Ctrl-Space is a space on the PC and no shortcut of the browser's.
        return event.code == "Space" || event.key == " " ? " " : std::string{};
    }
    const PcKey named = namedKey(event.code);
    if (named != PcKey::None) {
        // Shift+Tab leaves the screen for the links beside it; the game has no use for it.
        if (named == PcKey::Tab && event.shift) return {};
        const PcModifiers modifiers{event.shift, false, event.alt && !altGraph};
        return pcKeyText(named, modifiers, numLock);
    }
    const char32_t typed = singleCodePoint(event.key);
    if (event.alt && !altGraph) {
        // Alt works on the key; a character key with no Alt code (the key left of Z on a
        // European desk) is a key the PC lacks. Alt with Shift or Alt alone is no key.
        const char character = characterOfKey(event.code);
        if (character != 0 || typed >= 0x20) return characterKeyText(character, true);
        return {};
    }
    // Control codes are no typing; the key names ("Shift", "Dead", "Process") are no key.
    if (typed < 0x20 || typed == 0x7F) return {};
    return characterKeyText(typed, false);
}

}  // namespace tarnok
