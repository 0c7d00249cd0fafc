// What programs that were killed in the middle of a save or a load leave behind, and two
// programs loading the same game at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/file_store.h"
#include "setup/program.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// The number of a process that has just ended.
std::string deadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return std::to_string(child);
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Unfinished saves of processes that are gone are removed; everything else stays: files
// of a process still running, names that only look like ours, and anything not a plain
// file.
TEST(StaleFiles, UnfinishedSavesOfProgramsThatAreGoneAreRemoved) {
    testing::TempDirectory directory;
    const std::string dead = deadPid();
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> removed = {
        "TARNOK7.DTA." + dead + "-0.tmp",
        "TARNOK99.DTA." + dead + "-12.tmp",
    };
    const std::vector<std::string> kept = {
        "TARNOK7.DTA",
        "TARNOK7.DTA." + live + "-0.tmp",
        "TARNOK7.DTA." + dead + "-0.tmpx",
        "TARNOK7.DTA." + dead + "-00.tmp",
        "TARNOK7.DTA." + dead + ".tmp",
        "TARNOK100.DTA." + dead + "-0.tmp",
        "TARNOK07.DTA." + dead + "-0.tmp",
        "TARNOK0.DTA." + dead + "-0.tmp",
        "tarnok7.dta." + dead + "-0.tmp",
        "OTHER.DTA." + dead + "-0.tmp",
        "TARNOK7.DTA.0" + dead + "-0.tmp",
    };
    for (const std::string& name : removed)
        writeFile(name, "part of a save");
    for (const std::string& name : kept)
        writeFile(name, "kept");
    // A directory and a link named as an unfinished save are not ours to remove.
    fs::create_directory("TARNOK8.DTA." + dead + "-0.tmp");
    fs::create_directory("elsewhere");
    writeFile("elsewhere/file", "not ours");
    fs::create_symlink("elsewhere/file", "TARNOK9.DTA." + dead + "-0.tmp");

    sweepStaleFiles("");
    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ("kept", testing::fileBytes(name)) << name;
    EXPECT_TRUE(fs::is_directory("TARNOK8.DTA." + dead + "-0.tmp"));
    EXPECT_TRUE(fs::is_symlink("TARNOK9.DTA." + dead + "-0.tmp"));
    EXPECT_EQ("not ours", testing::fileBytes("elsewhere/file"));
}

// A game that a killed program had claimed to load is offered again under its number, unless
// that number has been saved under since; a claim of a running program stays its own.
TEST(StaleFiles, ClaimedGamesOfProgramsThatAreGoneAreOfferedAgain) {
    testing::TempDirectory directory;
    fs::create_directory("games");
    const std::string dead = deadPid();
    const std::string live = std::to_string(getppid());
    writeFile("games/TARNOK7.DTA." + dead + ".claim", "game 7");
    writeFile("games/TARNOK8.DTA." + dead + ".claim", "the older game 8");
    writeFile("games/TARNOK8.DTA", "the newer game 8");
    writeFile("games/TARNOK9.DTA." + live + ".claim", "game 9, being loaded");
    sweepStaleFiles("games");
    EXPECT_EQ("game 7", testing::fileBytes("games/TARNOK7.DTA"));
    EXPECT_FALSE(fs::exists("games/TARNOK7.DTA." + dead + ".claim"));
    EXPECT_EQ("the newer game 8", testing::fileBytes("games/TARNOK8.DTA"));
    EXPECT_EQ("the older game 8", testing::fileBytes("games/TARNOK8.DTA." + dead + ".claim"));
    EXPECT_EQ("game 9, being loaded", testing::fileBytes("games/TARNOK9.DTA." + live + ".claim"));
    EXPECT_FALSE(fs::exists("games/TARNOK9.DTA"));
}

// The program tidies up as it starts, and a load finds a game whose claim was left behind.
TEST(StaleFiles, TheProgramTidiesAtItsStartAndLoadsALeftClaim) {
    testing::TempDirectory directory;
    const std::string dead = deadPid();
    GameState saved;
    testing::startAnnAndBob(saved);
    writeFile("TARNOK7.DTA." + dead + ".claim", formatSavedGame(savedGameOf(saved)));
    writeFile("TARNOK3.DTA." + dead + "-0.tmp", "part of a save");
    ScriptedBackend backend;
    backend.setIdleLimit(2000);
    backend.queueKeys(
        "n\x1b"
        "37\rx");
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    EXPECT_EQ(0, runProgram(session).status);  // the script runs dry at BOB's prompt
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(savedGameOf(saved), savedGameOf(session.game));
    EXPECT_TRUE(testing::directoryEntries().empty());
}

// A running program tidies again whenever it saves or loads: leftovers of a program killed
// since it started are gone after its next save, its hang-up save and its next load, and
// the load finds the game that such a program had claimed.
TEST(StaleFiles, EverySaveAndLoadTidiesFirst) {
    struct Case {
        const char* what;
        Flow (*act)(Session&);
        Flow flow;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"a save", saveGame, Flow::Restart, {"TARNOK5.DTA", "TARNOK7.DTA"}},
        {"a hang-up save",
         [](Session& session) {
             return saveOnHangUp(session) == "game saved as TARNOK1.DTA" ? Flow::Continue
                                                                         : Flow::Stop;
         },
         Flow::Continue,
         {"TARNOK1.DTA", "TARNOK7.DTA"}},
        {"a load", loadGame, Flow::Loaded, {}},
    };
    GameState claimed;
    testing::midTurnOfThree(claimed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDirectory directory;
        const std::string dead = deadPid();
        writeFile("TARNOK3.DTA." + dead + "-0.tmp", "part of a save");
        writeFile("TARNOK7.DTA." + dead + ".claim", formatSavedGame(savedGameOf(claimed)));
        ScriptedBackend backend;
        backend.setIdleLimit(100);
        backend.queueKeys(c.flow == Flow::Loaded ? "7\r" : "5\r");
        TextScreen s;
        s.backend = &backend;
        Session session(s);
        testing::startAnnAndBob(session.game);
        EXPECT_EQ(c.flow, c.act(session));
        EXPECT_EQ(c.left, testing::directoryEntries());
        if (c.flow == Flow::Loaded) {
            EXPECT_EQ(savedGameOf(claimed), savedGameOf(session.game));
        }
    }
}

// Two programs load the same game at the same moment, many times over: always exactly one
// gets it, and the other is told that there is no such game; nothing is left in the folder.
TEST(StaleFiles, OfTwoProgramsLoadingTheSameGameExactlyOneGetsIt) {
    testing::TempDirectory directory;
    GameState saved;
    testing::midTurnOfThree(saved);
    const std::string bytes = formatSavedGame(savedGameOf(saved));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        writeFile("TARNOK7.DTA", bytes);
        int go[2];
        ASSERT_EQ(0, pipe(go));
        pid_t loaders[2];
        for (pid_t& loader : loaders) {
            loader = fork();
            if (loader != 0) continue;
            close(go[1]);
            char byte;
            (void)!read(go[0], &byte, 1);  // both start together
            ScriptedBackend backend;
            backend.setIdleLimit(100);
            backend.queueKeys("7\r");
            backend.queueKey(kKeyEnter);  // past "No such game found."
            backend.queueKey(kKeyEsc);    // and no other number
            TextScreen s;
            s.backend = &backend;
            Session session(s);
            const Flow flow = loadGame(session);
            if (flow == Flow::Loaded)
                _exit(savedGameOf(session.game) == savedGameOf(saved) ? 1 : 3);
            _exit(flow == Flow::Continue &&
                          visibleRow(s, 13).find("Enter game number") != std::string::npos
                      ? 2
                      : 4);
        }
        close(go[0]);
        close(go[1]);  // the end of the pipe lets both read at once
        std::vector<int> outcomes;
        for (pid_t loader : loaders) {
            int status = 0;
            waitpid(loader, &status, 0);
            outcomes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        std::sort(outcomes.begin(), outcomes.end());
        EXPECT_EQ((std::vector<int>{1, 2}), outcomes) << "1: loaded, 2: no such game";
        EXPECT_TRUE(testing::directoryEntries().empty());
    }
}

}  // namespace
}  // namespace tarnok
