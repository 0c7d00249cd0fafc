// The built program with SDL's disk driver as its sound device, in a tmux pane: a refused key
// sounds the beep through the audio device, the audio system writes nothing over the screen,
// and Ctrl-C still ends the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

struct SoundEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    // environment: more variables for the program, "NAME=value " each.
    void start(const std::string& environment = "") {
        TmuxPane::Options options;
        options.directory = directory.path();
        options.bellLog = directory.file("bells");
        const std::string audio = environment + "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                  shellQuote(directory.file("audio.raw")) + " ";
        pane = std::make_unique<TmuxPane>(recordedRun(audio + shellQuote(TARNOK_BINARY)), options);
        ASSERT_TRUE(pane->started());
    }
    // The bells the pane rang so far; tmux notes them a moment after they come.
    int bellsRung() const {
        std::ifstream in(directory.file("bells"));
        int lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }
    int bellsAfterQuiet(int expected) const {
        for (int wait = 0; wait < 20 && bellsRung() < expected; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return bellsRung();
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
    // The setup may have refused a key on the way. After a silence the speaker lets the
    // device go, and the disk driver starts its file afresh when the next sound takes it
    // back: the file then holds that beep alone.
    std::this_thread::sleep_for(Speaker::kIdleClose + std::chrono::seconds(1));
    pane->type("r");  // no second roll before a die is set aside
    pane->waitForQuiet(std::chrono::milliseconds(500));
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
    EXPECT_EQ(1, beepsPlayed());
    EXPECT_EQ(0, bellsRung());
}

// Over ssh the sound device is the server's, not the player's: a beep rings the terminal's
// bell, and nothing is played on the device.
TEST_F(SoundEndToEnd, OverSshBeepsRingTheTerminalBell) {
    for (const char* ssh : {"SSH_CONNECTION='192.0.2.7 51000 192.0.2.1 22' ", "SSH_TTY=/dev/pts/9 "}) {
        SCOPED_TRACE(ssh);
        start(ssh);
        ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
        const int before = bellsAfterQuiet(0);
        pane->type("r");  // refused: no die set aside yet
        pane->waitForQuiet(std::chrono::milliseconds(500));
        EXPECT_EQ(before + 1, bellsAfterQuiet(before + 1));
        endFromBoard(*pane);
        EXPECT_EQ("0\n", waitForFile(directory.file("status")));
        EXPECT_EQ(0, beepsPlayed());
        std::remove(directory.file("status").c_str());
        std::remove(directory.file("bells").c_str());
        pane.reset();
    }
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
