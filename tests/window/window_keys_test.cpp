// SDL's key events as the window hands them to the game: the PC's key texts, the keypad by
// the game's Num Lock, Alt and Ctrl, and the text events of typed characters.
#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

#include "screen/keys.h"

namespace tarnok {
namespace {

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.scancode = scancode;
    k.sym = sym;
    k.mod = mod;
    return k;
}

TEST(WindowKeys, KeyPressesGiveThePcKeyTexts) {
    const struct {
        const char* what;
        SDL_Keysym key;
        bool numLock;
        std::string text;
        bool dropText;
    } cases[] = {
        // The keypad follows the game's Num Lock, not the desk's (KMOD_NUM).
        {"KP1, Num Lock on", keysym(SDL_SCANCODE_KP_1, SDLK_KP_1), true, "1", true},
        {"KP1, Num Lock off", keysym(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM), false, kKeyEnd, true},
        {"KP8 off", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), false, kKeyUp, true},
        {"KP2 off", keysym(SDL_SCANCODE_KP_2, SDLK_KP_2), false, kKeyDown, true},
        {"KP5 off", keysym(SDL_SCANCODE_KP_5, SDLK_KP_5), false, extendedKey(76), true},
        {"KP0 on", keysym(SDL_SCANCODE_KP_0, SDLK_KP_0), true, "0", true},
        {"KP. off", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), false, kKeyDelete, true},
        {"Shift+KP1 on", keysym(SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_LSHIFT), true, kKeyEnd, true},
        {"KP+", keysym(SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS), false, "+", true},
        {"KP Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), true, kKeyEnter, true},
        // The editing block and function keys by their scan codes.
        {"Up", keysym(SDL_SCANCODE_UP, SDLK_UP), true, kKeyUp, false},
        {"Insert", keysym(SDL_SCANCODE_INSERT, SDLK_INSERT), true, kKeyInsert, false},
        {"F1", keysym(SDL_SCANCODE_F1, SDLK_F1), true, functionKey(1), false},
        {"Shift+F1", keysym(SDL_SCANCODE_F1, SDLK_F1, KMOD_RSHIFT), true, extendedKey(84), false},
        {"Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), true, kKeyEnter, false},
        {"Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), true, kKeyEsc, false},
        {"Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), true, kKeyBackspace, false},
        {"Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT), true, extendedKey(15),
         false},
        // Alt by the key's place (Q's place is A on a French desk), the letter not typed.
        {"Alt+Q", keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_LALT), true, extendedKey(16), true},
        {"Alt+Q, French", keysym(SDL_SCANCODE_Q, SDLK_a, KMOD_LALT), true, extendedKey(16), true},
        {"Alt+1", keysym(SDL_SCANCODE_1, SDLK_1, KMOD_RALT), true, extendedKey(120), true},
        {"Alt+comma", keysym(SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_LALT), true, extendedKey(51),
         true},
        {"Alt+[", keysym(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LALT), true,
         extendedKey(26), true},
        // Ctrl-Space and Alt-Space are a space, as on a PC; Alt wins over Ctrl, as there.
        {"Alt+Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT), true, " ", true},
        {"Ctrl+Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_RCTRL), true, " ", true},
        {"Ctrl+Alt+Space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LCTRL | KMOD_LALT), true,
         " ", true},
        {"Ctrl+Alt+A", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT), true,
         extendedKey(30), true},
        {"Ctrl+A", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), true, "\x01", true},
        // Keys the PC lacks are one unknown key: the turn prompt beeps, name fields ignore it.
        {"Alt+key left of Z", keysym(SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, KMOD_LALT), true,
         kKeyUnknown, true},
        {"F13", keysym(SDL_SCANCODE_F13, SDLK_F13), true, kKeyUnknown, true},
        {"Shift+F24", keysym(SDL_SCANCODE_F24, SDLK_F24, KMOD_LSHIFT), true, kKeyUnknown, true},
        {"Alt+F13", keysym(SDL_SCANCODE_F13, SDLK_F13, KMOD_LALT), true, kKeyUnknown, true},
        {"Menu", keysym(SDL_SCANCODE_APPLICATION, SDLK_APPLICATION), true, kKeyUnknown, true},
        {"Volume up", keysym(SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP), true, kKeyUnknown, true},
        {"Play", keysym(SDL_SCANCODE_AUDIOPLAY, SDLK_AUDIOPLAY), true, kKeyUnknown, true},
        {"Browser back", keysym(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK), true, kKeyUnknown, true},
        // Modifiers and lock keys are no key press, with Alt or without.
        {"Windows key", keysym(SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI), true, "", false},
        {"Caps Lock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), true, "", false},
        {"Num Lock", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR), true, "", false},
        {"Alt+Shift", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LALT | KMOD_LSHIFT), true, "",
         true},
        {"Alt+Windows key", keysym(SDL_SCANCODE_RGUI, SDLK_RGUI, KMOD_LALT | KMOD_RGUI), true, "",
         true},
        {"Alt+a key SDL cannot name", keysym(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, KMOD_LALT), true,
         "", true},
        // Plain characters come as text events; AltGr types characters.
        {"a", keysym(SDL_SCANCODE_A, SDLK_a), true, "", false},
        {"Shift+a", keysym(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), true, "", false},
        {"AltGr+q", keysym(SDL_SCANCODE_Q, SDLK_q, KMOD_MODE | KMOD_RALT), true, "", false},
        {"Alt alone", keysym(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT), true, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowKey key = keyFromKeyDown(c.key, c.numLock);
        EXPECT_EQ(c.text, key.text);
        EXPECT_EQ(c.dropText, key.dropFollowingText);
        EXPECT_FALSE(key.toggleFullScreen);
    }
}

// Alt+Enter is the window's own: full screen and back, never a key for the game.
TEST(WindowKeys, AltEnterTogglesFullScreenOnly) {
    for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
        const WindowKey key = keyFromKeyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt), true);
        EXPECT_TRUE(key.toggleFullScreen);
        EXPECT_EQ("", key.text);
    }
}

TEST(WindowKeys, TypedTextBecomesAsciiOrCodePage437Keys) {
    const struct {
        const char* utf8;
        std::vector<std::string> keys;
    } cases[] = {
        {"a", {"a"}},
        {"A", {"A"}},
        {" ", {" "}},
        {"ab", {"a", "b"}},
        {"\xC3\xA9", {"\x82"}},           // é
        {"\xC3\x9C", {"\x9A"}},           // Ü
        {"\xE2\x82\xAC", {kKeyUnknown}},  // € has no code: a key all the same
        {"a\xE2\x80\x94"
         "b",
         {"a", kKeyUnknown, "b"}},  // an em dash between letters
        {"\x7F", {}},               // a control character is no typing
        {"x\xC3", {"x"}},           // cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(c.keys, typedKeys(c.utf8));
    }
}

}  // namespace
}  // namespace tarnok
