// Blinking on a slow line: below 38400 baud the terminal is asked to blink the text itself
// (SGR 5), once, instead of the text being drawn and wiped four times a second; at full speed
// the even blink of the PC goes on. Curses runs on a pseudo-terminal whose line speed the test
// sets; a thread reads what the program sends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/terminal/pty_terminal.h"

namespace tarnok {
namespace {

using testing::PtyTerminal;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(TerminalBlink, ASlowLineLetsTheTerminalBlink) {
    struct Case {
        speed_t speed;
        const char* what;
        bool terminalBlinks;
    };
    for (const Case c : {Case{B9600, "9600 baud", true}, Case{B2400, "2400 baud", true},
                         Case{B38400, "38400 baud", false}, Case{B115200, "115200 baud", false}}) {
        SCOPED_TRACE(c.what);
        PtyTerminal terminal(c.speed);
        ASSERT_TRUE(terminal.ok()) << terminal.error();
        TextScreen& s = terminal.screen();
        print(s, "STEADY ");
        setForeground(s, 31);  // bright white, blinking
        print(s, "BLINKING");
        setColor(s, 7, 0);
        print(s, " STEADY");
        terminal.screen().backend->present(s);
        const std::string first = terminal.take();
        EXPECT_NE(std::string::npos, first.find("BLINKING"));
        EXPECT_EQ(c.terminalBlinks ? 1u : 0u, count(first, "\x1b[5m")) << first;
        // A second with the page standing: the even blink wipes and redraws the word about
        // four times; the terminal's own blink needs nothing more.
        EXPECT_EQ("", waitKeyFor(s, std::chrono::seconds(1)));
        const std::string later = terminal.take();
        if (c.terminalBlinks)
            EXPECT_EQ("", later);
        else
            EXPECT_GE(count(later, "BLINKING"), 1u) << later;
        EXPECT_EQ(0u, count(later, "\x1b[5m"));
    }
}

}  // namespace
}  // namespace tarnok
