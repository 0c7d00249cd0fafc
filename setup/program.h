#pragma once

#include <string>

#include "game/session.h"

namespace tarnok {

// How the program leaves the terminal when it ends.
enum class ScreenAtExit {
    Clear,  // the game's screen goes away (Quit, Ctrl-C)
    Keep,   // the last page stays readable (the winner screen left with Esc)
};

// How the program ended: main shuts the terminal down accordingly and exits with status.
struct ProgramEnd {
    int status = 0;
    ScreenAtExit screen = ScreenAtExit::Clear;
    // When the player went away during a game: under which name it was saved, or why not
    // ("game saved as TARNOK3.DTA"), for the player to read once the screen is gone.
    std::string farewell;
};

// The whole program on an open screen: start-up, games, restarts, until it ends.
ProgramEnd runProgram(Session& session);

}  // namespace tarnok
