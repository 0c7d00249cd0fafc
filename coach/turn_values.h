#pragma once

#include <vector>

namespace tarnok::coach {

// The chance of scoring at least r more steps of 50 in a turn, with n dice to throw next,
// for r = 1.. filled (6 entries per r). It does not depend on the target, and grows on
// demand: a last turn may need any margin.
struct LastTurnTable {
    std::vector<double> chance;  // chance[(r - 1) * 6 + (n - 1)]
    int filled = 0;
};

// The chance at a moment of a turn when the mover plays best, the better of rolling and
// standing, and how it moves with the other's chance when the turn passes with nothing.
struct TurnCell {
    double best = 0;
    double slope = 0;
};

// The values of one turn, worked out for one pair of totals: for every turn-points value p
// (steps of 50) and every number of dice n, the chance when standing, when rolling, and
// the better of the two. Kept by the Coach for the turn last asked about, so that the
// queries of one decision, and of a whole turn, work it out once.
struct TurnCache {
    int own = -1;  // distances of the pair it holds; -1: none
    int other = -1;
    double otherChance = 0;       // the other's chance when this turn passes with nothing
    std::vector<double> stand;    // stand[p], p = 0 .. top + kMostStepsOfARoll
    std::vector<TurnCell> cell;   // cell[p * 6 + n - 1]; at p = 0 only n = 6 is worked out
    std::vector<double> rowBest;  // the best of cell[p * 6 ..] over n, for the solver's bounds
    int top = 0;                  // from here on standing is best for every n
};

}  // namespace tarnok::coach
