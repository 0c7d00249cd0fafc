#include "game/computer.h"

#include <gtest/gtest.h>

#include "game/turn.h"
#include "tests/game_fixture.h"

namespace tarnok {
namespace {

using testing::GameFixture;

struct ComputerTest : GameFixture {
    ComputerTest() {
        seatPeople({"ANN"});
        g.currentSeat = 0;
        g.computerToMove = true;
        startTurn(session);
    }
    // The turn as it stands before a step: points already collected and dice to throw,
    // with the set-aside slots that go with them.
    void collected(int points, int diceLeft) {
        g.turn.turnPoints = points;
        g.turn.diceLeft = diceLeft;
        g.dice.keptCount = diceLeft % 6 == 0 ? 0 : 6 - diceLeft;
        for (int i = 1; i <= g.dice.keptCount; ++i)
            g.dice.keptFace[i] = 1;
    }
};

// The verdict with one to five dice left, and whether the coin was drawn for it.
TEST_F(ComputerTest, DecideRollAgain) {
    struct Case {
        const char* what;
        int dice;
        int points;
        int fivesSeen;
        int human;
        int computer;
        bool finalRound;
        bool heads;
        bool rollAgain;
        bool coinDrawn;
    };
    const Case cases[] = {
        {"one die", 1, 50, 0, 0, 0, false, true, false, false},
        {"two dice", 2, 100, 0, 0, 0, false, true, false, false},
        {"two dice, behind in the final round", 2, 1150, 0, 10200, 9000, true, false, true, false},
        {"a tie in the final round is still behind", 1, 1200, 0, 10200, 9000, true, false, true,
         false},
        {"ahead in the final round", 2, 1250, 0, 10200, 9000, true, true, false, false},
        {"five dice below 700", 5, 650, 0, 0, 0, false, true, true, false},
        {"five dice at 700", 5, 700, 0, 0, 0, false, true, false, false},
        {"four dice below 450", 4, 400, 0, 0, 0, false, true, true, false},
        {"four dice at 450", 4, 450, 0, 0, 0, false, true, false, false},
        {"three dice below 250, coin still drawn", 3, 200, 0, 0, 0, false, false, true, true},
        {"three dice above 300", 3, 350, 0, 0, 0, false, true, false, false},
        {"three dice at 300, heads", 3, 300, 0, 0, 0, false, true, true, true},
        {"three dice at 300, tails", 3, 300, 0, 0, 0, false, false, false, true},
        {"250 with two 5s this step", 3, 250, 2, 8600, 7000, false, true, false, false},
        {"250, the human near the mark", 3, 250, 1, 8600, 7000, false, false, true, true},
        {"250, the human at 85 %, tails", 3, 250, 0, 8500, 7000, false, false, false, true},
        {"250, the human at 85 %, heads", 3, 250, 0, 8500, 7000, false, true, true, true},
        {"250, the human near but behind", 3, 250, 0, 8600, 9000, false, false, false, true},
        {"300, the human near the mark", 3, 300, 0, 8600, 7000, false, false, false, true},
        {"250, the human near the mark but level", 3, 250, 0, 8600, 8600, false, false, false,
         true},
        {"three dice, 400, behind in the final round", 3, 400, 0, 10200, 9000, true, false, true,
         false},
    };
    for (const Case& c : cases) {
        g.turn.diceLeft = c.dice;
        g.turn.turnPoints = c.points;
        computer.fivesSeen = c.fivesSeen;
        g.players[1].total = c.human;
        g.players[0].total = c.computer;
        g.finalRound = c.finalRound;
        queueCoin(c.heads);
        decideRollAgain(session);
        EXPECT_EQ(c.rollAgain, computer.rollAgain) << c.what;
        EXPECT_EQ(c.coinDrawn ? 0u : 1u, backend.randomsLeft()) << c.what;
        EXPECT_EQ(c.finalRound && c.computer + c.points <= c.human, computer.mustRoll) << c.what;
        while (backend.randomsLeft() > 0)
            random(screen);
    }
}

// The borderline coin is even: the lower half of the draws stands, the upper half rolls on.
TEST_F(ComputerTest, TheCoinIsEven) {
    for (const double draw : {0.0, 0.25, 0.4999, 0.5, 0.5001, 0.75, 0.9999}) {
        g.turn.diceLeft = 3;
        g.turn.turnPoints = 300;
        backend.queueRandom(draw);
        decideRollAgain(session);
        EXPECT_EQ(draw >= 0.5, computer.rollAgain) << draw;
        EXPECT_EQ(0u, backend.randomsLeft()) << draw;
    }
}

// One step from a chosen roll: what the computer sets aside, its points, and whether it
// rolls on or stands. A coin showing tails waits behind every roll; only the borderline
// case may draw it.
TEST(ComputerStep, WhatItSetsAsideAndWhetherItRollsOn) {
    struct Case {
        const char* what;
        int points;  // collected before the step
        int diceLeft;
        std::vector<int> roll;
        std::vector<int> kept;  // set aside in this step, in order
        int after;              // turn points after the step, or banked when it stood
        bool rollsOn;
        bool coinDrawn;
    };
    const Case cases[] = {
        {"only the 1, the 5 stays", 0, 6, {1, 5, 3, 4, 2, 2}, {1}, 100, true, false},
        {"one 1 and two 5s: the 1 alone", 0, 6, {1, 5, 5, 3, 4, 2}, {1}, 100, true, false},
        {"two 1s and two 5s with three left: the coin",
         0,
         5,
         {1, 1, 5, 5, 3},
         {1, 1},
         200,
         true,
         true},
        {"one 5; the second is not worth it", 0, 6, {5, 5, 3, 4, 2, 6}, {5}, 50, true, false},
        {"three 3s, then the 1 and the 5",
         0,
         6,
         {3, 3, 3, 1, 5, 2},
         {3, 3, 3, 1, 5},
         450,
         false,
         false},
        {"three 2s, few points", 0, 6, {2, 2, 2, 4, 6, 3}, {2, 2, 2}, 200, true, true},
        {"two 1s and exactly two 5s", 0, 6, {1, 1, 5, 5, 3, 4}, {1, 1, 5, 5}, 300, false, false},
        {"two 1s and one 5 with four left", 0, 6, {1, 1, 5, 3, 4, 6}, {1, 1}, 200, true, false},
        {"two 1s and one 5 with three left", 0, 5, {1, 1, 5, 3, 4}, {1, 1, 5}, 250, false, false},
        {"six 4s", 0, 6, {4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}, 800, true, false},
        {"two triples", 0, 6, {2, 3, 2, 3, 3, 2}, {2, 2, 2, 3, 3, 3}, 500, true, false},
        {"six 1s", 0, 6, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, 2000, true, false},
        {"six 5s", 0, 6, {5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5}, 1000, true, false},
        {"four dice that all score", 300, 4, {1, 5, 1, 5}, {1, 5, 1, 5}, 600, true, false},
        {"all score with a triple", 0, 6, {4, 1, 4, 5, 4, 1}, {4, 4, 4, 1, 5, 1}, 650, true, false},
        {"three 1s of four are a triple, the fourth single",
         0,
         6,
         {1, 3, 1, 1, 1, 2},
         {1, 1, 1, 1},
         1100,
         false,
         false},
        {"four 3s are not all scoring",
         0,
         6,
         {3, 3, 1, 3, 3, 5},
         {3, 3, 3, 1, 5},
         450,
         false,
         false},
        {"a 1 and three 2s", 0, 6, {2, 2, 2, 1, 3, 4}, {1, 2, 2, 2}, 300, false, false},
        {"a 5 and three 2s", 0, 6, {2, 5, 2, 2, 3, 4}, {5, 2, 2, 2}, 250, false, false},
        {"the second 5 is left at 50", 0, 6, {5, 2, 5, 3, 4, 6}, {5}, 50, true, false},
        {"the second 5 above 150", 150, 6, {5, 2, 5, 3, 4, 6}, {5, 5}, 250, true, false},
        {"the second 5 is left at exactly 150", 100, 6, {5, 2, 5, 3, 4, 6}, {5}, 150, true, false},
        {"250 after two 5s: stands without the coin",
         150,
         5,
         {5, 5, 2, 3, 4},
         {5, 5},
         250,
         false,
         false},
        {"300 with three dice: the coin", 200, 4, {1, 3, 4, 6}, {1}, 300, false, true},
        {"a straight", 0, 6, {6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6}, 1500, true, false},
        {"nothing to score", 400, 6, {2, 2, 3, 3, 4, 6}, {}, 0, false, false},
    };
    for (const Case& c : cases) {
        struct One : ComputerTest {
            void TestBody() override {}
        } t;
        t.collected(c.points, c.diceLeft);
        const int keptBefore = static_cast<int>(t.kept().size()) % 6;
        t.queueRoll(c.roll);
        t.queueCoin(false);
        const StepResult r = computerStep(t.session);
        EXPECT_EQ(Flow::Continue, r.flow) << c.what;
        EXPECT_EQ(c.rollsOn, r.end == StepEnd::RollOn) << c.what;
        std::vector<int> kept = t.kept();
        if (c.roll.size() == 6 || c.diceLeft % 6 == 0)
            EXPECT_EQ(c.kept, kept) << c.what;
        else
            EXPECT_EQ(c.kept, std::vector<int>(kept.begin() + keptBefore, kept.end())) << c.what;
        if (c.rollsOn) {
            EXPECT_EQ(c.after, t.g.turn.turnPoints) << c.what;
            EXPECT_EQ(0, t.g.players[0].total) << c.what;
        } else {
            EXPECT_EQ(c.after, t.g.players[0].total) << c.what;
        }
        EXPECT_EQ(c.coinDrawn ? 0u : 1u, t.backend.randomsLeft()) << c.what;
        EXPECT_EQ(0, t.backend.beeps()) << c.what;
    }
}

// The tails coin of the borderline case stands; heads rolls on.
TEST_F(ComputerTest, TheCoinDecidesAtThreeDiceAndThreeHundred) {
    collected(200, 4);
    queueRoll({1, 3, 4, 6});
    queueCoin(true);
    EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
    EXPECT_EQ(300, g.turn.turnPoints);
    EXPECT_EQ(0u, backend.randomsLeft());
}

// The human near the mark at 250 with three dice: it rolls on whatever the coin says.
TEST_F(ComputerTest, RollsOnAt250WhenTheHumanIsNearTheMark) {
    g.players[1].total = 8600;
    g.players[0].total = 7000;
    collected(200, 4);
    queueRoll({5, 2, 3, 4});
    queueCoin(false);
    EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
    EXPECT_EQ(250, g.turn.turnPoints);
    EXPECT_EQ(0u, backend.randomsLeft());
}

// A whole turn: three 2s, a coin, three dice that all score and so six fresh ones, then a
// triple with a 1 and a 5 and a stand.
TEST_F(ComputerTest, AWholeTurnThroughHotDice) {
    queueRoll({2, 2, 2, 4, 6, 3});
    queueCoin(true);
    queueRoll({1, 5, 5});
    queueRoll({3, 3, 3, 1, 5, 2});
    EXPECT_EQ(Flow::Continue, playComputerTurn(session));
    EXPECT_EQ(200 + 200 + 450, g.players[0].total);
    EXPECT_EQ(0u, backend.randomsLeft());
    EXPECT_EQ((std::vector<int>{3, 3, 3, 1, 5}), kept());
    EXPECT_EQ("Stand with 850 points.", rowText(17, 51, 72));
}

// The first roll leaves the 5 and throws five dice again; nothing scores, the turn is lost.
TEST_F(ComputerTest, RollsFiveAgainAndLosesTheTurn) {
    queueRoll({1, 5, 3, 4, 2, 2});
    queueRoll({2, 3, 4, 4, 6});
    EXPECT_EQ(Flow::Continue, playComputerTurn(session));
    EXPECT_EQ(5, g.dice.rollSize);
    EXPECT_EQ(0, g.players[0].total);
    EXPECT_EQ(0, g.turn.turnPoints);
    EXPECT_EQ(0u, backend.randomsLeft());
    ASSERT_EQ(2u, backend.sounds().size());
    EXPECT_EQ(100, backend.sounds()[0].hz);
}

// The pacing: computerPause before the step, the dice one by one, and a short pause after
// each of six 1s that six 4s do not have. A key cuts the look at the roll short and goes.
TEST_F(ComputerTest, PacingOfAStep) {
    const auto stepSteps = [&](std::vector<int> roll) {
        startTurn(session);
        queueRoll(roll);
        backend.queueKey("x");
        const std::int64_t start = backend.nowMicros();
        EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
        EXPECT_EQ(0u, backend.keysLeft());
        return (backend.nowMicros() - start) / kPauseStep.count();
    };
    // 2000 before the step, 100 per die drawn, 200 + 100 per die set aside.
    EXPECT_EQ(2000 + 600 + 6 * 300, stepSteps({4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(2000 + 600 + 6 * 400, stepSteps({1, 1, 1, 1, 1, 1}));
    session.computerPause = 10;
    EXPECT_EQ(10 + 600 + 6 * 300, stepSteps({4, 4, 4, 4, 4, 4}));
}

// Without a key the roll is shown for two seconds by the clock.
TEST_F(ComputerTest, LooksAtEachRollForTwoSeconds) {
    session.computerPause = 0;
    queueRoll({1, 5, 3, 4, 2, 2});
    const std::int64_t start = backend.nowMicros();
    computerStep(session);
    const std::int64_t elapsed = backend.nowMicros() - start;
    const std::int64_t dice = 600 * kPauseStep.count();
    const std::int64_t take = 300 * kPauseStep.count();
    EXPECT_GE(elapsed - dice - take, 1000000);
    EXPECT_LE(elapsed - dice - take, 2000000);
}

// Final round, the human at 10200 and the computer at 9000. Behind, it may not stand: it
// leaves its 5s in play and keeps rolling. With 1200 it stands at the start of the step,
// collecting the 5 left in the roll, and draws nothing.
TEST_F(ComputerTest, FinalRoundBehindTheHuman) {
    g.finalRound = true;
    g.markBreaker = 1;
    g.players[1].total = 10200;
    g.players[0].total = 9000;
    collected(600, 5);
    queueRoll({4, 5, 4, 2, 4});
    EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
    EXPECT_TRUE(computer.mustRoll);
    EXPECT_EQ(1000, g.turn.turnPoints);
    EXPECT_EQ(5, g.dice.face[2]);  // the 5 stays in play

    collected(1150, 4);
    queueRoll({5, 2, 5, 3});
    EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
    EXPECT_EQ(1200, g.turn.turnPoints);  // the first 5 only: the second is left, mustRoll
    EXPECT_TRUE(computer.mustRoll);      // 9000 + 1200 is not above 10200

    backend.queueRandom(0.5);
    // The stand comes after the step's pause, as a roll would: 2000 steps, then the 5 taken
    // and the stand message, which stays until the clock's seconds have moved on three times
    // (more than two seconds).
    const std::int64_t start = backend.nowMicros();
    const StepResult r = computerStep(session);
    EXPECT_GT(backend.nowMicros() - start, 2000 * kPauseStep.count() + 2'000'000);
    EXPECT_EQ(StepEnd::TurnOver, r.end);
    EXPECT_EQ(10250, g.players[0].total);
    EXPECT_EQ(1u, backend.randomsLeft());
    EXPECT_EQ(0, g.dice.face[3]);
}

// Final round, a triple that brings the computer level with the human: level is still
// behind, so the 5 stays in play and it rolls on rather than banking it and standing.
TEST_F(ComputerTest, FinalRoundATieAfterATripleRollsOn) {
    g.finalRound = true;
    g.markBreaker = 1;
    g.players[1].total = 10300;
    g.players[0].total = 10000;
    queueRoll({3, 3, 3, 5, 2, 4});
    queueCoin(false);
    EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
    EXPECT_TRUE(computer.mustRoll);
    EXPECT_EQ((std::vector<int>{3, 3, 3}), kept());
    EXPECT_EQ(300, g.turn.turnPoints);
    EXPECT_EQ(10000, g.players[0].total);
}

// mustRoll keeps the value it was last given until the next decision: a stale true keeps
// the second 5 in play even outside the final round.
TEST_F(ComputerTest, MustRollKeepsItsLastValue) {
    for (const bool stale : {false, true}) {
        startTurn(session);
        computer.mustRoll = stale;
        collected(200, 6);
        queueRoll({5, 2, 5, 3, 4, 6});
        EXPECT_EQ(StepEnd::RollOn, computerStep(session).end);
        EXPECT_EQ(stale ? 250 : 300, g.turn.turnPoints) << stale;
        EXPECT_FALSE(computer.mustRoll);
    }
}

// The helpers on their own: triples counted over the dice thrown, and what scores.
TEST_F(ComputerTest, FindTriplesAndAllDiceScore) {
    struct Case {
        std::array<int, 7> face;
        int diceLeft;
        int first;
        int second;
        bool allScore;
    };
    const Case cases[] = {
        {{0, 4, 4, 4, 4, 4, 4}, 6, 4, 4, false},  // six of a kind is taken before this
        {{0, 2, 3, 2, 3, 2, 3}, 6, 2, 3, true},  {{0, 3, 3, 3, 3, 1, 5}, 6, 3, 0, false},
        {{0, 1, 1, 1, 1, 5, 5}, 6, 1, 0, true},  {{0, 2, 2, 2, 1, 5, 0}, 5, 2, 0, true},
        {{0, 1, 5, 0, 0, 0, 0}, 2, 0, 0, true},  {{0, 1, 3, 0, 0, 0, 0}, 2, 0, 0, false},
        {{0, 6, 6, 6, 0, 0, 0}, 3, 6, 0, true},
    };
    for (const Case& c : cases) {
        g.dice.face = c.face;
        g.turn.diceLeft = c.diceLeft;
        allDiceScore(session);
        EXPECT_EQ(c.first, computer.firstTripleFace) << ::testing::PrintToString(c.face);
        EXPECT_EQ(c.second, computer.secondTripleFace) << ::testing::PrintToString(c.face);
        EXPECT_EQ(c.allScore, computer.allScore) << ::testing::PrintToString(c.face);
    }
}

}  // namespace
}  // namespace tarnok
