#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace tarnok {

// The signals whose default would end the program, which every frontend takes as the player
// going away (the game is saved, the screen given back, then the program ends by the signal):
// Ctrl-C, SIGTERM, SIGHUP, Ctrl-\, SIGPIPE, the timers, SIGUSR1 and 2, the real-time signals.
// SIGXFSZ is not among them: the program ignores it (makeFileLimitsErrors), so that a write
// past a file size limit fails as an error; the crash signals have handlers of their own.
std::vector<int> endingSignals();

// The escape for a program that no longer answers: after the first ending signal, a third
// lets the program go the signal's own way, unsaved. Only signals that come once the save has
// had a fair chance count: those a second or more after the first. A shutdown sends several
// kinds at once (SIGHUP, SIGTERM, SIGINT within a millisecond), and they are all the one
// request. While the hang-up save is being written nothing lets the program go: a save under
// way completes. Every member may be called from a signal handler.
class EndingEscape {
  public:
    // Time after the first signal before another one counts.
    static constexpr std::int64_t kFairChanceNanos = 1'000'000'000;

    // An ending signal has come at `nowNanos` (monotonicNanos): true when the program is to
    // be let go now.
    bool letGo(std::int64_t nowNanos) noexcept;
    // The hang-up save begins (true) or is done (false).
    void holdForSave(bool underWay) noexcept { saving_.store(underWay); }
    // As before the first signal.
    void reset() noexcept;

  private:
    std::atomic<std::int64_t> firstAt_{-1};
    std::atomic<int> counted_{0};
    std::atomic<bool> saving_{false};
};

// Ends the process by SIGHUP, as a hang-up ends a program: for a player lost without a
// signal (a terminal whose reader went away, a window whose display did), once the game is
// saved and the screen given back.
[[noreturn]] void endAsHungUp();

// The monotonic clock in nanoseconds; safe in a signal handler.
std::int64_t monotonicNanos() noexcept;

}  // namespace tarnok
