#pragma once

#include <string>

namespace tarnok {

// The keys of a PC keyboard that are not plain characters, as every frontend names them
// before turning them into the game's key texts (screen/keys.h). The frontends map their own
// events (curses codes, SDL keys, browser key codes) onto these, so that the keypad, Alt and
// the function keys behave alike everywhere.
enum class PcKey {
    None,
    // The numeric keypad; which of them are digits depends on Num Lock.
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadPeriod,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    KeypadMultiply,
    KeypadDivide,
    // The editing and cursor block.
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Enter,
    Escape,
    Backspace,
    Tab,
    // A key the frontend can tell apart but that has no PC counterpart (a sequence it does
    // not know): one extended key that nothing in the game takes, so places that refuse
    // other keys beep for it.
    Unknown,
};

struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The key text of a named key, "" when a PC gives nothing for it. With Num Lock on the keypad
// types digits and the period; off, its 8 2 4 6 7 1 9 3 0 . are the cursor keys, and 5 is the
// extended key 76. Shift reverses Num Lock for the keypad digits, as on a PC. Enter, + - * /
// are the same either way.
std::string pcKeyText(PcKey key, PcModifiers modifiers, bool numLock);

// Alt with a character key: the extended key of that key's PC scan code (Alt-Q 16, Alt-C 46,
// Alt-1 120, Alt-[ 26), or "" for a character that has none. A shifted character gives the
// key it is on (Alt-! is Alt-1), upper and lower case the same key.
std::string altKeyText(char character);

// The key text of a character key: ASCII as it is, control codes too (Ctrl-A is 1), any other
// character by its code page 437 code; with Alt the key's extended key (altKeyText). Space is
// a space with Alt as well, as on a PC. A character the PC cannot type, or Alt with a key that
// has no Alt code, is the unknown key: still a key press, so places that refuse keys beep.
std::string characterKeyText(char32_t character, bool alt);

}  // namespace tarnok
