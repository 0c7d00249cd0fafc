#include "setup/game_menu.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/scripted_backend.h"

namespace tarnok {
namespace {

struct MenuTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    GameState& g = session.game;

    MenuTest() {
        s.backend = &backend;
        backend.setIdleLimit(1000);
    }

    void startTwoPlayerGame() {
        g.playerCount = 2;
        g.players[1].name = "ANN";
        g.players[2].name = "BOB";
        g.targetScore = 10000;
        g.currentSeat = 1;
    }

    std::string rowText(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += static_cast<char>(charAt(s, row, c));
        return out;
    }
};

// The menu row, its colours, and that Num Lock goes on and the cursor off.
TEST_F(MenuTest, DrawsTheChoicesOnRow25) {
    startTwoPlayerGame();
    setColor(s, 14, 0);  // the colour current when the menu opens
    showCursor(s, true);
    EXPECT_EQ(Flow::Stop, openGameMenu(session));
    EXPECT_EQ(
        "  CHOOSE ONE:        1) Quit       2) Save game       3) Load game" + std::string(14, ' '),
        visibleRow(s, 25));
    const std::string colours = visibleColors(s)[24];
    EXPECT_EQ(std::string(19, 'e'), colours.substr(2, 19));
    for (int column : {22, 36, 55})
        EXPECT_EQ('f', colours[column - 1]) << column;
    EXPECT_EQ('7', colours[22]);
    EXPECT_EQ('7', colours[65]);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_EQ(std::vector<bool>{true}, backend.numLockChanges());
}

// Esc twice: everything as it was but a blank row 25 (columns 1-79), the cursor hidden and
// Num Lock on.
TEST_F(MenuTest, EscLeavesOnlyABlankRow25) {
    startTwoPlayerGame();
    for (int column = 1; column <= 80; ++column) {
        s.pages[0][23][column - 1].code = 'x';
        s.pages[0][24][column - 1].code = 'y';
    }
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Continue, openGameMenu(session));
    EXPECT_EQ(std::string(80, 'x'), rowText(24, 1, 80));
    EXPECT_EQ(std::string(79, ' ') + "y", rowText(25, 1, 80));
    EXPECT_EQ(0, backend.beeps());
    EXPECT_EQ(std::vector<bool>{true}, backend.numLockChanges());
}

// Keys that choose nothing beep and the menu stays; the next valid key acts.
TEST_F(MenuTest, OtherKeysBeepAndKeepTheMenu) {
    startTwoPlayerGame();
    for (const std::string& key :
         {std::string("4"), std::string("0"), std::string("A"), kKeyUp, kKeyEnter, functionKey(1)})
        backend.queueKey(key);
    EXPECT_EQ(Flow::Stop, openGameMenu(session));
    EXPECT_EQ(6, backend.beeps());
    EXPECT_EQ("CHOOSE ONE:", rowText(25, 3, 13));
}

TEST_F(MenuTest, QuitEndsWithoutAQuestion) {
    startTwoPlayerGame();
    backend.queueKeys("x1");
    EXPECT_EQ(Flow::Quit, openGameMenu(session));
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ(0u, backend.keysLeft());
}

// Save before any game exists (the title, or a name prompt before the last name) beeps,
// blanks the row and returns to where the menu was opened.
TEST_F(MenuTest, SaveIsRefusedUntilTheLastSeatHasAName) {
    struct Case {
        int playerCount;
        int namedSeats;
    };
    for (const Case c : {Case{0, 0}, Case{3, 1}, Case{1, 0}}) {
        resetSession(session);
        backend.clearRecords();
        g.playerCount = c.playerCount;
        for (int seat = 1; seat <= c.namedSeats; ++seat)
            g.players[seat].name = "NAMED";
        backend.queueKeys("2");
        EXPECT_EQ(Flow::Continue, openGameMenu(session)) << c.playerCount;
        EXPECT_EQ(1, backend.beeps()) << c.playerCount;
        EXPECT_EQ(std::string(79, ' '), rowText(25, 1, 79)) << c.playerCount;
    }
}

}  // namespace
}  // namespace tarnok
