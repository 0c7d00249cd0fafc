// Saves that fail: the earlier file of that number stays as it was, no new file is left, the
// report names the file and the reason, and the game goes on; the same for a load of a file
// that may not be read. Each attempt runs in a child process, which may take a file size
// limit or another user without touching the tests.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "screen/scripted_backend.h"
#include "setup/file_store.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/child_limits.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;
using testing::becomeNobody;
using testing::kNobody;
using testing::limitFileSize;

std::string row(const TextScreen& s, int r) {
    std::string text = visibleRow(s, r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What a save attempt showed and gave back, as the child saw it.
struct Attempt {
    int flow = -1;
    std::vector<std::string> rows;  // rows 1, 2 and 25 of the screen
    bool gameKept = false;
    int keysLeft = -1;
    int status = -1;  // the child's wait status
};

// Runs `prepare` and then a save of game `number` through the menu's save (or what `act`
// does instead) in a child; the script holds the number, Y where a save asks whether to
// replace a game, and one key to go on after the report.
Attempt attemptInChild(const std::function<void()>& prepare, int number,
                       Flow (*act)(Session&) = saveGame) {
    int pipeFds[2];
    Attempt attempt;
    if (pipe(pipeFds) != 0) return attempt;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        prepare();
        ScriptedBackend backend;
        backend.setIdleLimit(1000);
        TextScreen s;
        s.backend = &backend;
        Session session(s);
        testing::midTurnOfThree(session.game);
        const GameState before = session.game;
        backend.queueKeys(std::to_string(number) + "\r");
        // Y to the question whether the game there is to be replaced.
        if (act == saveGame && fs::is_regular_file(savedGameFileName(number)))
            backend.queueKey("y");
        backend.queueKey("x");
        const Flow flow = act(session);
        std::ostringstream out;
        out << static_cast<int>(flow) << '\n'
            << (savedGameOf(before) == savedGameOf(session.game)) << '\n'
            << backend.keysLeft() << '\n'
            << row(s, 1) << '\n'
            << row(s, 2) << '\n'
            << row(s, 25) << '\n';
        const std::string text = out.str();
        (void)!write(pipeFds[1], text.data(), text.size());
        _exit(0);
    }
    close(pipeFds[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    waitpid(child, &attempt.status, 0);
    std::istringstream in(text);
    std::string line;
    if (std::getline(in, line)) attempt.flow = std::stoi(line);
    if (std::getline(in, line)) attempt.gameKept = line == "1";
    if (std::getline(in, line)) attempt.keysLeft = std::stoi(line);
    while (std::getline(in, line))
        attempt.rows.push_back(line);
    return attempt;
}

struct SaveFailureTest : ::testing::Test {
    testing::TempDirectory directory;
    const std::string earlier = testing::savedGameFixture("ann_bob.dta");
    void SetUp() override { std::ofstream("TARNOK7.DTA", std::ios::binary) << earlier; }
};

// Each way to fail, from the program's own set-up: the report in the fatal report's form,
// the file and the reason below it, a key, and the game as it was; the earlier file intact
// and nothing else left in the folder.
TEST_F(SaveFailureTest, AFailedSaveIsReportedAndTheGameGoesOn) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int number;
        std::string report;
        std::string reason;
        std::vector<std::string> entries;
    };
    // clang-format off
    const Case cases[] = {
        {"a full file system (a file size limit)",
         [] {
             makeFileLimitsErrors();  // as the program sets itself up
             limitFileSize(40);
         },
         7, "Error  61  in line  11", "TARNOK7.DTA: file too large", {"TARNOK7.DTA"}},
        {"a directory in the way", [] { fs::create_directory("TARNOK8.DTA"); }, 8,
         "Error  75  in line  14", "TARNOK8.DTA: is a directory", {"TARNOK7.DTA", "TARNOK8.DTA"}},
        {"a read-only folder, as an ordinary user",
         [] {
             // Nobody owns the folder but may not write in it.
             becomeNobody();
             fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
         },
         7, "Error  70  in line  10", "TARNOK7.DTA: permission denied", {"TARNOK7.DTA"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Attempt a = attemptInChild(c.prepare, c.number);
        fs::permissions(".", fs::perms::owner_all);
        ASSERT_TRUE(WIFEXITED(a.status)) << "the child died of signal " << WTERMSIG(a.status);
        EXPECT_EQ(static_cast<int>(Flow::Continue), a.flow);
        EXPECT_TRUE(a.gameKept);
        EXPECT_EQ(0, a.keysLeft) << "the number and the key after the report are read";
        EXPECT_EQ((std::vector<std::string>{c.report, c.reason,
                                            std::string(26, ' ') + "Press any key to continue..."}),
                  a.rows);
        EXPECT_EQ(earlier, testing::fileBytes("TARNOK7.DTA"));
        EXPECT_EQ(c.entries, testing::directoryEntries());
        fs::remove_all("TARNOK8.DTA");
    }
}

// A game that may not be read is reported like a refused one, stays under its name as it
// was, and the game in progress goes on.
TEST_F(SaveFailureTest, AGameThatMayNotBeReadIsReportedAndKept) {
    const Attempt a = attemptInChild(
        [] {
            becomeNobody();
            fs::permissions("TARNOK7.DTA", fs::perms::none);
        },
        7, loadGame);
    fs::permissions("TARNOK7.DTA", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WIFEXITED(a.status)) << "the child died of signal " << WTERMSIG(a.status);
    EXPECT_EQ(static_cast<int>(Flow::Continue), a.flow);
    EXPECT_TRUE(a.gameKept);
    EXPECT_EQ(0, a.keysLeft);
    EXPECT_EQ((std::vector<std::string>{"Error  70  in line  20", "TARNOK7.DTA: permission denied",
                                        std::string(26, ' ') + "Press any key to continue..."}),
              a.rows);
    EXPECT_EQ(earlier, testing::fileBytes("TARNOK7.DTA"));
    EXPECT_EQ(std::vector<std::string>{"TARNOK7.DTA"}, testing::directoryEntries());
}

// Without the program's set-up, the same limit kills: the guard above is what saves it.
TEST_F(SaveFailureTest, AFileSizeLimitKillsAProgramThatDoesNotIgnoreIt) {
    const Attempt a = attemptInChild(
        [] {
            signal(SIGXFSZ, SIG_DFL);
            limitFileSize(40);
        },
        7);
    ASSERT_TRUE(WIFSIGNALED(a.status));
    EXPECT_EQ(SIGXFSZ, WTERMSIG(a.status));
    EXPECT_EQ(earlier, testing::fileBytes("TARNOK7.DTA"));
}

}  // namespace
}  // namespace tarnok
