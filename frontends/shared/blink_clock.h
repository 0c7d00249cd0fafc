#pragma once

// The one blink of the PC's text screen that every frontend follows: the VGA's 70 frames a
// second, blinking text shown 16 frames and hidden 16 (228.6 ms each), the cursor shown 8 and
// hidden 8. Every text change falls on a cursor change. A frontend whose cursor is not its own
// to blink (the terminal's) follows the text alone. Plain arithmetic on the time since the
// clock's start, so that the renderer and the tests can use it without a clock.

#include <chrono>
#include <cstdint>

namespace tarnok {

struct BlinkPhase {
    bool text = true;    // blinking cells show their foreground (false: all background)
    bool cursor = true;  // the cursor is drawn, if the screen shows one
};
constexpr int kFramesPerSecond = 70;
constexpr int kCursorBlinkFrames = 8;
constexpr int kTextBlinkFrames = 16;
// How long blinking text is shown (and then hidden): 16 frames, 228.6 ms.
constexpr std::chrono::nanoseconds kTextBlinkHalf{1'000'000'000LL * kTextBlinkFrames /
                                                  kFramesPerSecond};

// What is on the screen to blink: a change of anything else wakes nobody.
struct BlinkWatch {
    bool text = false;    // some cell blinks
    bool cursor = false;  // a blinking cursor is shown
};

namespace blink_detail {
using Frames = std::chrono::duration<std::int64_t, std::ratio<1, kFramesPerSecond>>;
inline std::int64_t frameAt(std::chrono::nanoseconds t) {
    return std::chrono::floor<Frames>(t).count();
}
}  // namespace blink_detail

inline BlinkPhase blinkPhaseAt(std::chrono::nanoseconds sinceStart) {
    const std::int64_t frame = blink_detail::frameAt(sinceStart);
    return {(frame / kTextBlinkFrames) % 2 == 0, (frame / kCursorBlinkFrames) % 2 == 0};
}

// The first moment after sinceStart at which what is watched changes; nanoseconds::max()
// when nothing is.
inline std::chrono::nanoseconds nextBlinkChange(std::chrono::nanoseconds sinceStart,
                                                BlinkWatch watch) {
    if (!watch.text && !watch.cursor) return std::chrono::nanoseconds::max();
    const int period = watch.cursor ? kCursorBlinkFrames : kTextBlinkFrames;
    const std::int64_t next = (blink_detail::frameAt(sinceStart) / period + 1) * period;
    return std::chrono::ceil<std::chrono::nanoseconds>(blink_detail::Frames{next});
}
// The first moment either changes.
inline std::chrono::nanoseconds nextBlinkChange(std::chrono::nanoseconds sinceStart) {
    return nextBlinkChange(sinceStart, {true, true});
}

// The blink on the steady clock, from the moment the frontend started.
class BlinkClock {
  public:
    using Clock = std::chrono::steady_clock;
    BlinkClock() : start_(Clock::now()) {}
    explicit BlinkClock(Clock::time_point start) : start_(start) {}

    Clock::time_point start() const { return start_; }
    BlinkPhase phaseAt(Clock::time_point now) const { return blinkPhaseAt(now - start_); }
    // Clock::time_point::max() when nothing watched blinks.
    Clock::time_point nextChange(Clock::time_point now, BlinkWatch watch) const {
        const auto since = nextBlinkChange(now - start_, watch);
        if (since == std::chrono::nanoseconds::max()) return Clock::time_point::max();
        return start_ + std::chrono::duration_cast<Clock::duration>(since);
    }

  private:
    Clock::time_point start_;
};

}  // namespace tarnok
