#pragma once

#include <chrono>
#include <cstdint>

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

// The length of so many of the PC's clock ticks (18.2 a second), to the nearest microsecond.
// In whole numbers: the terminal game then needs no maths library.
constexpr std::chrono::microseconds ticksToTime(int ticks) {
    return std::chrono::microseconds((std::int64_t{ticks} * 10'000'000 + 91) / 182);
}

// Local time of day to the microsecond; a leap second counts as second 59.
std::chrono::microseconds localTimeOfDay();

}  // namespace tarnok
