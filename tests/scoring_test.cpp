#include "game/scoring.h"

#include <gtest/gtest.h>

#include "game/score_panel.h"
#include "game/turn.h"
#include "screen/keys.h"
#include "tests/game_fixture.h"

namespace tarnok {
namespace {

using testing::GameFixture;

struct ScoringTest : GameFixture {
    ScoringTest() {
        seatPeople({"ANN", "BOB"});
        g.currentSeat = 1;
        startTurn(session);
    }
};

// The verdict on a roll, straight first: any order of 1-6 is a straight; otherwise a 1 or
// a 5 scores, or any face on three dice wherever they lie.
TEST_F(ScoringTest, EvaluateRollVerdicts) {
    struct Case {
        std::array<int, 7> face;
        bool straight;
        bool scores;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, true, true},
        {{0, 3, 6, 1, 5, 2, 4}, true, true},
        {{0, 6, 5, 4, 3, 2, 1}, true, true},
        {{0, 1, 2, 3, 4, 5, 0}, false, true},
        {{0, 2, 2, 3, 3, 4, 6}, false, false},
        {{0, 3, 0, 0, 0, 0, 0}, false, false},
        {{0, 4, 4, 0, 0, 0, 0}, false, false},
        {{0, 4, 2, 6, 4, 3, 4}, false, true},
        {{0, 6, 2, 3, 2, 6, 6}, false, true},
        {{0, 0, 5, 0, 0, 0, 0}, false, true},
        {{0, 2, 3, 4, 6, 2, 3}, false, false},
        {{0, 0, 0, 2, 2, 2, 0}, false, true},
        // The only scoring die in the last position.
        {{0, 2, 3, 4, 6, 2, 1}, false, true},
        {{0, 0, 0, 0, 0, 0, 5}, false, true},
    };
    for (const Case& c : cases) {
        g.dice.face = c.face;
        g.turn.pairCount = 0;  // as every roll leaves it
        evaluateRoll(g);
        EXPECT_EQ(c.straight, g.turn.straight) << ::testing::PrintToString(c.face);
        EXPECT_EQ(c.scores, g.turn.rollScores) << ::testing::PrintToString(c.face);
    }
}

// Points of a turn from chosen rolls and the keys pressed, within a roll and across rolls.
TEST(ScoringByKeys, PointsOfRollsAndKeyPresses) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rolls;
        const char* keys;
        int points;
        int beeps;
    };
    const Case cases[] = {
        {"three 1s one after the other", {{1, 1, 1, 2, 3, 4}}, "R111", 1000, 0},
        {"a fourth 1 of the roll", {{1, 1, 1, 1, 2, 3}}, "R1111", 1100, 0},
        {"six 1s", {{1, 1, 1, 1, 1, 1}}, "R111111", 2000, 0},
        {"no fourth 1 to take", {{1, 1, 1, 2, 3, 4}}, "R1111", 1000, 1},
        {"1s across two rolls", {{1, 1, 2, 3, 4, 6}, {1, 2, 3, 4}}, "R11R1", 300, 0},
        {"5s across two rolls", {{5, 5, 2, 3, 4, 6}, {5, 2, 3, 4}}, "R55R5", 150, 0},
        {"five 5s", {{5, 5, 5, 5, 5, 2}}, "R55555", 600, 0},
        {"four 2s and a second press", {{2, 2, 2, 2, 3, 4}}, "R22", 200, 1},
        {"two 2s only beep", {{2, 2, 1, 3, 4, 6}}, "R21", 100, 1},
        {"six 6s", {{6, 6, 6, 6, 6, 6}}, "R66", 1200, 0},
        {"scattered 4s", {{4, 3, 4, 6, 4, 2}}, "R4", 400, 0},
        {"a face not on the table", {{1, 2, 3, 4, 6, 6}}, "R51", 100, 1},
        {"the straight needs no key", {{3, 6, 1, 5, 2, 4}}, "R", 1500, 0},
        {"a roll without scoring dice loses the turn",
         {{1, 1, 2, 3, 4, 6}, {2, 3, 3, 6}},
         "R11R",
         0,
         0},
        // The 5 left standing at position 6 is not thrown again and must not count.
        {"a die of the last roll is no ghost in the next",
         {{2, 2, 4, 6, 1, 5}, {2, 2, 3, 4, 6}},
         "R1R",
         0,
         0},
    };
    for (const Case& c : cases) {
        ScriptedBackend backend;
        backend.setIdleLimit(GameFixture::kIdlePolls);
        TextScreen screen;
        screen.backend = &backend;
        Session session(screen);
        GameState& g = session.game;
        g.playerCount = 2;
        g.players[1].name = "ANN";
        g.players[2].name = "BOB";
        g.targetScore = 10000;
        g.currentSeat = 1;
        for (const auto& roll : c.rolls) {
            for (int f : roll)
                backend.queueFace(f);
            for (std::size_t i = 0; i < 2 * roll.size(); ++i)
                backend.queueRandom(0.1);
        }
        backend.queueKeys(c.keys);
        startTurn(session);
        runTurnPrompt(session);
        EXPECT_EQ(c.points, g.turn.turnPoints) << c.what;
        EXPECT_EQ(c.beeps, backend.beeps()) << c.what;
        EXPECT_EQ(0u, backend.randomsLeft()) << c.what;
        EXPECT_EQ(0, g.players[1].total) << c.what;
    }
}

// Three of four 2s leave the roll from the lowest positions; only their pictures go.
TEST_F(ScoringTest, TripleTakesTheLowestPositionsAndBlanksOnlyTheirColumns) {
    queueRoll({3, 2, 4, 2, 2, 2}, {0, 1, 2, 3, 4, 5});
    backend.queueKeys("R2");
    runTurnPrompt(session);
    EXPECT_EQ((std::array<int, 7>{0, 3, 0, 4, 0, 0, 2}), g.dice.face);
    EXPECT_EQ((std::vector<int>{2, 2, 2}), kept());
    EXPECT_EQ(3, g.turn.diceLeft);
    EXPECT_TRUE(g.turn.mayRoll);
    // Die 1 at column 6, rows 1-4; die 2 (gone) at 17, rows 2-5; die 3 at 28, rows 3-6.
    EXPECT_EQ(0xDB, charAt(screen, 1, 6));
    EXPECT_EQ(0xDB, charAt(screen, 1, 14));
    for (int c = 17; c <= 27; ++c)
        EXPECT_EQ(' ', charAt(screen, 3, c)) << c;
    EXPECT_EQ(0xDB, charAt(screen, 3, 28));
    EXPECT_EQ(' ', charAt(screen, 4, 39));  // dice 4 and 5 gone
    EXPECT_EQ(' ', charAt(screen, 5, 50));
    EXPECT_EQ(0xDB, charAt(screen, 6, 61));  // die 6 stays, rows 6-9
    // The kept dice in slots 1-3: rows 14-17 at columns 7, 19 and 31.
    EXPECT_EQ(0xDB, charAt(screen, 14, 7));
    EXPECT_EQ(0xDB, charAt(screen, 14, 31));
    EXPECT_EQ(' ', charAt(screen, 19, 7));
}

// Turn points in the current colours, the total bright only for a leader with points.
// The panel shows the total of the seat to move, bright when it leads. In a one-player game
// the computer's seat 0 counts among the leaders.
TEST_F(ScoringTest, ScorePanelHighlightsTheLeader) {
    struct Case {
        bool onePlayer;
        int seat;  // to move
        int mine;
        int other;  // the other seat's total
        int colour;
    };
    for (const Case c :
         {Case{false, 1, 0, 0, 7}, Case{false, 1, 500, 300, 15}, Case{false, 1, 300, 300, 15},
          Case{false, 1, 200, 300, 7}, Case{false, 2, 500, 300, 15}, Case{false, 2, 200, 300, 7},
          Case{true, 1, 200, 300, 7}, Case{true, 1, 500, 300, 15}, Case{true, 0, 300, 200, 15},
          Case{true, 0, 200, 300, 7}}) {
        const int otherSeat = c.onePlayer ? 1 - c.seat : 3 - c.seat;
        g.onePlayerGame = c.onePlayer;
        g.playerCount = c.onePlayer ? 1 : 2;
        g.currentSeat = c.seat;
        g.players[c.seat].total = c.mine;
        g.players[otherSeat].total = c.other;
        g.turn.turnPoints = 350;
        showTurnScore(session);
        SCOPED_TRACE(::testing::Message() << "seat " << c.seat << " " << c.mine << " " << c.other
                                          << (c.onePlayer ? " one player" : ""));
        EXPECT_EQ(" 350 ", rowText(20, 67, 71));
        EXPECT_EQ(numberText(c.mine) + " ", rowText(21, 67, 67 + numberText(c.mine).size()));
        EXPECT_EQ(c.colour, foregroundAt(21, 68));
        EXPECT_EQ(7, screen.foreground);
        g.players = {};
    }
}

// A turn starts with the panel showing the seat to move: no turn points yet, its own total.
TEST_F(ScoringTest, ATurnStartsWithThePanelOfTheSeatToMove) {
    g.players[1].total = 1200;
    g.players[2].total = 450;
    g.currentSeat = 2;
    g.turn.turnPoints = 300;
    startTurn(session);
    EXPECT_EQ(" 0 ", rowText(20, 67, 69));
    EXPECT_EQ(" 450 ", rowText(21, 67, 71));
}

// In the final round the message line says how many points make the seat's total strictly
// higher than the leader's, centred on column 61, and is blank once it is there.
TEST_F(ScoringTest, FinalRoundLineTellsThePointsStillNeeded) {
    g.finalRound = true;
    g.players[2].total = 10050;
    g.players[1].total = 8000;
    g.turn.turnPoints = 1500;
    moveCursor(screen, 17, 47);
    print(screen, std::string(30, 'x'));
    showTurnScore(session);
    EXPECT_EQ("   600 more points to win.  xx", rowText(17, 47, 76));
    EXPECT_EQ(' ', charAt(screen, 17, 49));
    EXPECT_EQ('6', charAt(screen, 17, 50));
    EXPECT_EQ('.', charAt(screen, 17, 72));
    g.turn.turnPoints = 2050;
    showTurnScore(session);
    EXPECT_EQ(std::string(28, ' ') + "xx", rowText(17, 47, 76));
    g.finalRound = false;
    moveCursor(screen, 17, 47);
    print(screen, "kept");
    showTurnScore(session);
    EXPECT_EQ("kept", rowText(17, 47, 50));
}

}  // namespace
}  // namespace tarnok
