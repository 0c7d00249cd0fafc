#include "sound/tone_queue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The speaker's waves and their accounting, taken buffer by buffer as a device would take
// them, on a clock the test moves: no SDL and no sound card.

namespace tarnok {
namespace {

using Clock = ToneQueue::Clock;
using std::chrono::milliseconds;

// What a device that takes a buffer every 10 ms hears, until the queue runs dry.
struct Device {
    ToneQueue queue;
    Clock::time_point now{};
    std::vector<std::int16_t> heard;

    void takeBuffer() {
        std::vector<std::int16_t> buffer(kToneBufferFrames);
        renderTones(queue, buffer, now);
        heard.insert(heard.end(), buffer.begin(), buffer.end());
        now += milliseconds(10);
    }
    void playOut() {
        while (tonesLeft(queue) > 0)
            takeBuffer();
        takeBuffer();  // and one of silence
    }
};

// Lengths of the runs of equal sign from the first sound on, silence ending the last.
std::vector<std::size_t> halfWaves(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> runs;
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0)
        ++i;
    while (i < samples.size() && samples[i] != 0) {
        const bool high = samples[i] > 0;
        std::size_t j = i;
        while (j < samples.size() && samples[j] != 0 && (samples[j] > 0) == high)
            ++j;
        runs.push_back(j - i);
        i = j;
    }
    return runs;
}

// The pitch from the rising edges, to a fraction of a sample over the whole tone.
double measuredHz(const std::vector<std::int16_t>& samples) {
    std::vector<std::size_t> rises;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] > 0) rises.push_back(i);
    if (rises.size() < 2) return 0;
    return static_cast<double>(rises.size() - 1) * kToneRate /
           static_cast<double>(rises.back() - rises.front());
}

std::size_t soundingSamples(const std::vector<std::int16_t>& samples) {
    std::size_t n = 0;
    for (std::int16_t s : samples)
        if (s != 0) ++n;
    return n;
}

// One tone alone: its exact length in samples, full amplitude throughout, starting high, and
// the half-wave its pitch gives (48000 / hz / 2 samples, rounded either way).
TEST(ToneQueue, ATonePlaysItsLengthAndPitch) {
    struct Case {
        int hz;
        int ticks;
        std::int64_t frames;  // 48000 * ticks / 18.2, rounded
    };
    // clang-format off
    const std::vector<Case> cases = {
        {800, 4, 10549},
        {37,  1,  2637},
        {207, 1,  2637},
        {100, 8, 21099},
        {82,  5, 13187},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz, " + std::to_string(c.ticks) + " ticks");
        EXPECT_EQ(c.frames, toneFrames(c.ticks));
        Device device;
        queueTone(device.queue, c.hz, toneFrames(c.ticks), device.now);
        device.playOut();
        EXPECT_EQ(static_cast<std::size_t>(c.frames), soundingSamples(device.heard));
        EXPECT_EQ(kToneAmplitude, device.heard.front());
        for (std::int16_t s : device.heard)
            ASSERT_TRUE(s == 0 || std::abs(s) == kToneAmplitude);
        EXPECT_NEAR(c.hz, measuredHz(device.heard), c.hz * 0.0003);
        const auto runs = halfWaves(device.heard);
        ASSERT_GE(runs.size(), 3u);
        const double half = kToneRate / (2.0 * c.hz);
        for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
            EXPECT_GE(static_cast<double>(runs[k]), half - 1) << "half-wave " << k;
            EXPECT_LE(static_cast<double>(runs[k]), half + 1) << "half-wave " << k;
        }
    }
}

// Tones queued back to back join in one unbroken wave whose phase carries over, so no
// half-wave at a join is shorter than the higher pitch's; after silence a tone starts afresh
// on its rising half.
TEST(ToneQueue, TonesJoinWithoutClicksAndStartAfreshAfterSilence) {
    Device device;
    std::vector<int> pitches;
    for (int hz = 37; hz <= 207; hz += 10)
        pitches.push_back(hz);
    for (int hz : pitches)
        queueTone(device.queue, hz, toneFrames(1), device.now);
    device.playOut();
    EXPECT_EQ(static_cast<std::size_t>(toneFrames(1)) * pitches.size(),
              soundingSamples(device.heard));
    const auto runs = halfWaves(device.heard);
    const double shortest = kToneRate / 207.0 / 2 - 1;
    const double longest = kToneRate / 37.0 / 2 + 1;
    for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
        EXPECT_GE(static_cast<double>(runs[k]), shortest) << "half-wave " << k;
        EXPECT_LE(static_cast<double>(runs[k]), longest) << "half-wave " << k;
    }
    // Stopped in a falling half, then silence: the next tone begins on a whole rising half.
    queueTone(device.queue, 100, 300, device.now);
    device.playOut();
    device.heard.clear();
    queueTone(device.queue, 100, toneFrames(1), device.now);
    device.playOut();
    EXPECT_EQ(kToneAmplitude, device.heard.front());
    EXPECT_NEAR(240.0, static_cast<double>(halfWaves(device.heard).front()), 1.0);
}

// The game waits while more than the lead is still to play, and stops waiting once the
// device has taken all but the lead; a device that stops taking samples is given up a little
// past the tones' nominal end. The estimate of the wait follows what is left.
TEST(ToneQueue, BusyFollowsTheDevicesPaceAndGivesUpOnAStall) {
    Device device;
    EXPECT_FALSE(tonesBusy(device.queue, device.now));
    queueTone(device.queue, 800, toneFrames(4), device.now);  // about 220 ms
    EXPECT_TRUE(tonesBusy(device.queue, device.now));
    EXPECT_EQ(std::chrono::microseconds((toneFrames(4) - kToneLeadFrames) * 1000000 / kToneRate),
              tonesBusyFor(device.queue));
    int buffers = 0;
    while (tonesBusy(device.queue, device.now)) {
        device.takeBuffer();
        ++buffers;
    }
    // 10549 samples: busy until no more than 1440 are left, after 19 buffers of 480.
    EXPECT_EQ(19, buffers);
    EXPECT_LE(tonesLeft(device.queue), kToneLeadFrames);
    EXPECT_EQ(std::chrono::microseconds(0), tonesBusyFor(device.queue));

    // A device that takes nothing: waited for up to the tone's end and a quarter second more.
    Device stalled;
    queueTone(stalled.queue, 100, toneFrames(8), stalled.now);  // about 440 ms
    EXPECT_TRUE(tonesBusy(stalled.queue, stalled.now + milliseconds(600)));
    EXPECT_FALSE(tonesBusy(stalled.queue, stalled.now + milliseconds(700)));
}

// Dropping the queue cuts the sound off at once; what was heard before stays, and the delay
// from queuing to the first sample is what the device's clock says.
TEST(ToneQueue, DropCutsOffAndTheStartDelayIsMeasured) {
    Device device;
    EXPECT_LT(device.queue.lastStartDelayMs, 0);
    queueTone(device.queue, 100, toneFrames(8), device.now);
    device.now += milliseconds(7);
    device.takeBuffer();
    EXPECT_DOUBLE_EQ(7.0, device.queue.lastStartDelayMs);
    device.takeBuffer();
    dropTones(device.queue);
    EXPECT_EQ(0, tonesLeft(device.queue));
    EXPECT_FALSE(tonesBusy(device.queue, device.now));
    device.takeBuffer();
    EXPECT_EQ(static_cast<std::size_t>(2 * kToneBufferFrames), soundingSamples(device.heard));
    // Zero lengths and pitches queue nothing.
    queueTone(device.queue, 0, 1000, device.now);
    queueTone(device.queue, 100, 0, device.now);
    EXPECT_EQ(0, tonesLeft(device.queue));
}

}  // namespace
}  // namespace tarnok
