// The built program's command line as a player meets it in a terminal: help and version
// printed and the terminal left alone, mistakes told on standard error with the usage, and
// a terminal too small for the screen asked to grow and given its size back.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What --window says on a machine without a display, or in a build without the window.
#if TARNOK_TEST_WINDOW
constexpr const char* kNoWindowHere =
    "tarnok: cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
#else
constexpr const char* kNoWindowHere =
    "tarnok: this build has no window; play in a terminal (tarnok --terminal)";
#endif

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
        {"--help",
         {"Usage: tarnok [OPTION]...", "--saves DIR", "--speed SPEED", "--skip-intro", "--seed N"}},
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
        {"--window", "1\n", kNoWindowHere, false},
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

// The pace and the introduction as a player sees them. Two keys typed at the notice: the
// first ends it, the second waits for the title, which takes it after its first pass; the
// credit line then stands for its pause of 3000 steps before the setup asks its first
// question: 1.5 s fast, 3 s at the normal pace, 6 s slow. Both keys are typed before the
// pause can begin, so load only lengthens what is measured here (from the keys sent to the
// question seen) and the lower bounds hold on any machine: the real terminal keeps the pause,
// at the slow pace as long as the option asks. The upper bounds only catch a program that
// never gets there; that fast is faster than normal and that --skip-intro skips the pause are
// measured in virtual time, where no load can blur a second (Speed, in the core tests).
// Without the introduction the notice (which stands five seconds unless a key ends it) is
// never shown.
TEST_F(OptionsEndToEnd, SpeedAndSkipIntroChangeThePaceAndTheStart) {
    using Seconds = std::chrono::duration<double>;
    const struct {
        const char* arguments;
        bool notice;
        double atLeast, atMost;  // seconds from the keys to the first question
    } cases[] = {
        {"--speed fast", true, 1.4, 40.0},
        {"--speed slow", true, 6.0, 60.0},
        {"--skip-intro", false, 0.0, 40.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        start(shellQuote(TARNOK_BINARY) + " " + c.arguments);
        if (c.notice) {
            ASSERT_TRUE(pane->waitForText("is free software")) << pane->last().dump();
        } else {
            bool noticeShown = false;
            ASSERT_TRUE(pane->waitUntil(
                [&](const PaneCapture& capture) {
                    noticeShown = noticeShown || capture.contains("is free software");
                    return capture.contains("Game and program by");
                },
                std::chrono::seconds(20)))
                << pane->last().dump();
            EXPECT_FALSE(noticeShown);
        }
        const auto typed = std::chrono::steady_clock::now();
        pane->type(c.notice ? "xx" : "x");
        ASSERT_TRUE(pane->waitForText("How many players?", std::chrono::seconds(60)))
            << pane->last().dump();
        const double took = Seconds(std::chrono::steady_clock::now() - typed).count();
        EXPECT_GE(took, c.atLeast);
        EXPECT_LE(took, c.atMost);
        pane->sendKeys({"Escape"});
    }
}

// The same seed rolls the same dice on every run, though each run starts at another second
// of the clock; another seed rolls others.
TEST_F(OptionsEndToEnd, ASeedRollsTheSameDiceOnEveryRun) {
    std::vector<std::string> rolls;
    for (const char* seed : {"0", "0", "5"}) {
        SCOPED_TRACE(seed);
        start(shellQuote(TARNOK_BINARY) + " --seed " + seed);
        ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
        std::string roll;
        for (int row = 1; row <= 9; ++row)
            roll += pane->last().rowText(row) + "\n";
        rolls.push_back(roll);
        endFromBoard(*pane);
        EXPECT_EQ("0\n", file("status"));
    }
    EXPECT_EQ(rolls[0], rolls[1]);
    EXPECT_NE(rolls[0], rolls[2]);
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
                  std::to_string(c.columns) + " " + shellQuote(TARNOK_BINARY) + kFixedDice,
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
