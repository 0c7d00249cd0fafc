// A game shared over ssh as the README tells it: the real game in a tmux session, and two
// players' terminals of different sizes attached to it, each a tmux client on a terminal of
// its own (a pane of another tmux server, which shows what that client draws). Both see the
// same cells, each types in turn, and a client that detaches, drops its connection or makes
// the window too small does not end or lose the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kPatience = std::chrono::seconds(20);

struct SharedGame : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> host;

    // The host's session, set up as the README says: the window as small as the smallest
    // client, no status line (it would take a row of the 25), the game's beeps as bells.
    void SetUp() override {
        TmuxPane::Options options;
        options.directory = directory.path();
        host = std::make_unique<TmuxPane>(
            recordedRun(shellQuote(TARNOK_BINARY) + " --bell --seed 7"), options);
        ASSERT_TRUE(host->started());
        host->tmux("set-option -g window-size smallest \\; set-option -g status off");
    }

    // A player's terminal of the given size with a tmux client attached to the game; a bell
    // the client rings there gets a line in the file.
    std::unique_ptr<TmuxPane> join(int width, int height, const std::string& bells,
                                   const std::string& how = "attach -t game") {
        TmuxPane::Options options;
        options.width = width;
        options.height = height;
        options.bellLog = directory.file(bells);
        auto client = std::make_unique<TmuxPane>(
            "env -u TMUX tmux -L " + shellQuote(host->socket()) + " -f /dev/null " + how, options);
        EXPECT_TRUE(client->started());
        return client;
    }

    // How many clients the game's session has; waits for the count to come to `expected`.
    int clientsAfter(int expected) {
        int count = -1;
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        do {
            const std::string list = host->tmux("list-clients -F x");
            count = static_cast<int>(std::count(list.begin(), list.end(), '\n'));
            if (count == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < giveUp);
        return count;
    }

    int bellsIn(const std::string& name) const {
        std::ifstream in(directory.file(name));
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }
    bool bellRings(const std::string& name, int atLeast) const {
        const auto giveUp = std::chrono::steady_clock::now() + kPatience;
        while (bellsIn(name) < atLeast && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return bellsIn(name) >= atLeast;
    }
};

// The 80 x 25 cells a client shows at its top left, glyphs and colours.
std::vector<std::string> gameCells(const PaneCapture& c) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
        std::string text;
        for (int column = 1; column <= 80; ++column) {
            const PaneCell& cell = c.at(row, column);
            text += cell.glyph + "/" + std::to_string(cell.fg) + "/" + std::to_string(cell.bg) +
                    (cell.bold ? "b" : "") + (cell.reverse ? "r" : "") + " ";
        }
        rows.push_back(text);
    }
    return rows;
}

// Both clients come to show text, and then the same cells (a blink may be caught between
// them, so they are looked at again until they agree).
void expectSameGame(TmuxPane& a, TmuxPane& b, const std::string& text) {
    ASSERT_TRUE(a.waitForText(text, kPatience)) << a.last().dump();
    ASSERT_TRUE(b.waitForText(text, kPatience)) << b.last().dump();
    bool same = false;
    for (int look = 0; look < 50 && !same; ++look) {
        same = gameCells(a.capture()) == gameCells(b.capture());
        if (!same) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(same) << "80 x 25:\n" << a.last().dump() << "120 x 40:\n" << b.last().dump();
}

// Keys typed at either terminal reach the one game, and both show it alike; the game keeps
// 80 x 25 in the larger terminal; a refused key rings both players' bells.
TEST_F(SharedGame, TwoClientsOfDifferentSizesTypeInTurnAndSeeTheSameGame) {
    auto small = join(80, 25, "small.bells");
    auto large = join(120, 40, "large.bells");
    expectSameGame(*small, *large, "is free software");
    EXPECT_EQ("80 25", host->format("#{window_width} #{window_height}"));

    small->type("x");  // the notice goes, the title is drawn
    bool setup = false;
    for (int tries = 0; tries < 30 && !setup; ++tries) {
        large->type("x");  // the title ends on a key after one of its passes
        setup = large->waitForText("How many players?", std::chrono::milliseconds(700));
    }
    ASSERT_TRUE(setup) << large->last().dump();
    small->type("2");
    small->sendKeys({"Enter"});
    expectSameGame(*small, *large, "Name of player # 1");
    large->type("ANN");
    large->sendKeys({"Enter"});
    expectSameGame(*small, *large, "Name of player # 2");
    small->type("BOB");
    small->sendKeys({"Enter"});
    expectSameGame(*small, *large, "Enter the winning score");
    large->sendKeys({"Enter"});
    expectSameGame(*small, *large, "GAME IS PLAYED TO");
    ASSERT_TRUE(large->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kPatience));
    ASSERT_TRUE(rollUntilItStands(*large)) << large->last().dump();
    expectSameGame(*small, *large, "GAME IS PLAYED TO");

    // Nothing set aside yet: another R is refused with a beep, heard as each terminal's bell.
    const int smallBells = bellsIn("small.bells");
    const int largeBells = bellsIn("large.bells");
    small->type("r");
    EXPECT_TRUE(bellRings("small.bells", smallBells + 1));
    EXPECT_TRUE(bellRings("large.bells", largeBells + 1));
    expectSameGame(*small, *large, "GAME IS PLAYED TO");

    endFromBoard(*small);
    EXPECT_EQ("0\n", waitForFile(directory.file("status"), kPatience));
}

// A player who detaches, or whose connection drops, leaves the game running for the others,
// who play on; one who makes the window smaller than 80 x 25 brings the enlarge notice to
// everyone, and the game comes back as it was once the size is back.
TEST_F(SharedGame, LeavingOrShrinkingClientsDoNotEndOrLoseTheGame) {
    auto small = join(80, 25, "small.bells");
    auto large = join(120, 40, "large.bells");
    expectSameGame(*small, *large, "is free software");
    ASSERT_TRUE(reachBoard(*small)) << small->last().dump();
    expectSameGame(*small, *large, "GAME IS PLAYED TO");

    // Detached with the prefix key, as a player leaves a tmux session.
    ASSERT_EQ(2, clientsAfter(2));
    large->sendKeys({"C-b", "d"});
    EXPECT_EQ(1, clientsAfter(1));
    EXPECT_TRUE(showsBoard(host->capture())) << host->last().dump();

    // The connection drops: the client is killed where it stands.
    auto dropped = join(120, 40, "dropped.bells");
    expectSameGame(*small, *dropped, "GAME IS PLAYED TO");
    ASSERT_EQ(2, clientsAfter(2));
    const pid_t shell = dropped->panePid();
    const pid_t client = findChild(shell, "tmux") > 0 ? findChild(shell, "tmux") : shell;
    ASSERT_GT(client, 0);
    kill(client, SIGKILL);
    EXPECT_EQ(1, clientsAfter(1));
    dropped.reset();
    EXPECT_TRUE(showsBoard(host->capture())) << host->last().dump();

    // The one left plays on: the totals and back.
    small->type("t");
    ASSERT_TRUE(small->waitForText("Difference", kPatience)) << small->last().dump();
    small->sendKeys({"Enter"});
    ASSERT_TRUE(small->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kPatience))
        << small->last().dump();
    const auto board = boardLook(small->capture());

    // Too small a terminal joins: the window shrinks to it and everyone sees the notice.
    auto tiny = join(70, 20, "tiny.bells");
    EXPECT_TRUE(small->waitForText("Please enlarge the terminal", kPatience))
        << small->last().dump();
    EXPECT_TRUE(tiny->waitForText("Please enlarge the terminal", kPatience)) << tiny->last().dump();
    tiny->resize(120, 40);
    expectSameGame(*small, *tiny, "GAME IS PLAYED TO");
    ASSERT_TRUE(
        small->waitUntil([&](const PaneCapture& c) { return boardLook(c) == board; }, kPatience))
        << small->last().dump();

    // Everyone leaves: the game waits in its session for whoever comes back.
    tiny->sendKeys({"C-b", "d"});
    small->sendKeys({"C-b", "d"});
    EXPECT_EQ(0, clientsAfter(0));
    tiny.reset();
    small.reset();
    EXPECT_TRUE(showsBoard(host->capture())) << host->last().dump();
    auto back = join(80, 25, "back.bells");
    ASSERT_TRUE(
        back->waitUntil([&](const PaneCapture& c) { return boardLook(c) == board; }, kPatience))
        << back->last().dump();

    endFromBoard(*back);
    EXPECT_EQ("0\n", waitForFile(directory.file("status"), kPatience));
}

}  // namespace
}  // namespace tarnok::testing
