#pragma once

#include "screen/text_screen.h"
#include "setup/options.h"
#include "setup/program.h"

namespace tarnok {

// The ways the program can show the game. Each returns the program's exit status.
int playInTerminal(const ProgramOptions& options);
// In a window of its own; a build without one says so on standard error and fails.
int playInWindow(const ProgramOptions& options);
// Runs the game on `backend` as the options ask; the screen outlives it, for what a
// frontend shows once the game has ended.
ProgramEnd playGame(TextScreen& screen, Backend& backend, const ProgramOptions& options);
// Whether this build has a window to play in.
bool haveWindow();

}  // namespace tarnok
