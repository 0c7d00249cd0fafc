#include "game/game_loop.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "tests/game_fixture.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

using testing::GameFixture;

// Whole games on the scripted backend. Keys are queued ahead, so every pause that a key
// can cut short (the banner, the look after a stand or a straight, the computer's look at
// its roll) takes one "." from the script.
struct GameLoopTest : GameFixture {
    // A person's turn that loses at once, and one that takes three 1s (1000) and stands.
    void noScoreTurn() {
        queueRoll({2, 2, 3, 3, 4, 6});
        backend.queueKeys("R.");
    }
    void thousandTurn() {
        queueRoll({1, 1, 1, 2, 3, 4});
        backend.queueKeys("R111S.");
    }
};

TEST_F(GameLoopTest, NextSeatOrder) {
    seatPeople({"A", "B", "C"});
    std::vector<int> seats;
    for (int i = 0; i < 5; ++i) {
        nextSeat(g);
        seats.push_back(g.currentSeat);
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2}), seats);

    for (const bool personFirst : {true, false}) {
        seatPeople({"A"});
        g.currentSeat = 0;
        g.computerToMove = personFirst;
        seats.clear();
        for (int i = 0; i < 4; ++i) {
            nextSeat(g);
            seats.push_back(g.currentSeat);
            EXPECT_EQ(g.currentSeat == 0, g.computerToMove);
        }
        EXPECT_EQ(personFirst ? (std::vector<int>{1, 0, 1, 0}) : (std::vector<int>{0, 1, 0, 1}),
                  seats);
    }
}

// Seat 2 of three breaks the mark; seats 3 and 1 get one last turn each, and seat 3's stand
// past the target makes no second breaker. The highest total wins; Esc ends the program
// with the winner screen left on display.
TEST_F(GameLoopTest, ThreePeopleSeatTwoBreaksTheMark) {
    seatPeople({"ANN", "BOB", "CY"}, 1000);
    noScoreTurn();
    thousandTurn();
    backend.queueKeys(".");  // the mark screen
    queueRoll({1, 1, 1, 5, 2, 3});
    backend.queueKeys("R1115S.");
    noScoreTurn();
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Exit, runGame(session));
    EXPECT_EQ(0, g.players[1].total);
    EXPECT_EQ(1000, g.players[2].total);
    EXPECT_EQ(1050, g.players[3].total);
    EXPECT_TRUE(g.finalRound);
    EXPECT_EQ(3, g.markBreaker);  // now the winner
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0u, backend.randomsLeft());
    EXPECT_EQ(0, backend.beeps());
    EXPECT_SCREEN(screen, "winner_screen");
}

// Seat 1 breaks it: the last turns are seats 2 and 3; any key but Esc plays again.
TEST_F(GameLoopTest, SeatOneBreaksTheMark) {
    seatPeople({"ANN", "BOB", "CY"}, 1000);
    thousandTurn();
    backend.queueKeys(".");
    noScoreTurn();
    noScoreTurn();
    backend.queueKeys("x");
    EXPECT_EQ(Flow::Restart, runGame(session));
    EXPECT_EQ(1, g.markBreaker);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0u, backend.randomsLeft());
}

// Equal highest totals at the end: the breaker keeps the win.
TEST_F(GameLoopTest, TheBreakerWinsATie) {
    seatPeople({"ANN", "BOB", "CY"}, 1000);
    noScoreTurn();
    thousandTurn();
    backend.queueKeys(".");
    thousandTurn();
    thousandTurn();
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Exit, runGame(session));
    EXPECT_EQ(2, g.markBreaker);
    EXPECT_EQ(1000, g.players[1].total);
    EXPECT_EQ(1000, g.players[3].total);
    EXPECT_EQ(0u, backend.keysLeft());
}

// One person who begins and breaks the mark: the computer gets one last turn.
TEST_F(GameLoopTest, OnePlayerThePersonBreaksTheMark) {
    seatPeople({"ANN"}, 1000);
    g.computerToMove = true;  // the first inversion lets the person begin
    thousandTurn();
    backend.queueKeys(".");
    queueRoll({2, 2, 3, 3, 4, 6});  // the computer's last turn
    backend.queueKeys(".");
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Exit, runGame(session));
    EXPECT_EQ(1, g.markBreaker);
    EXPECT_EQ(0, g.players[0].total);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0u, backend.randomsLeft());
}

// The computer begins and breaks the mark: the person gets one last turn and loses.
TEST_F(GameLoopTest, OnePlayerTheComputerBreaksTheMark) {
    seatPeople({"ANN"}, 400);
    g.computerToMove = false;
    queueRoll({3, 3, 3, 1, 5, 2});  // 450 and a stand
    backend.queueKeys("...");       // its look, its stand, the mark screen
    queueRoll({1, 2, 3, 4, 6, 6});
    backend.queueKeys("R1S.");
    backend.queueKey(kKeyEnter);
    EXPECT_EQ(Flow::Restart, runGame(session));
    EXPECT_EQ(0, g.markBreaker);
    EXPECT_EQ(450, g.players[0].total);
    EXPECT_EQ(100, g.players[1].total);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0u, backend.randomsLeft());
    EXPECT_EQ("THE COMPUTER WINS THE GAME WITH", rowText(12, 25, 55));
}

// The computer's last turn, behind 9000 to 10200: it keeps rolling while the turn would
// leave it at most level, reaches exactly 1200 with nothing left to collect, stands at the
// start of the next step, and the tie goes to the person who broke the mark.
TEST_F(GameLoopTest, FinalRoundTieGoesToTheBreaker) {
    seatPeople({"ANN"});
    g.players[1].total = 10200;
    g.players[0].total = 9000;
    g.finalRound = true;
    g.markBreaker = 1;
    g.currentSeat = 1;
    g.computerToMove = false;
    queueRoll({1, 1, 1, 1, 2, 3});  // 1100, two dice left, must roll
    queueRoll({5, 3});              // 1150, must roll
    queueRoll({5});                 // 1200, all six set aside
    backend.queueKeys("....");      // three looks and the stand
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Exit, runGame(session));
    EXPECT_EQ(10200, g.players[0].total);
    EXPECT_EQ(1, g.markBreaker);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0u, backend.randomsLeft());
    EXPECT_EQ("ANN WINS THE GAME WITH", rowText(12, 30, 51));
}

// The game menu's Quit comes up through the turn, also from the totals screen.
TEST_F(GameLoopTest, QuitFromTheMenuEndsTheGame) {
    seatPeople({"ANN", "BOB"});
    backend.queueKey(kKeyEsc);
    backend.queueKeys("1");
    EXPECT_EQ(Flow::Quit, runGame(session));
    backend.queueKeys("T");
    backend.queueKey(kKeyEsc);
    backend.queueKeys("1");
    EXPECT_EQ(Flow::Quit, runGame(session));
    EXPECT_EQ(0u, backend.keysLeft());
}

// A loaded turn goes on as it was, without a fresh start, and the game after it.
TEST_F(GameLoopTest, ResumeTurnContinuesTheLoadedTurn) {
    seatPeople({"ANN", "BOB"});
    g.currentSeat = 1;
    g.turn.turnPoints = 300;
    g.turn.diceLeft = 4;
    g.turn.mayRoll = false;
    g.dice.face = {0, 1, 0, 3, 4, 0, 6};
    g.dice.keptFace = {0, 5, 5, 0, 0, 0, 0};
    g.dice.rollSize = 6;
    g.dice.pitch = 11;
    redrawGameScreen(session);
    backend.queueKeys("1S.");
    EXPECT_EQ(Flow::Stop, resumeTurn(session));
    EXPECT_EQ(400, g.players[1].total);
    EXPECT_EQ(2, g.currentSeat);  // BOB's turn started and waits for a key
    EXPECT_EQ("BOB'S TURN", rowText(11, 35, 44));
}

// The winner: the highest total; only a strictly higher total replaces the best so far.
TEST_F(GameLoopTest, WinnerRule) {
    struct Case {
        const char* what;
        std::vector<int> totals;  // seats 1..n, or seat 0 first in a one-player game
        int breaker;
        int winner;
    };
    const Case cases[] = {
        {"all equal: the breaker", {1000, 1000, 1000}, 3, 3},
        {"two others tie above the breaker: the lower seat", {1200, 1000, 1200}, 2, 1},
        {"the breaker ties the best", {1000, 1200, 1200}, 3, 3},
        {"the highest", {1300, 1000, 1200}, 2, 1},
        {"one player, a tie: the breaker", {1200, 1200}, 1, 1},
        {"one player, a tie: the computer broke it", {1200, 1200}, 0, 0},
        {"one player, the computer higher", {1300, 1200}, 1, 0},
    };
    for (const Case& c : cases) {
        const bool onePlayer = c.totals.size() == 2;
        if (onePlayer)
            seatPeople({"ANN"});
        else
            seatPeople({"ANN", "BOB", "CY"});
        const int first = onePlayer ? 0 : 1;
        for (std::size_t i = 0; i < c.totals.size(); ++i)
            g.players[first + i].total = c.totals[i];
        g.finalRound = true;
        g.markBreaker = c.breaker;
        backend.queueKey(kKeyEsc);
        EXPECT_EQ(Flow::Exit, announceWinner(session)) << c.what;
        EXPECT_EQ(c.winner, g.markBreaker) << c.what;
        const std::string name = g.players[c.winner].name;
        EXPECT_EQ(name + " WINS THE GAME WITH",
                  rowText(12, 31 - static_cast<int>(name.size()) / 2,
                          31 - static_cast<int>(name.size()) / 2 + name.size() + 18))
            << c.what;
    }
}

// At the play-again question Esc ends the program and leaves the screen; Enter, letters
// and extended keys play again.
TEST_F(GameLoopTest, PlayAgainQuestion) {
    seatPeople({"ANN", "BOB"});
    g.players[2].total = 10050;
    g.markBreaker = 2;
    for (const std::string& key : {kKeyEnter, std::string("n"), kKeyUp, functionKey(1)}) {
        backend.queueKey(key);
        EXPECT_EQ(Flow::Restart, announceWinner(session)) << ::testing::PrintToString(key);
    }
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Exit, announceWinner(session));
    EXPECT_EQ("BOB WINS THE GAME WITH", rowText(12, 30, 51));
    EXPECT_EQ("A FINAL SCORE OF 10050 POINTS.", rowText(13, 26, 55));
    EXPECT_EQ("Press any key to play again (or Esc to quit).", rowText(25, 18, 62));
    EXPECT_EQ(std::string(32, '7') + "fff" + std::string(10, '7'), colourText(25, 18, 62));
    EXPECT_EQ(0u, backend.keysLeft());
}

// The mark screen, and the board it gives way to with the final round begun.
TEST_F(GameLoopTest, MarkScreenThenTheBoardAgain) {
    seatPeople({"ANN", "BOB", "CY"});
    g.currentSeat = 2;
    g.players[2].total = 10050;
    g.players[1].total = 4000;
    g.dice.face = {0, 1, 2, 0, 0, 0, 0};
    g.dice.keptFace = {0, 5, 0, 0, 0, 0, 0};
    g.dice.pitch = 11;
    EXPECT_EQ(Flow::Stop, announceMark(session));  // no key: the screen stays
    EXPECT_TRUE(g.finalRound);
    EXPECT_EQ(2, g.markBreaker);
    EXPECT_SCREEN(screen, "mark_screen");

    // The stop stays noted in that backend: go on with a fresh one.
    ScriptedBackend fresh;
    screen.backend = &fresh;
    fresh.queueKeys("x");
    g.finalRound = false;
    EXPECT_EQ(Flow::Continue, announceMark(session));
    EXPECT_EQ((std::array<int, 7>{}), g.dice.face);
    EXPECT_EQ((std::array<int, 7>{}), g.dice.keptFace);
    EXPECT_EQ("BOB'S LAST TURN", rowText(11, 33, 47));
    EXPECT_EQ("TOTALS", rowText(19, 61, 66));
    EXPECT_EQ(' ', charAt(screen, 14, 7));
}

// The full redraw from the state: board, final-round label and hint, the set-aside dice up
// to the first empty slot (which recounts keptCount) and the dice of the roll where they
// lay, 2s with the picture tilt[2] gives them.
TEST_F(GameLoopTest, RedrawnBoard) {
    seatPeople({"ANN", "BOB"});
    g.currentSeat = 1;
    g.finalRound = true;
    g.markBreaker = 2;
    g.players[1].total = 3000;
    g.players[2].total = 10100;
    g.turn.turnPoints = 450;
    g.dice.keptFace = {0, 5, 1, 0, 3, 0, 0};
    g.dice.keptCount = 4;
    g.dice.face = {0, 0, 4, 0, 2, 3, 0};
    g.dice.rowOffset = {0, 0, 1, 0, 5, 3, 0};
    g.dice.tilt = {0, 1, 2, 1, 1, 1, 1};
    g.dice.rollSize = 5;
    g.dice.pitch = 14;
    redrawGameScreen(session);
    EXPECT_EQ(2, g.dice.keptCount);
    EXPECT_SCREEN(screen, "redrawn_board");
}

}  // namespace
}  // namespace tarnok
