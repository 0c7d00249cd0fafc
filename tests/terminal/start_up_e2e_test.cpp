// The real program in tmux from launch: the notice, the title and the setup prompts where a
// player sees them, the first turn, and a whole short game with its ending.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

using Place = std::pair<int, int>;

struct StartUpEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start() {
        pane.reset();
        for (const char* name : {"before", "after", "status"})
            std::remove(directory.file(name).c_str());
        TmuxPane::Options options;
        options.directory = directory.path();
        pane = std::make_unique<TmuxPane>(recordedRun(shellQuote(TARNOK_BINARY) + kFixedDice),
                                          options);
        ASSERT_TRUE(pane->started());
    }
    std::string file(const std::string& name) { return waitForFile(directory.file(name)); }
    // Waits for a text and gives where it stands, {0, 0} when it did not come.
    Place waitFor(const std::string& text, int seconds = 10) {
        if (!pane->waitForText(text, std::chrono::seconds(seconds))) return {0, 0};
        return pane->last().find(text);
    }
    void enter(const std::string& text) {
        if (!text.empty()) pane->type(text);
        pane->sendKeys({"Enter"});
    }
    // From launch to the first turn of ANN and BOB playing to the given target.
    void setUpTwoPlayers(const std::string& target) {
        ASSERT_NE(Place(0, 0), waitFor("is free software")) << pane->last().dump();
        pane->type("n");
        ASSERT_NE(Place(0, 0), waitFor("to begin")) << pane->last().dump();
        pane->type("t");
        ASSERT_NE(Place(0, 0), waitFor("How many players?")) << pane->last().dump();
        enter("2");
        ASSERT_NE(Place(0, 0), waitFor("Name of player # 1: ")) << pane->last().dump();
        enter("ann");
        ASSERT_NE(Place(0, 0), waitFor("Name of player # 2: ")) << pane->last().dump();
        enter("bob");
        ASSERT_NE(Place(0, 0), waitFor("Enter the winning score:")) << pane->last().dump();
        enter(target);
        ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }))
            << pane->last().dump();
    }
};

// Everything at its place and in its colours, from the notice to the first turn's board.
TEST_F(StartUpEndToEnd, LaunchLeadsThroughNoticeTitleAndSetupToTheFirstTurn) {
    start();
    ASSERT_EQ(Place(6, 11), waitFor("TARNOK is free software")) << pane->last().dump();
    const PaneCapture notice = pane->last();
    EXPECT_EQ("\u2552", notice.at(5, 8).glyph);
    EXPECT_EQ("\u255b", notice.at(20, 73).glyph);
    EXPECT_EQ("\u2502", notice.at(12, 27).glyph);
    EXPECT_EQ(15, notice.at(6, 11).fg);
    EXPECT_EQ(7, notice.at(6, 18).fg);
    EXPECT_EQ(Place(22, 28), notice.find("Press any key to continue."));

    pane->type("n");
    ASSERT_EQ(Place(5, 36), waitFor("to begin")) << pane->last().dump();
    EXPECT_EQ(Place(4, 34), pane->last().find("Press any key"));
    // The letters come in shades; the first cell of the tall T is in its top left corner.
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) {
        const std::string& g = c.at(6, 7).glyph;
        return g == "\u2591" || g == "\u2592" || g == "\u2593";
    })) << pane->last().dump();
    pane->type("t");
    ASSERT_EQ(Place(18, 45), waitFor("Bram Quillfen")) << pane->last().dump();
    EXPECT_EQ(15, pane->last().at(18, 45).fg);
    EXPECT_EQ(Place(18, 25), pane->last().find("Game and program by"));

    ASSERT_EQ(Place(12, 24), waitFor("How many players?  (1 - 99): [")) << pane->last().dump();
    enter("3");
    ASSERT_EQ(Place(12, 15), waitFor("Name of player # 1: [")) << pane->last().dump();
    enter("ann lee");  // stored in capitals
    ASSERT_EQ(Place(12, 15), waitFor("Name of player # 2: [")) << pane->last().dump();
    enter("");
    ASSERT_EQ(Place(12, 15), waitFor("Name of player # 3: [")) << pane->last().dump();
    enter("cy");
    ASSERT_EQ(Place(12, 25), waitFor("Enter the winning score: [")) << pane->last().dump();
    EXPECT_EQ(Place(13, 30), pane->last().find("(10,000 is suggested)"));
    enter("250");

    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) {
        return showsBoard(c) && c.rowText(11).find("ANN LEE'S TURN") != std::string::npos;
    })) << pane->last().dump();
    EXPECT_NE(std::string::npos, pane->last().rowText(22).find("250"));
    endFromBoard(*pane);
    EXPECT_EQ("0\n", file("status"));
}

// After a finished game any key starts over from the notice, all names gone; Esc ends the
// program with the winner screen left on the terminal.
TEST_F(StartUpEndToEnd, AFinishedGameStartsOverOrEndsOnTheWinnerScreen) {
    for (const bool playAgain : {true, false}) {
        SCOPED_TRACE(playAgain);
        start();
        setUpTwoPlayers("1");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(breakTheMark(*pane)) << pane->last().dump();
        ASSERT_TRUE(playTheLastTurn(*pane)) << pane->last().dump();
        if (playAgain) {
            pane->type("x");
            ASSERT_NE(Place(0, 0), waitFor("is free software")) << pane->last().dump();
            pane->type("n");
            ASSERT_NE(Place(0, 0), waitFor("to begin")) << pane->last().dump();
            pane->type("t");
            ASSERT_EQ(Place(12, 24), waitFor("How many players?  (1 - 99): [  ]"))
                << pane->last().dump();
            pane->sendKeys({"Escape"});
            ASSERT_NE(Place(0, 0), waitFor("CHOOSE ONE:")) << pane->last().dump();
            pane->type("1");
            EXPECT_EQ("0\n", file("status"));
            EXPECT_FALSE(pane->capture().contains("How many players?"));
        } else {
            pane->sendKeys({"Escape"});
            EXPECT_EQ("0\n", file("status"));
            const PaneCapture after = pane->capture();
            EXPECT_TRUE(after.contains("WINS THE GAME WITH")) << after.dump();
            EXPECT_TRUE(after.contains("Press any key to play again")) << after.dump();
        }
    }
}

// A load that fails is reported on the terminal, the file and the reason below the code,
// and after a key the title is back, with the menu working as before.
TEST_F(StartUpEndToEnd, AFailedLoadIsReportedAndTheTitleComesBack) {
    std::ofstream(directory.file("TARNOK5.DTA"), std::ios::binary) << "2\r\n\"ANN\",100\r\n\x1a";
    start();
    ASSERT_NE(Place(0, 0), waitFor("is free software")) << pane->last().dump();
    pane->type("n");
    ASSERT_NE(Place(0, 0), waitFor("to begin")) << pane->last().dump();
    pane->sendKeys({"Escape"});
    ASSERT_NE(Place(0, 0), waitFor("CHOOSE ONE:")) << pane->last().dump();
    pane->type("3");
    ASSERT_NE(Place(0, 0), waitFor("Enter game number")) << pane->last().dump();
    enter("5");
    ASSERT_NE(Place(0, 0), waitFor("Press any key to continue...")) << pane->last().dump();
    const PaneCapture report = pane->last();
    EXPECT_EQ(Place(1, 1), report.find("Error  62  in line  21 ")) << report.dump();
    EXPECT_EQ(Place(2, 1), report.find("TARNOK5.DTA: line ")) << report.dump();
    pane->type("x");
    ASSERT_NE(Place(0, 0), waitFor("to begin")) << pane->last().dump();
    pane->sendKeys({"Escape"});
    ASSERT_NE(Place(0, 0), waitFor("CHOOSE ONE:")) << pane->last().dump();
    pane->type("1");
    EXPECT_EQ("0\n", file("status"));
    std::ifstream in(directory.file("TARNOK5.DTA"), std::ios::binary);
    EXPECT_EQ("2\r\n\"ANN\",100\r\n\x1a", std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace
}  // namespace tarnok::testing
