#pragma once

#include "coach/turn_values.h"
#include "coach/win_table.h"

namespace tarnok::coach {

// Below this, a chance is taken as nothing: it keeps the turn's table finite where a seat
// far past the mark could roll on for ever. No printed or ranked chance moves by it.
constexpr double kNegligible = 1e-14;

// The chance of scoring at least `steps` more in a turn with n dice to throw next (1 when
// steps <= 0), growing the table as needed.
double lastTurnChance(LastTurnTable& last, int steps, int n);

// A start-of-turn chance and how it moves with the chance the other seat has when this
// turn passes to it with nothing banked (a lost turn, or a stand with no points).
struct StartValue {
    double chance = 0;
    double slope = 0;
    // x may rise by up to `rise`, or fall by up to `fall`, without changing any decision of
    // the turn: within them the chance is exactly chance + slope * (change of x).
    double rise = 0;
    double fall = 0;
};

// Works out the turn of a mover `own` steps from the target against `other` steps, given
// otherChance, the other's chance at its turn after this one passes with nothing. Needs the
// table for every pair the mover can bank into. Leaves the turn's values in `out`, for
// turn points up to at least minTop.
StartValue solveTurn(const WinTable& table, LastTurnTable& last, int own, int other,
                     double otherChance, TurnCache& out, int minTop = 0);

// The chance of rolling n dice at turn points p (at most turn.top) of a worked-out turn.
double rollValue(const TurnCache& turn, int p, int n);

// The largest gain of one roll in steps (six 1s).
constexpr int kMostStepsOfARoll = 40;

}  // namespace tarnok::coach
