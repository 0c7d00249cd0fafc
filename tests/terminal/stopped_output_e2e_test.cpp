// The built program when its terminal's output is stopped: Ctrl-S is a key, not flow
// control, and output stopped from elsewhere does not keep the program from saving and
// ending when it is told to.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct StoppedOutput : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void SetUp() override {
        TmuxPane::Options options;
        options.directory = directory.path();
        pane = std::make_unique<TmuxPane>(
            recordedRun(shellQuote(TARNOK_BINARY) + kFixedDice + " 2>stderr"), options);
        ASSERT_TRUE(pane->started());
        ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    }
    // SIGTERM: the game is saved, the terminal given back, and the program ends by it.
    void endAndExpectTheSave() {
        const pid_t program = findChild(pane->panePid(), "tarnok");
        ASSERT_NE(0, program);
        kill(program, SIGTERM);
        EXPECT_EQ("143\n", waitForFile(directory.file("status"), kStep));
        const std::string said = contents(directory.file("stderr"));
        EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", said.substr(0, said.find('\n') + 1));
        EXPECT_EQ(contents(directory.file("before")), contents(directory.file("after")));
        EXPECT_EQ("0", pane->format("#{alternate_on}"));
    }
};

TEST_F(StoppedOutput, CtrlSIsAKeyAndTheGameGoesOnDrawing) {
    pane->sendKeys({"C-s"});
    pane->type("t");
    EXPECT_TRUE(pane->waitForText("T O T A L S", kStep)) << pane->last().dump();
    pane->sendKeys({"C-q"});  // should it have stopped the output after all
    endAndExpectTheSave();
}

TEST_F(StoppedOutput, OutputStoppedFromElsewhereDoesNotKeepTheProgramFromEnding) {
    const std::string tty = pane->format("#{pane_tty}");
    const int fd = open(tty.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_LE(0, fd) << tty;
    ASSERT_EQ(0, tcflow(fd, TCOOFF));
    pane->type("t");  // a page that cannot go out: the program blocks writing it
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    endAndExpectTheSave();
    tcflow(fd, TCOON);
    close(fd);
}

}  // namespace
}  // namespace tarnok::testing
