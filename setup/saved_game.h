#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// After a load: shows page 0, redraws the game screen and goes on with the saved seat's turn.
Flow continueLoadedGame(Session& session);

}  // namespace tarnok
