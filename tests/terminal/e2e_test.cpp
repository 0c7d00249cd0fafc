// The built program and a probe on the same terminal backend, run in tmux panes and read
// back cell by cell: what a player sees, and that the terminal is given back intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "sound/speaker.h"
#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr const char* kFullBlock = "\u2588";
constexpr const char* kUpperHalf = "\u2580";

struct EndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start(const std::string& command, TmuxPane::Options options = {}) {
        pane.reset();
        for (const char* name : {"before", "during", "after", "status"})
            std::remove(directory.file(name).c_str());
        options.directory = directory.path();
        pane = std::make_unique<TmuxPane>(command, options);
        ASSERT_TRUE(pane->started());
    }
    std::string file(const std::string& name) { return waitForFile(directory.file(name)); }
    std::string game() const { return recordedRun(shellQuote(TARNOK_BINARY) + kFixedDice); }
    std::string probe(const std::string& mode) const {
        return recordedRun(shellQuote(TARNOK_PROBE) + " " + mode);
    }
    // The modes of the terminal after the run are those it had before.
    void expectTerminalRestored() {
        const std::string before = file("before");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(before, file("after"));
    }
};

// Frame, legend and dice in their glyphs and PC colours, on a background painted black.
// With sixteen colours the bright legend letters are colour 15; with eight, bold colour 7.
// Where the terminal can show them, the colours are the PC's: its exact RGB with true
// colour, the nearest of the 256-colour cube with 256, brown in either, not yellow.
TEST_F(EndToEnd, BoardShowsItsGlyphsAndColours) {
    struct Case {
        const char* term;
        std::string run;  // what comes before the program and after it
        std::string options;
        int legendColor;
        bool legendBold;
        const char* diceSgr;
        const char* blackSgr;
    };
    // clang-format off
    const Case cases[] = {
        {"tmux-256color", "",                     "",              15, false, "38;5;130",      "48;5;16"},
        {"tmux-256color", "COLORTERM=truecolor ", "",              15, false, "38;2;170;85;0", "48;2;0;0;0"},
        {"tmux-256color", "COLORTERM=24bit ",     " --colors 256", 15, false, "38;5;130",      "48;5;16"},
        {"tmux-256color", "",                     " --colors 16",  15, false, "33",            "40"},
        {"screen",        "",                     "",              7,  true,  "33",            "40"},
        {"screen",        "",                     " --colors truecolor", 15, false, "38;2;170;85;0", "48;2;0;0;0"},
    };
    // clang-format on
    for (const Case& test : cases) {
        const auto& [term, run, arguments, legendColor, legendBold, diceSgr, blackSgr] = test;
        SCOPED_TRACE(std::string(term) + " " + run + arguments);
        TmuxPane::Options options;
        options.term = term;
        start(recordedRun(run + shellQuote(TARNOK_BINARY) + arguments), options);
        ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
        const PaneCapture& c = pane->last();
        const struct {
            int row, column;
            const char* glyph;
        } frame[] = {{10, 2, "\u250c"},  {10, 40, "\u2500"}, {10, 78, "\u2510"}, {11, 2, "\u2502"},
                     {12, 2, "\u251c"},  {12, 45, "\u252c"}, {12, 78, "\u2524"}, {16, 45, "\u251c"},
                     {18, 78, "\u2524"}, {22, 45, "\u2502"}, {23, 2, "\u2514"},  {23, 45, "\u2534"},
                     {23, 78, "\u2518"}};
        for (const auto& f : frame) {
            const PaneCell& cell = c.at(f.row, f.column);
            EXPECT_EQ(f.glyph, cell.glyph) << f.row << "," << f.column;
            EXPECT_EQ(7, cell.fg) << f.row << "," << f.column;
            EXPECT_EQ(0, cell.bg) << f.row << "," << f.column;
        }
        EXPECT_EQ("R", c.at(13, 56).glyph);
        EXPECT_EQ(legendColor, c.at(13, 56).fg);
        EXPECT_EQ(legendBold, c.at(13, 56).bold);
        EXPECT_EQ("=", c.at(13, 58).glyph);
        EXPECT_EQ(7, c.at(13, 58).fg);
        EXPECT_FALSE(c.at(13, 58).bold);

        // Dice: brown (curses' yellow) blocks with half-block pips and edges.
        ASSERT_TRUE(showsRoll(c));
        int blocks = 0;
        int halves = 0;
        for (int row = 1; row <= 9; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const PaneCell& cell = c.at(row, column);
                if (cell.glyph != kFullBlock && cell.glyph != kUpperHalf) continue;
                (cell.glyph == kFullBlock ? blocks : halves)++;
                EXPECT_EQ(3, cell.fg) << row << "," << column;
                EXPECT_EQ(0, cell.bg) << row << "," << column;
                EXPECT_EQ(diceSgr, cell.fgSgr) << row << "," << column;
                EXPECT_EQ(blackSgr, cell.bgSgr) << row << "," << column;
            }
        }
        EXPECT_GT(blocks, 6 * 20);
        EXPECT_GE(halves, 6 * 9);

        // Blank cells too are black, not the terminal's own background.
        for (int row = 1; row <= 23; ++row)
            EXPECT_EQ(0, c.at(row, 1).bg) << row;
        endFromBoard(*pane);
        EXPECT_EQ("0\n", file("status"));
    }
}

// NO_COLOR (https://no-color.org) draws as on a monochrome terminal: every cell in the
// terminal's own colours, the bright legend letters bold, the dice still there.
TEST_F(EndToEnd, NoColorDrawsWithoutColours) {
    start(recordedRun("NO_COLOR=1 " + shellQuote(TARNOK_BINARY) + kFixedDice));
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    const PaneCapture& c = pane->last();
    int coloured = 0;
    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            coloured += c.at(row, column).fg != -1 || c.at(row, column).bg != -1;
    EXPECT_EQ(0, coloured) << c.raw;
    EXPECT_EQ("R", c.at(13, 56).glyph);
    EXPECT_TRUE(c.at(13, 56).bold);
    EXPECT_FALSE(c.at(13, 58).bold);
    EXPECT_TRUE(showsRoll(c));
    endFromBoard(*pane);
    EXPECT_EQ("0\n", file("status"));
}

// However the program is ended, the terminal's modes are as before and the game's screen
// is gone; a signal still ends it as that signal, for the shell to see.
TEST_F(EndToEnd, EveryEndingGivesTheTerminalBack) {
    const struct {
        const char* how;
        int signal;  // sent to the program; 0: keys instead
        std::vector<std::string> keys;
        const char* status;
    } endings[] = {
        {"its own end", 0, {}, "0\n"},
        {"Ctrl-C", 0, {"C-c"}, "130\n"},
        {"SIGTERM", SIGTERM, {}, "143\n"},
        {"SIGHUP", SIGHUP, {}, "129\n"},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.how);
        start(game());
        ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
        if (ending.signal) {
            const pid_t program = findChild(pane->panePid(), "tarnok");
            ASSERT_NE(0, program);
            kill(program, ending.signal);
        } else if (!ending.keys.empty()) {
            pane->sendKeys(ending.keys);
        } else {
            endFromBoard(*pane);
        }
        EXPECT_EQ(ending.status, file("status"));
        expectTerminalRestored();
        const PaneCapture after = pane->capture();
        EXPECT_FALSE(after.contains("GAME IS PLAYED TO")) << after.dump();
        EXPECT_FALSE(after.contains(kFullBlock)) << after.dump();
    }
}

TEST_F(EndToEnd, LargerTerminalShowsTheScreenCentred) {
    TmuxPane::Options options;
    options.width = 100;
    options.height = 40;
    start(game(), options);
    ASSERT_TRUE(reachBoard(*pane, 8, 11)) << pane->last().dump();
    // The margins are painted black as well.
    EXPECT_EQ(0, pane->last().at(1, 1).bg);
    EXPECT_EQ(0, pane->last().at(20, 5).bg);
}

TEST_F(EndToEnd, SmallTerminalAsksToBeEnlargedUntilTheScreenFits) {
    TmuxPane::Options options;
    options.width = 70;
    options.height = 20;
    start(game(), options);
    ASSERT_TRUE(pane->waitForText("Please enlarge the terminal")) << pane->last().dump();
    EXPECT_FALSE(pane->last().contains("GAME IS PLAYED TO"));
    pane->resize(80, 25);
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    pane->resize(80, 24);
    ASSERT_TRUE(pane->waitForText("Please enlarge the terminal")) << pane->last().dump();
    pane->resize(90, 27);
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) {
        return showsBoard(c, 2, 6) && showsRoll(c, 2, 6);
    })) << pane->last().dump();
}

// Ctrl-Z hands the terminal back to the shell in its own modes; `fg` repaints the game.
TEST_F(EndToEnd, CtrlZAndFgSuspendAndRepaint) {
    if (access("/bin/bash", X_OK) != 0) GTEST_SKIP() << "needs bash for job control";
    start("/bin/bash --norc --noprofile -i");
    pane->type("stty -g > before");
    pane->sendKeys({"Enter"});
    ASSERT_FALSE(file("before").empty());
    pane->type(shellQuote(TARNOK_BINARY) + kFixedDice);
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    pane->sendKeys({"C-z"});
    ASSERT_TRUE(pane->waitForText("Stopped")) << pane->last().dump();
    pane->type("stty -g > during");
    pane->sendKeys({"Enter"});
    EXPECT_EQ(file("before"), file("during"));
    pane->type("fg");
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c) && showsRoll(c); }))
        << pane->last().dump();
    endFromBoard(*pane);
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return !showsBoard(c); }));
    pane->type("stty -g > after");
    pane->sendKeys({"Enter"});
    EXPECT_EQ(file("before"), file("after"));
}

// An ending that keeps its screen leaves the text readable in the terminal afterwards.
// The page stays where it was, every cell in its colours, the last row (where the cursor
// is left on a terminal of exactly its size) included, on such a terminal and on a larger
// one, with the shell's earlier lines out of the way.
TEST_F(EndToEnd, KeptScreenStaysVisibleAfterTheEnd) {
    for (const auto& [width, height] : {std::pair{80, 25}, std::pair{90, 30}}) {
        SCOPED_TRACE(height);
        TmuxPane::Options options;
        options.width = width;
        options.height = height;
        start("echo EARLIER LINE; " + probe("keep"), options);
        ASSERT_TRUE(pane->waitForText("THE WINNER IS ANN")) << pane->last().dump();
        ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(300)));
        const PaneCapture before = pane->last();
        const auto [row, column] = before.find("THE WINNER IS ANN");
        pane->type("x");
        EXPECT_EQ("0\n", file("status"));
        expectTerminalRestored();
        const PaneCapture after = pane->capture();
        EXPECT_EQ(std::pair(row, column), after.find("THE WINNER IS ANN")) << after.dump();
        // The probe's text stands at row 12, column 31 of the page.
        const int top = row - 11;
        const int left = column - 30;
        int differing = 0;
        for (int r = top; r < top + 25; ++r)
            for (int c = left; c < left + 80; ++c) {
                const PaneCell& was = before.at(r, c);
                const PaneCell& is = after.at(r, c);
                const bool same = was.glyph == is.glyph && was.fg == is.fg && was.bg == is.bg &&
                                  was.bold == is.bold && was.reverse == is.reverse;
                if (!same && ++differing <= 5)
                    ADD_FAILURE() << "row " << r << " column " << c << ": '" << was.glyph << "' "
                                  << was.fg << "/" << was.bg << " became '" << is.glyph << "' "
                                  << is.fg << "/" << is.bg;
            }
        EXPECT_EQ(0, differing) << after.dump();
        EXPECT_TRUE(after.contains("(or Esc to quit)")) << after.dump();
        EXPECT_EQ("\u2550", after.at(row + 1, column).glyph) << after.dump();
        EXPECT_FALSE(after.contains("EARLIER LINE")) << after.dump();
    }
}

TEST_F(EndToEnd, CrashGivesTheTerminalBack) {
    for (const char* crash : {"segv", "abort"}) {
        SCOPED_TRACE(crash);
        start(probe(crash));
        ASSERT_TRUE(pane->waitForText("THE WINNER IS ANN")) << pane->last().dump();
        pane->type("x");
        EXPECT_NE("0\n", file("status"));
        expectTerminalRestored();
    }
}

// Blinking text comes and goes by itself, also while the program pauses: three changes seen
// before the probe's ten-second pause is over, however long the captures take. The line
// below does not blink.
TEST_F(EndToEnd, BlinkingTextFlashesDuringAPause) {
    start(probe("blink"));
    ASSERT_TRUE(pane->waitForText("THE WINNER IS ANN")) << pane->last().dump();
    int changes = 0;
    bool shown = true;
    bool steadyLineStayed = true;
    const bool seen = pane->waitUntil(
        [&](const PaneCapture& c) {
            if (c.contains("PAUSE OVER")) return true;
            const bool now = c.contains("THE WINNER IS ANN");
            changes += now != shown;
            shown = now;
            steadyLineStayed = steadyLineStayed && c.contains("\u2550\u2550\u2550");
            return changes >= 3;
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(seen) << pane->last().dump();
    EXPECT_GE(changes, 3) << pane->last().dump();
    EXPECT_FALSE(pane->last().contains("PAUSE OVER"));
    EXPECT_TRUE(steadyLineStayed);
}

TEST_F(EndToEnd, CursorIsShownWhereTheScreenHasIt) {
    start(probe("cursor"));
    ASSERT_TRUE(pane->waitForText("THE WINNER IS ANN")) << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil([&](const PaneCapture&) {
        return pane->format("#{cursor_flag} #{cursor_x} #{cursor_y}") == "1 9 4";
    })) << pane->format("#{cursor_flag} #{cursor_x} #{cursor_y}");
    pane->type("x");
    EXPECT_TRUE(
        pane->waitUntil([&](const PaneCapture&) { return pane->format("#{cursor_flag}") == "0"; }));
    pane->type("x");
    EXPECT_EQ("0\n", file("status"));
}

// Without UTF-8 the frame comes through the terminal's line-drawing set and a die's full
// blocks as reversed blanks.
TEST_F(EndToEnd, WithoutUtf8TheBoardUsesLineDrawing) {
    TmuxPane::Options options;
    options.lang = "C";
    start(game(), options);
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    const PaneCapture& c = pane->last();
    EXPECT_EQ("\u250c", c.at(10, 2).glyph);
    EXPECT_EQ("\u2534", c.at(23, 45).glyph);
    int reversed = 0;
    for (int row = 1; row <= 9; ++row)
        for (int column = 1; column <= 80; ++column)
            reversed += c.at(row, column).reverse && c.at(row, column).glyph == " " &&
                        c.at(row, column).fg == 3;
    EXPECT_GT(reversed, 6 * 20) << c.dump();
    endFromBoard(*pane);
    EXPECT_EQ("0\n", file("status"));
}

// A game left at a turn prompt sleeps: the whole program, sound threads included, wakes at
// most a few times in two seconds where a wait that polled every millisecond woke a thousand
// times a second, and a wait that spun would use the whole two seconds of a processor. The
// sound device is SDL's disk driver, let go after its silence.
TEST_F(EndToEnd, AGameLeftAtTheTurnPromptSleeps) {
    start(recordedRun(
        "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + shellQuote(directory.file("audio.raw")) + " " +
        shellQuote(TARNOK_BINARY) + kFixedDice));
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    const pid_t program = findChild(pane->panePid(), "tarnok");
    ASSERT_NE(0, program);
    // Its silence lets the device go, however late a loaded machine gets round to it.
    std::this_thread::sleep_for(Speaker::kIdleClose);
    ASSERT_TRUE(waitUntilDeviceLetGo(program, directory.file("audio.raw")));
    const long before = wakeUpsOf(program);
    const double cpuBefore = cpuSecondsOf(program);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LE(wakeUpsOf(program) - before, 50);
    EXPECT_LT(cpuSecondsOf(program) - cpuBefore, 0.1);
    endFromBoard(*pane);
    EXPECT_EQ("0\n", file("status"));
}

}  // namespace
}  // namespace tarnok::testing
