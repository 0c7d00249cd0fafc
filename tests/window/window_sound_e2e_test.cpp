// The window with sound, as a desktop launcher starts it: the speaker lets the sound device
// go after a silence and takes it back for the next beep while the window stays up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "render/font_file.h"
#include "sound/speaker.h"
#include "tests/sound/disk_audio.h"
#include "tests/window/window_game.h"
#include "tests/window/x_display.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

// The game's window with SDL's disk driver for its sound device: a device on any machine,
// writing what it plays to audio.raw in the game's folder.
WindowGame::Options withDiskSound(const VirtualDisplay& display, const TempDirectory& directory) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", directory.file("audio.raw").c_str(), 1);
    WindowGame::Options options;
    options.display = display.name();
    options.arguments = {"--window", "--seed", "0"};
    options.directory = directory.path();
    return options;
}

TEST(WindowWithSound, OutlivesTheSpeakersRestAndBeepsAfterIt) {
    VirtualDisplay display(1600, 1200);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    VgaFont font;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    TempDirectory directory;
    WindowGame game(TARNOK_BINARY, withDiskSound(display, directory), font);
    ASSERT_TRUE(game.findWindow()) << game.errorOutput();
    ASSERT_TRUE(game.waitForText("is free software", kStep)) << game.last().dump();

    // Silent past the time after which the speaker lets the device go.
    std::this_thread::sleep_for(Speaker::kIdleClose + std::chrono::seconds(2));
    ASSERT_TRUE(waitUntilDeviceLetGo(game.pid(), directory.file("audio.raw")));
    ASSERT_FALSE(game.waitForExit(std::chrono::milliseconds(0)).has_value()) << game.errorOutput();
    game.type("x");
    ASSERT_TRUE(game.waitForText("to begin", kStep)) << game.last().dump();
    // Keys until the setup asks; then a letter, which the player-count field refuses with a
    // beep that takes the device back.
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (!game.waitForText("How many players?", std::chrono::milliseconds(700))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << game.last().dump();
        game.type("x");
    }
    game.type("q");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ASSERT_FALSE(game.waitForExit(std::chrono::milliseconds(0)).has_value()) << game.errorOutput();
    ASSERT_TRUE(game.waitForText("How many players?", kStep)) << game.last().dump();
    // The device, taken back, played the refusals' 800 Hz beeps of four ticks each (keys
    // refused one after another run together).
    const auto samples = readRawSamples(directory.file("audio.raw"));
    int beeps = 0;
    for (const Burst& b : findBursts(samples))
        if (static_cast<std::int64_t>(b.length) >= framesFor(4) &&
            std::abs(measureHz(samples, b.start, b.length) - 800) < 1)
            ++beeps;
    EXPECT_GE(beeps, 1);

    ASSERT_TRUE(game.close());
    EXPECT_EQ(std::optional<int>(0), game.waitForExit(kStep)) << game.errorOutput();
}

// Started again and again with sound, as a desktop launcher starts it, and closed either as
// soon as its window shows (the sound device may still be opening) or once the notice is up:
// every start shows the notice or its window, and every close ends the program with status 0,
// whatever the speaker was doing.
TEST(WindowWithSound, StartsAndClosesTimeAfterTime) {
    VirtualDisplay display(1600, 1200);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    VgaFont font;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    for (int start = 0; start < 12; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        TempDirectory directory;
        WindowGame game(TARNOK_BINARY, withDiskSound(display, directory), font);
        ASSERT_TRUE(game.findWindow()) << game.errorOutput();
        if (start % 2 == 1) {
            ASSERT_TRUE(game.waitForText("is free software", kStep)) << game.last().dump();
        }
        ASSERT_TRUE(game.close());
        ASSERT_EQ(std::optional<int>(0), game.waitForExit(kStep)) << game.errorOutput();
    }
}

}  // namespace
}  // namespace tarnok::testing
