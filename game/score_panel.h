#pragma once

#include "game/session.h"

namespace tarnok {

// The score panel: turn points, the seat's game total (bright when it leads), and in the
// final round the points still needed to win on the message line.
void showTurnScore(Session& session);

}  // namespace tarnok
