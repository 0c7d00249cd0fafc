#include "screen/totals_screen.h"

#include <gtest/gtest.h>

#include "screen/board.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

// Same glyph and attribute in every cell.
bool samePage(const Page& a, const Page& b) {
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            if (cellAt(a, r, c).code != cellAt(b, r, c).code ||
                cellAt(a, r, c).attr != cellAt(b, r, c).attr)
                return false;
    return true;
}

struct TotalsTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    GameState& g = session.game;

    TotalsTest() {
        s.backend = &backend;
        backend.setIdleLimit(1000);
    }

    // A game of n people named after their seats, with the board of the running game on
    // page 0.
    void seatPlayers(int n) {
        g.playerCount = n;
        g.onePlayerGame = n == 1;
        if (n == 1) {
            g.players[0].name = "THE COMPUTER";
            g.players[1].name = "CHALLENGER";
        } else {
            for (int seat = 1; seat <= n; ++seat)
                g.players[seat].name = "PLAYER NUMBER" + numberText(seat);
        }
        g.targetScore = 10000;
        clearScreen(s);
        drawBoard(s, g);
        drawTurnLabel(s, g);
    }

    // Runs the screen until the queued keys are used up; it then stays open for inspection.
    // Keys queued before the call are played on a fresh backend (a stop is for good).
    void showUntilKeysRunOut(const std::vector<std::string>& keys = {}) {
        backend = ScriptedBackend();
        backend.setIdleLimit(1000);
        for (const std::string& key : keys)
            backend.queueKey(key);
        EXPECT_EQ(Flow::Stop, showTotals(session));
        EXPECT_EQ(1, s.visiblePage);
    }

    // Code page 437 codes of a stretch of a row on the visible page.
    std::string rowText(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += static_cast<char>(cellAt(s.pages[s.visiblePage], row, c).code);
        return out;
    }
    // The name shown on a list row (columns 6 on, up to the first double blank).
    std::string nameOnRow(int row) const {
        const std::string text = rowText(row, 6, 80);
        return text.substr(0, text.find("  "));
    }
};

// Two seats: the leader in white with no difference, the seat to move marked and 450 behind.
TEST_F(TotalsTest, TwoSeatsMatchFixtureAndLeaveTheBoardUntouched) {
    seatPlayers(2);
    g.players[1].name = "ANN";
    g.players[2].name = "BOB";
    g.players[1].total = 1250;
    g.players[2].total = 800;
    g.currentSeat = 2;
    const Page board = s.pages[0];
    showUntilKeysRunOut();
    EXPECT_SCREEN(s, "totals_two_seats");
    EXPECT_TRUE(samePage(board, s.pages[0]));
    EXPECT_EQ(std::vector<bool>{false}, backend.numLockChanges());

    backend = ScriptedBackend();
    backend.queueKey(kKeyEnter);
    EXPECT_EQ(Flow::Continue, showTotals(session));
    EXPECT_EQ(0, s.visiblePage);
    EXPECT_EQ(0, s.activePage);
    EXPECT_TRUE(samePage(board, s.pages[0]));
    EXPECT_EQ((std::vector<bool>{false, true}), backend.numLockChanges());
}

// One person against the computer: two rows, the computer first, no seat numbers.
TEST_F(TotalsTest, OnePlayerGameListsTheComputerFirstWithoutNumbers) {
    seatPlayers(1);
    g.players[0].total = 300;
    g.players[1].total = 650;
    g.currentSeat = 1;
    showUntilKeysRunOut();
    EXPECT_SCREEN(s, "totals_one_player");
}

// Twelve seats fit: no indicator, no "Cursor keys active", arrows do nothing; ties for the
// lead are both white with no difference, and 350 behind ends in column 71.
TEST_F(TotalsTest, TwelveSeatsFitAndArrowsAreIgnored) {
    seatPlayers(12);
    for (int seat = 1; seat <= 12; ++seat)
        g.players[seat].total = 1000 + 50 * seat;
    g.players[4].total = 1600;  // tied with seat 12
    g.players[7].total = 1250;  // 350 behind
    g.currentSeat = 7;
    showUntilKeysRunOut({kKeyDown, kKeyUp, kKeyLeft, "x"});
    EXPECT_SCREEN(s, "totals_twelve_seats");
    EXPECT_EQ("-350", rowText(16, 68, 71));
    EXPECT_EQ(0, backend.beeps());
}

// At the start of a game nobody leads: no white rows and an empty Difference column.
TEST_F(TotalsTest, AllZeroTotalsHighlightNobody) {
    seatPlayers(3);
    g.currentSeat = 1;
    showUntilKeysRunOut();
    const std::vector<std::string> colours = visibleColors(s);
    for (int row = 10; row <= 12; ++row) {
        EXPECT_EQ(" 0", rowText(row, 53, 54)) << row;
        EXPECT_EQ(std::string(25, ' '), rowText(row, 56, 80)) << row;
        EXPECT_EQ(std::string::npos, colours[row - 1].find('f')) << row;
    }
    EXPECT_EQ("\x10", rowText(10, 4, 4));  // ► on the row of the seat to move
    EXPECT_EQ('n', colours[9][3]);         // blinking light grey
}

// Thirteen seats: one step of scrolling each way, the indicator following.
TEST_F(TotalsTest, ThirteenSeatsScrollOneSeatAtATime) {
    seatPlayers(13);
    for (int seat = 1; seat <= 13; ++seat)
        g.players[seat].total = 100 * seat;
    g.currentSeat = 13;
    showUntilKeysRunOut();
    EXPECT_SCREEN(s, "totals_thirteen_seats_top");
    // Up at the top changes nothing.
    showUntilKeysRunOut({kKeyUp});
    EXPECT_SCREEN(s, "totals_thirteen_seats_top");

    // Down shows seats 2-13 with the up arrow; a further Down changes nothing.
    showUntilKeysRunOut({kKeyDown, kKeyDown});
    EXPECT_SCREEN(s, "totals_thirteen_seats_bottom");

    // Up goes back to seats 1-12 and the down arrow.
    showUntilKeysRunOut({kKeyDown, kKeyUp});
    EXPECT_SCREEN(s, "totals_thirteen_seats_top");
    EXPECT_EQ(0, backend.beeps());
}

// Twenty seats: between the ends the indicator points both ways; Left leaves like Enter.
TEST_F(TotalsTest, TwentySeatsShowBothWaysBetweenTheEnds) {
    seatPlayers(20);
    for (int seat = 1; seat <= 20; ++seat)
        g.players[seat].total = 50 * seat;
    g.currentSeat = 5;
    showUntilKeysRunOut({kKeyDown});
    EXPECT_SCREEN(s, "totals_twenty_seats_second");

    // To the end and back, each row redrawn as it scrolls in.
    showUntilKeysRunOut(std::vector<std::string>(10, kKeyDown));
    EXPECT_EQ("PLAYER NUMBER 9", nameOnRow(10));
    EXPECT_EQ("PLAYER NUMBER 20", nameOnRow(21));
    EXPECT_EQ("\x18", rowText(8, 40, 40));
    std::vector<std::string> keys(9, kKeyDown);
    keys.insert(keys.end(), 4, kKeyUp);
    showUntilKeysRunOut(keys);
    EXPECT_EQ("PLAYER NUMBER 5", nameOnRow(10));
    EXPECT_EQ("PLAYER NUMBER 16", nameOnRow(21));
    EXPECT_EQ("\x12", rowText(8, 40, 40));
    EXPECT_EQ("\x10", rowText(10, 4, 4));  // seat 5 scrolled back in with its marker

    const Page board = s.pages[0];
    backend = ScriptedBackend();
    backend.queueKey(kKeyDown);
    backend.queueKey(kKeyLeft);
    EXPECT_EQ(Flow::Continue, showTotals(session));
    EXPECT_EQ(0, s.visiblePage);
    EXPECT_TRUE(samePage(board, s.pages[0]));
    EXPECT_EQ((std::vector<bool>{false, true}), backend.numLockChanges());
}

// Esc opens the menu on page 1; Esc again brings the prompt back, and Num Lock is on since
// the menu switched it on.
TEST_F(TotalsTest, MenuOpenedAndLeftRestoresThePrompt) {
    seatPlayers(13);
    g.currentSeat = 1;
    showUntilKeysRunOut({kKeyEsc});
    EXPECT_EQ(1, s.activePage);
    EXPECT_EQ("CHOOSE ONE:", rowText(25, 3, 13));
    EXPECT_EQ((std::vector<bool>{false, true}), backend.numLockChanges());

    showUntilKeysRunOut({kKeyDown, kKeyEsc, kKeyEsc});
    EXPECT_EQ(std::string(27, ' ') + "Press Return to continue" + std::string(29, ' '),
              rowText(25, 1, 80));
    EXPECT_EQ((std::vector<bool>{false, true}), backend.numLockChanges());
    EXPECT_EQ("\x18", rowText(8, 40, 40));  // redrawn with the prompt
    EXPECT_EQ("PLAYER NUMBER 2", nameOnRow(10));
    EXPECT_EQ(0, backend.beeps());
}

// The menu's outcomes that never come back here are passed straight up.
TEST_F(TotalsTest, QuitFromTheMenuLeavesTheScreenForGood) {
    seatPlayers(2);
    backend.queueKey(kKeyEsc);
    backend.queueKeys("1");
    EXPECT_EQ(Flow::Quit, showTotals(session));
}

}  // namespace
}  // namespace tarnok
