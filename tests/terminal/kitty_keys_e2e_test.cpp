// The built program on a pseudo-terminal that answers the kitty keyboard protocol's query:
// the protocol is turned on, and off again on every way out, the terminal's modes as they
// were; at Ctrl-Z it is off while the shell has the terminal and on again after fg.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/terminal/program_on_pty.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

const std::string kQuery = "\x1b[?u";
const std::string kPush = "\x1b[>25u";
const std::string kPop = "\x1b[<u";

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// After a Ctrl-Z: continued as fg would once it has stopped, until the protocol is on again.
// A program with no shell to continue it (here it leads a session of its own) goes on at once.
bool continueOnceStopped(ProgramOnPty& program) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (program.stopped()) kill(program.pid(), SIGCONT);
        if (program.waitForOutput(kPush, 50ms)) return true;
    }
    return false;
}

TEST(KittyKeysEndToEnd, TheProtocolIsTurnedOffOnEveryWayOut) {
    enum class Way { Quit, Term, HangUp, CtrlCByCode, SuspendAndResume, Crash };
    const struct {
        Way way;
        const char* what;
        int signal;  // that the program ends by; 0 its own end, -1 either (see the crash)
    } ways[] = {
        {Way::Quit, "Quit in the game menu", 0},
        {Way::Term, "SIGTERM", SIGTERM},
        {Way::HangUp, "SIGHUP", SIGHUP},
        {Way::CtrlCByCode, "Ctrl-C as the protocol names it", SIGINT},
        {Way::SuspendAndResume, "Ctrl-Z as the protocol names it, fg, SIGTERM", SIGTERM},
        // A sanitizer's build ends a crash with a status of its own.
        {Way::Crash, "a crash", -1},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        TempDirectory directory;
        ProgramOnPty program(directory.path());
        ASSERT_TRUE(program.started());
        ASSERT_TRUE(program.waitForOutput(kQuery));
        ASSERT_TRUE(program.waitForOutput("Quillfen"));
        program.type("\x1b[?1u");  // the terminal's answer: it speaks the protocol
        ASSERT_TRUE(program.waitForOutput(kPush));
        switch (way.way) {
            case Way::Quit:
                program.type("\x1b[27u");  // Esc, as the protocol names it
                ASSERT_TRUE(program.waitForOutput("CHOOSE"));
                program.type("\x1b[49;;49u");  // 1: quit
                break;
            case Way::Term:
            case Way::HangUp:
                kill(program.pid(), way.signal);
                break;
            case Way::Crash:
                kill(program.pid(), SIGSEGV);
                break;
            case Way::CtrlCByCode:
                program.type("\x1b[99;5u");
                break;
            case Way::SuspendAndResume:
                program.type("\x1b[122;5u");
                ASSERT_TRUE(program.waitForOutput(kPop));
                ASSERT_TRUE(continueOnceStopped(program));
                kill(program.pid(), SIGTERM);
                break;
        }
        EXPECT_TRUE(program.waitForOutput(kPop)) << shellQuote(program.output());
        const int status = program.waitForEnd(10s);
        ASSERT_NE(-1, status);
        if (way.signal == 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else if (way.signal > 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.signal) << status;
        }
        // As often off as on, and off last.
        const std::string sent = program.output();
        EXPECT_EQ(count(sent, kPush), count(sent, kPop));
        EXPECT_GT(sent.rfind(kPop), sent.rfind(kPush));
    }
}

// A terminal that does not answer is never sent the protocol, on or off.
TEST(KittyKeysEndToEnd, ATerminalThatDoesNotAnswerIsLeftAlone) {
    TempDirectory directory;
    ProgramOnPty program(directory.path());
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForOutput(kQuery));
    ASSERT_TRUE(program.waitForOutput("Quillfen"));
    kill(program.pid(), SIGTERM);
    ASSERT_NE(-1, program.waitForEnd(10s));
    const std::string sent = program.output();
    EXPECT_EQ(std::string::npos, sent.find(kPush));
    EXPECT_EQ(std::string::npos, sent.find(kPop));
}

}  // namespace
}  // namespace tarnok::testing
