// The keyboard's type-ahead heard through the speaker: the built program in tmux with SDL's
// disk driver as its sound device, whose file tells how long the program beeped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "tests/sound/disk_audio.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

// 200 refused keys typed at once: the PC's buffer keeps 15 of them, so the game beeps 15
// times (3.3 s on the speaker) and then hears the next key, instead of beeping for 44 s.
TEST(KeysSoundEndToEnd, AFlurryOfRefusedKeysCostsAtMostFifteenBeeps) {
    TempDirectory directory;
    TmuxPane::Options options;
    options.directory = directory.path();
    const std::string audio = directory.file("audio.raw");
    auto pane = std::make_unique<TmuxPane>(
        recordedRun("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + shellQuote(audio) + " " +
                    shellQuote(TARNOK_BINARY) + kFixedDice),
        options);
    ASSERT_TRUE(pane->started());
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    // After a silence the speaker lets the device go, and the disk driver starts its file
    // afresh when the next sound takes it back: the file then holds the flurry's beeps alone.
    const pid_t game = findChild(pane->panePid(), "tarnok");
    ASSERT_NE(0, game);
    ASSERT_TRUE(waitUntilDeviceLetGo(game, audio));
    pane->type(std::string(200, 'x'));
    // The next key once the beeps are over (3.3 s), or taken after the last of them if a busy
    // machine has made them late.
    std::this_thread::sleep_for(std::chrono::milliseconds(15 * 220 + 1500));
    pane->type("t");
    EXPECT_TRUE(pane->waitForText("T O T A L S", std::chrono::seconds(20))) << pane->last().dump();
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }));
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
    // The beeps back to back make one stretch of sound: at most fifteen beeps long.
    std::int64_t sounding = 0;
    for (const Burst& b : findBursts(readRawSamples(audio)))
        sounding += static_cast<std::int64_t>(b.length);
    EXPECT_GE(sounding, framesFor(4));
    EXPECT_LE(sounding, 15 * framesFor(4));
}

}  // namespace
}  // namespace tarnok::testing
