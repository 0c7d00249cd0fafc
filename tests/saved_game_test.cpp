#include "setup/saved_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string fixtureBytes() {
    return testing::savedGameFixture("ann_bob.dta");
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

// Numbers outside 1-99 beep and ask again without clearing; "07" is game 7; Esc cancels
// (number 0) and writes nothing.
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
        {"\x1b", 0, Flow::Continue, 0},   {"4\x1b", 0, Flow::Continue, 0},
    };
    for (const Case& c : cases) {
        Console p;
        p.backend.queueKeys(c.keys);
        int number = 0;
        EXPECT_EQ(c.flow, askGameNumber(p.session, number)) << c.keys;
        EXPECT_EQ(c.number, number) << c.keys;
        EXPECT_EQ(c.beeps, p.backend.beeps()) << c.keys;
    }

    // Asked again, the prompt and the refused number stay on the screen.
    {
        Console p;
        p.backend.queueKeys("0\r");
        int number = 0;
        EXPECT_EQ(Flow::Stop, askGameNumber(p.session, number));
        EXPECT_EQ(1, p.backend.beeps());
        EXPECT_EQ("Enter game number (1 - 99): 0", p.rowText(13, 26, 54));
    }

    Console p;
    startAnnAndBob(p.session.game);
    p.backend.queueKeys("7\x1b");
    EXPECT_EQ(Flow::Continue, saveGame(p.session));
    EXPECT_TRUE(testing::directoryEntries().empty());
}

// Save writes the file byte for byte, replacing an older one once the player says so, shows
// its message and starts over; no other file is left behind.
TEST_F(SavedGameTest, SaveWritesTheFileAndStartsOver) {
    writeBytes("TARNOK7.DTA", "an older save\r\n");
    Console p;
    startAnnAndBob(p.session.game);
    p.backend.queueKeys("07\ry");
    EXPECT_EQ(Flow::Restart, saveGame(p.session));
    EXPECT_EQ(fixtureBytes(), testing::fileBytes("TARNOK7.DTA"));
    EXPECT_EQ(std::vector<std::string>{"TARNOK7.DTA"}, testing::directoryEntries());
    EXPECT_EQ("Saving game number 7...", p.rowText(13, 30, 52));
    EXPECT_EQ(0, p.backend.beeps());
    EXPECT_EQ(0u, p.backend.keysLeft());
}

// Notes when a message on row 13 is first shown and what the folder held at that moment: the
// bytes of its one file (TARNOK7.DTA, or a load's claim on it).
struct ProgressWatch : ScriptedBackend {
    std::string message;
    std::int64_t shownAt = -1;
    std::string fileWhenShown;
    std::size_t filesWhenShown = 0;
    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        if (shownAt >= 0 || visibleRow(s, 13).substr(29, message.size()) != message) return;
        shownAt = nowMicros();
        const std::vector<std::string> files = testing::directoryEntries();
        filesWhenShown = files.size();
        if (files.size() == 1) fileWhenShown = testing::fileBytes(files[0]);
    }
};

// "Saving game number 7..." reaches the screen before the file is written, "Loading game
// number 7..." once the file is found and before it is read and deleted; each stays about a
// second, or until a key, which is used up.
TEST_F(SavedGameTest, TheMessageIsShownFirstAndStaysASecondOrUntilAKey) {
    for (const bool saving : {true, false}) {
        for (const bool keyPressed : {false, true}) {
            SCOPED_TRACE(std::string(saving ? "save" : "load") + (keyPressed ? ", a key" : ""));
            writeBytes("TARNOK7.DTA", saving ? "an older save\r\n" : fixtureBytes());
            ProgressWatch backend;
            backend.message = saving ? "Saving game number 7..." : "Loading game number 7...";
            backend.setIdleLimit(2000);
            TextScreen s;
            s.backend = &backend;
            Session session(s);
            startAnnAndBob(session.game);
            backend.queueKeys(saving ? "7\ry" : "7\r");  // y: replace the older save
            if (keyPressed) backend.queueKey("x");
            EXPECT_EQ(saving ? Flow::Restart : Flow::Loaded,
                      saving ? saveGame(session) : loadGame(session));
            ASSERT_GE(backend.shownAt, 0) << "never shown";
            EXPECT_EQ(1u, backend.filesWhenShown);
            EXPECT_EQ(saving ? "an older save\r\n" : fixtureBytes(), backend.fileWhenShown);
            EXPECT_EQ(saving, fs::exists("TARNOK7.DTA"));
            EXPECT_EQ(0u, backend.keysLeft());
            const std::int64_t shownFor = backend.nowMicros() - backend.shownAt;
            if (keyPressed) {
                EXPECT_LT(shownFor, 50'000);
            } else {
                EXPECT_GE(shownFor, 900'000);
                EXPECT_LE(shownFor, 1'500'000);
            }
        }
    }
}

// A number with no file says so at once: "Loading game number 8..." never shows.
TEST_F(SavedGameTest, AMissingGameIsNotAnnouncedAsLoading) {
    ProgressWatch backend;
    backend.message = "Loading game number 8...";
    backend.setIdleLimit(2000);
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    backend.queueKeys("8\r");
    EXPECT_EQ(Flow::Stop, loadGame(session));
    EXPECT_EQ("No such game found.", visibleRow(s, 13).substr(30, 19));
    EXPECT_LT(backend.shownAt, 0) << "shown for a game that is not there";
}

// The dice pictures' tilt is not in the file, and a load leaves it as it was: a game loaded
// in the middle of a session draws its 2s and 3s as the screen drew them before, and one
// loaded after a fresh start (no tilt yet) with their first pictures.
TEST_F(SavedGameTest, ALoadLeavesTheDicePicturesTiltAsItWas) {
    for (const int tilt : {0, 1, 2}) {
        SCOPED_TRACE(tilt);
        Console saver;
        startAnnAndBob(saver.session.game);  // a 3 and a 2 among the rolled dice
        saver.session.game.dice.tilt.fill(tilt);
        saver.backend.queueKeys("42\r");
        ASSERT_EQ(Flow::Restart, saveGame(saver.session));

        Console loader;
        loader.session.game.dice.tilt.fill(tilt);  // as the loader's last roll left it
        loader.backend.queueKeys("42\r");
        ASSERT_EQ(Flow::Loaded, loadGame(loader.session));
        EXPECT_EQ(saver.session.game.dice.tilt, loader.session.game.dice.tilt);
        continueLoadedGame(loader.session);
        redrawGameScreen(saver.session);
        EXPECT_EQ(visibleText(saver.s), visibleText(loader.s));
    }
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
        EXPECT_TRUE(testing::directoryEntries().empty()) << c.what;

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
        EXPECT_EQ(std::vector<std::string>{"games"}, testing::directoryEntries()) << folder;
        EXPECT_EQ(fixtureBytes(), testing::fileBytes("games/TARNOK12.DTA")) << folder;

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
// nothing, Enter asks for the number again, and Esc there cancels. No beep.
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
    EXPECT_EQ(Flow::Continue, loadGame(fourth.session));
    EXPECT_EQ(0, fourth.backend.beeps());
}

// A bad file is reported with its code and, in words, the file and the reason; it stays on
// the disk as it was, nothing else is left, and the game in memory goes on untouched.
TEST_F(SavedGameTest, BadFilesAreReportedAndKept) {
    const std::string fixture = fixtureBytes();
    struct Case {
        const char* what;
        std::string bytes;  // of a plain file; "" for the odd kinds made below
        std::string report;
        std::string reason;
    };
    const Case cases[] = {
        {"cut short", fixture.substr(0, 40), "Error  62  in line  21 ",
         "TARNOK5.DTA: line 4: the file ends too early"},
        {"a face of 9",
         fixture.substr(0, fixture.find("0,3,0")) + "0,9,0" +
             fixture.substr(fixture.find("0,3,0") + 5),
         "Error  13  in line  21 ", "TARNOK5.DTA: line 6: not a saved game this program can read"},
        {"text after the last line", fixture.substr(0, fixture.size() - 1) + "more",
         "Error  13  in line  21 ", "TARNOK5.DTA: line 11: not a saved game this program can read"},
        {"far too large", std::string(kMaxSavedGameBytes, ' ') + fixture, "Error  13  in line  21 ",
         "TARNOK5.DTA is not a saved game: too large"},
        {"binary", fixture.substr(0, 3) + std::string("\0\x01\x02", 3) + fixture.substr(3),
         "Error  13  in line  21 ", "TARNOK5.DTA is not a saved game: binary data"},
        {"a directory", "", "Error  75  in line  20 ", "TARNOK5.DTA: is a directory"},
        {"a named pipe", "", "Error  75  in line  20 ", "TARNOK5.DTA: not a regular file"},
        {"a link to a directory", "", "Error  75  in line  20 ", "TARNOK5.DTA: is a directory"},
        {"a link to nothing", "", "Error  53  in line  20 ",
         "TARNOK5.DTA: no such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        if (what == "a directory") fs::create_directory("TARNOK5.DTA");
        if (what == "a named pipe") {
            ASSERT_EQ(0, mkfifo("TARNOK5.DTA", 0600));
        }
        if (what == "a link to a directory") fs::create_directory_symlink("/", "TARNOK5.DTA");
        if (what == "a link to nothing") fs::create_symlink("nowhere", "TARNOK5.DTA");
        if (!c.bytes.empty()) writeBytes("TARNOK5.DTA", c.bytes);
        const fs::file_status kind = fs::symlink_status("TARNOK5.DTA");
        Console p;
        midTurnOfThree(p.session.game);
        const GameState before = p.session.game;
        p.backend.queueKeys("5\r");
        p.backend.queueKey("x");  // the key that goes on after the report
        EXPECT_EQ(Flow::Continue, loadGame(p.session));
        EXPECT_EQ(0u, p.backend.keysLeft());
        EXPECT_EQ(c.report, p.rowText(1, 1, 23));
        EXPECT_EQ(c.reason, p.rowText(2, 1, static_cast<int>(c.reason.size())));
        EXPECT_EQ("Press any key to continue...", p.rowText(25, 27, 54));
        EXPECT_EQ(1, p.backend.beeps());
        // Kept as it was, under its own name, and nothing else left.
        EXPECT_EQ(std::vector<std::string>{"TARNOK5.DTA"}, testing::directoryEntries());
        EXPECT_EQ(kind.type(), fs::symlink_status("TARNOK5.DTA").type());
        if (!c.bytes.empty()) {
            EXPECT_EQ(c.bytes, testing::fileBytes("TARNOK5.DTA"));
        }
        expectSameGame(before, p.session.game);
        fs::remove_all("TARNOK5.DTA");
    }
}

}  // namespace
}  // namespace tarnok
