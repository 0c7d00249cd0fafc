#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace tarnok {

// What one SDL key press means to the window.
struct WindowKey {
    std::string text;                // the key text for the game, "" for none
    bool dropFollowingText = false;  // SDL's text event for the same press is not typed again
    bool toggleFullScreen = false;   // Alt+Enter: the window's own, the game never sees it
};

// A key press as a PC keyboard gives it. Named keys go by their place on the keyboard (the
// keypad by the game's Num Lock, not the desk's), Alt and Ctrl with a character key here too;
// plain characters come as SDL text events instead (see typedKeys), so that the desk's layout
// and Shift decide them. Ctrl-Space and Alt-Space are a space, as on a PC; keys with no PC
// meaning (F13 and beyond, the menu and media keys, Alt with a key that has no Alt code) are
// the unknown key.
WindowKey keyFromKeyDown(const SDL_Keysym& key, bool numLock);

// The key texts of the characters in an SDL text event: ASCII as typed, other characters
// that code page 437 has as their code, the rest the unknown key (a key press all the same).
std::vector<std::string> typedKeys(const char* utf8);

}  // namespace tarnok
