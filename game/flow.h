#pragma once

namespace tarnok {

// What an operation that may never return hands back to its caller. Everything but Continue
// is passed straight up to the one top-level loop, which acts on it.
enum class Flow {
    Continue,  // go on where the caller is
    Quit,      // the menu's Quit: clear the screen and end
    Exit,      // end and leave the screen as it is (the winner screen left with Esc)
    Restart,   // start over from the notice screen
    Loaded,    // a saved game has been read; continue it
    Stop,      // the program must end at once, and nothing is saved
    HangUp,    // the player has gone at a place where Save is possible: save there and end
};

}  // namespace tarnok
