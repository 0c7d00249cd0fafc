#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// A browser keydown as the page hands it over: KeyboardEvent.code (the physical key),
// KeyboardEvent.key in UTF-8 (what it types), and the modifiers held.
struct WebKeyEvent {
    std::string_view code;
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// The game's key text for a keydown, or "" when the game gets nothing from it and the browser
// keeps the key (Ctrl and Meta shortcuts, Shift+Tab that moves the focus out of the screen).
// The keypad follows the game's Num Lock, not the desk's: the physical key decides. Ctrl-Space
// and Alt-Space are a space, as on a PC; a character the PC cannot type and keys with no PC
// meaning (F13 and beyond, the menu and media keys) are the unknown key.
std::string webKeyText(const WebKeyEvent& event, bool numLock);

}  // namespace tarnok
