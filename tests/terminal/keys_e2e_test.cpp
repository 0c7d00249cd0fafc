// The built program in tmux driven with the numeric keypad, Alt and a terminal too small for
// it: tmux sends the keypad in the mode the program asked for (application mode), so these
// are the sequences a player's keypad sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

struct KeysEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start() {
        TmuxPane::Options options;
        options.directory = directory.path();
        pane = std::make_unique<TmuxPane>(recordedRun(shellQuote(TARNOK_BINARY) + kFixedDice),
                                          options);
        ASSERT_TRUE(pane->started());
    }
    // Sends keys once the prompt shows.
    bool answer(const std::string& prompt, const std::vector<std::string>& keys) {
        if (!pane->waitForText(prompt, kStep)) return false;
        pane->sendKeys(keys);
        return true;
    }
    bool showsText(const std::string& text) { return pane->capture().contains(text); }
    // The number after "THIS TURN:" on the board.
    int turnPoints() {
        const std::string row = pane->capture().rowText(20);
        const auto at = row.find("THIS TURN:");
        return at == std::string::npos ? -1 : std::atoi(row.c_str() + at + 10);
    }
    bool programRunning() { return findChild(pane->panePid(), "tarnok") != 0; }
};

// The player count, the winning score and the dice to set aside, all typed on the keypad;
// Alt-C in a name is one key the field refuses, not Esc and a letter.
TEST_F(KeysEndToEnd, TheKeypadTypesDigitsAtTheSetupAndTurnPrompts) {
    start();
    ASSERT_TRUE(reachPlayerCount(*pane)) << pane->last().dump();
    ASSERT_TRUE(answer("How many players?", {"KP2", "KPEnter"})) << pane->last().dump();
    ASSERT_TRUE(answer("Name of player # 1", {"A", "N", "M-c", "N", "Enter"}))
        << pane->last().dump();
    ASSERT_TRUE(answer("Name of player # 2", {"B", "O", "B", "Enter"})) << pane->last().dump();
    ASSERT_TRUE(answer("Enter the winning score", {"KP5", "KP0", "KP0", "KP0", "KPEnter"}))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    EXPECT_TRUE(showsText("GAME IS PLAYED TO 5000 POINTS")) << pane->last().dump();
    EXPECT_TRUE(showsText("ANN'S TURN")) << pane->last().dump();

    ASSERT_TRUE(rollUntilItStands(*pane)) << pane->last().dump();
    EXPECT_EQ(0, turnPoints()) << pane->last().dump();
    // A roll that stands holds a 1, a 5 or three of a kind: one of the faces sets it aside.
    for (const char* face : {"KP1", "KP5", "KP2", "KP3", "KP4", "KP6"}) {
        pane->sendKeys({face});
        pane->waitForQuiet(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(500)));
    EXPECT_GT(turnPoints(), 0) << pane->last().dump();
    EXPECT_FALSE(showsText("CHOOSE ONE:")) << pane->last().dump();
    EXPECT_TRUE(programRunning());
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
}

// The totals screen turns Num Lock off: keypad 2 and 8 scroll a list of 13 seats as Down and
// Up do, and keypad Enter leaves it.
TEST_F(KeysEndToEnd, KeypadTwoAndEightScrollTheTotalsWithoutNumLock) {
    start();
    ASSERT_TRUE(reachPlayerCount(*pane)) << pane->last().dump();
    ASSERT_TRUE(answer("How many players?", {"KP1", "KP3", "KPEnter"})) << pane->last().dump();
    for (int seat = 1; seat <= 13; ++seat)
        ASSERT_TRUE(answer("Name of player # " + std::to_string(seat), {"Enter"}))
            << pane->last().dump();
    ASSERT_TRUE(answer("Enter the winning score", {"Enter"})) << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    pane->type("t");
    ASSERT_TRUE(pane->waitForText("T O T A L S", kStep)) << pane->last().dump();
    EXPECT_FALSE(showsText("PLAYER NUMBER 13"));
    pane->sendKeys({"KP2"});
    EXPECT_TRUE(pane->waitForText("PLAYER NUMBER 13", kStep)) << pane->last().dump();
    EXPECT_FALSE(showsText("PLAYER NUMBER 1 "));
    pane->sendKeys({"KP8"});
    EXPECT_TRUE(pane->waitForText("PLAYER NUMBER 1 ", kStep)) << pane->last().dump();
    EXPECT_FALSE(showsText("PLAYER NUMBER 13"));
    pane->sendKeys({"KPEnter"});
    EXPECT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
}

// Keys typed blind while the terminal is too small are dropped: Space, Esc, 1 would otherwise
// open the menu and quit. The game goes on once the terminal is big enough again.
TEST_F(KeysEndToEnd, KeysDoNothingWhileTheTerminalIsTooSmall) {
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    pane->resize(70, 20);
    ASSERT_TRUE(pane->waitForText("Please enlarge the terminal", kStep)) << pane->last().dump();
    // One at a time: an Esc and a key in one read would be Alt with that key.
    for (const char* key : {"Space", "Escape", "1"}) {
        pane->sendKeys({key});
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    pane->resize(80, 25);
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(500)));
    EXPECT_FALSE(showsText("CHOOSE ONE:")) << pane->last().dump();
    EXPECT_TRUE(programRunning());
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
}

}  // namespace
}  // namespace tarnok::testing
