// The built program with SDL's disk driver as its sound device, in a tmux pane: a refused key
// sounds the beep through the audio device, the audio system writes nothing over the screen,
// and Ctrl-C still ends the game.
#include <gtest/gtest.h>

#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

struct SoundEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start() {
        TmuxPane::Options options;
        options.directory = directory.path();
        const std::string audio =
            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + shellQuote(directory.file("audio.raw")) +
            " ";
        pane = std::make_unique<TmuxPane>(recordedRun(audio + shellQuote(TARNOK_BINARY)), options);
        ASSERT_TRUE(pane->started());
    }
    // The beeps in what the program played: 800 Hz bursts of four ticks.
    int beepsPlayed() const {
        const auto samples = readRawSamples(directory.file("audio.raw"));
        int beeps = 0;
        for (const Burst& b : findBursts(samples)) {
            if (static_cast<std::int64_t>(b.length) != framesFor(4)) continue;
            if (std::abs(measureHz(samples, b.start, b.length) - 800) < 1) ++beeps;
        }
        return beeps;
    }
};

TEST_F(SoundEndToEnd, RefusedKeyBeepsThroughTheSoundDevice) {
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    EXPECT_FALSE(pane->last().contains("SDL")) << pane->last().dump();
    const int before = beepsPlayed();  // the setup may have refused a key on the way
    pane->type("r");                   // no second roll before a die is set aside
    pane->waitForQuiet(std::chrono::milliseconds(500));
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
    EXPECT_EQ(before + 1, beepsPlayed());
}

TEST_F(SoundEndToEnd, CtrlCStillEndsTheGame) {
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    pane->sendKeys({"C-c"});
    EXPECT_EQ("130\n", waitForFile(directory.file("status")));
    EXPECT_FALSE(pane->capture().contains("SDL"));
}

}  // namespace
}  // namespace tarnok::testing
