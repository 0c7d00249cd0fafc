// The number prompts list the saved games, and a save over one asks first.
#include "setup/saved_game_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// Both ends are included, so range(1, 99) gives 99 numbers; a from above to gives an empty list.
std::vector<int> range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n)
        numbers.push_back(n);
    return numbers;
}

TEST(SavedGameList, RunsOfThreeOrMoreAreShortened) {
    // clang-format off
    const struct {
        std::vector<int> numbers;
        std::string line;
    } cases[] = {
        {{}, "No saved games."},
        {{3}, "Saved games: 3"},
        {{1, 2, 3, 4, 7, 12}, "Saved games: 1-4, 7, 12"},
        {{7, 8}, "Saved games: 7, 8"},
        {{1, 2, 3, 5, 6, 7, 9, 98, 99}, "Saved games: 1-3, 5-7, 9, 98, 99"},
        {range(1, 99), "Saved games: 1-99"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.line, savedGamesLine(c.numbers));
}

// The screen is declared before the session because the session is built from it. The screen also
// keeps a pointer to this object's own backend, so a copied Console would still talk to the
// original's.
struct Console {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    Console() {
        s.backend = &backend;
        backend.setIdleLimit(1000);
    }
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string rather than an error.
    std::string row(int r) const {
        std::string text = visibleRow(s, r);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

struct SavedGameListTest : ::testing::Test {
    testing::TempDirectory directory;
    // Binary mode keeps \r\n as given, and the temporary stream closes at the end of the
    // statement, so the bytes are on disk before the next step reads them.
    static void make(const std::string& name, const std::string& bytes = "a game\r\n") {
        std::ofstream(name, std::ios::binary) << bytes;
    }
};

// What the folder holds decides the line; only regular files of the game's names count.
TEST_F(SavedGameListTest, TheNumberPromptListsTheGamesInTheSavesFolder) {
    fs::create_directory("saves");
    for (int n : {1, 2, 3, 4, 7, 12})
        make("saves/" + savedGameFileName(n));
    // Near misses: a number past 99, a leading zero and, below, a folder with a game's name.
    // Counting 05 as game 5 would turn 1-4 into 1-5.
    make("saves/TARNOK100.DTA");
    make("saves/TARNOK05.DTA");
    fs::create_directory("saves/TARNOK9.DTA");
    make("TARNOK20.DTA");  // the current folder is not the saves folder
    Console p;
    p.session.savesFolder = "saves";
    int number = 0;
    EXPECT_EQ(Flow::Stop, askGameNumber(p.session, number));
    EXPECT_EQ(std::string(25, ' ') + "Enter game number (1 - 99):", p.row(13));
    EXPECT_EQ("", p.row(14));
    EXPECT_EQ(std::string(25, ' ') + "Saved games: 1-4, 7, 12", p.row(15));
    // Indexes count from 0 here: 14 is row 15, and 25 is column 26, where the list starts.
    EXPECT_EQ(std::string(19, '7'), visibleColors(p.s)[14].substr(25, 19));
    EXPECT_EQ(13, cursorRow(p.s)) << "the field is where it was";

    // A folder that does not exist reads like one without games.
    Console empty;
    empty.session.savesFolder = "nowhere";
    EXPECT_EQ(Flow::Stop, askGameNumber(empty.session, number));
    EXPECT_EQ(std::string(25, ' ') + "No saved games.", empty.row(15));
}

// Every other number: the longest list, wrapped after a comma within the screen.
TEST_F(SavedGameListTest, ALongListWrapsUnderThePrompt) {
    // No two odd numbers are neighbours, so nothing is shortened: 206 characters, at most 54 to a
    // row, take the four rows 15 to 18.
    for (int n = 1; n <= 99; n += 2)
        make(savedGameFileName(n));
    Console p;
    int number = 0;
    EXPECT_EQ(Flow::Stop, askGameNumber(p.session, number));
    std::string joined;
    for (int r = 15; r <= 18; ++r) {
        const std::string row = p.row(r);
        // This has to stop the test, since substr(25) below throws on a row shorter than 25.
        ASSERT_GE(row.size(), 26u) << r;
        EXPECT_EQ(std::string(25, ' '), row.substr(0, 25)) << r;
        EXPECT_LE(row.size(), 79u) << r;
        // Wrapping drops the space after the comma; putting it back between rows restores the
        // single line.
        joined += (joined.empty() ? "" : " ") + row.substr(25);
    }
    EXPECT_EQ("", p.row(19));
    std::vector<int> odd;
    for (int n = 1; n <= 99; n += 2)
        odd.push_back(n);
    EXPECT_EQ(savedGamesLine(odd), joined);
    // The even numbers close every gap, so 50 separate entries become one run.
    make(savedGameFileName(2));
    for (int n = 4; n <= 98; n += 2)
        make(savedGameFileName(n));
    Console full;
    EXPECT_EQ(Flow::Stop, askGameNumber(full.session, number));
    EXPECT_EQ(std::string(25, ' ') + "Saved games: 1-99", full.row(15));
}

// Y replaces the game, N asks for the number again and leaves the earlier file as it was,
// Esc cancels the save; other keys beep.
TEST_F(SavedGameListTest, SavingOverAGameAsksFirst) {
    const std::string earlier = "the earlier game\r\n";
    // clang-format off
    const struct {
        // The number and Enter come first, then the answer. In 4\rn5\r, n returns to the number
        // prompt and 5 is free, so it is saved without a second question.
        const char* keys;
        Flow flow;
        int beeps;
        const char* savedAs;  // the file that holds the game in progress afterwards, or ""
    } cases[] = {
        {"4\ry", Flow::Restart, 0, "TARNOK4.DTA"},
        {"4\rxY", Flow::Restart, 1, "TARNOK4.DTA"},
        {"4\rn5\r", Flow::Restart, 0, "TARNOK5.DTA"},
        {"4\rN\x1b", Flow::Continue, 0, ""},
        {"4\r\x1b", Flow::Continue, 0, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
        // Written anew for each case, because a Y case before it has replaced the file.
        make("TARNOK4.DTA", earlier);
        Console p;
        testing::startAnnAndBob(p.session.game);
        p.backend.queueKeys(c.keys);
        EXPECT_EQ(c.flow, saveGame(p.session));
        EXPECT_EQ(c.beeps, p.backend.beeps());
        EXPECT_EQ(0u, p.backend.keysLeft());
        const std::string game = formatSavedGame(savedGameOf(p.session.game));
        EXPECT_EQ(std::string(c.savedAs) == "TARNOK4.DTA" ? game : earlier,
                  testing::fileBytes("TARNOK4.DTA"));
        EXPECT_EQ(std::string(c.savedAs) == "TARNOK5.DTA", fs::exists("TARNOK5.DTA"));
        if (fs::exists("TARNOK5.DTA")) {
            EXPECT_EQ(game, testing::fileBytes("TARNOK5.DTA"));
        }
        const auto& said = p.backend.sentences();
        EXPECT_NE(said.end(), std::find(said.begin(), said.end(),
                                        "Game 4 is saved already. Replace it? (Y/N)"));
        const auto& places = p.backend.keyPlaces();
        EXPECT_NE(places.end(), std::find(places.begin(), places.end(), KeyPlace::YesNo));
        // A TARNOK5.DTA left behind would fail the next case's exists check; removing a file that
        // is not there does no harm.
        fs::remove("TARNOK5.DTA");
    }
}

// The question stands where the list was, under the number that was typed.
TEST_F(SavedGameListTest, TheQuestionTakesTheListsPlace) {
    // These bytes are no real saved game, yet the question still comes.
    make("TARNOK4.DTA");
    Console p;
    testing::startAnnAndBob(p.session.game);
    // No answer is queued, so the save stops with the question still on the screen.
    p.backend.queueKeys("4\r");
    EXPECT_EQ(Flow::Stop, saveGame(p.session));
    // 54 is the 25 blanks plus the 29 characters up to the typed 4; the rest of the row is not
    // compared.
    EXPECT_EQ(std::string(25, ' ') + "Enter game number (1 - 99): 4", p.row(13).substr(0, 54));
    EXPECT_EQ(std::string(25, ' ') + "Game 4 is saved already. Replace it? (Y/N)", p.row(15));
    EXPECT_EQ("", p.row(16));
}

}  // namespace
}  // namespace tarnok
