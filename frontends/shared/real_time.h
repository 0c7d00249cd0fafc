#pragma once

#include <chrono>
#include <string>

#include "frontends/shared/blink_clock.h"
#include "frontends/shared/real_clock.h"
#include "screen/game_random.h"
#include "screen/text_screen.h"
#include "screen/type_ahead.h"

namespace tarnok {

// The real-time parts every backend on a real clock keeps alike, one of each: the keys typed
// ahead of the game, the dice, the pace of timed waits with the game's pause step, the game's
// Num Lock and the blink clock. A backend holds one and adds only its own input and output.
class RealTime {
  public:
    using Clock = std::chrono::steady_clock;

    // The dice seeded from the system (or the browser, or a repeatable seed: setDice).
    RealTime() = default;
    void setDice(const GameRandom& dice) { dice_ = dice; }

    // The PC's keyboard buffer. Keys go in as the frontend reads them.
    TypeAhead& keys() { return keys_; }
    bool hasKey() const { return !keys_.empty(); }
    // The next key typed; the next timed wait counts from now.
    std::string takeKey() {
        pace_.restart();
        return keys_.pop();
    }

    double random() { return dice_.next(); }
    void seedRandom(int seed) { dice_.mix(seed); }

    // The pause step of the screen last presented, which sets how far a run of waits may
    // fall behind and still keep its running deadline.
    void setPauseStep(std::chrono::microseconds step) { pauseStep_ = step; }
    // The deadline of a timed wait starting now; a negative length (kNoTimeLimit) has none.
    Clock::time_point deadline(std::chrono::microseconds length) {
        if (length < std::chrono::microseconds::zero()) return Clock::time_point::max();
        return pace_.deadline(length, pauseStep_);
    }
    Clock::time_point deadline(std::chrono::microseconds length, Clock::time_point now) {
        if (length < std::chrono::microseconds::zero()) return Clock::time_point::max();
        return pace_.deadline(length, pauseStep_, now);
    }
    // The next wait counts from its own start (a tone timed by the sound's own clock).
    void restartPace() { pace_.restart(); }

    // The game's Num Lock: the meaning of the keypad's keys.
    void setNumLock(bool on) { numLock_ = on; }
    bool numLock() const { return numLock_; }

    const BlinkClock& blink() const { return blink_; }

  private:
    TypeAhead keys_;
    GameRandom dice_;
    WaitPace pace_;
    std::chrono::microseconds pauseStep_ = kPauseStep;
    bool numLock_ = true;
    BlinkClock blink_;
};

}  // namespace tarnok
