// The solver's best play against itself: the first seat wins about as often as the solver
// says it should. A fixed seed keeps the games the same on every run; the benchmark plays
// many more.
#include "tests/coach/self_play.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarnok::coach {
namespace {

TEST(CoachSelfPlay, FirstSeatWinsAsPredicted) {
    Coach c = coachFor(10000);
    const double predicted = winChance(c, Position{0, 0, 0, 6, false});
    std::mt19937_64 rng(19);
    const int games = 250;
    int firstWins = 0;
    for (int i = 0; i < games; ++i)
        firstWins += testing::playSelf(c, rng) == 0 ? 1 : 0;
    const double share = static_cast<double>(firstWins) / games;
    const double error = std::sqrt(predicted * (1 - predicted) / games);
    EXPECT_NEAR(predicted, share, 3 * error) << firstWins << " of " << games;
}

// The points the play-out counts for a choice are the ones the coach said it leads to.
TEST(CoachSelfPlay, ChoicesScoreAsTheTableSays) {
    Coach c = coachFor(10000);
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> die(1, 6);
    for (int i = 0; i < 2000; ++i) {
        const int n = i % 6 + 1;
        const Position at{3000, 2500, n == 6 ? 0 : 300, n, false};
        std::vector<int> faces;
        for (int k = 0; k < n; ++k)
            faces.push_back(die(rng));
        for (const Choice& ch : adviseRoll(c, at, faces).choices)
            EXPECT_EQ(at.turnPoints + testing::pointsOfKeep(ch.keep), ch.turnPoints)
                << ::testing::PrintToString(faces);
    }
}

}  // namespace
}  // namespace tarnok::coach
