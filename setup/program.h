#pragma once

#include "game/session.h"

namespace tarnok {

// The whole program on an open screen: start-up, games, restarts, until it ends.
// Returns the process exit status.
int runProgram(Session& session);

}  // namespace tarnok
