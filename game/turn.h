#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Clears the message line and both dice areas, resets the turn and names the seat.
void startTurn(Session& session);
// A person's turn: reads and acts on keys until the turn is over (Continue), or hands up
// what the menu, the totals screen or the mark announcement returned.
Flow runTurnPrompt(Session& session);

}  // namespace tarnok
