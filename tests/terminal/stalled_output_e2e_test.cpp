// The built program on a terminal that stops reading its output (a frozen window, a stalled
// line): while the player is there every byte waits for the terminal, and once the player
// has been told to go the program no longer waits for ever: it saves the game and ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "tests/terminal/program_on_pty.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

using namespace std::chrono_literals;

struct StalledOutput : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<ProgramOnPty> program;

    void SetUp() override {
        program = std::make_unique<ProgramOnPty>(directory.path());
        ASSERT_TRUE(program->started());
        // The title ends on a key that comes after one of its passes; the player-count field
        // refuses the letter.
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no setup";
            program->type("x");
        } while (!program->waitForOutput("players?", 700ms));
        program->type("2\r");
        ASSERT_TRUE(program->waitForOutput("Name"));
        program->type("ANN");
        ASSERT_TRUE(program->waitForOutput("ANN"));
        program->type("\r");  // the next prompt differs from this one only in its number
        std::this_thread::sleep_for(700ms);
        program->type("BOB");
        ASSERT_TRUE(program->waitForOutput("BOB"));
        program->type("\r");
        ASSERT_TRUE(program->waitForOutput("winning"));
        program->type("\r");
        ASSERT_TRUE(program->waitForOutput("PLAYED"));
        std::this_thread::sleep_for(500ms);
    }
    // The title of the totals page as it goes out over the board.
    const std::string totalsTitle = "T O T A L S";
    int totalsShown = 0;  // how often the game was asked to show them

    // The terminal stops reading, and the game draws page after page (the totals, the board
    // again) until a write of it has to wait.
    void stallTheOutput() {
        program->holdReading(true);
        for (; totalsShown < 60; ++totalsShown) {
            if (program->blockedWriting()) {
                std::this_thread::sleep_for(200ms);
                if (program->blockedWriting()) break;  // and not just passing through
            }
            program->type("t\r");
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_TRUE(program->blockedWriting()) << "the program never had to wait to write";
    }
};

TEST_F(StalledOutput, AnEndingSignalSavesTheGameAndEndsTheProgram) {
    stallTheOutput();
    kill(program->pid(), SIGTERM);
    const int status = program->waitForEnd(8s);
    ASSERT_NE(-1, status) << "not ended 8 s after SIGTERM";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(std::filesystem::exists(directory.file("TARNOK1.DTA")));
    const std::string said = contents(directory.file("stderr"));
    EXPECT_EQ(0u, said.find("tarnok: game saved as ")) << said;
    EXPECT_NE(std::string::npos, said.find("TARNOK1.DTA\n")) << said;
    // The terminal's modes are the shell's again, though the output never drained.
    const termios now = program->modes();
    const termios& before = program->startModes();
    EXPECT_EQ(before.c_lflag, now.c_lflag);
    EXPECT_EQ(before.c_iflag, now.c_iflag);
    EXPECT_EQ(before.c_oflag, now.c_oflag);
}

// A crash puts the terminal's modes back by itself and goes on to its end, though the reset
// bytes cannot go out.
TEST_F(StalledOutput, ACrashStillEnds) {
    stallTheOutput();
    kill(program->pid(), SIGSYS);
    const int status = program->waitForEnd(8s);
    ASSERT_NE(-1, status) << "not ended 8 s after the crash";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << status;
    EXPECT_EQ(program->startModes().c_lflag, program->modes().c_lflag);
}

TEST_F(StalledOutput, WhileThePlayerIsThereTheProgramWaitsForTheTerminal) {
    stallTheOutput();
    std::this_thread::sleep_for(2500ms);  // longer than the program would wait after a signal
    EXPECT_TRUE(program->blockedWriting());
    EXPECT_EQ(-1, program->waitForEnd(10ms));
    program->holdReading(false);
    // Every page went out whole: each showing of the totals drew their title.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (program->countSinceHold(totalsTitle) < totalsShown &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(totalsShown, program->countSinceHold(totalsTitle));
    kill(program->pid(), SIGTERM);
    const int status = program->waitForEnd(8s);
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(std::filesystem::exists(directory.file("TARNOK1.DTA")));
}

}  // namespace
}  // namespace tarnok::testing
