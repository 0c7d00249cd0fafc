// Blinking on a slow line: below 38400 baud the terminal is asked to blink the text itself
// (SGR 5), once, instead of the text being drawn and wiped four times a second; at full speed
// the even blink of the PC goes on. Curses runs on a pseudo-terminal whose line speed the test
// sets; a thread reads what the program sends.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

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

// Below 38400 baud the terminal blinks the text itself where it can: one without a blink
// attribute of its own (xterm-color's terminfo has none) keeps the even blink.
TEST(TerminalBlink, ASlowLineLetsTheTerminalBlink) {
    struct Case {
        speed_t speed;
        const char* type;
        const char* what;
        bool terminalBlinks;
    };
    for (const Case c : {Case{B9600, "xterm-256color", "9600 baud", true},
                         Case{B2400, "xterm-256color", "2400 baud", true},
                         Case{B38400, "xterm-256color", "38400 baud", false},
                         Case{B115200, "xterm-256color", "115200 baud", false},
                         Case{B9600, "xterm-color", "9600 baud, no blink attribute", false}}) {
        SCOPED_TRACE(c.what);
        PtyTerminal terminal(c.speed, c.type);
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

// A line that cannot keep up hands the blinking to the terminal for the rest of the run, at
// full speed too: here the terminal stops reading for a while, and the writes of frames that
// change every cell fill its buffer and have to wait.
TEST(TerminalBlink, OutputThatBacksUpLetsTheTerminalBlink) {
    PtyTerminal terminal;  // 38400 baud: the even blink to begin with
    ASSERT_TRUE(terminal.ok()) << terminal.error();
    TextScreen& s = terminal.screen();
    const auto page = [&](int shade) {
        setColor(s, 7, 0);
        clearScreen(s);
        for (int row = 2; row <= kRows; ++row)
            print(s, std::string(kColumns, static_cast<char>(shade)));
        moveCursor(s, 1, 1);
        setForeground(s, 31);
        print(s, "BLINKING");
        setColor(s, 7, 0);
    };
    page(0xB0);
    s.backend->present(s);
    EXPECT_EQ(0u, count(terminal.take(), "\x1b[5m"));

    terminal.holdReading(true);
    const auto start = std::chrono::steady_clock::now();
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        terminal.holdReading(false);
    });
    for (int i = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600);
         ++i) {
        page(i % 2 ? 0xB0 : 0xB1);
        s.backend->present(s);
    }
    reader.join();
    EXPECT_GE(count(terminal.take(), "\x1b[5m"), 1u);
    // The page standing for a second: the terminal blinks it, nothing is sent.
    EXPECT_EQ("", waitKeyFor(s, std::chrono::seconds(1)));
    EXPECT_EQ("", terminal.take());
}

}  // namespace
}  // namespace tarnok
