#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The animated title and its wait for a key: Esc there opens the game menu. Continue when
// a key other than Esc ends the title; otherwise the menu's outcome, or Stop.
Flow playTitle(Session& session);

}  // namespace tarnok
