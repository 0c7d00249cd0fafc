#pragma once

#include <string>

namespace tarnok {

// Teaches curses the key sequences that terminals send besides those in their terminfo
// entry (arrows and editing keys in both cursor modes, the VT220 and rxvt function keys),
// so that they arrive as one key and not as Esc followed by letters. Needs an open screen.
void defineExtraKeySequences();

// The key text for what curses' wide-character read returned: isKeyCode tells whether value
// is one of curses' key codes or a character. Keys with no meaning for the game give "".
std::string keyTextFor(bool isKeyCode, unsigned value);

}  // namespace tarnok
