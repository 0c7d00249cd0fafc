#pragma once

#include <array>
#include <string>

#include "frontends/terminal/terminal_output.h"

namespace tarnok {

// How one code page 437 code is put on this terminal in the current locale.
struct TerminalGlyph {
    std::string bytes = " ";   // what the terminal is sent, in the locale's encoding
    bool lineDrawing = false;  // bytes are a letter of the terminal's line-drawing set
    bool reversed = false;     // a full block, shown as a blank in reverse video
    bool blank = false;        // shows nothing but its background
    std::string plain = " ";   // the same as text printed once curses has ended
};

// The glyph of every code: its Unicode form where the locale can write it in one cell, else
// the terminal's line-drawing character, else an ASCII look-alike.
std::array<TerminalGlyph, 256> buildTerminalGlyphs(const TerminalWriter& writer);

}  // namespace tarnok
