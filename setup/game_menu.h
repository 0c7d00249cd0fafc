#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The one-line menu on row 25: Quit, Save, Load. Continue means it was left with Esc
// or a save was refused.
Flow openGameMenu(Session& session);

}  // namespace tarnok
