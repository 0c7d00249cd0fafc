/*
 * Tones wait as segments in a queue: queueTone appends one, and renderTones plays the front one
 * sample by sample until it is used up. Both also advance running totals, whose difference is the
 * unplayed rest. The waiting functions read that difference, so they follow samples really taken.
 */
#include "sound/tone_queue.h"

namespace tarnok {

// ticks * rate / 18.2, rounded, in whole numbers.
std::int64_t toneFrames(int ticks) {
    // Half the divisor, 91, is added to round to nearest: 4 ticks give 1920091 / 182, so 10549
    // samples.
    return (std::int64_t{ticks} * kToneRate * 10 + 91) / 182;
}

void queueTone(ToneQueue& queue, int hz, std::int64_t frames, ToneQueue::Clock::time_point now) {
    if (frames <= 0 || hz <= 0) return;
    // Taken before queued grows, or the new tone would count twice in the playing time.
    const std::int64_t ahead = queue.queued - queue.rendered;
    queue.pending.push_back({static_cast<double>(hz) / kToneRate, frames, now});
    queue.queued += frames;
    // The device's own pace says when the tones end; a stalled device is given a little more.
    const auto playing = std::chrono::microseconds((ahead + frames) * 1000000 / kToneRate);
    queue.giveUpAt = now + playing + kToneStall;
}

void renderTones(ToneQueue& queue, std::span<std::int16_t> out, ToneQueue::Clock::time_point now) {
    for (std::int16_t& sample : out) {
        while (!queue.pending.empty() && queue.pending.front().left <= 0)
            queue.pending.pop_front();
        if (queue.pending.empty()) {
            sample = 0;
            queue.silent = true;
            continue;
        }
        ToneQueue::Segment& segment = queue.pending.front();
        if (queue.silent) {
            queue.phase = 0;
            queue.silent = false;
            queue.lastStartDelayMs =
                std::chrono::duration<double, std::milli>(now - segment.calledAt).count();
        }
        sample = queue.phase < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
        queue.phase += segment.step;
        // Subtracting 1 instead of zeroing keeps the fraction, so pitches whose period is no whole
        // number of samples stay true.
        if (queue.phase >= 1) queue.phase -= 1;
        --segment.left;
        ++queue.rendered;
    }
}

std::int64_t tonesLeft(const ToneQueue& queue) {
    return queue.queued - queue.rendered;
}

bool tonesBusy(const ToneQueue& queue, ToneQueue::Clock::time_point now) {
    return tonesLeft(queue) > kToneLeadFrames && now < queue.giveUpAt;
}

std::chrono::microseconds tonesBusyFor(const ToneQueue& queue) {
    const std::int64_t frames = tonesLeft(queue) - kToneLeadFrames;
    if (frames <= 0) return std::chrono::microseconds(0);
    return std::chrono::microseconds(frames * 1000000 / kToneRate);
}

void dropTones(ToneQueue& queue) {
    queue.pending.clear();
    // rendered stays a true total; queued comes down to it, which makes tonesLeft 0.
    queue.queued = queue.rendered;
    queue.silent = true;
}

}  // namespace tarnok
