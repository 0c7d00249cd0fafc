#include "setup/saved_game.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/game_loop.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/failure.h"
#include "setup/file_store.h"
#include "setup/game_menu.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fixtureBytes() {
    return testing::savedGameFixture("ann_bob.dta");
}

// Names of everything in the current directory.
std::vector<std::string> directoryEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A session on a scripted screen that gives up soon once its keys run out.
struct Console {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    Console() {
        s.backend = &backend;
        backend.setIdleLimit(1000);
    }
    std::string rowText(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += static_cast<char>(cellAt(s.pages[s.visiblePage], row, c).code);
        return out;
    }
};

using testing::midTurnOfThree;
using testing::onePlayerLastTurn;
using testing::startAnnAndBob;

// Everything the file carries and the set-aside count that a load recounts.
void expectSameGame(const GameState& want, const GameState& got) {
    EXPECT_EQ(savedGameOf(want), savedGameOf(got));
    EXPECT_EQ(want.onePlayerGame, got.onePlayerGame);
    EXPECT_EQ(want.dice.keptCount, got.dice.keptCount);
}

struct SavedGameTest : ::testing::Test {
    testing::TempDirectory directory;
};

// The prompt's row: bright 1 and 99, the rest in 7 on 0, the field right after the colon.
TEST_F(SavedGameTest, GameNumberPromptStandsOnRow13) {
    Console p;
    int number = 0;
    EXPECT_EQ(Flow::Stop, askGameNumber(p.session, number));
    EXPECT_EQ("Enter game number (1 - 99):", p.rowText(13, 26, 52));
    EXPECT_EQ(std::string(19, '7') + "ff7fff77", visibleColors(p.s)[12].substr(25, 27));
    EXPECT_EQ(13, cursorRow(p.s));
    EXPECT_EQ(54, cursorColumn(p.s));
}

// Numbers outside 1-99 beep and ask again without clearing; "07" is game 7; Esc starts over
// and writes nothing.
TEST_F(SavedGameTest, GameNumberEntries) {
    struct Case {
        std::string keys;
        int beeps;
        Flow flow;
        int number;
    };
    const Case cases[] = {
        {"07\r", 0, Flow::Continue, 7},   {"99\r", 0, Flow::Continue, 99},
        {"0\r5\r", 1, Flow::Continue, 5}, {"00\r\r12\r", 2, Flow::Continue, 12},
        {"\x1b", 0, Flow::Restart, 0},    {"4\x1b", 0, Flow::Restart, 0},
    };
    for (const Case& c : cases) {
        Console p;
        p.backend.queueKeys(c.keys);
        int number = 0;
        EXPECT_EQ(c.flow, askGameNumber(p.session, number)) << c.keys;
        EXPECT_EQ(c.number, number) << c.keys;
        EXPECT_EQ(c.beeps, p.backend.beeps()) << c.keys;
    }

    Console p;
    startAnnAndBob(p.session.game);
    p.backend.queueKeys("7\x1b");
    EXPECT_EQ(Flow::Restart, saveGame(p.session));
    EXPECT_TRUE(directoryEntries().empty());
}

// Save writes the file byte for byte, replacing an older one without a question, shows
// its message and starts over; no other file is left behind.
TEST_F(SavedGameTest, SaveWritesTheFileAndStartsOver) {
    writeBytes("TARNOK7.DTA", "an older save\r\n");
    Console p;
    startAnnAndBob(p.session.game);
    p.backend.queueKeys("07\r");
    EXPECT_EQ(Flow::Restart, saveGame(p.session));
    EXPECT_EQ(fixtureBytes(), readBytes("TARNOK7.DTA"));
    EXPECT_EQ(std::vector<std::string>{"TARNOK7.DTA"}, directoryEntries());
    EXPECT_EQ("Saving game number 7...", p.rowText(13, 30, 52));
    EXPECT_EQ(0, p.backend.beeps());
}

// Save then load, through the menu, into a session that never saw the game: the same state
// and the same screen, and the file is gone.
TEST_F(SavedGameTest, SaveAndLoadGiveBackTheSameGame) {
    struct Case {
        const char* what;
        void (*setUp)(GameState&);
    };
    const Case cases[] = {
        {"mid-turn, dice set aside, names with commas, blanks and a quote", midTurnOfThree},
        {"one player against the computer", onePlayerLastTurn},
        {"just after a first roll", startAnnAndBob},
    };
    for (const Case& c : cases) {
        Console saver;
        c.setUp(saver.session.game);
        saver.backend.queueKeys(
            "2"
            "42\r");
        ASSERT_EQ(Flow::Restart, openGameMenu(saver.session)) << c.what;

        Console loader;
        loader.backend.queueKeys(
            "3"
            "42\r");
        ASSERT_EQ(Flow::Loaded, openGameMenu(loader.session)) << c.what;
        EXPECT_EQ("Loading game number 42...", loader.rowText(13, 30, 54)) << c.what;
        expectSameGame(saver.session.game, loader.session.game);
        EXPECT_TRUE(directoryEntries().empty()) << c.what;

        continueLoadedGame(loader.session);
        redrawGameScreen(saver.session);
        EXPECT_EQ(visibleText(saver.s), visibleText(loader.s)) << c.what;
        EXPECT_EQ(visibleColors(saver.s), visibleColors(loader.s)) << c.what;
    }
}

// With a folder for saved games the file goes there and is loaded from there; the current
// directory is left alone.
TEST_F(SavedGameTest, AFolderForSavedGamesHoldsTheFiles) {
    fs::create_directory("games");
    const std::string absolute = (fs::current_path() / "games").string();
    for (const std::string& folder : {std::string("games"), std::string("games/"), absolute}) {
        Console saver;
        saver.session.savesFolder = folder;
        startAnnAndBob(saver.session.game);
        saver.backend.queueKeys("12\r");
        ASSERT_EQ(Flow::Restart, saveGame(saver.session)) << folder;
        EXPECT_EQ(std::vector<std::string>{"games"}, directoryEntries()) << folder;
        EXPECT_EQ(fixtureBytes(), readBytes("games/TARNOK12.DTA")) << folder;

        Console loader;
        loader.session.savesFolder = folder;
        loader.backend.queueKeys("12\r");
        ASSERT_EQ(Flow::Loaded, loadGame(loader.session)) << folder;
        expectSameGame(saver.session.game, loader.session.game);
        EXPECT_TRUE(fs::is_empty("games")) << folder;
    }
}

// A folder named on the command line or in the environment is taken only when saved games
// can safely live there; the reason given is one line with nothing a terminal would obey.
TEST_F(SavedGameTest, OnlyAFolderThatCanSafelyHoldSavedGamesIsTaken) {
    fs::create_directory("mine");
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::all);
    fs::create_directory("sticky");
    fs::permissions("sticky", fs::perms::all | fs::perms::sticky_bit);
    writeBytes("file", "x");
    const struct {
        std::string path;
        std::string error;  // "" taken
    } cases[] = {
        {"mine", ""},
        {"mine/", ""},
        {fs::absolute("mine").string(), ""},
        {"sticky", ""},
        {"missing", "cannot keep saved games in missing: No such file or directory"},
        {"mine/missing", "cannot keep saved games in mine/missing: No such file or directory"},
        {"file", "cannot keep saved games in file: it is not a folder"},
        {"file/", "cannot keep saved games in file/: Not a directory"},
        {"shared", "cannot keep saved games in shared: anyone may replace the files there"},
        {"bad\x1b]2;x\x07\nname",
         "cannot keep saved games in bad\\033]2;x\\007\\012name: No such file or directory"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(c.error.empty(), checkFolder(c.path, error)) << c.path;
        EXPECT_EQ(c.error, error) << c.path;
    }
}

// Loading from the totals page: the loaded game is drawn on page 0, which is shown again.
TEST_F(SavedGameTest, ContinuingALoadShowsPageZero) {
    writeBytes("TARNOK3.DTA", fixtureBytes());
    Console p;
    setPages(p.s, 1, 1);
    p.backend.queueKeys("3\r");
    ASSERT_EQ(Flow::Loaded, loadGame(p.session));
    p.session.game.dice.keptCount = 5;  // stale; the redraw counts again
    continueLoadedGame(p.session);
    EXPECT_EQ(0, p.s.activePage);
    EXPECT_EQ(0, p.s.visiblePage);
}

// A game is loaded once: the second time "No such game found.", any key but Enter does
// nothing, Enter asks for the number again, and Esc there starts over. No beep.
TEST_F(SavedGameTest, LoadingTheSameNumberTwiceFindsNoGame) {
    writeBytes("TARNOK9.DTA", fixtureBytes());
    Console first;
    first.backend.queueKeys("9\r");
    ASSERT_EQ(Flow::Loaded, loadGame(first.session));
    EXPECT_EQ("BOB", first.session.game.players[2].name);

    Console second;
    second.backend.queueKeys("9\r");
    second.backend.queueKey(kKeyEsc);
    second.backend.queueKeys("x ");
    second.backend.queueKey(kKeyEnter);
    EXPECT_EQ(Flow::Stop, loadGame(second.session));
    EXPECT_EQ("Enter game number (1 - 99):", second.rowText(13, 26, 52));

    Console third;
    third.backend.queueKeys("9\r");
    EXPECT_EQ(Flow::Stop, loadGame(third.session));
    EXPECT_EQ("No such game found.", third.rowText(13, 31, 49));
    EXPECT_EQ("Press Return to continue...", third.rowText(25, 27, 53));

    Console fourth;
    fourth.backend.queueKeys("9\r\r");
    fourth.backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Restart, loadGame(fourth.session));
    EXPECT_EQ(0, fourth.backend.beeps());
}

// A bad file is reported with its code, stays on the disk as it was, and the game in memory
// is untouched.
TEST_F(SavedGameTest, BadFilesAreReportedAndKept) {
    const std::string fixture = fixtureBytes();
    struct Case {
        const char* what;
        std::string bytes;
        int code;
        int place;
    };
    const Case cases[] = {
        {"cut short", fixture.substr(0, 40), kErrPastEnd, kPlaceLoadRead},
        {"a face of 9",
         fixture.substr(0, fixture.find("0,3,0")) + "0,9,0" +
             fixture.substr(fixture.find("0,3,0") + 5),
         kErrBadValue, kPlaceLoadRead},
        {"trailing garbage", fixture + "more", kErrBadValue, kPlaceLoadRead},
        {"a directory", "", kErrPathAccess, kPlaceLoadOpen},
    };
    for (const Case& c : cases) {
        if (std::string(c.what) == "a directory")
            fs::create_directory("TARNOK5.DTA");
        else
            writeBytes("TARNOK5.DTA", c.bytes);
        Console p;
        midTurnOfThree(p.session.game);
        const GameState before = p.session.game;
        p.backend.queueKeys("5\r");
        EXPECT_EQ(Flow::Failed, loadGame(p.session)) << c.what;
        EXPECT_EQ(c.code, p.session.failure.code) << c.what;
        EXPECT_EQ(c.place, p.session.failure.place) << c.what;
        ASSERT_TRUE(fs::exists("TARNOK5.DTA")) << c.what;
        if (fs::is_regular_file("TARNOK5.DTA")) {
            EXPECT_EQ(c.bytes, readBytes("TARNOK5.DTA")) << c.what;
        }
        expectSameGame(before, p.session.game);
        fs::remove_all("TARNOK5.DTA");
    }
}

// Saves that fail leave the earlier save of that number as it was and no partial file,
// and are reported with their code and place.
TEST_F(SavedGameTest, AFailedSaveKeepsTheEarlierFile) {
    const std::string earlier = fixtureBytes();
    writeBytes("TARNOK7.DTA", earlier);

    // The disk fills up part way through the file (a file size limit binds root too).
    {
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tight = old;
        tight.rlim_cur = 40;
        ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &tight));
        Console p;
        midTurnOfThree(p.session.game);
        p.backend.queueKeys("7\r");
        const Flow f = saveGame(p.session);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(Flow::Failed, f);
        EXPECT_EQ(kErrDiskFull, p.session.failure.code);
        EXPECT_EQ(kPlaceSaveWrite, p.session.failure.place);
        EXPECT_EQ(earlier, readBytes("TARNOK7.DTA"));
        EXPECT_EQ(std::vector<std::string>{"TARNOK7.DTA"}, directoryEntries());
    }

    // The name is taken by a directory: the finished file cannot be put in place.
    {
        fs::create_directory("TARNOK8.DTA");
        Console p;
        midTurnOfThree(p.session.game);
        p.backend.queueKeys("8\r");
        EXPECT_EQ(Flow::Failed, saveGame(p.session));
        EXPECT_EQ(kErrPathAccess, p.session.failure.code);
        EXPECT_EQ(kPlaceSaveReplace, p.session.failure.place);
        EXPECT_EQ((std::vector<std::string>{"TARNOK7.DTA", "TARNOK8.DTA"}), directoryEntries());
        EXPECT_TRUE(fs::is_empty("TARNOK8.DTA"));
    }
}

// A directory without write permission refuses the new file; root writes anyway, so this
// case needs an ordinary user.
TEST_F(SavedGameTest, ASaveIntoAReadOnlyDirectoryIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
    const std::string earlier = fixtureBytes();
    writeBytes("TARNOK7.DTA", earlier);
    fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
    Console p;
    midTurnOfThree(p.session.game);
    p.backend.queueKeys("7\r");
    const Flow f = saveGame(p.session);
    fs::permissions(".", fs::perms::owner_all);
    EXPECT_EQ(Flow::Failed, f);
    EXPECT_EQ(kErrWriteProtected, p.session.failure.code);
    EXPECT_EQ(kPlaceSaveCreate, p.session.failure.place);
    EXPECT_EQ(earlier, readBytes("TARNOK7.DTA"));
    EXPECT_EQ(std::vector<std::string>{"TARNOK7.DTA"}, directoryEntries());
}

}  // namespace
}  // namespace tarnok
