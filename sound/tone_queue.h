#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>

namespace tarnok {

// The PC speaker's square waves as plain arithmetic: tones queued by the game, samples taken
// by a sound device, and the count of what is still to play. No device, no thread and no
// clock of its own: the caller hands in the time and guards the queue.
//
// The wave runs at kToneRate samples a second, mono, 16-bit. A tone that follows another
// carries the wave's phase on, so a run of tones joins without a click; a tone that follows
// silence starts on a fresh period, on its rising half.
struct ToneQueue {
    using Clock = std::chrono::steady_clock;
    struct Segment {
        double step;                 // fraction of a period per sample: hz / rate
        std::int64_t left;           // samples still to play
        Clock::time_point calledAt;  // when it was queued
    };

    std::deque<Segment> pending;
    double phase = 0;              // position in the square wave's period, 0 to 1
    bool silent = true;            // the last sample taken was silence
    std::int64_t queued = 0;       // tone samples ever queued
    std::int64_t rendered = 0;     // tone samples ever taken
    Clock::time_point giveUpAt{};  // past which busy stops waiting for a stalled device
    double lastStartDelayMs = -1;  // queued to first sample, for the last tone after silence
};

// Samples per second, and per device buffer (10 ms).
constexpr int kToneRate = 48000;
constexpr int kToneBufferFrames = 480;
// About a quarter of full scale: clear, not harsh.
constexpr std::int16_t kToneAmplitude = 8000;
// Samples still unplayed when a tone counts as all but played: three device buffers, so that
// the next tone of a run is queued before the device could reach the end of this one.
constexpr std::int64_t kToneLeadFrames = 3 * kToneBufferFrames;
// How far past its nominal end a tone may be waited for on a device that stopped taking
// samples.
constexpr std::chrono::milliseconds kToneStall{250};

// Samples of a tone of so many clock ticks of 1/18.2 s.
std::int64_t toneFrames(int ticks);

// Queues a tone of hz hertz and the given samples behind whatever is still to play.
void queueTone(ToneQueue& queue, int hz, std::int64_t frames, ToneQueue::Clock::time_point now);
// Fills out with the next samples: the pending tones one after the other, then silence.
void renderTones(ToneQueue& queue, std::span<std::int16_t> out, ToneQueue::Clock::time_point now);
// Samples queued and not yet taken.
std::int64_t tonesLeft(const ToneQueue& queue);
// More than the lead is still to play, and the device has not stalled past the tones' end.
bool tonesBusy(const ToneQueue& queue, ToneQueue::Clock::time_point now);
// About how long tonesBusy stays true at the device's pace.
std::chrono::microseconds tonesBusyFor(const ToneQueue& queue);
// Drops everything still queued; the next tone starts after silence.
void dropTones(ToneQueue& queue);

}  // namespace tarnok
