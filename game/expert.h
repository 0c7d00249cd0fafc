#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The expert computer's whole turn (--opponent expert): after every roll it sets aside the
// dice of the coach's best answer and rolls or stands as that answer says, at the pace of
// the classic computer.
Flow playExpertTurn(Session& session);

}  // namespace tarnok
