#include "frontends/shared/real_clock.h"

#include <time.h>

#include <algorithm>
#include <ctime>

namespace tarnok {

namespace {

// How far a run of waits may fall behind and still keep its running deadline, the next waits
// making up for it. A busy machine wakes the program a millisecond or more late now and then;
// counting afresh from such a wake-up would lose that time for good, and a title of a
// thousand one-step pauses would run several per cent slow. Beyond this (a suspended
// program, a slow terminal) the run starts afresh rather than rushing to catch up.
constexpr std::chrono::milliseconds kCatchUpLimit{10};

}  // namespace

WaitPace::Clock::time_point WaitPace::deadline(std::chrono::microseconds length,
                                               std::chrono::microseconds step,
                                               Clock::time_point now) {
    const auto catchUp = std::max<Clock::duration>(step, kCatchUpLimit);
    const bool chained = end_ != Clock::time_point{} && now - end_ <= catchUp;
    end_ = (chained ? end_ : now) + length;
    return end_;
}

std::chrono::microseconds localTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::time_t seconds = now.tv_sec;
    std::tm local{};
    localtime_r(&seconds, &local);
    const int second = std::min(local.tm_sec, 59);
    return std::chrono::hours(local.tm_hour) + std::chrono::minutes(local.tm_min) +
           std::chrono::seconds(second) + std::chrono::microseconds(now.tv_nsec / 1000);
}

}  // namespace tarnok
