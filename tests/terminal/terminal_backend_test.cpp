// The terminal backend on a pipe: what it sends for the screen's cursor, read back from its
// output, and its dice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/piped_terminal.h"

namespace tarnok {
namespace {

using testing::PipedTerminal;

// The PC's two cursors become the terminal's: scan lines 6-7 the underline (DECSCUSR 3),
// 1-8 the tall block (DECSCUSR 1); a hidden cursor is hidden.
TEST(TerminalOutput, TheCursorTakesTheShapeTheScreenGives) {
    PipedTerminal terminal;
    ASSERT_TRUE(terminal.ok()) << terminal.error();
    TextScreen& s = terminal.screen();
    const struct {
        int first, last;
        std::string sent;
    } shapes[] = {{6, 7, "\x1b[3 q"}, {1, 8, "\x1b[1 q"}, {6, 7, "\x1b[3 q"}};
    showCursor(s, true);
    for (const auto& shape : shapes) {
        const std::size_t before = terminal.output().size();
        setCursorShape(s, shape.first, shape.last);
        presentScreen(s);
        const std::string sent = terminal.output().substr(before);
        EXPECT_NE(std::string::npos, sent.find(shape.sent)) << shape.first << "-" << shape.last;
    }
    const std::size_t before = terminal.output().size();
    showCursor(s, false);
    presentScreen(s);
    EXPECT_NE(std::string::npos, terminal.output().substr(before).find("\x1b[?25l"));
}

// Two runs that the game seeds with the same clock second still roll differently: the
// backend's dice start from the system's entropy.
TEST(TerminalBackendDice, RunsSeededWithTheSameSecondRollDifferently) {
    std::vector<int> rolls[2];
    for (std::vector<int>& rolled : rolls) {
        PipedTerminal terminal;
        ASSERT_TRUE(terminal.ok()) << terminal.error();
        terminal.backend()->seedRandom(17);
        for (int i = 0; i < 40; ++i)
            rolled.push_back(static_cast<int>(terminal.backend()->random() * 6) + 1);
    }
    EXPECT_NE(rolls[0], rolls[1]);
}

}  // namespace
}  // namespace tarnok
