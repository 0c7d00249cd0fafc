// What every table of chances must satisfy, whatever the rules' details.
#include <gtest/gtest.h>

#include "coach/coach.h"
#include "coach/solve.h"

namespace tarnok::coach {
namespace {

// The seat to move may always stand with nothing and hand the turn over, so its chance is
// at least the other's complement at the swapped position; level, at least a half. Every
// chance is a probability. The first player's edge shrinks as the game grows long.
TEST(CoachTable, ProbabilitiesAndTheRightToPass) {
    Coach c = coachFor(10000);
    ASSERT_TRUE(coachReady(c));
    ASSERT_EQ(200, c.table.size);
    for (int own = 1; own <= c.table.size; ++own)
        for (int other = 1; other <= c.table.size; ++other) {
            const double v = tableChance(c.table, own, other);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 1);
            ASSERT_GE(v + tableChance(c.table, other, own), 1 - 1e-12) << own << "," << other;
        }
    const double first5000 = winChance(c, Position{0, 0, 0, 6, false});
    Coach c5 = coachFor(5000);
    EXPECT_GT(winChance(c5, Position{0, 0, 0, 6, false}), first5000);
    EXPECT_GT(first5000, 0.5);
}

// Ahead is better: with the same own total, the other having more never helps the mover
// at the start of a turn, far from the mark.
TEST(CoachTable, TheOthersPointsHurt) {
    Coach c = coachFor(10000);
    for (int own = 0; own < 8000; own += 950)
        for (int other = 0; other + 50 < 8000; other += 50)
            EXPECT_GE(winChance(c, Position{own, other, 0, 6, false}),
                      winChance(c, Position{own, other + 50, 0, 6, false}))
                << own << " against " << other;
}

// The value of a roll is the average over every way the dice can fall of the best answer
// to it; the ranked answers and the solver's own value must agree.
TEST(CoachTable, AdviceAveragesToTheRoll) {
    Coach c = coachFor(10000);
    for (const Position& at :
         {Position{0, 0, 0, 6, false}, Position{4500, 7000, 350, 3, false},
          Position{9600, 9000, 250, 4, false}, Position{8000, 10250, 1200, 2, true}}) {
        const int n = at.diceToThrow;
        int total = 1;
        for (int i = 0; i < n; ++i)
            total *= 6;
        double sum = 0;
        for (int code = 0; code < total; ++code) {
            std::vector<int> faces;
            for (int i = 0, k = code; i < n; ++i, k /= 6)
                faces.push_back(k % 6 + 1);
            sum += adviseRoll(c, at, faces).chance / total;
        }
        EXPECT_NEAR(chanceIf(c, at, Then::Roll), sum, 1e-12);
        EXPECT_NEAR(winChance(c, at), std::max(sum, chanceIf(c, at, Then::Stand)), 1e-12);
    }
}

// The shipped table is what a fresh solve gives.
TEST(CoachTable, ShippedTableIsAFreshSolve) {
    Coach c = coachFor(10000);
    const WinTable fresh = solveTable(200);
    ASSERT_EQ(fresh.size, c.table.size);
    for (std::size_t i = 0; i < fresh.chance.size(); ++i)
        ASSERT_NEAR(fresh.chance[i], c.table.chance[i], 1e-12) << i;
}

// A solve run in small slices gives the same table as one run at once, and the coach of a
// target beyond the shipped one is not ready until its slices are done.
TEST(CoachTable, SlicedSolveAndReadiness) {
    Coach c = coachFor(10500);
    EXPECT_FALSE(coachReady(c));
    EXPECT_TRUE(coachExact(c));
    double progress = coachProgress(c);
    int slices = 0;
    while (!coachThink(c, 20000)) {
        ++slices;
        EXPECT_GE(coachProgress(c), progress);
        progress = coachProgress(c);
    }
    EXPECT_GT(slices, 10);
    EXPECT_EQ(1.0, coachProgress(c));
    ASSERT_EQ(210, c.table.size);
    auto whole = startSolve(coachFor(10000).table, 210);
    ASSERT_TRUE(solveSteps(*whole, kWholeSolve));
    for (std::size_t i = 0; i < whole->table.chance.size(); ++i)
        ASSERT_EQ(whole->table.chance[i], c.table.chance[i]) << i;

    // A solve on another thread is taken out and handed back the same way.
    Coach t = coachFor(10100);
    std::unique_ptr<SolveJob> job = takeSolve(t);
    ASSERT_TRUE(job);
    EXPECT_FALSE(coachReady(t));
    while (!solveSteps(*job, kWholeSolve)) {
    }
    adoptSolve(t, std::move(job));
    EXPECT_TRUE(coachReady(t));
    EXPECT_EQ(winChance(c, Position{400, 400, 0, 6, false}),
              winChance(t, Position{0, 0, 0, 6, false}));

    // Far targets are answered at once, approximately.
    Coach far = coachFor(500000);
    EXPECT_TRUE(coachReady(far));
    EXPECT_FALSE(coachExact(far));
    const double v = winChance(far, Position{0, 0, 0, 6, false});
    EXPECT_GT(v, 0.5);
    EXPECT_LT(v, 0.6);
}

// A target of 0 is the setup's 10000, and the coach keeps the target it was given, so that
// a caller can tell whether it still fits the game.
TEST(CoachTable, TargetZeroPlaysTo10000) {
    Coach zero = coachFor(0);
    EXPECT_EQ(0, zero.targetScore);
    ASSERT_TRUE(coachReady(zero));
    Coach ten = coachFor(10000);
    for (const Position& at : {Position{0, 0, 0, 6, false}, Position{9500, 3000, 300, 2, false}})
        EXPECT_EQ(winChance(ten, at), winChance(zero, at));
}

}  // namespace
}  // namespace tarnok::coach
