#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/options.h"

namespace tarnok {

// What a terminal says about the colours it can show.
struct ColorCues {
    std::string_view colorTerm;  // $COLORTERM
    bool directColor = false;    // terminfo's RGB, or tmux's Tc
    int colors = 0;              // terminfo's colors; 0 or less when it has none
};

// The colours to send: what was asked, else the best the cues promise. Never Automatic.
ColorDepth colorDepthFor(ColorDepth asked, const ColorCues& cues);

// The cues of the terminal curses has set up, with $COLORTERM's value (nullptr: unset).
ColorCues readColorCues(const char* colorTerm);

// The PC's colour 0-15 as the nearest colour of the 6 x 6 x 6 cube of 256-colour terminals
// (16-231): brown is 130.
int cubeColorOf(int pcColor);

// The SGR that sets the PC's colour 0-15 as foreground or background in a depth beyond the
// 16 ANSI colours: the 256-colour cube's, or the VGA palette's exact RGB.
std::string directColorSequence(ColorDepth depth, int pcColor, bool background);

}  // namespace tarnok
