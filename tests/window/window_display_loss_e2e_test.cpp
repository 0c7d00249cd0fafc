// The window's display taken away at a turn prompt: the X server killed, the game's client
// killed by xdotool, its window destroyed under it. Each time the game is saved, standard
// error says where, and the program ends by SIGHUP as a hang-up does. Started without a
// terminal, as from a desktop's menu, it keeps its games in the data folder, and the next
// start says where the game went.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "render/font_file.h"
#include "tests/terminal/tmux_game.h"
#include "tests/window/window_game.h"
#include "tests/window/x_display.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

enum class Loss { ServerKilled, ClientKilled, WindowDestroyed };

struct DisplayLoss : ::testing::TestWithParam<Loss> {
    VgaFont font;
    TempDirectory directory;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    }
    // From the notice to the first turn's prompt of a game of two.
    static bool reachBoard(WindowGame& game) {
        if (!game.waitForText("is free software", kStep)) return false;
        game.type("x");
        const auto deadline = std::chrono::steady_clock::now() + kStep;
        while (!game.waitForText("How many players?", std::chrono::milliseconds(700))) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game.type("x");
        }
        game.type("2");
        game.keys({"Return"});
        for (const char* prompt : {"Name of player # 1", "Name of player # 2"}) {
            if (!game.waitForText(prompt, kStep)) return false;
            game.keys({"Return"});
        }
        if (!game.waitForText("Enter the winning score", kStep)) return false;
        game.keys({"Return"});
        return game.waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep);
    }
};

TEST_P(DisplayLoss, AtATurnPromptTheGameIsSavedAndTheProgramEndsAsHungUp) {
    VirtualDisplay display;
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    WindowGame::Options options;
    options.display = display.name();
    options.arguments = {"--window", "--no-sound"};
    options.directory = directory.path();
    options.dataHome = directory.file("data");
    WindowGame game(TARNOK_BINARY, options, font);
    ASSERT_TRUE(game.findWindow()) << game.errorOutput();
    ASSERT_TRUE(reachBoard(game)) << game.last().dump();
    ASSERT_TRUE(game.waitForQuiet(std::chrono::milliseconds(500)));

    const std::string on = "DISPLAY=" + display.name() + " xdotool ";
    const std::string window = std::to_string(game.window());
    switch (GetParam()) {
        case Loss::ServerKilled:
            ASSERT_EQ(0, kill(display.serverPid(), SIGKILL));
            break;
        case Loss::ClientKilled:
            ASSERT_EQ(0, std::system((on + "windowkill " + window).c_str()));
            break;
        case Loss::WindowDestroyed:
            ASSERT_EQ(0, std::system((on + "windowclose " + window).c_str()));
            break;
    }
    EXPECT_EQ(std::optional<int>(128 + SIGHUP), game.waitForExit(kStep)) << game.errorOutput();
    const std::string said = game.errorOutput();
    const std::string file = directory.file("data/tarnok/TARNOK1.DTA");
    EXPECT_EQ(0u, said.find("tarnok: lost the display: ")) << said;
    EXPECT_NE(std::string::npos, said.find("\ntarnok: game saved as " + file + "\n")) << said;
    std::ifstream saved(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(saved), {}};
    EXPECT_EQ(0u, bytes.find("2\r\n\"PLAYER NUMBER 1\",0\r\n")) << bytes;
    struct stat info {};
    ASSERT_EQ(0, stat(directory.file("data/tarnok").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);

    // The next start tells, on the notice, under which number the game went.
    VirtualDisplay again;
    ASSERT_TRUE(again.started()) << "Xvfb did not start";
    options.display = again.name();
    WindowGame next(TARNOK_BINARY, options, font);
    ASSERT_TRUE(next.findWindow()) << next.errorOutput();
    ASSERT_TRUE(next.waitForText("Your last game was saved as game 1.", kStep))
        << next.last().dump();
    EXPECT_TRUE(next.last().contains("is free software")) << next.last().dump();
}

INSTANTIATE_TEST_SUITE_P(Ways, DisplayLoss,
                         ::testing::Values(Loss::ServerKilled, Loss::ClientKilled,
                                           Loss::WindowDestroyed),
                         [](const ::testing::TestParamInfo<Loss>& info) {
                             switch (info.param) {
                                 case Loss::ServerKilled:
                                     return std::string("ServerKilled");
                                 case Loss::ClientKilled:
                                     return std::string("ClientKilled");
                                 case Loss::WindowDestroyed:
                                     return std::string("WindowDestroyed");
                             }
                             return std::string();
                         });

// Three different ending signals at once, as a shutdown sends them: one request to leave,
// not a program that does not answer. The game is saved every time.
struct WindowSignalStorm : ::testing::TestWithParam<int> {
    VgaFont font;
    TempDirectory directory;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    }
};

TEST_P(WindowSignalStorm, ThreeKindsAtOnceSaveTheGame) {
    VirtualDisplay display;
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    WindowGame::Options options;
    options.display = display.name();
    options.arguments = {"--window", "--no-sound"};
    options.directory = directory.path();
    WindowGame game(TARNOK_BINARY, options, font);
    ASSERT_TRUE(game.findWindow()) << game.errorOutput();
    ASSERT_TRUE(DisplayLoss::reachBoard(game)) << game.last().dump();
    for (int sig : {SIGHUP, SIGTERM, SIGINT})
        kill(game.pid(), sig);
    const std::optional<int> status = game.waitForExit(kStep);
    EXPECT_TRUE(status == 128 + SIGHUP || status == 128 + SIGTERM || status == 128 + SIGINT)
        << status.value_or(-1);
    EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", game.errorOutput());
    EXPECT_TRUE(std::filesystem::exists(directory.file("TARNOK1.DTA")));
}

INSTANTIATE_TEST_SUITE_P(ThreeTimes, WindowSignalStorm, ::testing::Range(1, 4));

}  // namespace
}  // namespace tarnok::testing
