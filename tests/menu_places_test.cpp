// The game menu from each place that opens it, through the whole program: the title, the
// setup prompts, the turn prompt and the totals screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/game_loop.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// Notes the page shown at each Esc the game reads, so a test can compare the screen of the
// moment the menu was asked for with what comes later; whole screens too, cursor and all.
struct SnapshotBackend : ScriptedBackend {
    std::vector<Page> atEsc;
    std::vector<TextScreen> screensAtEsc;
    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        shown_ = s;
        shown_.backend = nullptr;
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        std::string key = ScriptedBackend::waitKey(timeout);
        if (key == kKeyEsc) {
            atEsc.push_back(shown_.pages[shown_.visiblePage]);
            screensAtEsc.push_back(shown_);
        }
        return key;
    }

  private:
    TextScreen shown_{};
};

// What a player sees of a screen: the text, the colours and the cursor.
struct Seen {
    std::vector<std::string> text;
    std::vector<std::string> colours;
    int row, column;
    bool cursorVisible;
    bool operator==(const Seen&) const = default;
};

Seen seen(const TextScreen& s) {
    return {visibleText(s), visibleColors(s), s.row, s.column, s.cursorVisible};
}

std::vector<std::string> pageText(const Page& page) {
    TextScreen s;
    s.pages[0] = page;
    return visibleText(s);
}

void writeFixture(const std::string& fixture, const std::string& name) {
    std::ofstream(name, std::ios::binary) << testing::savedGameFixture(fixture);
}

struct MenuPlacesTest : ::testing::Test {
    testing::TempDirectory directory;
    SnapshotBackend backend;
    TextScreen s;
    Session session{s};
    GameState& g = session.game;

    MenuPlacesTest() {
        s.backend = &backend;
        backend.setIdleLimit(2000);
    }
    void keys(std::string_view text) { backend.queueKeys(text); }
    void key(const std::string& k) { backend.queueKey(k); }
    // Past the notice, and Esc on the title.
    void menuAtTheTitle() {
        key("n");
        key(kKeyEsc);
    }
    // The screen a loaded game shows: the board redrawn from the file's state alone.
    std::vector<std::string> loadedScreen(const std::string& fixture) {
        ScriptedBackend quiet;
        TextScreen other;
        other.backend = &quiet;
        Session fresh(other);
        applySavedGame(parseSavedGame(testing::savedGameFixture(fixture)).game, fresh.game);
        fresh.game.dice.keptCount = 0;
        redrawGameScreen(fresh);
        return visibleText(other);
    }
};

// Load at the title: the saved game goes on at its seat's prompt with no setup at all.
TEST_F(MenuPlacesTest, LoadAtTheTitleContinuesTheGameWithoutSetup) {
    writeFixture("ann_bob.dta", "TARNOK7.DTA");
    menuAtTheTitle();
    keys("37\rx");
    EXPECT_EQ(0, runProgram(session).status);  // the script runs dry at BOB's prompt
    EXPECT_FALSE(fs::exists("TARNOK7.DTA"));
    GameState want;
    testing::startAnnAndBob(want);
    EXPECT_EQ(savedGameOf(want), savedGameOf(g));
    EXPECT_EQ(loadedScreen("ann_bob.dta"), visibleText(s));
    EXPECT_EQ(0, backend.beeps());
}

// Load at the count prompt and at a name prompt, abandoning the setup.
TEST_F(MenuPlacesTest, LoadAtASetupPromptAbandonsTheSetup) {
    for (const char* setupKeys : {"t", "t3\ranne\r"}) {
        SCOPED_TRACE(setupKeys);
        SnapshotBackend script;
        s.backend = &script;
        resetSession(session);
        writeFixture("three_mid_turn.dta", "TARNOK12.DTA");
        script.setIdleLimit(2000);
        script.queueKey("n");
        script.queueKeys(setupKeys);
        script.queueKey(kKeyEsc);
        script.queueKeys("312\rx");
        EXPECT_EQ(0, runProgram(session).status);
        EXPECT_FALSE(fs::exists("TARNOK12.DTA"));
        EXPECT_EQ(3, g.playerCount);
        EXPECT_EQ("O\"NEIL  ", g.players[2].name);
        EXPECT_EQ(loadedScreen("three_mid_turn.dta"), visibleText(s));
    }
}

// Save at "Name of player # 2: " of a three-player setup: no game yet, so a beep and the
// same prompt again.
TEST_F(MenuPlacesTest, SaveAtASecondNamePromptIsRefused) {
    keys("nt3\rann\r");
    key(kKeyEsc);
    keys("2");
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ("Name of player # 2: ", visibleRow(s, 12).substr(14, 20));
    EXPECT_EQ("ANN", g.players[1].name);
    EXPECT_TRUE(fs::is_empty("."));
}

// At the turn prompt: Esc twice keeps the turn, T shows the totals and Enter the board again,
// then a set-aside die, a save that starts the program over, and a load at the new title that
// brings back the board as it was when the menu was opened.
TEST_F(MenuPlacesTest, SaveAtTheTurnPromptAndLoadAfterTheRestart) {
    writeFixture("ann_bob.dta", "TARNOK7.DTA");
    menuAtTheTitle();
    keys("37\r");  // BOB's prompt after his first roll
    keys("x");     // the "Loading game number 7..." message cut short
    key(kKeyEsc);
    key(kKeyEsc);  // the menu left at once
    keys("t\r");   // the totals and back
    key(kKeyEsc);
    key(kKeyEsc);
    keys("1");  // the 1 set aside
    key(kKeyEsc);
    keys(
        "2"
        "55\rx");  // saved as game 55; the program starts over
    keys("n");
    key(kKeyEsc);
    keys(
        "3"
        "55\rx");
    EXPECT_EQ(0, runProgram(session).status);

    ASSERT_EQ(7u, backend.atEsc.size());
    EXPECT_EQ(pageText(backend.atEsc[1]), pageText(backend.atEsc[3]))
        << "the menu and the totals leave the board as it was";
    EXPECT_EQ(pageText(backend.atEsc[5]), visibleText(s)) << "the board of the save is back";
    EXPECT_NE(pageText(backend.atEsc[1]), pageText(backend.atEsc[5]));
    EXPECT_FALSE(fs::exists("TARNOK55.DTA"));
    EXPECT_EQ(100, g.turn.turnPoints);
    EXPECT_EQ(1, g.dice.keptCount);
    EXPECT_EQ(0, g.dice.face[1]);
    EXPECT_EQ(2, g.currentSeat);
}

// The menu from the totals screen opened at the turn prompt: Load leaves the totals for
// good and shows the loaded game on page 0; Quit ends the program with a clear screen.
TEST_F(MenuPlacesTest, LoadAndQuitFromTheTotalsScreen) {
    writeFixture("ann_bob.dta", "TARNOK7.DTA");
    writeFixture("three_mid_turn.dta", "TARNOK8.DTA");
    menuAtTheTitle();
    keys("37\rxt");
    key(kKeyEsc);
    keys("38\rx");
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(0, s.visiblePage);
    EXPECT_EQ(0, s.activePage);
    EXPECT_EQ(3, g.currentSeat);
    EXPECT_EQ(loadedScreen("three_mid_turn.dta"), visibleText(s));

    SnapshotBackend script;
    s.backend = &script;
    resetSession(session);
    writeFixture("ann_bob.dta", "TARNOK7.DTA");
    script.queueKey("n");
    script.queueKey(kKeyEsc);
    script.queueKeys("37\rxT");
    script.queueKey(kKeyEsc);
    script.queueKeys("1");
    script.queueKey("left over");
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(1u, script.keysLeft());
    for (const std::string& row : visibleText(s))
        EXPECT_EQ(std::string(80, ' '), row);
}

// The places the menu opens at, reached from the start of the program; the keys stop just
// before the Esc that opens the menu there.
struct MenuPlace {
    const char* what;
    std::string keys;
    bool gameInProgress;  // Save has a game to write
};

// clang-format off
const MenuPlace kMenuPlaces[] = {
    {"the title", "n", false},
    {"the count prompt", "nt", false},
    {"a name prompt", "nt2\r", false},
    {"a turn prompt", "n\x1b" "37\rx", true},  // game 7 loaded: BOB's prompt
    {"the totals screen", "n\x1b" "37\rxt", true},
};
// clang-format on

// What is done in the menu once it is open, and what it leaves in the folder.
struct MenuAction {
    const char* what;
    std::string keys;
    bool needsGame;
    int beeps;
};

const MenuAction kMenuActions[] = {
    {"Esc at Save's number", "2\x1b", true, 0},
    {"Esc at Load's number", "3\x1b", false, 0},
    {"a save that fails (a directory named TARNOK8.DTA)", "28\rx", true, 1},
    {"a load that is refused (TARNOK5.DTA cut short)", "35\rx", false, 1},
};

// From each place, each way of coming back from Save or Load without leaving: the screen
// when the menu is opened next is the one Esc, Esc leaves, the game goes on as it was, and
// the files stay as they were.
TEST_F(MenuPlacesTest, CancelledAndFailedSavesAndLoadsGoBackToThePlace) {
    const std::string cutShort = "2\r\n\"ANN\",100\r\n\x1a";
    for (const MenuPlace& place : kMenuPlaces) {
        for (const MenuAction& action : kMenuActions) {
            if (action.needsGame && !place.gameInProgress) continue;
            SCOPED_TRACE(std::string(place.what) + ", " + action.what);
            testing::TempDirectory folder;
            writeFixture("ann_bob.dta", "TARNOK7.DTA");
            std::ofstream("TARNOK5.DTA", std::ios::binary) << cutShort;
            fs::create_directory("TARNOK8.DTA");
            SnapshotBackend script;
            script.setIdleLimit(2000);
            TextScreen screen;
            screen.backend = &script;
            Session run(screen);
            // The menu opened and left, opened for the action, and opened and left again.
            script.queueKeys(place.keys + "\x1b\x1b\x1b" + action.keys + "\x1b\x1b");
            EXPECT_EQ(0, runProgram(run).status);
            EXPECT_EQ(0u, script.keysLeft());
            const std::size_t before = std::count(place.keys.begin(), place.keys.end(), '\x1b');
            const std::size_t inAction = std::count(action.keys.begin(), action.keys.end(), '\x1b');
            ASSERT_EQ(before + 5 + inAction, script.screensAtEsc.size());
            EXPECT_EQ(seen(script.screensAtEsc[before + 2]),
                      seen(script.screensAtEsc[before + 3 + inAction]));
            EXPECT_EQ(action.beeps, script.beeps());
            if (place.gameInProgress) {
                GameState want;
                testing::startAnnAndBob(want);
                EXPECT_EQ(savedGameOf(want), savedGameOf(run.game));
            } else {
                EXPECT_EQ(testing::savedGameFixture("ann_bob.dta"),
                          testing::fileBytes("TARNOK7.DTA"));
            }
            EXPECT_EQ(cutShort, testing::fileBytes("TARNOK5.DTA"));
            EXPECT_TRUE(fs::is_directory("TARNOK8.DTA"));
            EXPECT_TRUE(fs::is_empty("TARNOK8.DTA"));
        }
    }
}

}  // namespace
}  // namespace tarnok
