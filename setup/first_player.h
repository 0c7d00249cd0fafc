#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// One-player games: the person throws one die; an even face lets the person begin, so
// computerToMove is set true (the game loop inverts it before the first turn). Continue,
// or Stop.
Flow chooseFirstPlayer(Session& session);

}  // namespace tarnok
