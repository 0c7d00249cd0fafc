// The built program's command line as a player meets it in a terminal: help and version
// printed and the terminal left alone, mistakes told on standard error with the usage, and
// a terminal too small for the screen asked to grow and given its size back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct OptionsEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start(const std::string& command) {
        TmuxPane::Options options;
        options.directory = directory.path();
        start(command, options);
    }
    void start(const std::string& command, const TmuxPane::Options& options) {
        pane.reset();
        for (const char* name : {"before", "after", "status", "err", "sizes"})
            std::remove(directory.file(name).c_str());
        pane = std::make_unique<TmuxPane>(recordedRun(command), options);
        ASSERT_TRUE(pane->started());
    }
    std::string file(const std::string& name) { return waitForFile(directory.file(name)); }
};

// Help and version go to the terminal as plain text, the program never takes the screen,
// and the terminal's modes are as they were.
TEST_F(OptionsEndToEnd, HelpAndVersionPrintAndExitZero) {
    const struct {
        const char* arguments;
        std::vector<const char*> shown;
    } cases[] = {
        {"--help", {"Usage: tarnok [OPTION]...", "--saves DIR", "--speed SPEED", "--skip-intro"}},
        {"-h", {"Usage: tarnok [OPTION]..."}},
        {"--version", {"tarnok " TARNOK_VERSION}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Never on the desktop this may run on.
        start("env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuote(TARNOK_BINARY) + " " + c.arguments +
              " 2>err");
        EXPECT_EQ("0\n", file("status"));
        ASSERT_TRUE(pane->waitForText(c.shown.front())) << pane->last().dump();
        for (const char* text : c.shown)
            EXPECT_TRUE(pane->last().contains(text)) << text << "\n" << pane->last().dump();
        EXPECT_EQ("", readFile(directory.file("err")));
        EXPECT_EQ(file("before"), file("after"));
    }
    EXPECT_EQ(std::pair(1, 1), pane->last().find("tarnok " TARNOK_VERSION)) << pane->last().dump();
}

// Mistakes never start the game: one line saying what is wrong on standard error (with the
// usage after it for a mistaken option), nothing on the terminal, and a failing status.
TEST_F(OptionsEndToEnd, MistakesAreToldOnStandardErrorBeforeTheScreenStarts) {
    const struct {
        const char* arguments;
        const char* status;
        const char* firstLine;
        bool usage;
    } cases[] = {
        {"--frobnicate", "2\n", "tarnok: unknown option '--frobnicate'", true},
        {"--speed warp", "2\n", "tarnok: option '--speed' takes fast, normal or slow, not 'warp'",
         true},
        {"--saves", "2\n", "tarnok: option '--saves' needs a value", true},
        {"--saves nowhere", "2\n",
         "tarnok: cannot keep saved games in nowhere: No such file or directory", false},
        {"--window", "1\n",
         "tarnok: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Never on the desktop this may run on.
        start("env -u DISPLAY -u WAYLAND_DISPLAY " + shellQuote(TARNOK_BINARY) + " " + c.arguments +
              " 2>err");
        EXPECT_EQ(c.status, file("status"));
        const std::string err = readFile(directory.file("err"));
        EXPECT_EQ(c.firstLine, err.substr(0, err.find('\n')));
        EXPECT_EQ(c.usage, err.find("\nUsage: tarnok [OPTION]...\n") != std::string::npos) << err;
        if (!c.usage) {
            EXPECT_EQ(std::string(c.firstLine) + "\n", err);
        }
        pane->waitForQuiet(std::chrono::milliseconds(200));
        EXPECT_EQ(std::string(80, ' '), pane->last().rowText(1)) << pane->last().dump();
        EXPECT_EQ(file("before"), file("after"));
    }
}

// The pace and the introduction as a player sees them: the pause under the title's credit
// line is 3000 steps, 1.5 s fast and 6 s slow (3 s at the normal pace, which both bounds
// keep out), and without the introduction there is no notice (which stands five seconds
// unless a key ends it) and no pause at all. A key
// typed during the pause is read when it ends, and the setup's first question follows.
TEST_F(OptionsEndToEnd, SpeedAndSkipIntroChangeThePaceAndTheStart) {
    using Seconds = std::chrono::duration<double>;
    const struct {
        const char* arguments;
        bool notice;
        double atLeast, atMost;  // seconds from the credit line to the first question
    } cases[] = {
        {"--speed fast", true, 1.0, 2.4},
        {"--speed slow", true, 4.5, 12.0},
        {"--skip-intro", false, 0.0, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        start(shellQuote(TARNOK_BINARY) + " " + c.arguments);
        const auto started = std::chrono::steady_clock::now();
        if (c.notice) {
            ASSERT_TRUE(pane->waitForText("is free software")) << pane->last().dump();
            pane->type("x");
        }
        ASSERT_TRUE(pane->waitForText("Game and program by", std::chrono::seconds(20)))
            << pane->last().dump();
        const auto credit = std::chrono::steady_clock::now();
        // The notice would have stood for five seconds before the title.
        if (!c.notice) {
            EXPECT_LT(Seconds(credit - started).count(), 4.0);
        }
        pane->type("x");
        ASSERT_TRUE(pane->waitForText("How many players?", std::chrono::seconds(20)))
            << pane->last().dump();
        const double took = Seconds(std::chrono::steady_clock::now() - credit).count();
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
        pane->sendKeys({"Escape"});
    }
}

// tmux does not resize itself on request, so the program runs inside a terminal that does:
// at 80 x 24 it asks for 25 rows, plays on the whole screen, and asks for 24 again at the
// end; a wider one keeps its width; a terminal that is big enough is not asked anything.
TEST_F(OptionsEndToEnd, ASmallTerminalIsAskedToGrowAndGivenItsSizeBack) {
    const struct {
        int rows, columns;
        const char* requests;
    } cases[] = {
        {24, 80, "25;80\n24;80\n"},
        {20, 100, "25;100\n20;100\n"},
        {25, 80, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        TmuxPane::Options options;
        options.directory = directory.path();
        options.width = c.columns;
        start(shellQuote(TARNOK_GROWING_TERMINAL) + " sizes " + std::to_string(c.rows) + " " +
                  std::to_string(c.columns) + " " + shellQuote(TARNOK_BINARY),
              options);
        ASSERT_TRUE(reachBoard(*pane, 1, (c.columns - 80) / 2 + 1)) << pane->last().dump();
        EXPECT_FALSE(pane->last().contains("Please enlarge")) << pane->last().dump();
        endFromBoard(*pane);
        EXPECT_EQ("0\n", file("status"));
        EXPECT_EQ(c.requests, readFile(directory.file("sizes")));
    }
}

// A terminal that does not grow is asked once; the game then shows the enlarge notice, and
// at the end the terminal, never resized, is asked nothing more.
TEST_F(OptionsEndToEnd, ATerminalThatDoesNotGrowShowsTheEnlargeNotice) {
    start(shellQuote(TARNOK_GROWING_TERMINAL) + " --refuse sizes 24 80 " +
          shellQuote(TARNOK_BINARY));
    ASSERT_TRUE(pane->waitForText("Please enlarge the terminal")) << pane->last().dump();
    EXPECT_TRUE(pane->last().contains("to 80 x 25 (now 80 x 24).")) << pane->last().dump();
    EXPECT_FALSE(pane->last().contains("is free software")) << pane->last().dump();
    pane->sendKeys({"C-c"});
    EXPECT_EQ("130\n", file("status"));
    EXPECT_EQ("25;80\n", readFile(directory.file("sizes")));
    EXPECT_EQ(file("before"), file("after"));
}

}  // namespace
}  // namespace tarnok::testing
