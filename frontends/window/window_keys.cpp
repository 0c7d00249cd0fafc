#include "frontends/window/window_keys.h"

#include <cstring>
#include <span>

#include "screen/cp437.h"
#include "screen/pc_keyboard.h"

namespace tarnok {

namespace {

// Keys that type nothing and have no PC meaning of their own: F13 and beyond, the menu key,
// the editing and media keys of newer keyboards. Each is a key press all the same.
bool isKeyWithoutPcMeaning(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_VOLUMEDOWN) ||
           code == SDL_SCANCODE_APPLICATION || code >= SDL_SCANCODE_AUDIONEXT;
}

PcKey namedKey(SDL_Scancode code) {
    if (isKeyWithoutPcMeaning(code)) return PcKey::Unknown;
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return static_cast<PcKey>(static_cast<int>(PcKey::Keypad1) + (code - SDL_SCANCODE_KP_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<PcKey>(static_cast<int>(PcKey::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_KP_0:
            return PcKey::Keypad0;
        case SDL_SCANCODE_KP_PERIOD:
            return PcKey::KeypadPeriod;
        case SDL_SCANCODE_KP_ENTER:
            return PcKey::KeypadEnter;
        case SDL_SCANCODE_KP_PLUS:
            return PcKey::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return PcKey::KeypadMinus;
        case SDL_SCANCODE_KP_MULTIPLY:
            return PcKey::KeypadMultiply;
        case SDL_SCANCODE_KP_DIVIDE:
            return PcKey::KeypadDivide;
        case SDL_SCANCODE_UP:
            return PcKey::Up;
        case SDL_SCANCODE_DOWN:
            return PcKey::Down;
        case SDL_SCANCODE_LEFT:
            return PcKey::Left;
        case SDL_SCANCODE_RIGHT:
            return PcKey::Right;
        case SDL_SCANCODE_HOME:
            return PcKey::Home;
        case SDL_SCANCODE_END:
            return PcKey::End;
        case SDL_SCANCODE_PAGEUP:
            return PcKey::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return PcKey::PageDown;
        case SDL_SCANCODE_INSERT:
            return PcKey::Insert;
        case SDL_SCANCODE_DELETE:
            return PcKey::Delete;
        case SDL_SCANCODE_RETURN:
            return PcKey::Enter;
        case SDL_SCANCODE_ESCAPE:
            return PcKey::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return PcKey::Backspace;
        case SDL_SCANCODE_TAB:
            return PcKey::Tab;
        default:
            return PcKey::None;
    }
}

// The keypad's digits and signs come again as text, by the desk's Num Lock; a key with no PC
// meaning is one key press, whatever text it may bring.
bool dropsText(PcKey key) {
    return (key >= PcKey::Keypad0 && key <= PcKey::KeypadDivide) || key == PcKey::Unknown;
}

// Modifiers, lock keys and the keys an input method or the desktop takes: no key press of
// their own, with Alt held or not.
bool typesNothing(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_UNKNOWN:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
        case SDL_SCANCODE_PRINTSCREEN:
        case SDL_SCANCODE_PAUSE:
        case SDL_SCANCODE_SYSREQ:
        case SDL_SCANCODE_MODE:
            return true;
        default:
            return (code >= SDL_SCANCODE_LCTRL && code <= SDL_SCANCODE_RGUI) ||
                   (code >= SDL_SCANCODE_LANG1 && code <= SDL_SCANCODE_LANG9);
    }
}

// The character of the main keyboard's key at a place, as the PC's scan codes know it (the
// US layout): Alt with a key is that place's extended key whatever the desk's layout.
char characterAt(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<char>('1' + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return '0';
        case SDL_SCANCODE_MINUS:
            return '-';
        case SDL_SCANCODE_EQUALS:
            return '=';
        case SDL_SCANCODE_LEFTBRACKET:
            return '[';
        case SDL_SCANCODE_RIGHTBRACKET:
            return ']';
        case SDL_SCANCODE_SEMICOLON:
            return ';';
        case SDL_SCANCODE_APOSTROPHE:
            return '\'';
        case SDL_SCANCODE_GRAVE:
            return '`';
        case SDL_SCANCODE_BACKSLASH:
            return '\\';
        case SDL_SCANCODE_COMMA:
            return ',';
        case SDL_SCANCODE_PERIOD:
            return '.';
        case SDL_SCANCODE_SLASH:
            return '/';
        case SDL_SCANCODE_SPACE:
            return ' ';
        default:
            return 0;
    }
}

}  // namespace

WindowKey keyFromKeyDown(const SDL_Keysym& key, bool numLock) {
    // AltGr types characters on many layouts; it is not the PC's Alt.
    const bool altGr = (key.mod & KMOD_MODE) != 0;
    PcModifiers modifiers;
    modifiers.shift = (key.mod & KMOD_SHIFT) != 0;
    modifiers.ctrl = (key.mod & KMOD_CTRL) != 0 && !altGr;
    modifiers.alt = (key.mod & KMOD_ALT) != 0 && !altGr;

    WindowKey result;
    const PcKey named = namedKey(key.scancode);
    if (named == PcKey::Enter && modifiers.alt) {
        result.toggleFullScreen = true;
        return result;
    }
    if (named != PcKey::None) {
        result.text = pcKeyText(named, modifiers, numLock);
        // The keypad's digits and signs come again as text, by the desk's Num Lock.
        result.dropFollowingText = dropsText(named);
        return result;
    }
    if (modifiers.alt) {
        // Alt with a key of the main keyboard that has no Alt code (the key left of Z on a
        // European desk) is a key the PC lacks, as in the terminal.
        const auto character = static_cast<unsigned char>(characterAt(key.scancode));
        if (!typesNothing(key.scancode)) result.text = characterKeyText(character, true);
        result.dropFollowingText = true;
        return result;
    }
    if (modifiers.ctrl && key.scancode == SDL_SCANCODE_SPACE) {
        result.text = " ";  // Ctrl-Space, a space on the PC; SDL types nothing for it
        result.dropFollowingText = true;
    } else if (modifiers.ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        result.text = std::string(1, static_cast<char>(key.sym - SDLK_a + 1));  // Ctrl-A is 1
        result.dropFollowingText = true;
    }
    return result;
}

std::vector<std::string> typedKeys(const char* utf8) {
    std::vector<std::string> keys;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(utf8),
                                              std::strlen(utf8));
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t character = 0;
        const std::size_t length = decodeUtf8(bytes, at, character);
        if (length == 0) break;  // SDL hands over whole characters; nothing after a bad one
        at += length;
        // Control codes are no typing: their presses give the keys.
        if (character >= 0x20 && character != 0x7F)
            keys.push_back(characterKeyText(character, false));
    }
    return keys;
}

}  // namespace tarnok
