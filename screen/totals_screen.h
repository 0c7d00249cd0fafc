#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Every seat's total and distance to the leader, on page 1 over the untouched board.
Flow showTotals(Session& session);

}  // namespace tarnok
