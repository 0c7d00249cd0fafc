// The solver's layout of the rolls: every group's moves are its parent's and its own extras,
// nothing is lost or counted twice, and the lean plan keeps, for each number of dice left,
// exactly the move with the most steps.
#include "coach/roll_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "coach/dice_rolls.h"

namespace tarnok::coach {
namespace {

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Each group of the plan as its set of offsets, rebuilt from its parent and the moves it
// adds; every group's list of all its moves must be that set.
std::map<std::vector<int>, double> setsOf(const RollPlan& plan, int n) {
    const auto& groups = plan.groups[static_cast<std::size_t>(n)];
    const auto& steps = plan.steps[static_cast<std::size_t>(n)];
    std::vector<std::set<int>> built{{}};  // group 0: standing alone
    std::map<std::vector<int>, double> out;
    std::size_t at = 0;
    for (std::size_t i = 1; i <= groups.size(); ++i) {
        const PlanGroup& g = groups[i - 1];
        const auto parent = static_cast<std::size_t>(steps[at]);
        const int added = steps[at + 1];
        EXPECT_LT(parent, i);
        std::set<int> moves = built[parent];
        for (int k = 0; k < added; ++k)
            EXPECT_TRUE(moves.insert(steps[at + 2 + static_cast<std::size_t>(k)]).second)
                << "an added move is the parent's already";
        at += 2 + static_cast<std::size_t>(added);
        const std::vector<int> all(plan.all.begin() + g.firstAll,
                                   plan.all.begin() + g.firstAll + g.allCount);
        EXPECT_EQ(std::vector<int>(moves.begin(), moves.end()), sorted(all)) << n << " dice";
        EXPECT_EQ(0u, out.count(sorted(all))) << "two groups of one set";
        out[sorted(all)] += g.probability;
        built.push_back(moves);
    }
    EXPECT_EQ(steps.size(), at);
    EXPECT_LE(static_cast<int>(groups.size()), plan.mostGroups);
    return out;
}

TEST(CoachRollPlan, EveryGroupOnceWithItsMoves) {
    const RollTable& rolls = rollTable();
    for (bool lean : {false, true}) {
        for (int n = 1; n <= 6; ++n) {
            // What the plan should hold, from the roll table directly.
            std::map<std::vector<int>, double> want;
            for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
                std::map<int, int> most;  // dice left -> most steps
                std::vector<int> set;
                for (int i = g.firstMove; i < g.firstMove + g.moveCount; ++i) {
                    const Move& m = rolls.moves[static_cast<std::size_t>(i)];
                    most[m.diceNext] = std::max(most[m.diceNext], m.steps);
                    if (!lean) set.push_back(m.offset);
                }
                if (lean)
                    for (const auto& [next, steps] : most)
                        set.push_back(steps * 6 + next - 1);
                want[sorted(set)] += g.probability;
            }
            const auto got = setsOf(rollPlan(lean), n);
            ASSERT_EQ(want.size(), got.size()) << n << " dice, lean " << lean;
            double total = rolls.bust[static_cast<std::size_t>(n)] + (n == 6 ? rolls.straight : 0);
            for (const auto& [set, p] : want) {
                ASSERT_EQ(1u, got.count(set));
                EXPECT_NEAR(p, got.at(set), 1e-15);
                total += got.at(set);
            }
            EXPECT_NEAR(1.0, total, 1e-12) << n << " dice";
        }
    }
    // The most one roll adds: two 1s of two dice, six 1s of six.
    EXPECT_EQ(4, rolls.mostSteps[2]);
    EXPECT_EQ(40, rolls.mostSteps[6]);
}

}  // namespace
}  // namespace tarnok::coach
