// Waits of the terminal backend sleep: with nothing typed, a key wait wakes the program only
// for the blink, and a key typed meanwhile ends it at once. Curses runs on a pipe that the
// test writes to. Wake-ups are counted as the thread's voluntary context switches: each
// sleep that ends is one.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/terminal/piped_terminal.h"

namespace tarnok {
namespace {

using Clock = std::chrono::steady_clock;

using PipeTerminal = testing::PipedTerminal;

long wakeUps() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A second of waiting: no wake-up at all while nothing blinks, about nine (a blink change
// every 227 ms, and the end) while something does. A wait that polled every millisecond
// would wake a thousand times. The bound leaves room for a loaded machine.
TEST(TerminalWait, AKeyWaitWakesOnlyForTheBlink) {
    PipeTerminal terminal;
    ASSERT_TRUE(terminal.ok()) << terminal.error();
    TextScreen& s = terminal.screen();
    print(s, "STEADY");
    const auto start = Clock::now();
    int seconds = 0;
    for (const bool blinking : {false, true}) {
        if (blinking) {
            setForeground(s, 31);
            print(s, "BLINKING");
        }
        const long before = wakeUps();
        EXPECT_EQ("", waitKeyFor(s, std::chrono::seconds(1)));
        const long woke = wakeUps() - before;
        // The second wait follows the first at once, so it counts from the first one's end.
        EXPECT_GE(Clock::now() - start, std::chrono::seconds(++seconds));
        EXPECT_LE(woke, blinking ? 25 : 5) << (blinking ? "blinking" : "steady");
    }
}

// A key typed while the game waits without a limit ends the wait as soon as it arrives.
TEST(TerminalWait, AKeyEndsAWaitWithoutLimitAtOnce) {
    PipeTerminal terminal;
    ASSERT_TRUE(terminal.ok()) << terminal.error();
    TextScreen& s = terminal.screen();
    Clock::time_point typedAt{};
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        typedAt = Clock::now();
        terminal.type("k");
    });
    std::string key;
    const long before = wakeUps();
    const bool got = waitForKey(s, key);
    const auto arrived = Clock::now();
    const long woke = wakeUps() - before;
    typist.join();
    ASSERT_TRUE(got);
    EXPECT_EQ("k", key);
    EXPECT_LT(arrived - typedAt, std::chrono::milliseconds(50));
    EXPECT_LE(woke, 5);
}

}  // namespace
}  // namespace tarnok
