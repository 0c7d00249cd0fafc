#pragma once

#include "game/session.h"

namespace tarnok {

// Throws diceLeft dice (all six after hot dice) and shows them in the roll area.
void rollDice(Session& session);
// Lays the thrown dice out across the roll area and draws them one by one.
void animateRoll(Session& session);

}  // namespace tarnok
