// The real-time parts every frontend holds: the one blink clock, the ticks' lengths, and the
// type-ahead, pace and Num Lock kept together. Times are given, so no real time passes.
#include "frontends/shared/real_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace tarnok {
namespace {

using Clock = RealTime::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

nanoseconds frames(double n) {
    return nanoseconds(static_cast<std::int64_t>(std::llround(n * 1e9 / kFramesPerSecond)));
}

// The clock wakes only for what is on the screen to blink: text every 16 of the VGA's 70
// frames, a cursor every 8 (which carries the text's changes with it), nothing at all when
// nothing blinks.
TEST(BlinkClock, TheNextChangeIsTheNextOfWhatBlinks) {
    const Clock::time_point start{std::chrono::seconds(50)};
    const BlinkClock clock(start);
    // clang-format off
    const struct {
        double at;  // frames since the start
        BlinkWatch watch;
        double next;  // frames since the start; -1: never
    } cases[] = {
        {0,    {false, false}, -1},
        {0,    {true,  false}, 16},
        {15.9, {true,  false}, 16},
        {16,   {true,  false}, 32},
        {0,    {false, true},   8},
        {8.5,  {false, true},  16},
        {3,    {true,  true},   8},
        {17,   {true,  true},  24},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.at) + " frames, text " + std::to_string(c.watch.text) +
                     ", cursor " + std::to_string(c.watch.cursor));
        const auto now = start + frames(c.at);
        const auto next = clock.nextChange(now, c.watch);
        if (c.next < 0) {
            EXPECT_EQ(Clock::time_point::max(), next);
            continue;
        }
        EXPECT_NEAR(0.0, std::chrono::duration<double>(next - (start + frames(c.next))).count(),
                    1e-6);
        // What is watched has changed by then, and not before.
        const BlinkPhase before = clock.phaseAt(next - nanoseconds(1));
        const BlinkPhase after = clock.phaseAt(next);
        const bool changed = (c.watch.text && before.text != after.text) ||
                             (c.watch.cursor && before.cursor != after.cursor);
        EXPECT_TRUE(changed);
    }
    // The text is shown 16 frames (228.6 ms) and hidden 16, from the start.
    EXPECT_TRUE(clock.phaseAt(start + milliseconds(228)).text);
    EXPECT_FALSE(clock.phaseAt(start + milliseconds(229)).text);
    EXPECT_TRUE(clock.phaseAt(start + milliseconds(458)).text);
}

// Ticks of 1/18.2 s to the nearest microsecond, in whole numbers as llround would give them.
TEST(TicksToTime, EachTickIsAnEighteenPointTwoThOfASecond) {
    // clang-format off
    const std::vector<std::pair<int, std::int64_t>> cases = {
        {0, 0}, {1, 54945}, {4, 219780}, {18, 989011}, {91, 5000000}, {182, 10000000},
    };
    // clang-format on
    for (const auto& [ticks, us] : cases)
        EXPECT_EQ(microseconds(us), ticksToTime(ticks)) << ticks << " ticks";
    for (int ticks = 0; ticks <= 5000; ++ticks)
        ASSERT_EQ(std::llround(ticks * 1e6 / 18.2), ticksToTime(ticks).count()) << ticks;
}

// A key taken ends the run of waits: the next timed wait counts from its own start, where
// without a key it would have counted from the end of the one before.
TEST(RealTime, AKeyTakenStartsTheNextWaitAfresh) {
    RealTime time;
    const Clock::time_point t0{std::chrono::seconds(10)};
    const auto first = time.deadline(milliseconds(100), t0);
    const auto late = first + milliseconds(4);  // within the 10 ms a run may fall behind
    EXPECT_EQ(first + milliseconds(100), time.deadline(milliseconds(100), late));
    time.keys().push("a");
    ASSERT_TRUE(time.hasKey());
    EXPECT_EQ("a", time.takeKey());
    EXPECT_FALSE(time.hasKey());
    const auto afterKey = first + milliseconds(104);
    EXPECT_EQ(afterKey + milliseconds(100), time.deadline(milliseconds(100), afterKey));
    // No time limit is no deadline.
    EXPECT_EQ(Clock::time_point::max(), time.deadline(microseconds(-1), afterKey));
}

// The pause step of the screen presented last sets how far behind a run may fall and still
// count from the end of the wait before.
TEST(RealTime, ThePauseStepSetsHowFarARunMayFallBehind) {
    for (const auto& [step, chained] :
         {std::pair{microseconds(1000), false}, std::pair{microseconds(50000), true}}) {
        RealTime time;
        time.setPauseStep(step);
        const Clock::time_point t0{std::chrono::seconds(10)};
        const auto first = time.deadline(milliseconds(5), t0);
        const auto late = first + milliseconds(30);
        const auto next = time.deadline(milliseconds(5), late);
        EXPECT_EQ(chained ? first + milliseconds(5) : late + milliseconds(5), next)
            << step.count() << " us step";
    }
}

// The keyboard buffer holds the PC's 15 keys; the Num Lock starts on.
TEST(RealTime, TheTypeAheadHoldsFifteenKeysAndNumLockStartsOn) {
    RealTime time;
    EXPECT_TRUE(time.numLock());
    time.setNumLock(false);
    EXPECT_FALSE(time.numLock());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(i < 15, time.keys().push(std::to_string(i % 10)));
    int taken = 0;
    while (time.hasKey()) {
        time.takeKey();
        ++taken;
    }
    EXPECT_EQ(15, taken);
}

}  // namespace
}  // namespace tarnok
