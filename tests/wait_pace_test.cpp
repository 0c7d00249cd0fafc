// Timed waits on a real clock keep their proportions: a wait that starts soon after the one
// before was due counts from that moment, so the frame drawn in between and a late wake-up do
// not add up. A program that fell far behind, or that read a key, starts afresh. The waits'
// start times are given here, so no real time passes.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "frontends/shared/real_clock.h"

namespace tarnok {
namespace {

using Clock = WaitPace::Clock;
using std::chrono::microseconds;

constexpr microseconds kStep{1000};

// A thousand one-step pauses, each begun a little after the one before was due (the title
// draws a cell between them), last as long as a thousand steps, however late each began,
// up to the limit of 10 ms.
TEST(WaitPace, ARunOfPausesLastsItsStepsWhateverTheDrawingBetween) {
    for (const microseconds late :
         {microseconds(0), microseconds(110), microseconds(3000), microseconds(10000)}) {
        WaitPace pace;
        const Clock::time_point start{std::chrono::seconds(100)};
        Clock::time_point due = pace.deadline(kStep, kStep, start);
        for (int i = 1; i < 1000; ++i)
            due = pace.deadline(kStep, kStep, due + late);
        EXPECT_EQ(1000 * kStep, std::chrono::duration_cast<microseconds>(due - start))
            << late.count() << " us late";
    }
}

// One wait after another, each begun some time after the one before was due.
TEST(WaitPace, CountsFromTheLastDeadlineOnlyWhileCloseBehind) {
    struct Wait {
        microseconds late;    // start, after the previous deadline (the first: after 0)
        microseconds length;  // of this wait
        microseconds step;    // the game's pause step
        bool afterKey;        // a key was read just before
        microseconds endsAt;  // deadline, counted from 0
    };
    struct Case {
        const char* what;
        std::vector<Wait> waits;
    };
    const microseconds ms(1000);
    const Case cases[] = {
        {"1 : 30 : 100 : 2000 steps keep their proportions",
         {{0 * ms, 1 * ms, ms, false, 1 * ms},
          {microseconds(110), 30 * ms, ms, false, 31 * ms},
          {microseconds(110), 100 * ms, ms, false, 131 * ms},
          {microseconds(110), 2000 * ms, ms, false, 2131 * ms}}},
        {"the first wait counts from its start", {{7 * ms, 5 * ms, ms, false, 12 * ms}}},
        {"10 ms behind still catches up",
         {{0 * ms, 5 * ms, ms, false, 5 * ms}, {10 * ms, 5 * ms, ms, false, 10 * ms}}},
        {"further behind starts afresh",
         {{0 * ms, 5 * ms, ms, false, 5 * ms},
          {10 * ms + microseconds(1), 5 * ms, ms, false, 20 * ms + microseconds(1)}}},
        {"a long step allows a step's delay",
         {{0 * ms, 50 * ms, 40 * ms, false, 50 * ms},
          {39 * ms, 40 * ms, 40 * ms, false, 90 * ms},
          {41 * ms, 40 * ms, 40 * ms, false, 171 * ms}}},
        {"a key read starts the next wait afresh",
         {{0 * ms, 5 * ms, ms, false, 5 * ms},
          {microseconds(200), 5 * ms, ms, true, 10 * ms + microseconds(200)}}},
    };
    for (const Case& c : cases) {
        WaitPace pace;
        const Clock::time_point zero{std::chrono::seconds(100)};
        Clock::time_point due = zero;
        for (std::size_t i = 0; i < c.waits.size(); ++i) {
            const Wait& w = c.waits[i];
            if (w.afterKey) pace.restart();
            due = pace.deadline(w.length, w.step, due + w.late);
            EXPECT_EQ(w.endsAt, std::chrono::duration_cast<microseconds>(due - zero))
                << c.what << ", wait " << i + 1;
        }
    }
}

}  // namespace
}  // namespace tarnok
