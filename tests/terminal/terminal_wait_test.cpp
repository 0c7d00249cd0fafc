// Waits of the terminal backend sleep: with nothing typed, a key wait wakes the program only
// for the blink, and a key typed meanwhile ends it at once. Curses runs on a pipe that the
// test writes to. Wake-ups are counted as the thread's voluntary context switches: each
// sleep that ends is one. A wait that never sleeps makes none, so the thread's processor
// time is looked at too.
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

// What this thread has done so far: its wake-ups, and its processor time.
struct Usage {
    long wakeUps = 0;
    Clock::duration cpu{};
};

Usage usageNow() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto time = [](timeval t) {
        return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return {usage.ru_nvcsw, time(usage.ru_utime) + time(usage.ru_stime)};
}

// A second of waiting may use a little processor time for the blink; a wait that spun
// would use most of the second.
constexpr std::chrono::milliseconds kMostCpu{100};

// A second of waiting: no wake-up at all while nothing blinks, about nine (a blink change
// every 229 ms, and the end) while something does. A wait that polled every millisecond
// would wake a thousand times, one that polled every 50 ms twenty times; the bounds leave
// room for what a loaded machine adds (a write that has to wait, a late page).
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
        const Usage before = usageNow();
        EXPECT_EQ("", waitKeyFor(s, std::chrono::seconds(1)));
        const Usage after = usageNow();
        // The second wait follows the first at once, so it counts from the first one's end.
        EXPECT_GE(Clock::now() - start, std::chrono::seconds(++seconds));
        EXPECT_LE(after.wakeUps - before.wakeUps, blinking ? 40 : 15)
            << (blinking ? "blinking" : "steady");
        EXPECT_LT(after.cpu - before.cpu, kMostCpu) << (blinking ? "blinking" : "steady");
    }
}

// A key typed while the game waits without a limit ends the wait as soon as it arrives: the
// wait sleeps until the key, rather than looking for one now and then. Counted more than
// timed: the thread goes to sleep once, and the key wakes it (on a machine kept busy by four
// processes per core it still slept just once: a thread put aside while runnable has not
// slept). A wait that looked every two thirds of a second or more often would sleep at least
// four times in the two seconds before the key; one that looked less often would often be
// late by a second, where a busy machine delays a key by milliseconds.
TEST(TerminalWait, AKeyEndsAWaitWithoutLimitAtOnce) {
    PipeTerminal terminal;
    ASSERT_TRUE(terminal.ok()) << terminal.error();
    TextScreen& s = terminal.screen();
    Clock::time_point typedAt{};
    std::thread typist([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        typedAt = Clock::now();
        terminal.type("k");
    });
    std::string key;
    const Usage before = usageNow();
    const bool got = waitForKey(s, key);
    const auto arrived = Clock::now();
    const Usage after = usageNow();
    typist.join();
    ASSERT_TRUE(got);
    EXPECT_EQ("k", key);
    EXPECT_LE(after.wakeUps - before.wakeUps, 3);
    EXPECT_LT(arrived - typedAt, std::chrono::seconds(1));
    EXPECT_LT(after.cpu - before.cpu, kMostCpu);
}

}  // namespace
}  // namespace tarnok
