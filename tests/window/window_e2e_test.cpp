// The built program in its window on a virtual X display: what a player sees, through keys
// sent to the window and shots of its pixels.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "frontends/shared/blink_clock.h"
#include "render/font_file.h"
#include "render/pixel_renderer.h"
#include "render/png_image.h"
#include "tests/terminal/tmux_game.h"
#include "tests/window/window_game.h"
#include "tests/window/x_display.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

struct WindowEndToEnd : ::testing::Test {
    static VirtualDisplay* display;
    VgaFont font;
    TempDirectory directory;
    std::unique_ptr<WindowGame> game;

    static void SetUpTestSuite() { display = new VirtualDisplay(1600, 1200); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(display->started()) << "Xvfb did not start";
        std::string error;
        ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    }
    void start(std::vector<std::string> arguments, PixelShape shape = PixelShape::Monitor) {
        WindowGame::Options options;
        options.display = display->name();
        options.arguments = std::move(arguments);
        // The dice every test game rolls (kFixedDice).
        options.arguments.insert(options.arguments.end(), {"--seed", "0"});
        options.directory = directory.path();
        options.shape = shape;
        game = std::make_unique<WindowGame>(TARNOK_BINARY, options, font);
        ASSERT_TRUE(game->findWindow()) << game->errorOutput();
    }
    // Types text and Enter once the prompt shows.
    bool answer(const std::string& prompt, const std::string& text) {
        if (!game->waitForText(prompt, kStep)) return false;
        if (!text.empty()) game->type(text);
        game->keys({"Return"});
        return true;
    }
    // Past the notice and the title to the setup's first question.
    bool reachSetup() {
        if (!game->waitForText("is free software", kStep)) return false;
        game->type("x");
        const auto deadline = std::chrono::steady_clock::now() + kStep;
        while (!game->waitForText("How many players?", std::chrono::milliseconds(700))) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            game->type("x");
        }
        return true;
    }
    // Rolls until a roll scores and stands on the board (a roll that scores nothing passes
    // the turn and takes the dice away).
    bool rollThatScores() {
        for (int attempt = 0; attempt < 6; ++attempt) {
            game->type("r");
            if (!game->waitUntil([](const PaneCapture& c) { return showsRoll(c); }, kStep))
                return false;
            if (!game->waitForQuiet(std::chrono::milliseconds(500), kStep)) return false;
            if (showsRoll(game->last())) return true;
        }
        return false;
    }
    // "THIS TURN: n" as the board's totals show it.
    std::string thisTurn() {
        const auto [row, column] = game->last().find("THIS TURN:");
        if (row == 0) return "";
        const std::string text = game->last().rowText(row);
        const std::size_t at = text.find("THIS TURN:");
        return text.substr(at, text.find_first_of(" \xe2", at + 11) - at);
    }
};
VirtualDisplay* WindowEndToEnd::display = nullptr;

// The notice as the renderer draws it, then the setup through the keypad and Alt, the first
// turn's board and a die set aside by the keypad; the window stretched to 4:3 and idle at
// the turn prompt.
TEST_F(WindowEndToEnd, NoticeSetupFirstTurnAndASetAsideDie) {
    start({"--window", "--no-sound"});
    ASSERT_TRUE(game->waitForText("is free software", kStep)) << game->last().dump();
    ASSERT_TRUE(game->waitForQuiet(std::chrono::milliseconds(300)));
    // 1440 x 1080 on a 1600 x 1200 desktop: the 4:3 image at twice its size, nothing around.
    EXPECT_EQ(1440, game->windowWidth());
    EXPECT_EQ(1080, game->windowHeight());
    std::vector<std::uint8_t> golden;
    int width = 0;
    int height = 0;
    std::string error;
    ASSERT_TRUE(readPng(std::string(TARNOK_FIXTURE_DIR) + "/render/notice.png", golden, width,
                        height, error))
        << error;
    EXPECT_TRUE(golden == game->image()) << "the window's notice is not the renderer's";

    ASSERT_TRUE(reachSetup()) << game->last().dump();
    // The game turns Num Lock on for the setup: the keypad's 2 types 2 whatever the desk's
    // Num Lock (off on this display, where the key is KP_Down).
    game->keys({"KP_Down", "Return"});
    ASSERT_TRUE(game->waitForText("Name of player # 1", kStep)) << game->last().dump();
    // Alt with a letter is an extended key, which the name field does not type.
    game->keys({"alt+q", "alt+x"});
    game->type("ann");
    // Each letter is a cell or two, sent to the window by a path of its own.
    ASSERT_TRUE(game->waitForText("[ANN", kStep)) << game->last().dump();
    // Its cursor blinks: one wake at each change, where a change drawn through SDL's shared
    // memory slept a second time for the server's answer.
    const long setupWakeUps = wakeUpsOf(game->pid());
    const auto setupStart = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double setupSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - setupStart).count();
    const double blinks = setupSeconds * kFramesPerSecond / kCursorBlinkFrames;
    EXPECT_LE(wakeUpsOf(game->pid()) - setupWakeUps, 1.5 * blinks + 3) << blinks << " blinks";
    game->keys({"Return"});
    ASSERT_TRUE(answer("Name of player # 2", "bob")) << game->last().dump();
    ASSERT_TRUE(answer("Enter the winning score", "")) << game->last().dump();
    ASSERT_TRUE(game->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << game->last().dump();
    EXPECT_TRUE(game->last().contains("ANN'S TURN") || game->last().contains("BOB'S TURN"))
        << game->last().dump();
    EXPECT_FALSE(game->last().contains("QANN")) << game->last().dump();

    ASSERT_TRUE(rollThatScores()) << game->last().dump();
    const PaneCapture rolled = game->last();
    // Dice are brown blocks: colour 6 on black, as a VGA shows brown.
    bool brown = false;
    for (int row = 1; row <= 9; ++row)
        for (int column = 1; column <= 80; ++column)
            brown = brown ||
                    (rolled.at(row, column).glyph == "\u2588" && rolled.at(row, column).fg == 6);
    EXPECT_TRUE(brown) << rolled.dump();
    EXPECT_EQ("THIS TURN: 0", thisTurn()) << rolled.dump();
    // Every face in turn, 1 and 5 from the keypad with the desk's Num Lock off: the scoring
    // dice go aside and count for the turn.
    for (const char* face : {"KP_End", "KP_Begin"}) {
        game->keys({face});
        game->waitForQuiet(std::chrono::milliseconds(300));
    }
    for (const char* face : {"2", "3", "4", "6"}) {
        game->type(face);
        game->waitForQuiet(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(game->waitForQuiet(std::chrono::milliseconds(700)));
    EXPECT_NE("THIS TURN: 0", thisTurn()) << game->last().dump();
    EXPECT_EQ(0u, thisTurn().find("THIS TURN: ")) << game->last().dump();
    EXPECT_NE(rolled.dump(), game->last().dump());

    // Idle at the turn prompt: the window sleeps. Nothing on the screen blinks there (no
    // cursor in the field, no blinking text), so nothing wakes it at all: not a blink, nor a
    // look now and then whether the display is still there. A wake or so is left to chance.
    const long before = game->cpuTicks();
    const long wakeUpsBefore = wakeUpsOf(game->pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long used = game->cpuTicks() - before;
    const long wakeUps = wakeUpsOf(game->pid()) - wakeUpsBefore;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // The goal is far lower (the benchmark measures it); this only catches a busy loop.
    EXPECT_LT(used, ticksPerSecond / 5) << used << " ticks in 10 s";
    EXPECT_LE(wakeUps, 1) << wakeUps << " wake-ups in 10 s";
    RecordProperty("idle_ticks_10s", static_cast<int>(used));

    // Closing the window in the middle of the game is the player going away: the game is
    // saved under the first free number, and the program says so and ends with status 0.
    ASSERT_TRUE(game->close());
    EXPECT_EQ(std::optional<int>(0), game->waitForExit(kStep)) << game->errorOutput();
    EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", game->errorOutput());
    std::ifstream saved(directory.file("TARNOK1.DTA"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(saved),
                            std::istreambuf_iterator<char>()};
    EXPECT_EQ("2\r\n\"ANN\",", bytes.substr(0, 9));
}

// Square pixels at whole-number scales, black bars round the image, and a resize that
// redraws at the new scale; closing the window before a game ends the program with status 0
// and saves nothing.
TEST_F(WindowEndToEnd, SquarePixelsFollowResizesAndClosingEndsTheProgram) {
    start({"--window", "--no-sound", "--square-pixels"}, PixelShape::Square);
    ASSERT_TRUE(game->waitForText("is free software", kStep)) << game->last().dump();
    EXPECT_EQ(1440, game->windowWidth());
    EXPECT_EQ(800, game->windowHeight());
    game->resize(1000, 700);
    ASSERT_TRUE(game->waitUntil(
        [&](const PaneCapture& c) {
            return game->windowWidth() == 1000 && c.contains("is free software");
        },
        kStep))
        << game->last().dump();
    EXPECT_EQ((ViewRect{140, 150, 720, 400}), imageRect(1000, 700, PixelShape::Square));
    EXPECT_TRUE(barsAreBlack(game->windowPixels(), game->windowWidth(), game->windowHeight(),
                             PixelShape::Square));

    ASSERT_TRUE(game->close());
    EXPECT_EQ(std::optional<int>(0), game->waitForExit(kStep)) << game->errorOutput();
    EXPECT_EQ("", game->errorOutput());
    EXPECT_FALSE(std::filesystem::exists(directory.file("TARNOK1.DTA")));
}

// A signal that would end the program ends the game as in the terminal: the window closes
// and the program dies of that signal, so that whoever started it knows.
TEST_F(WindowEndToEnd, EndingSignalsEndTheProgramByThatSignal) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1}) {
        SCOPED_TRACE(sig);
        start({"--window", "--no-sound"});
        ASSERT_TRUE(game->waitForText("is free software", kStep)) << game->last().dump();
        kill(game->pid(), sig);
        EXPECT_EQ(std::optional<int>(128 + sig), game->waitForExit(kStep));
    }
}

// Without a display the window gives one line of error and status 1; without a terminal or
// a choice, the program does not open a window either.
TEST_F(WindowEndToEnd, WithoutADisplayTheWindowFailsWithOneLine) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--window", "--no-sound"},
          std::vector<std::string>{"--no-sound"}}) {
        WindowGame::Options options;
        options.arguments = arguments;
        options.directory = directory.path();
        WindowGame lone(TARNOK_BINARY, options, font);
        EXPECT_EQ(std::optional<int>(1), lone.waitForExit(kStep));
        const std::string error = lone.errorOutput();
        EXPECT_EQ(0u, error.find("tarnok: ")) << error;
        EXPECT_EQ(error.size() - 1, error.find('\n')) << error;
    }
}

// Alt+Enter takes the window to full screen, through the window manager as on a desktop, and
// back to the size it had. On a wide screen the 4:3 image stands between black bars; the
// whole screen is drawn at either size, and the game goes on. A screen of its own: the
// manager frames every window.
TEST(WindowFullScreen, AltEnterTogglesFullScreenAndBack) {
    VirtualDisplay display(1920, 1080);
    ASSERT_TRUE(display.started()) << "Xvfb did not start";
    WindowManager manager(display.name());
    ASSERT_TRUE(manager.started()) << "evilwm did not start";
    VgaFont font;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    TempDirectory directory;
    WindowGame::Options options;
    options.display = display.name();
    options.arguments = {"--window", "--no-sound", "--seed", "0"};
    options.directory = directory.path();
    WindowGame game(TARNOK_BINARY, options, font);
    ASSERT_TRUE(game.findWindow()) << game.errorOutput();
    // The setup's first question, which waits for its answer as long as it takes.
    ASSERT_TRUE(game.waitForText("is free software", kStep)) << game.last().dump();
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (!game.waitForText("How many players?", std::chrono::milliseconds(700))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << game.last().dump();
        game.type("x");
    }
    const int width = game.windowWidth();
    const int height = game.windowHeight();
    EXPECT_EQ(720, width);
    EXPECT_EQ(540, height);
    const std::string fullScreen = "_NET_WM_STATE_FULLSCREEN";
    EXPECT_EQ(std::string::npos, game.property("_NET_WM_STATE").find(fullScreen));

    game.keys({"alt+Return"});
    ASSERT_TRUE(game.waitUntil(
        [&](const PaneCapture& c) {
            return game.windowWidth() == 1920 && game.windowHeight() == 1080 &&
                   c.contains("How many players?");
        },
        kStep))
        << game.windowWidth() << "x" << game.windowHeight() << "\n"
        << game.last().dump();
    EXPECT_NE(std::string::npos, game.property("_NET_WM_STATE").find(fullScreen));
    EXPECT_EQ((ViewRect{240, 0, 1440, 1080}), imageRect(1920, 1080, PixelShape::Monitor));
    EXPECT_TRUE(barsAreBlack(game.windowPixels(), game.windowWidth(), game.windowHeight(),
                             PixelShape::Monitor));

    game.keys({"alt+Return"});
    ASSERT_TRUE(game.waitUntil(
        [&](const PaneCapture& c) {
            return game.windowWidth() == width && game.windowHeight() == height &&
                   c.contains("How many players?");
        },
        kStep))
        << game.windowWidth() << "x" << game.windowHeight() << "\n"
        << game.last().dump();
    EXPECT_EQ(std::string::npos, game.property("_NET_WM_STATE").find(fullScreen));
    game.type("2");
    game.keys({"Return"});
    EXPECT_TRUE(game.waitForText("Name of player # 1", kStep)) << game.last().dump();

    ASSERT_TRUE(game.close());
    EXPECT_EQ(std::optional<int>(0), game.waitForExit(kStep)) << game.errorOutput();
}

}  // namespace
}  // namespace tarnok::testing
