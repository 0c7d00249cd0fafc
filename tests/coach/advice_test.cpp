// The ranked answers to a roll: every legal choice, in order, with the dice already set aside
// respected, and the game's own turn read into the coach's terms.
#include <gtest/gtest.h>

#include <algorithm>

#include "coach/coach.h"
#include "coach/game_view.h"
#include "coach/move_cost.h"

namespace tarnok::coach {
namespace {

std::string describe(const Choice& c) {
    std::string s = "keep";
    if (c.keep.empty()) s += " none";
    for (int f : c.keep)
        s += " " + std::to_string(f);
    return s + (c.then == Then::Roll ? " then roll" : " then stand");
}

std::vector<std::string> describeAll(const RollAdvice& a) {
    std::vector<std::string> out;
    for (const Choice& c : a.choices)
        out.push_back(describe(c));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CoachAdvice, EveryLegalChoiceRanked) {
    Coach c = coachFor(10000);
    const Position at{2000, 3000, 0, 6, false};
    // clang-format off
    struct Case {
        std::vector<int> faces;
        std::vector<int> already;
        std::vector<std::string> choices;  // sorted
    };
    const Case cases[] = {
        // One 1, one 5: either, or both; each then roll or stand; or stand at once.
        {{1, 5, 2, 2, 3, 4}, {},
         {"keep 1 5 then roll", "keep 1 5 then stand", "keep 1 then roll", "keep 1 then stand",
          "keep 5 then roll", "keep 5 then stand", "keep none then stand"}},
        // Four 2s: only one triple of them; the fourth does not score.
        {{2, 2, 2, 2, 3, 4}, {},
         {"keep 2 2 2 then roll", "keep 2 2 2 then stand", "keep none then stand"}},
        // A 1 already set aside from this roll stays in every choice; no "keep none".
        {{1, 1, 3}, {1},
         {"keep 1 1 then roll", "keep 1 1 then stand", "keep 1 then roll", "keep 1 then stand"}},
        // The straight is set aside whole.
        {{6, 5, 4, 3, 2, 1}, {},
         {"keep 1 2 3 4 5 6 then roll", "keep 1 2 3 4 5 6 then stand"}},
        // Nothing scores.
        {{2, 2, 3, 3, 4, 6}, {}, {}},
    };
    // clang-format on
    for (const Case& k : cases) {
        Position from = at;
        from.turnPoints = k.faces.size() == 6 ? 0 : 400;
        from.diceToThrow = static_cast<int>(k.faces.size());
        const RollAdvice a = adviseRoll(c, from, k.faces, k.already);
        EXPECT_EQ(k.choices, describeAll(a)) << ::testing::PrintToString(k.faces);
        EXPECT_EQ(!k.choices.empty(), a.scores);
        for (std::size_t i = 1; i < a.choices.size(); ++i)
            EXPECT_GE(a.choices[i - 1].chance, a.choices[i].chance);
        if (a.scores) {
            EXPECT_EQ(a.choices.front().chance, a.chance);
        } else {
            // The turn is lost: the other moves at 3000 against 2000.
            EXPECT_NEAR(1 - winChance(c, Position{3000, 2000, 0, 6, false}), a.chance, 1e-15);
        }
    }
}

// Each choice's chance is that of the position it leads to.
TEST(CoachAdvice, ChoicesLeadWhereTheySay) {
    Coach c = coachFor(10000);
    const std::vector<int> faces{1, 1, 1, 5, 2, 2};
    const RollAdvice a = adviseRoll(c, Position{1000, 1500, 0, 6, false}, faces);
    ASSERT_TRUE(a.scores);
    for (const Choice& ch : a.choices) {
        if (ch.keep.empty()) {
            EXPECT_EQ(0, ch.turnPoints);
            continue;
        }
        const int points = ch.turnPoints;
        int used = static_cast<int>(ch.keep.size());
        EXPECT_EQ(6 - used == 0 ? 6 : 6 - used, ch.diceToThrow);
        EXPECT_EQ(ch.chance,
                  chanceIf(c, Position{1000, 1500, points, ch.diceToThrow, false}, ch.then));
    }
    // Three 1s one by one make 1000, and the 5 50 more.
    const auto it = std::find_if(a.choices.begin(), a.choices.end(), [](const Choice& ch) {
        return ch.keep == std::vector<int>{1, 1, 1, 5};
    });
    ASSERT_NE(a.choices.end(), it);
    EXPECT_EQ(1050, it->turnPoints);
    EXPECT_EQ(2, it->diceToThrow);
}

// A costly answer to a roll is blamed on the part of it that gave the chance away: the keep
// (when the best roll or stand after it falls short of the best keep's), the roll or stand
// after a keep as good as the best, or both when each gave more than the note's threshold.
TEST(CoachAdvice, TheCostIsThePartThatGaveTheChanceAway) {
    Coach c = coachFor(10000);
    // clang-format off
    struct Case {
        Position at;
        std::vector<int> faces;
        std::vector<int> keep;
        Then then;
        Fault fault;
    };
    const Case cases[] = {
        // 1 1 1 5 2 2 at 0-0: the best is 1 1 1 5 then stand (61.9%).
        {{0, 0, 0, 6, false}, {1, 1, 1, 5, 2, 2}, {1, 1, 1, 5}, Then::Stand, Fault::None},
        {{0, 0, 0, 6, false}, {1, 1, 1, 5, 2, 2}, {1, 1, 1, 5}, Then::Roll,  Fault::Then},
        // One 1 left on the table, rolling as 1 1 5 should: the keep, 11 points.
        {{0, 0, 0, 6, false}, {1, 1, 1, 5, 2, 2}, {5, 1, 1},    Then::Roll,  Fault::Keep},
        // 1 5 then stand: the keep 11 points, the stand after it 2.2 more.
        {{0, 0, 0, 6, false}, {1, 1, 1, 5, 2, 2}, {1, 5},       Then::Stand, Fault::Both},
        // Standing at once: only the stand was chosen.
        {{0, 0, 0, 6, false}, {1, 1, 1, 5, 2, 2}, {},           Then::Stand, Fault::Then},
        // Below the threshold each, the larger part: the 5 (1.5) before its roll (0.9).
        {{0, 0, 300, 3, false}, {1, 5, 2},          {5},          Then::Roll,  Fault::Keep},
        // The straight sets itself aside: only its roll or stand.
        {{0, 0, 0, 6, false}, {6, 5, 4, 3, 2, 1},   {1, 2, 3, 4, 5, 6}, Then::Stand, Fault::Then},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.faces) + " keep " +
                     ::testing::PrintToString(k.keep));
        const RollAdvice a = adviseRoll(c, k.at, k.faces);
        const ChoiceCost cost = choiceCost(a, k.keep, k.then, 0.02);
        ASSERT_TRUE(cost.found);
        EXPECT_EQ(k.fault, cost.fault);
        // The parts add up to the loss, which is the chosen choice's shortfall.
        std::vector<int> keep = k.keep;
        std::sort(keep.begin(), keep.end());
        const auto chosen = std::find_if(a.choices.begin(), a.choices.end(), [&](const Choice& ch) {
            return ch.keep == keep && ch.then == k.then;
        });
        ASSERT_NE(a.choices.end(), chosen);
        EXPECT_DOUBLE_EQ(a.chance - chosen->chance, cost.lost);
        EXPECT_NEAR(cost.lost, cost.keepCost + cost.thenCost, 1e-15);
        EXPECT_GE(cost.keepCost, 0);
        EXPECT_GE(cost.thenCost, 0);
    }
    // A keep that does not score is no choice at all.
    const RollAdvice a = adviseRoll(c, {0, 0, 0, 6, false}, std::vector<int>{1, 5, 2, 2, 3, 4});
    EXPECT_FALSE(choiceCost(a, std::vector<int>{2}, Then::Roll, 0.02).found);
}

// The current seat's turn read from the game at each state of a turn.
TEST(CoachGameView, ReadsTheTurn) {
    GameState g;
    g.playerCount = 2;
    g.players[1].total = 1500;
    g.players[2].total = 2500;
    g.currentSeat = 1;
    g.targetScore = 10000;
    g.turn.diceLeft = 6;

    GameView v = viewOf(g);  // fresh turn
    EXPECT_FALSE(v.rolled);
    EXPECT_FALSE(v.approximate);
    EXPECT_EQ(1500, v.position.ownTotal);
    EXPECT_EQ(2500, v.position.otherTotal);
    EXPECT_EQ(0, v.position.turnPoints);
    EXPECT_EQ(6, v.position.diceToThrow);

    // 300 in the turn, three dice thrown (1 5 3), the 1 set aside already.
    g.turn.turnPoints = 400;
    g.turn.diceLeft = 2;
    g.dice.rollSize = 3;
    g.dice.face = {0, 0, 5, 3, 0, 0, 0};
    g.dice.keptCount = 4;
    g.dice.keptFace = {0, 2, 2, 2, 1, 0, 0};
    v = viewOf(g);
    EXPECT_TRUE(v.rolled);
    EXPECT_EQ(300, v.position.turnPoints);
    EXPECT_EQ(3, v.position.diceToThrow);
    EXPECT_EQ((std::vector<int>{1, 3, 5}), v.faces);
    EXPECT_EQ((std::vector<int>{1}), v.kept);

    // After a straight: six dice to throw and nothing on the table.
    g.turn.turnPoints = 1800;
    g.turn.diceLeft = 6;
    g.dice.rollSize = 6;
    g.dice.face = {};
    g.dice.keptCount = 0;
    v = viewOf(g);
    EXPECT_FALSE(v.rolled);
    EXPECT_EQ(1800, v.position.turnPoints);
    EXPECT_EQ(6, v.position.diceToThrow);

    // Three seats in the final round: seat 3 broke the mark with 10200, seat 2 has 10200 too
    // (a later seat than the mover: the mover would win that tie, not the one with the
    // breaker), so seat 1 must pass 10200.
    g.playerCount = 3;
    g.players[2].total = 10200;
    g.players[3].total = 10200;
    g.finalRound = true;
    g.markBreaker = 3;
    v = viewOf(g);
    EXPECT_TRUE(v.approximate);
    EXPECT_TRUE(v.position.lastTurn);
    EXPECT_EQ(10200, v.position.otherTotal);
    // Seat 2 alone ahead at 10300: a tie with it would go to seat 1, so 10300 is enough.
    g.players[2].total = 10300;
    v = viewOf(g);
    EXPECT_EQ(10250, v.position.otherTotal);
}

}  // namespace
}  // namespace tarnok::coach
