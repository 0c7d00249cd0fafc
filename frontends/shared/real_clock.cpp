#include "frontends/shared/real_clock.h"

#include <time.h>

#include <algorithm>
#include <ctime>

namespace tarnok {

WaitPace::Clock::time_point WaitPace::deadline(std::chrono::microseconds length,
                                               std::chrono::microseconds step) {
    const Clock::time_point now = Clock::now();
    const bool chained = end_ != Clock::time_point{} && now - end_ <= step;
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
