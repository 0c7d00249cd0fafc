// The last turn (the other broke the mark; the mover must pass its total) against what can be
// worked out by hand, and the properties every chance of it must have.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "coach/coach.h"

namespace tarnok::coach {
namespace {

// Chance that n dice show no 1, no 5 and no face three times (nor a straight): by counting
// the rolls over the faces 2, 3, 4 and 6 that use no face three times.
double noScoreOf(int n) {
    // clang-format off
    // n: rolls over four faces, less those with a face on three or more dice
    const double ways[] = {0, 4, 16, 64 - 4, 256 - 4 * (4 * 3 + 1),
                           1024 - 4 * (10 * 9 + 5 * 3 + 1),
                           1440};  // six dice: pairs of three faces (4 * 90) or 2+2+1+1 (6 * 180)
    // clang-format on
    return ways[n] / std::pow(6.0, n);
}

TEST(CoachLastTurn, ClosedForms) {
    Coach c = coachFor(10000);
    for (int n = 1; n <= 6; ++n)
        EXPECT_NEAR(1 - noScoreOf(n), chanceToScore(c, 50, n), 1e-15) << n << " dice";
    // One die for 100: a 1, or a 5 and then 50 from six fresh dice (hot dice).
    EXPECT_NEAR(1.0 / 6 + 1.0 / 6 * (1 - noScoreOf(6)), chanceToScore(c, 100, 1), 1e-15);
    // One die for 150: a 1 and then 50 from six fresh dice; a 5 and then 100 from six.
    EXPECT_NEAR(1.0 / 6 * chanceToScore(c, 50, 6) + 1.0 / 6 * chanceToScore(c, 100, 6),
                chanceToScore(c, 150, 1), 1e-15);
    // Two dice for 250: two 1s (1/36), one of them (150 from one die) or both (50 from six);
    // a 1 and a 5 (2/36), the 1, the 5 or both; two 5s (1/36), one or both; one 1 with a
    // non-scoring die (8/36) and 150 from one die; one 5 and a non-scoring die (8/36), 200.
    const double twoDice = 1.0 / 36 * std::max(chanceToScore(c, 150, 1), chanceToScore(c, 50, 6)) +
                           2.0 / 36 *
                               std::max({chanceToScore(c, 150, 1), chanceToScore(c, 200, 1),
                                         chanceToScore(c, 100, 6)}) +
                           1.0 / 36 * std::max(chanceToScore(c, 200, 1), chanceToScore(c, 150, 6)) +
                           8.0 / 36 * chanceToScore(c, 150, 1) +
                           8.0 / 36 * chanceToScore(c, 200, 1);
    EXPECT_NEAR(twoDice, chanceToScore(c, 250, 2), 1e-15);
    // Nothing needed: standing wins.
    EXPECT_EQ(1.0, chanceToScore(c, 0, 3));
}

// More points never lower the chance, more needed never raises it, and every chance is one.
TEST(CoachLastTurn, MonotoneAndProbabilities) {
    Coach c = coachFor(10000);
    for (int n = 1; n <= 6; ++n) {
        double before = 1;
        for (int need = 50; need <= 20000; need += 50) {
            const double now = chanceToScore(c, need, n);
            EXPECT_LE(now, before) << need << " with " << n;
            EXPECT_GE(now, 0);
            before = now;
        }
    }
    // The mover 9000 against a breaker's 10600: each 50 more in the turn helps.
    for (int n = 1; n <= 6; ++n) {
        double before = 0;
        for (int turn = 50; turn <= 2000; turn += 50) {
            const double now = winChance(c, Position{9000, 10600, turn, n, true});
            EXPECT_GE(now, before) << turn << " with " << n;
            EXPECT_LE(now, 1);
            before = now;
        }
        EXPECT_EQ(1.0, winChance(c, Position{9000, 10600, 1650, n, true}));
        EXPECT_EQ(Then::Stand, bestAction(c, Position{9000, 10600, 1650, n, true}));
        // Level with the breaker is not enough: the breaker wins ties.
        EXPECT_EQ(Then::Roll, bestAction(c, Position{9000, 10600, 1600, n, true}));
    }
}

// The breaker's side: standing past the mark leaves the other its last turn to pass it.
TEST(CoachLastTurn, BreakingTheMarkHandsTheOtherItsLastTurn) {
    Coach c = coachFor(10000);
    // 9500 against 9000 with 900 in the turn: standing at 10400, the other needs 1450.
    EXPECT_NEAR(1 - chanceToScore(c, 1450, 6),
                chanceIf(c, Position{9500, 9000, 900, 2, false}, Then::Stand), 1e-15);
}

}  // namespace
}  // namespace tarnok::coach
