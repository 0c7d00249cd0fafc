#pragma once

#include <vector>

namespace tarnok {

// The signals whose default would end the program, which every frontend takes as the player
// going away (the game is saved, the screen given back, then the program ends by the signal):
// Ctrl-C, SIGTERM, SIGHUP, Ctrl-\, SIGPIPE, the timers, SIGUSR1 and 2, the real-time signals.
// SIGXFSZ is not among them: the program ignores it (makeFileLimitsErrors), so that a write
// past a file size limit fails as an error; the crash signals have handlers of their own.
std::vector<int> endingSignals();

}  // namespace tarnok
