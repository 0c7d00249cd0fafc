/*
 * Gathers the ending signals, judges from their timing when to give way, and ends the process by
 * SIGHUP. Times from monotonicNanos feed letGo, whose atomics carry the count between handlers.
 * reset clears them.
 */
#include "frontends/shared/ending_signals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace tarnok {

std::vector<int> endingSignals() {
    constexpr int kMaxSignal = 65;
    std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1,
                                SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR,  SIGIO};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig)
        signals.push_back(sig);
    return signals;
}

// A handler may be interrupted by another one, so the first signal is settled in one step.
bool EndingEscape::letGo(std::int64_t nowNanos) noexcept {
    constexpr int kLetGoAt = 3;
    std::int64_t first = -1;
    // When this exchange fails it loads the stored time into `first`, which the check below needs.
    if (firstAt_.compare_exchange_strong(first, nowNanos)) {
        counted_.fetch_add(1);
        return false;
    }
    if (nowNanos - first < kFairChanceNanos) return false;
    // Signals at 0, 0.5, 1.2 and 1.3 s count as 1, nothing, 2 and 3: the last lets go. Arrivals
    // during a save still count.
    const int count = counted_.fetch_add(1) + 1;
    return count >= kLetGoAt && !saving_.load();
}

void EndingEscape::reset() noexcept {
    firstAt_.store(-1);
    counted_.store(0);
    saving_.store(false);
}

void endAsHungUp() {
    signal(SIGHUP, SIG_DFL);
    sigset_t hangUp;
    sigemptyset(&hangUp);
    sigaddset(&hangUp, SIGHUP);
    // Were SIGHUP blocked, it would stay pending and raise would return.
    sigprocmask(SIG_UNBLOCK, &hangUp, nullptr);
    raise(SIGHUP);
    _exit(128 + SIGHUP);  // not reached
}

std::int64_t monotonicNanos() noexcept {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace tarnok
