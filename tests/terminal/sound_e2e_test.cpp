// The built program with SDL's disk driver as its sound device, in a tmux pane: a refused key
// sounds the beep through the audio device, the audio system writes nothing over the screen,
// and Ctrl-C still ends the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

struct SoundEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    // environment: more variables for the program, "NAME=value " each; arguments: " --x" each.
    void start(const std::string& environment = "", const std::string& arguments = "") {
        TmuxPane::Options options;
        options.directory = directory.path();
        options.bellLog = directory.file("bells");
        const std::string audio = environment + "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" +
                                  shellQuote(directory.file("audio.raw")) + " ";
        pane = std::make_unique<TmuxPane>(
            recordedRun(audio + shellQuote(TARNOK_BINARY) + kFixedDice + arguments), options);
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
    // Waits up to `patience` for the count to reach `expected`. Under load tmux's hook can
    // lag well behind the bell, so a bell that should come gets a long patience; a bell
    // that should not come gets a short one, since its wait always runs out.
    int bellsAfterQuiet(int expected, std::chrono::milliseconds patience) const {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        while (bellsRung() < expected && std::chrono::steady_clock::now() < giveUp)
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

    // Plays to the board, has a key refused, ends the game; the bells the refusal rang
    // (waiting a while for one that may not come) and the beeps played on the device.
    struct Rung {
        int bells;
        int beeps;
    };
    Rung refusedKeyRings(const std::string& environment, const std::string& arguments,
                         bool bellExpected) {
        for (const char* name : {"status", "bells", "audio.raw"})
            std::remove(directory.file(name).c_str());
        start(environment, arguments);
        if (!reachBoard(*pane)) {
            ADD_FAILURE() << pane->last().dump();
            return {-1, -1};
        }
        const int before = bellsRung();
        pane->type("r");  // refused: no die set aside yet
        pane->waitForQuiet(std::chrono::milliseconds(500));
        const auto patience = std::chrono::milliseconds(bellExpected ? 15000 : 2000);
        const int bells = bellsAfterQuiet(before + 1, patience) - before;
        endFromBoard(*pane);
        EXPECT_EQ("0\n", waitForFile(directory.file("status")));
        pane.reset();
        return {bells, beepsPlayed()};
    }
};

TEST_F(SoundEndToEnd, RefusedKeyBeepsThroughTheSoundDevice) {
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    EXPECT_FALSE(pane->last().contains("SDL")) << pane->last().dump();
    // The setup may have refused a key on the way. After a silence the speaker lets the
    // device go, and the disk driver starts its file afresh when the next sound takes it
    // back: the file then holds that beep alone.
    const pid_t game = findChild(pane->panePid(), "tarnok");
    ASSERT_NE(0, game);
    ASSERT_TRUE(waitUntilDeviceLetGo(game, directory.file("audio.raw")));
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
    for (const char* ssh :
         {"SSH_CONNECTION='192.0.2.7 51000 192.0.2.1 22' ", "SSH_TTY=/dev/pts/9 "}) {
        SCOPED_TRACE(ssh);
        const Rung rung = refusedKeyRings(ssh, "", true);
        EXPECT_EQ(1, rung.bells);
        EXPECT_EQ(0, rung.beeps);
    }
}

// The command line chooses the bell or silence anywhere; silence wins over ssh's bell.
TEST_F(SoundEndToEnd, BellAndNoSoundDoWhatTheySay) {
    const struct {
        const char* environment;
        const char* arguments;
        int bells;
    } cases[] = {
        {"", " --bell", 1},
        {"", " --no-sound", 0},
        {"SSH_TTY=/dev/pts/9 ", " --no-sound", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + "tarnok" + c.arguments);
        const Rung rung = refusedKeyRings(c.environment, c.arguments, c.bells > 0);
        EXPECT_EQ(c.bells, rung.bells);
        EXPECT_EQ(0, rung.beeps);
    }
}

// The libraries the running game has mapped, one path a line.
std::string mappedLibraries(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::string all;
    for (std::string line; std::getline(in, line);)
        if (const auto slash = line.find('/'); slash != std::string::npos)
            all += line.substr(slash) + "\n";
    return all;
}

// The terminal game loads the sound system only to sound: with sound on SDL comes once the
// game is under way, while --no-sound, --bell and a game over ssh never map it, nor the
// sound servers' libraries. The window's part of the game is never mapped in the terminal.
TEST_F(SoundEndToEnd, OnlyASoundingGameLoadsTheSoundLibrary) {
    const struct {
        const char* environment;
        const char* arguments;
        bool loads;
    } cases[] = {
        {"", "", true},
        {"", " --no-sound", false},
        {"", " --bell", false},
        {"SSH_CONNECTION='192.0.2.7 51000 192.0.2.1 22' ", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + "tarnok" + c.arguments);
        std::remove(directory.file("status").c_str());
        start(c.environment, c.arguments);
        ASSERT_TRUE(reachPlayerCount(*pane)) << pane->last().dump();
        const pid_t game = findChild(pane->panePid(), "tarnok");
        ASSERT_GT(game, 0);
        // The speaker loads SDL in the background once the first frame is out.
        std::string libraries = mappedLibraries(game);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (c.loads && libraries.find("libSDL2") == std::string::npos &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            libraries = mappedLibraries(game);
        }
        ASSERT_NE(std::string::npos, libraries.find("libncursesw")) << libraries;
        EXPECT_EQ(c.loads, libraries.find("libSDL2") != std::string::npos) << libraries;
        if (!c.loads) {
            for (const char* library : {"libasound", "libpulse", "libX11", "libwayland"})
                EXPECT_EQ(std::string::npos, libraries.find(library)) << library;
        }
        EXPECT_EQ(std::string::npos, libraries.find("tarnok-window")) << libraries;
        endFromBoard(*pane);  // the game menu's Quit serves at the setup too
        EXPECT_EQ("0\n", waitForFile(directory.file("status")));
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
