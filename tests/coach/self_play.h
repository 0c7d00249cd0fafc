#pragma once

#include <random>

#include "coach/coach.h"

namespace tarnok::coach::testing {

// Points of dice set aside together from one roll, by the scoring table (written out here
// again, apart from the solver's own).
inline int pointsOfKeep(const std::vector<int>& keep) {
    static const int kOnes[] = {0, 100, 200, 1000, 1100, 1200, 2000};
    static const int kFives[] = {0, 50, 100, 500, 550, 600, 1000};
    int count[7] = {};
    for (int f : keep)
        ++count[f];
    if (keep.size() == 6 && count[1] == 1 && count[2] == 1 && count[3] == 1 && count[4] == 1)
        return 1500;
    int points = kOnes[count[1]] + kFives[count[5]];
    for (int f : {2, 3, 4, 6})
        points += count[f] / 3 * 100 * f;
    return points;
}

// One game of two seats that both play the coach's best, from 0-0 with seat 0 first; the
// rules of the turn, the mark and the last turn are played out here, the coach only
// chooses. Returns the winner.
inline int playSelf(Coach& c, std::mt19937_64& rng) {
    std::uniform_int_distribution<int> die(1, 6);
    int total[2] = {0, 0};
    bool finalRound = false;
    int breaker = -1;
    for (int mover = 0;; mover = 1 - mover) {
        if (finalRound && mover == breaker) break;
        Position at{total[mover], total[1 - mover], 0, 6, finalRound};
        bool banks = false;
        while (bestAction(c, at) == Then::Roll) {
            std::vector<int> faces;
            for (int i = 0; i < at.diceToThrow; ++i)
                faces.push_back(die(rng));
            const RollAdvice a = adviseRoll(c, at, faces);
            if (!a.scores) break;  // the turn is lost
            const Choice& best = a.choices.front();
            at.turnPoints += pointsOfKeep(best.keep);
            const int left = at.diceToThrow - static_cast<int>(best.keep.size());
            at.diceToThrow = left == 0 ? 6 : left;
            if (best.then == Then::Stand) {
                banks = true;
                break;
            }
        }
        if (banks || bestAction(c, at) == Then::Stand) total[mover] += at.turnPoints;
        if (!finalRound && total[mover] >= c.targetScore) {
            finalRound = true;
            breaker = mover;
        }
    }
    return total[1 - breaker] > total[breaker] ? 1 - breaker : breaker;
}

}  // namespace tarnok::coach::testing
