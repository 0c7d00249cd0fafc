// The built program losing its player: SIGHUP, SIGTERM, Ctrl-C and the terminal window
// closed, at a turn prompt and during the computer's turn, and every other signal that ends
// a program. The game is saved under the lowest free number, stderr says which, and a new
// start loads it.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

enum class Going { Signal, CtrlC, WindowClosed };

struct Ending {
    const char* how;
    Going going;
    int signal;          // for Going::Signal
    const char* status;  // as the shell saw it; nullptr: not looked at
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct HangUpEndToEnd : ::testing::TestWithParam<Ending> {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start() {
        pane.reset();
        for (const char* name : {"before", "after", "status", "stderr"})
            std::remove(directory.file(name).c_str());
        TmuxPane::Options options;
        options.directory = directory.path();
        const std::string program = shellQuote(TARNOK_BINARY) + kFixedDice + " 2>stderr";
        // A window that is closed takes the shell with it: no modes to record, and no shell
        // left waiting afterwards.
        const std::string command =
            GetParam().going == Going::WindowClosed
                ? "sh -c " + shellQuote("trap : HUP; " + program + "; echo $? > status")
                : recordedRun(program);
        pane = std::make_unique<TmuxPane>(command, options);
        ASSERT_TRUE(pane->started());
    }
    // The player goes, as the ending says; the program saves and ends.
    void leave() {
        const Ending& e = GetParam();
        if (e.going == Going::Signal) {
            const pid_t program = findChild(pane->panePid(), "tarnok");
            ASSERT_NE(0, program);
            kill(program, e.signal);
        } else if (e.going == Going::CtrlC) {
            pane->sendKeys({"C-c"});
        } else {
            pane.reset();  // tmux goes, and the terminal with it
        }
        ASSERT_FALSE(waitForFile(directory.file("status"), kStep).empty());
        if (e.status != nullptr) {
            EXPECT_EQ(e.status, contents(directory.file("status")));
        }
        // The shell may add its own word about the signal on the next line.
        const std::string said = contents(directory.file("stderr"));
        EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", said.substr(0, said.find('\n') + 1));
        if (pane) {
            EXPECT_EQ(contents(directory.file("before")), contents(directory.file("after")))
                << "the terminal's modes are given back";
            const PaneCapture after = pane->capture();
            EXPECT_FALSE(after.contains("GAME IS PLAYED TO")) << after.dump();
        }
    }
    // A new start in the same folder loads game 1 at the title, to the board.
    void loadGameOne() {
        start();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pane->waitForText("is free software", kStep)) << pane->last().dump();
        pane->type("x");
        ASSERT_TRUE(pane->waitForText("to begin", kStep)) << pane->last().dump();
        // Esc until the menu shows: a pause that a key cuts short may swallow one.
        bool menu = false;
        for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
            pane->sendKeys({"Escape"});
            menu = pane->waitForText("CHOOSE ONE:", kStep);
        }
        ASSERT_TRUE(menu) << pane->last().dump();
        pane->type("3");
        ASSERT_TRUE(pane->waitForText("Enter game number (1 - 99):", kStep)) << pane->last().dump();
        pane->type("1");
        pane->sendKeys({"Enter"});
        ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
            << pane->last().dump();
        ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    }
    // The game screen that a saved game's state draws by itself, on a terminal like the
    // game's.
    PaneCapture boardOfFile(const std::string& name) {
        TmuxPane::Options options;
        options.directory = directory.path();
        TmuxPane probe(recordedRun(shellQuote(TARNOK_PROBE) + " board " + shellQuote(name)),
                       options);
        EXPECT_TRUE(probe.started());
        EXPECT_TRUE(probe.waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
            << probe.last().dump();
        EXPECT_TRUE(probe.waitForQuiet(std::chrono::milliseconds(700)));
        return probe.last();
    }
};

// At a turn prompt: the game is saved as it stands, and comes back cell by cell.
TEST_P(HangUpEndToEnd, AtATurnPromptTheGameIsSavedAsItStands) {
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    pane->type("1");  // a 1 set aside if the roll has one, a beep otherwise
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    const PaneCapture before = pane->last();
    leave();
    if (HasFatalFailure()) return;
    loadGameOne();
    if (HasFatalFailure()) return;
    EXPECT_EQ(boardLook(before), boardLook(pane->last())) << before.dump() << "\n"
                                                          << pane->last().dump();
}

// During the computer's turn: the game runs on to the person's next prompt and is saved
// there; loaded again, it is the person's turn with the computer's points counted.
TEST_P(HangUpEndToEnd, DuringTheComputersTurnTheGameIsSavedAtThePersonsNextTurn) {
    start();
    ASSERT_TRUE(pane->waitForText("is free software", kStep)) << pane->last().dump();
    pane->type("x");
    const auto deadline = std::chrono::steady_clock::now() + kStep;
    while (!pane->waitForText("How many players?", std::chrono::milliseconds(700))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << pane->last().dump();
        pane->type("x");
    }
    pane->type("1");
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Your name", kStep)) << pane->last().dump();
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Enter the winning score", kStep)) << pane->last().dump();
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("to roll.", kStep)) << pane->last().dump();
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("play first.", kStep)) << pane->last().dump();
    const bool personFirst = pane->last().contains("You play first.");
    pane->type("x");
    if (personFirst) {
        // The person stands with nothing, which hands the turn to the computer.
        ASSERT_TRUE(pane->waitForText("CHALLENGER'S TURN", kStep)) << pane->last().dump();
        ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(500)));
        pane->type("s");
        ASSERT_TRUE(pane->waitForText("(Yes/No)", kStep)) << pane->last().dump();
        pane->type("y");
    }
    ASSERT_TRUE(pane->waitForText("THE COMPUTER'S TURN", kStep)) << pane->last().dump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // into its first roll
    leave();
    if (HasFatalFailure()) return;
    // Nobody saw the board the game was saved at; its file alone draws it, kept aside
    // because the load takes the file away.
    const std::string saved = contents(directory.file("TARNOK1.DTA"));
    EXPECT_EQ("1\r\n\"THE COMPUTER\",", saved.substr(0, 18)) << saved;
    std::ofstream(directory.file("as saved"), std::ios::binary) << saved;
    loadGameOne();
    if (HasFatalFailure()) return;
    const PaneCapture loaded = pane->last();
    EXPECT_TRUE(loaded.contains("CHALLENGER'S TURN")) << loaded.dump();
    // The person had banked nothing; the computer's points are its own.
    EXPECT_TRUE(loaded.contains("GAME TOTAL: 0 ")) << loaded.dump();
    const PaneCapture asSaved = boardOfFile("as saved");
    EXPECT_EQ(boardLook(asSaved), boardLook(loaded)) << asSaved.dump() << "\n" << loaded.dump();
}

INSTANTIATE_TEST_SUITE_P(Endings, HangUpEndToEnd,
                         ::testing::Values(Ending{"SIGHUP", Going::Signal, SIGHUP, "129\n"},
                                           Ending{"SIGTERM", Going::Signal, SIGTERM, "143\n"},
                                           Ending{"CtrlC", Going::CtrlC, 0, "130\n"},
                                           Ending{"WindowClosed", Going::WindowClosed, 0, "129\n"}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return std::string(info.param.how);
                         });

// Every other signal whose default would end the program is taken the same way: the game is
// saved, the terminal is given back (its modes, the normal screen, the cursor, the keypad),
// and the program then ends by that signal.
struct EndingSignal : ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, SavesTheGameAndGivesTheTerminalBack) {
    const int sig = GetParam();
    TempDirectory directory;
    TmuxPane::Options options;
    options.directory = directory.path();
    TmuxPane pane(recordedRun(shellQuote(TARNOK_BINARY) + kFixedDice + " 2>stderr"), options);
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(reachBoard(pane)) << pane.last().dump();
    const pid_t program = findChild(pane.panePid(), "tarnok");
    ASSERT_NE(0, program);
    kill(program, sig);
    EXPECT_EQ(std::to_string(128 + sig) + "\n", waitForFile(directory.file("status"), kStep));
    const std::string said = contents(directory.file("stderr"));
    EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", said.substr(0, said.find('\n') + 1));
    EXPECT_EQ(contents(directory.file("before")), contents(directory.file("after")));
    EXPECT_EQ("0", pane.format("#{alternate_on}"));
    EXPECT_EQ("1", pane.format("#{cursor_flag}"));
    EXPECT_EQ("0", pane.format("#{keypad_flag}"));
    const PaneCapture after = pane.capture();
    EXPECT_FALSE(after.contains("GAME IS PLAYED TO")) << after.dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                                           SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR, SIGIO, SIGRTMIN,
                                           SIGRTMAX),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const int sig = info.param;
                             if (sig >= SIGRTMIN) return "RealTime" + std::to_string(sig);
                             std::string name = sigabbrev_np(sig);
                             return name;
                         });

}  // namespace
}  // namespace tarnok::testing
