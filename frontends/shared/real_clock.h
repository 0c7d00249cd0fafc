#pragma once

#include <chrono>

namespace tarnok {

// What every frontend on a real clock does alike: the pace of timed waits and the time of day.

// Timed waits that keep their proportions: a wait that starts within 10 ms (or one pause
// step, if longer) of the end of the one before counts from that end, so the time spent
// drawing between waits, and a wake-up that came late, do not add up; a program that fell
// further behind, or that read a key, starts afresh.
class WaitPace {
  public:
    using Clock = std::chrono::steady_clock;
    // The deadline of a wait of the given length starting now.
    Clock::time_point deadline(std::chrono::microseconds length, std::chrono::microseconds step) {
        return deadline(length, step, Clock::now());
    }
    // The same for a wait that starts at the given time.
    Clock::time_point deadline(std::chrono::microseconds length, std::chrono::microseconds step,
                               Clock::time_point now);
    // The next wait counts from its own start (after a key).
    void restart() { end_ = {}; }

  private:
    Clock::time_point end_{};  // end of the last timed wait
};

// Local time of day to the microsecond; a leap second counts as second 59.
std::chrono::microseconds localTimeOfDay();

}  // namespace tarnok
