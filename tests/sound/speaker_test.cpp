#include "sound/speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/sound/disk_audio.h"

// The speaker played into SDL's disk driver and its file read back.

namespace tarnok {
namespace {

using testing::Burst;
using testing::findBursts;
using testing::framesFor;
using testing::measureHz;

using Clock = std::chrono::steady_clock;

constexpr double kTick = 1 / 18.2;  // seconds
// The timings here are bounded from below where the device sets them (it plays in real time,
// and load only makes it later), and from above only with a margin no busy machine uses up:
// a second, enough to tell a call that returns from one that waits for a long sound or a
// device. Where a fault would cost less than that, it is counted in the device's own samples
// instead. The figures themselves come from the speaker's benchmark.
constexpr double kLoadMargin = 1.0;  // seconds
// A tone long enough that a call waiting for it is seconds late: 4.4 s.
constexpr int kLongTicks = 80;

// Lengths of the runs of equal sign in a burst, the first and last left out (they may be
// cut short by the tone's start and end).
std::vector<std::size_t> innerHalfWaves(const std::vector<std::int16_t>& samples, Burst b) {
    std::vector<std::size_t> runs;
    std::size_t runStart = b.start;
    for (std::size_t i = b.start + 1; i <= b.start + b.length; ++i) {
        if (i == b.start + b.length || (samples[i] > 0) != (samples[i - 1] > 0)) {
            runs.push_back(i - runStart);
            runStart = i;
        }
    }
    if (runs.size() <= 2) return {};
    return {runs.begin() + 1, runs.end() - 1};
}

struct SpeakerTest : ::testing::Test {
    std::string file;

    SpeakerTest() {
        // The disk driver is the one under test, whatever the machine has.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        const char* given = std::getenv("SDL_DISKAUDIOFILE");
        file =
            given != nullptr ? given : "/tmp/tarnok_speaker_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~SpeakerTest() override { std::remove(file.c_str()); }

    std::vector<std::int16_t> recorded() const { return testing::readRawSamples(file); }
};

// Each sound is a square wave of exactly its length and pitch, starting on a rising half, and
// tone() holds the caller for that length, less the last buffers already with the device.
TEST_F(SpeakerTest, SoundsHaveTheirPitchAndLength) {
    struct Case {
        int hz;
        int ticks;  // 0: beep()
    };
    const std::vector<Case> cases = {{800, 0}, {37, 1}, {207, 1}, {100, 8}, {82, 5}, {37, 4}};
    std::vector<double> blocked;
    {
        Speaker speaker;
        ASSERT_TRUE(speaker.open());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const Case& c : cases) {
            const auto before = Clock::now();
            EXPECT_TRUE(c.ticks == 0 ? speaker.beep() : speaker.tone(c.hz, c.ticks));
            blocked.push_back(std::chrono::duration<double>(Clock::now() - before).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        speaker.close();
    }
    const auto samples = recorded();
    const auto bursts = findBursts(samples);
    ASSERT_EQ(cases.size(), bursts.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const int hz = cases[k].ticks == 0 ? 800 : cases[k].hz;
        const int ticks = cases[k].ticks == 0 ? 4 : cases[k].ticks;
        SCOPED_TRACE(std::to_string(hz) + " Hz, " + std::to_string(ticks) + " ticks");
        const Burst b = bursts[k];
        EXPECT_EQ(framesFor(ticks), static_cast<std::int64_t>(b.length));
        EXPECT_NEAR(hz, measureHz(samples, b.start, b.length), hz * 0.002);
        EXPECT_GT(samples[b.start], 0);
        for (std::size_t i = b.start; i < b.start + b.length; ++i)
            ASSERT_EQ(8000, std::abs(samples[i])) << "at sample " << i;
        // It returns a little early, the rest already with the device, but not much.
        EXPECT_GE(blocked[k], ticks * kTick - 0.045);
        EXPECT_LT(blocked[k], ticks * kTick + kLoadMargin);
    }
}

// The straight's fanfare: back-to-back one-tick tones come out as one unbroken wave whose
// half-waves never shrink to a click where one tone hands over to the next, and the whole run
// takes its written time.
TEST_F(SpeakerTest, FanfareJoinsWithoutGapsOrClicks) {
    std::vector<int> pitches;
    for (int round = 0; round < 2; ++round)
        for (int hz = 37; hz <= 207; hz += 10)
            pitches.push_back(hz);
    double took = 0;
    {
        Speaker speaker;
        ASSERT_TRUE(speaker.open());
        const auto before = Clock::now();
        for (int hz : pitches)
            speaker.tone(hz, 1);
        took = std::chrono::duration<double>(Clock::now() - before).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto samples = recorded();
    const auto bursts = findBursts(samples);
    ASSERT_EQ(1u, bursts.size());
    ASSERT_EQ(framesFor(1) * static_cast<std::int64_t>(pitches.size()),
              static_cast<std::int64_t>(bursts[0].length));
    EXPECT_GE(took, pitches.size() * kTick - 0.1);
    EXPECT_LT(took, pitches.size() * kTick + 4 * kLoadMargin);

    // Each tone keeps its pitch within its own stretch.
    for (std::size_t k = 0; k < pitches.size(); ++k) {
        SCOPED_TRACE(std::to_string(pitches[k]) + " Hz, tone " + std::to_string(k));
        const std::size_t from = bursts[0].start + k * static_cast<std::size_t>(framesFor(1));
        EXPECT_NEAR(pitches[k], measureHz(samples, from, framesFor(1)), pitches[k] * 0.01);
    }
    // The shortest half-wave belongs to 207 Hz, the longest to 37 Hz; anything outside came
    // from a phase jump at a join.
    const double shortest = Speaker::kRate / 207.0 / 2 - 1;
    const double longest = Speaker::kRate / 37.0 / 2 + 1;
    for (std::size_t run : innerHalfWaves(samples, bursts[0])) {
        EXPECT_GE(static_cast<double>(run), shortest);
        EXPECT_LE(static_cast<double>(run), longest);
    }
}

// A tone after silence reaches the device at its next buffer, not after a queue of silence
// or a wait for something else. Counted in the device's samples, which a busy machine may
// take late but never adds to: from what the device had taken once the tone was queued (the
// file as written by then, which the C library's buffer of 4 KB may leave behind; the later
// it is read, the more it holds) to the tone's first sample. The benchmark measures how soon
// in time.
TEST_F(SpeakerTest, StartsPromptly) {
    std::vector<std::int64_t> takenOnceQueued;
    {
        Speaker speaker;
        EXPECT_LT(speaker.lastStartDelayMs(), 0);
        ASSERT_TRUE(speaker.open());
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(137 + 13 * i));
            ASSERT_TRUE(speaker.startTone(800, 4));
            std::error_code error;
            const auto bytes = std::filesystem::file_size(file, error);
            takenOnceQueued.push_back(error ? 0 : static_cast<std::int64_t>(bytes / 2));
            while (speaker.busy())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_GE(speaker.lastStartDelayMs(), 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        speaker.close();
    }
    const auto bursts = findBursts(recorded());
    ASSERT_EQ(takenOnceQueued.size(), bursts.size());
    for (std::size_t k = 0; k < bursts.size(); ++k) {
        const auto late = static_cast<std::int64_t>(bursts[k].start) - takenOnceQueued[k];
        EXPECT_LE(late, 4096 / 2 + 4 * std::int64_t{Speaker::kBufferFrames}) << k;
    }
}

// startTone returns at once with the tone (4.4 s) under way; closing cuts it off there, and
// a closed speaker refuses sounds without waiting. What was played is measured against the
// time the speaker was open, since a loaded machine may close it late.
TEST_F(SpeakerTest, CloseCutsTheSoundOff) {
    using Seconds = std::chrono::duration<double>;
    const double longTone = kLongTicks * kTick;
    Speaker speaker;
    ASSERT_TRUE(speaker.open());
    const auto started = Clock::now();
    EXPECT_TRUE(speaker.startTone(100, kLongTicks));
    EXPECT_LT(Seconds(Clock::now() - started).count(), longTone - 2 * kLoadMargin);
    EXPECT_TRUE(speaker.busy());
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    speaker.close();
    const double openFor = Seconds(Clock::now() - started).count();
    speaker.close();
    EXPECT_FALSE(speaker.busy());
    const auto before = Clock::now();
    EXPECT_FALSE(speaker.tone(100, kLongTicks));
    EXPECT_FALSE(speaker.beep());
    EXPECT_LT(Seconds(Clock::now() - before).count(), longTone - 2 * kLoadMargin);
    const auto bursts = findBursts(recorded());
    ASSERT_EQ(1u, bursts.size());
    // No more than the device could play while open, a couple of buffers ahead.
    const auto playable =
        std::llround(openFor * Speaker::kRate) + 2 * std::int64_t{Speaker::kBufferFrames};
    EXPECT_LE(static_cast<std::int64_t>(bursts[0].length), playable) << openFor << " s open";
    if (openFor < longTone - 0.05) {
        EXPECT_LT(static_cast<std::int64_t>(bursts[0].length), framesFor(kLongTicks));
    }
}

// The program's last beep, closed right after, is heard to its end.
TEST_F(SpeakerTest, CloseLetsTheLastBeepEnd) {
    {
        Speaker speaker;
        ASSERT_TRUE(speaker.open());
        speaker.beep();
        speaker.close();
    }
    const auto bursts = findBursts(recorded());
    ASSERT_EQ(1u, bursts.size());
    EXPECT_EQ(framesFor(4), static_cast<std::int64_t>(bursts[0].length));
}

// After a silence the device is let go, so that it stops waking the program; the next sound
// takes it back and still plays whole and promptly. The disk driver starts its file afresh
// at each opening, so the file then holds that sound alone.
TEST_F(SpeakerTest, LetsTheDeviceGoWhileSilentAndTakesItBackForTheNextSound) {
    Speaker speaker;
    ASSERT_TRUE(speaker.open());
    EXPECT_EQ(1, speaker.deviceOpenings());
    EXPECT_TRUE(speaker.beep());
    std::this_thread::sleep_for(Speaker::kIdleClose);
    ASSERT_TRUE(testing::waitUntilDeviceLetGo(getpid(), file));
    EXPECT_TRUE(speaker.isOpen());  // still there for the next sound
    EXPECT_EQ(1, speaker.deviceOpenings());
    EXPECT_TRUE(speaker.tone(100, 8));
    EXPECT_EQ(2, speaker.deviceOpenings());
    EXPECT_GE(speaker.lastStartDelayMs(), 0);
    EXPECT_LT(speaker.lastStartDelayMs(), kLoadMargin * 1000);
    speaker.close();
    const auto samples = recorded();
    const auto bursts = findBursts(samples);
    ASSERT_EQ(1u, bursts.size());
    EXPECT_EQ(framesFor(8), static_cast<std::int64_t>(bursts[0].length));
    EXPECT_NEAR(100, measureHz(samples, bursts[0].start, bursts[0].length), 0.2);
}

// Without a usable sound output the speaker stays closed and silent, and the attempt prints
// nothing: stderr is the terminal the game draws on.
TEST_F(SpeakerTest, NoDeviceAndNoNoise) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    std::FILE* capture = std::tmpfile();
    ASSERT_NE(nullptr, capture);
    dup2(fileno(capture), STDERR_FILENO);
    bool diskOpened = false;
    bool missingOpened = true;
    {
        Speaker speaker;  // the disk driver announces itself on SDL's log
        diskOpened = speaker.open();
        speaker.beep();
    }
    {
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        Speaker speaker;
        missingOpened = speaker.open();
        EXPECT_FALSE(speaker.isOpen());
        EXPECT_FALSE(speaker.beep());
    }
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fseek(capture, 0, SEEK_END);
    const long printed = std::ftell(capture);
    std::fclose(capture);
    EXPECT_TRUE(diskOpened);
    EXPECT_FALSE(missingOpened);
    EXPECT_EQ(0, printed);
}

}  // namespace
}  // namespace tarnok
