// The game told in sentences for a screen reader: whole scripted games compared with golden
// lists, and the wordings whose cases a short game does not reach.
#include "game/narration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "screen/key_names.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "screen/totals_screen.h"
#include "setup/program.h"
#include "setup/setup_narration.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Compares the sentences with tests/fixtures/<name>, one a line. TARNOK_UPDATE_FIXTURES=1
// writes the fixture instead.
void expectSentences(const std::vector<std::string>& said, const std::string& name) {
    const std::string path = std::string(TARNOK_FIXTURE_DIR) + "/" + name;
    const char* update = std::getenv("TARNOK_UPDATE_FIXTURES");
    if (update && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& sentence : said)
            out << sentence << '\n';
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing fixture " << path;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        expected.push_back(line);
    EXPECT_EQ(expected, said);
}

struct NarrationGame : ::testing::Test {
    testing::TempDirectory directory;
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};

    NarrationGame() {
        s.backend = &backend;
        backend.setIdleLimit(30000);
    }
    void keys(std::string_view text) { backend.queueKeys(text); }
    void roll(std::initializer_list<int> faces) {
        backend.queueFaces(faces);
        for (std::size_t i = 0; i < 2 * faces.size(); ++i)
            backend.queueRandom(0.0);  // row offsets, then tilts
    }
};

// ANN against the computer: a refused key and a refused count in the setup, the default
// target, the throw for the first turn; a turn with the 0-point question answered No,
// refused keys, a single 1 and three 4s set aside, the totals and the menu, and a stand; the
// computer's three 1s and its stand; a straight and then a roll that scores nothing; the
// computer's roll that scores nothing; and Quit from the menu. A "." cuts a pause short.
TEST_F(NarrationGame, ASetupAndFourTurns) {
    keys("nt");                // past the notice and the title
    keys("x0\r1\rann\r\r");    // count, name, target
    keys("x\r");               // the throw for the first turn
    backend.queueFace(4);      // even: ANN begins
    backend.queueRandom(0.0);  // the die's row
    keys("x");                 // "Press any key"
    keys("sqn4");              // ANN's turn
    roll({1, 5, 4, 4, 4, 2});
    keys(
        "rr142t\r\x1b"
        "5\x1b"
        "s.");
    roll({1, 1, 1, 2, 3, 4});  // the computer's turn
    keys("..");
    roll({1, 2, 3, 4, 5, 6});  // ANN's second turn
    roll({2, 2, 3, 3, 4, 6});
    keys("r.r.");
    roll({2, 2, 3, 4, 6, 6});  // the computer's second turn
    keys(".");
    keys(
        "\x1b"
        "1");
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(0u, backend.keysLeft());
    expectSentences(backend.sentences(), "narration_game.txt");
}

// ANN and a second player left with the default name, playing to 250: ANN's three 1s break
// the mark, the other's last turn scores nothing, and the winner screen is left with Esc.
TEST_F(NarrationGame, TheMarkTheLastTurnAndTheWinner) {
    keys("nt2\rann\r\r250\r");
    roll({1, 1, 1, 2, 3, 4});
    keys("r111s.");
    keys("x");  // the mark screen
    roll({2, 2, 3, 3, 4, 6});
    keys("r.");
    keys("\x1b");  // the winner screen
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(0u, backend.keysLeft());
    expectSentences(backend.sentences(), "narration_final_round.txt");
}

// A saved game that is not there, and one that cannot be read, from the title's menu.
TEST_F(NarrationGame, SavedGameErrors) {
    std::ofstream("TARNOK8.DTA") << "not a game\r\n";
    keys(
        "n\x1b"
        "3"
        "0\r"
        "9\r"
        "x\r"
        "8\r"
        "x");
    keys(
        "\x1b"
        "1");
    EXPECT_EQ(0, runProgram(session).status);
    EXPECT_EQ(0u, backend.keysLeft());
    expectSentences(backend.sentences(), "narration_saved_game_errors.txt");
}

// The totals of thirteen seats: the first twelve rows, and the row each Down brings into view.
TEST_F(NarrationGame, TotalsTellTheRowsShownAndEachRowScrolledIn) {
    GameState& g = session.game;
    g.playerCount = 13;
    for (int seat = 1; seat <= 13; ++seat)
        g.players[seat] = {"P" + std::to_string(seat), 50 * seat};
    g.currentSeat = 13;
    backend.queueKey(kKeyDown);
    backend.queueKey(kKeyDown);  // at the bottom already
    backend.queueKey(kKeyEnter);
    EXPECT_EQ(Flow::Continue, showTotals(session));
    const std::vector<std::string>& said = backend.sentences();
    ASSERT_EQ(15u, said.size()) << "the second Down and Enter add nothing";
    EXPECT_EQ("Totals, seats 1 to 12 of 13; Up and Down scroll.", said[0]);
    EXPECT_EQ("1. P1: 50 points, 600 behind.", said[1]);
    EXPECT_EQ("12. P12: 600 points, 50 behind.", said[12]);
    EXPECT_EQ("Press Return to continue.", said[13]);
    EXPECT_EQ("13. P13: 650 points, leading, to play.", said[14]);
}

// A game state on its own, for the wordings a short game does not reach.
struct Table : ::testing::Test {
    GameState g;
    Table() {
        g.playerCount = 3;
        g.players[1] = {"ANN", 1200};
        g.players[2] = {"BOB", 2000};
        g.players[3] = {"CY", 0};
        g.targetScore = 5000;
        g.currentSeat = 1;
    }
    void table(std::initializer_list<int> faces) {
        g.dice.face.fill(0);
        int i = 1;
        for (int f : faces)
            g.dice.face[i++] = f;
    }
};

TEST_F(Table, SetAsideSaysThePointsTheTurnAndTheDiceLeft) {
    struct Case {
        int face, count, points, turnPoints, diceLeft;
        bool finalRound;
        const char* expected;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, 100, 100, 5, false, "Set aside a 1: 100. 5 dice left."},
        {5, 1, 50, 250, 1, false, "Set aside a 5: 50. Turn points 250, 1 die left."},
        {1, 1, 800, 1000, 3, false, "Set aside a third 1: three 1s make 1000. Turn points 1000, 3 dice left."},
        {5, 1, 400, 500, 3, false, "Set aside a third 5: three 5s make 500. Turn points 500, 3 dice left."},
        {4, 3, 400, 1500, 0, false, "Set aside three 4s: 400. Turn points 1500, all 6 dice set aside."},
        {6, 3, 600, 600, 3, true, "Set aside three 6s: 600. 3 dice left, 250 more to win."},
        {2, 3, 200, 900, 3, true, "Set aside three 2s: 200. Turn points 900, 3 dice left."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        g.turn.turnPoints = c.turnPoints;
        g.turn.diceLeft = c.diceLeft;
        g.finalRound = c.finalRound;
        // The leader has 2000: ANN with 1200 + 600 is 200 behind, with 1200 + 900 ahead.
        EXPECT_EQ(c.expected, setAsideSentence(g, c.face, c.count, c.points));
    }
}

TEST_F(Table, TurnsAndTheFinalRound) {
    EXPECT_EQ("ANN's turn: 1200 points of 5000.", turnSentence(g));
    g.finalRound = true;
    EXPECT_EQ("ANN's last turn: 1200 points, 850 more to win.", turnSentence(g));
    g.currentSeat = 2;
    EXPECT_EQ("BOB's last turn: 2000 points.", turnSentence(g)) << "the leader needs nothing";
    g.currentSeat = 1;
    g.finalRound = false;
    g.turn.turnPoints = 350;
    table({4, 2, 6});
    EXPECT_EQ("ANN's turn: 1200 points, 350 this turn; on the table 2, 4, 6.",
              turnResumedSentence(g));
    EXPECT_EQ("Rolled 2, 4, 6.", rollSentence(g));
    g.turn.turnPoints = 1850;  // the straight's 1500 added
    EXPECT_EQ("Straight: 1500 points, roll again. Turn points 1850.", straightSentence(g));
    EXPECT_EQ("ANN stands with 1850 points: 1200 in all.", standSentence(g, 1850));
}

TEST_F(Table, TotalsRows) {
    // clang-format off
    EXPECT_EQ("1. ANN: 1200 points, 800 behind, to play.", totalsRowSentence(g, 1, 2000));
    EXPECT_EQ("2. BOB: 2000 points, leading.", totalsRowSentence(g, 2, 2000));
    EXPECT_EQ("3. CY: 0 points, 2000 behind.", totalsRowSentence(g, 3, 2000));
    // clang-format on
    g.players[1].total = g.players[2].total = 0;
    EXPECT_EQ("2. BOB: 0 points.", totalsRowSentence(g, 2, 0)) << "nobody leads at 0";
    g.onePlayerGame = true;
    g.playerCount = 1;
    g.players[0] = {"THE COMPUTER", 300};
    EXPECT_EQ("THE COMPUTER: 300 points, leading.", totalsRowSentence(g, 0, 300));
    g.playerCount = 13;
    g.onePlayerGame = false;
    EXPECT_EQ("Totals, seats 1 to 12 of 13; Up and Down scroll.", totalsHeading(g));
}

TEST_F(Table, RefusedKeysSayWhy) {
    g.turn.matchCount = 0;
    EXPECT_EQ("3 refused: no 3 on the table.", faceRefusedSentence(g, 3));
    g.turn.matchCount = 2;
    EXPECT_EQ("3 refused: it takes three 3s.", faceRefusedSentence(g, 3));
    EXPECT_EQ("R refused: set aside a scoring die first.", rollRefusedSentence("r"));
    EXPECT_EQ("Enter refused: set aside a scoring die first.", rollRefusedSentence(kKeyEnter));
    EXPECT_EQ("Space refused: 1 to 6 set aside, R rolls, S stands, T totals, Esc menu.",
              turnKeyRefusedSentence(" "));
    EXPECT_EQ("X refused: answer Y or N.", answerRefusedSentence("x"));
    // clang-format off
    const std::pair<std::string, const char*> names[] = {
        {"q", "Q"}, {"Q", "Q"}, {"7", "7"}, {" ", "Space"}, {kKeyEsc, "Esc"},
        {kKeyTab, "Tab"}, {kKeyBackspace, "Backspace"}, {kKeyUp, "Up"}, {kKeyPageDown, "Page Down"},
        {functionKey(1), "F1"}, {functionKey(10), "F10"}, {kKeyUnknown, "That key"},
        {"\x01", "That key"}, {"\xE9", "That key"},
    };
    // clang-format on
    for (const auto& [key, name] : names)
        EXPECT_EQ(name, keyName(key));
}

}  // namespace
}  // namespace tarnok
