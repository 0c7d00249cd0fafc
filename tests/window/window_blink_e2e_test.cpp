// The title's blink in the window, look by look, time after time: its letters are too many
// to send at each blink, and the window shows them from copies the X server holds. Those
// must show what the renderer draws, in both looks and after a resize.
#include <gtest/gtest.h>

#include <thread>

#include "frontends/shared/blink_clock.h"
#include "render/font_file.h"
#include "render/png_image.h"
#include "tests/terminal/tmux_game.h"
#include "tests/window/window_game.h"
#include "tests/window/x_display.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

std::vector<std::uint8_t> golden(const std::string& name) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    std::string error;
    EXPECT_TRUE(readPng(std::string(TARNOK_FIXTURE_DIR) + "/render/" + name + ".png", rgba, width,
                        height, error))
        << error;
    return rgba;
}

struct Looks {
    int shown = 0;   // shots of the letters shown
    int hidden = 0;  // and hidden
    int other = 0;   // shots of neither
};

// Shots of the window until each look was seen three times, at least four seconds (17
// blinks) long. The pause between shots varies so that it cannot keep step with the blink.
Looks watchTitle(WindowGame& game, const std::vector<std::uint8_t>& shown,
                 const std::vector<std::uint8_t>& hidden) {
    Looks looks;
    const auto start = std::chrono::steady_clock::now();
    for (int shot = 0; std::chrono::steady_clock::now() - start < kStep; ++shot) {
        if (!game.shoot()) continue;
        if (game.image() == shown)
            ++looks.shown;
        else if (game.image() == hidden)
            ++looks.hidden;
        else
            ++looks.other;
        if (looks.shown >= 3 && looks.hidden >= 3 &&
            std::chrono::steady_clock::now() - start > std::chrono::seconds(4))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + shot * 37 % 190));
    }
    return looks;
}

TEST(WindowBlink, TheTitlesLettersShowAndHideAsTheRendererDrawsThem) {
    VirtualDisplay display(1600, 1200);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    VgaFont font;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    TempDirectory directory;
    WindowGame::Options options;
    options.display = display.name();
    options.arguments = {"--window", "--no-sound", "--skip-intro"};
    options.directory = directory.path();
    WindowGame game(TARNOK_BINARY, options, font);
    ASSERT_TRUE(game.findWindow()) << game.errorOutput();
    ASSERT_TRUE(game.waitForText("Quillfen", kStep)) << game.last().dump();
    const std::vector<std::uint8_t> shown = golden("title");
    const std::vector<std::uint8_t> hidden = golden("title_blink_off");

    // A shot taken while a blink is half drawn may show neither look, now and then.
    for (const bool resized : {false, true}) {
        SCOPED_TRACE(resized ? "after a resize" : "at the first size");
        if (resized) {
            ASSERT_TRUE(game.resize(1000, 700));
            ASSERT_TRUE(game.waitUntil([&](const PaneCapture&) {
                return game.windowWidth() == 1000 && game.windowHeight() == 700;
            })) << game.windowWidth()
                << "x" << game.windowHeight();
        }
        // Once the server holds both looks, each blink wakes the window once: sending the
        // letters through SDL's shared memory slept a second time for the server's answer.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long wakeUps = wakeUpsOf(game.pid());
        const auto start = std::chrono::steady_clock::now();
        const Looks looks = watchTitle(game, shown, hidden);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double blinks = seconds * kFramesPerSecond / kTextBlinkFrames;
        EXPECT_LE(wakeUpsOf(game.pid()) - wakeUps, 1.25 * blinks + 2) << blinks << " blinks";
        EXPECT_GE(looks.shown, 3);
        EXPECT_GE(looks.hidden, 3);
        EXPECT_LE(looks.other * 4, looks.shown + looks.hidden) << looks.other << " of neither";
    }
    EXPECT_TRUE(game.close());
    EXPECT_EQ(std::optional<int>(0), game.waitForExit(kStep)) << game.errorOutput();
}

}  // namespace
}  // namespace tarnok::testing
