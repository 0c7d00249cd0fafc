#pragma once

#include "setup/options.h"

namespace tarnok {

// The ways the program can show the game. Each returns the program's exit status.
int playInTerminal(const ProgramOptions& options);
// In a window of its own; a build without one says so on standard error and fails.
int playInWindow(const ProgramOptions& options);
// Whether this build has a window to play in.
bool haveWindow();

}  // namespace tarnok
