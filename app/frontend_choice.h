#pragma once

#include "setup/options.h"

namespace tarnok {

// Where the program was started.
struct StartPlace {
    bool fromTerminal = false;  // standard input and output are both a terminal
    bool display = false;       // a desktop to open a window on
    bool windowBuilt = false;   // this build has the window
};

// Whether the environment names a desktop's display (X11 or Wayland).
bool displayNamed(const EnvironmentLookup& environment);

// The frontend that shows the game. Asked for, it is that one. Otherwise the terminal when
// started from one, as the game always was; the window when not but a display is there (a
// desktop launcher); else the terminal, whose start says what is missing.
Frontend chooseFrontend(Frontend asked, const StartPlace& place);

}  // namespace tarnok
