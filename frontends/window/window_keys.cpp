#include "frontends/window/window_keys.h"

#include <cstring>
#include <span>

#include "screen/cp437.h"
#include "screen/pc_keyboard.h"

namespace tarnok {

namespace {

PcKey namedKey(SDL_Scancode code) {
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

bool isKeypad(PcKey key) {
    return key >= PcKey::Keypad0 && key <= PcKey::KeypadDivide;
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
        result.dropFollowingText = isKeypad(named);
        return result;
    }
    if (modifiers.alt) {
        result.text = altKeyText(characterAt(key.scancode));
        result.dropFollowingText = true;
        return result;
    }
    if (modifiers.ctrl && key.sym >= SDLK_a && key.sym <= SDLK_z) {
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
        if (character >= 0x20 && character < 0x7F) {
            keys.emplace_back(1, static_cast<char>(character));
        } else if (const int code = typedCp437Code(character); code != 0) {
            keys.emplace_back(1, static_cast<char>(code));
        }
    }
    return keys;
}

}  // namespace tarnok
