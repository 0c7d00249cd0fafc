// Three different ending signals at once, as a shutdown sends them, at a turn prompt: they
// are one request to leave, not a program that does not answer. Every time the game is
// saved, standard error says where, and the program ends by one of them.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <iterator>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SignalStorm : ::testing::TestWithParam<int> {};

TEST_P(SignalStorm, ThreeKindsAtOnceSaveTheGame) {
    TempDirectory directory;
    TmuxPane::Options options;
    options.directory = directory.path();
    TmuxPane pane(recordedRun(shellQuote(TARNOK_BINARY) + " 2>stderr"), options);
    ASSERT_TRUE(pane.started());
    ASSERT_TRUE(reachBoard(pane)) << pane.last().dump();
    const pid_t program = findChild(pane.panePid(), "tarnok");
    ASSERT_NE(0, program);
    for (int sig : {SIGHUP, SIGTERM, SIGINT})
        kill(program, sig);
    const std::string status = waitForFile(directory.file("status"), kStep);
    EXPECT_TRUE(status == "129\n" || status == "130\n" || status == "143\n") << status;
    const std::string said = contents(directory.file("stderr"));
    EXPECT_EQ("tarnok: game saved as TARNOK1.DTA\n", said.substr(0, said.find('\n') + 1));
    EXPECT_EQ(0u, contents(directory.file("TARNOK1.DTA")).find("2\r\n\"ANN\","));
}

INSTANTIATE_TEST_SUITE_P(TenTimes, SignalStorm, ::testing::Range(1, 11));

}  // namespace
}  // namespace tarnok::testing
