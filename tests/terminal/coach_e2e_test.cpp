// The coach in the built program under tmux: the hint and its alternatives on the message
// line with the figures tarnok-odds gives for the same moment, the note of a costly stand,
// the review below the winner screen, a target whose odds are worked out while the player
// waits, and the expert computer playing its turn. The dice are those of the seed, but
// every step reads them off the screen, so any seed would do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <thread>

#include "game/coach_text.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

using coach::Then;

// Every wait is for something on the screen; these only bound a wait that never ends.
constexpr auto kStep = std::chrono::seconds(30);
constexpr auto kLongStep = std::chrono::seconds(100);

// Dice that make every step below happen: in the short game the second player's first roll
// (1 1 2 3 4 5) is best answered by a 1 and a roll, so the stand after it is noted.
constexpr const char* kSeed = " --seed 1";

constexpr const char* kUpperHalf = "\u2580";
constexpr const char* kLowerHalf = "\u2584";

struct Odds {
    double win = -1;
    std::string best;  // "roll", "stand", "keep 1 5 then roll", ...
};

// What tarnok-odds prints for its arguments.
Odds oddsOf(const std::string& arguments) {
    Odds odds;
    FILE* out = popen((shellQuote(TARNOK_ODDS) + " " + arguments).c_str(), "r");
    if (!out) return odds;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.starts_with("win: ")) odds.win = std::stod(text.substr(5));
        if (text.starts_with("best: ")) odds.best = text.substr(6);
    }
    pclose(out);
    return odds;
}

std::string listed(const std::vector<int>& faces) {
    std::string text;
    for (int face : faces)
        text += (text.empty() ? "" : ",") + std::to_string(face);
    return text;
}

bool isStraight(const std::vector<int>& faces) {
    return faces == std::vector<int>{1, 2, 3, 4, 5, 6};
}

// tarnok-odds's best answer to a roll of `faces` as the hint tells it: the dice to set aside,
// then roll (as many as are left, six when none are) or stand. The straight sets itself
// aside.
CoachMove bestAnswer(const Odds& odds, const std::vector<int>& faces) {
    CoachMove move;
    move.chance = odds.win;
    std::istringstream words(odds.best);
    std::string word;
    words >> word;
    if (word == "keep") {
        while (words >> word && word != "then")
            if (word != "none") move.setAside.push_back(std::stoi(word));
        words >> word;
    }
    move.then = word == "roll" ? Then::Roll : Then::Stand;
    const int left = static_cast<int>(faces.size() - move.setAside.size());
    move.diceToThrow = left == 0 ? 6 : left;
    if (isStraight(faces)) move.setAside.clear();
    return move;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The coach's 30 columns of the message line.
std::string messageLine(const PaneCapture& c) {
    std::string text;
    for (int column = 47; column <= 76; ++column)
        text += c.at(17, column).glyph;
    return trimmed(text);
}

// The line between the frame's bars on the turn row: "ANN'S TURN", "BOB'S LAST TURN".
std::string turnLabel(const PaneCapture& c) {
    std::string text;
    for (int column = 3; column <= 77; ++column)
        text += c.at(11, column).glyph;
    return trimmed(text);
}

int turnPoints(const PaneCapture& c) {
    std::smatch m;
    const std::string row = c.rowText(20);
    if (!std::regex_search(row, m, std::regex("THIS TURN: (\\d+)"))) return -1;
    return std::stoi(m[1]);
}

// The faces in the roll area, ascending: a die ends in a row of nine upper half blocks, and
// each of its pips is a half block in the three rows above that.
std::vector<int> facesOnTable(const PaneCapture& c) {
    std::vector<int> faces;
    for (int row = 4; row <= 9; ++row) {
        for (int column = 1; column + 8 <= 80; ++column) {
            bool edge = true;
            for (int i = 0; i < 9; ++i)
                edge = edge && c.at(row, column + i).glyph == kUpperHalf;
            if (!edge) continue;
            int pips = 0;
            for (int r = row - 3; r < row; ++r)
                for (int i = 0; i < 9; ++i) {
                    const std::string& glyph = c.at(r, column + i).glyph;
                    pips += glyph == kUpperHalf || glyph == kLowerHalf;
                }
            faces.push_back(pips);
            column += 8;
        }
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

// The same line, except that each percentage may be one off in its last place: tarnok-odds
// gives six decimals, and a chance or a difference of two may round either way from them.
bool sameLine(const std::string& seen, const std::string& want) {
    static const std::regex percent("(\\d+(?:\\.(\\d+))?)%");
    std::sregex_iterator a(seen.begin(), seen.end(), percent);
    std::sregex_iterator b(want.begin(), want.end(), percent);
    const std::sregex_iterator end;
    std::size_t atSeen = 0;
    std::size_t atWant = 0;
    for (; a != end && b != end; ++a, ++b) {
        if (seen.substr(atSeen, a->position() - atSeen) !=
            want.substr(atWant, b->position() - atWant))
            return false;
        if ((*a)[2].length() != (*b)[2].length()) return false;
        const double unit = (*b)[2].length() == 0 ? 1.0 : 0.1;
        if (std::abs(std::stod((*a)[1]) - std::stod((*b)[1])) > unit * 1.01) return false;
        atSeen = a->position() + a->length();
        atWant = b->position() + b->length();
    }
    return a == end && b == end && seen.substr(atSeen) == want.substr(atWant);
}

struct CoachEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    void start(const std::string& options) {
        TmuxPane::Options o;
        o.directory = directory.path();
        pane = std::make_unique<TmuxPane>(
            recordedRun(shellQuote(TARNOK_BINARY) + kSeed + " --no-sound " + options), o);
        ASSERT_TRUE(pane->started());
    }
    bool answer(const std::string& prompt, const std::string& text) {
        if (!pane->waitForText(prompt, kStep)) return false;
        if (!text.empty()) pane->type(text);
        pane->sendKeys({"Enter"});
        return true;
    }
    // Through the setup to the first turn prompt of a game of ANN and BOB.
    bool reachFirstTurn(const std::string& target) {
        return reachPlayerCount(*pane) && answer("How many players?", "2") &&
               answer("Name of player # 1", "ANN") && answer("Name of player # 2", "BOB") &&
               answer("Enter the winning score", target) &&
               pane->waitUntil(
                   [](const PaneCapture& c) {
                       return showsBoard(c) && turnLabel(c).ends_with("'S TURN") &&
                              messageLine(c).empty();
                   },
                   kStep);
    }
    // Presses the key and waits for the message line to show the line (figures within one
    // in their last place); the failure message shows what it showed instead.
    ::testing::AssertionResult pressFor(const std::string& key, const std::string& want) {
        pane->type(key);
        return waitForLine(want);
    }
    ::testing::AssertionResult waitForLine(const std::string& want) {
        std::vector<std::string> seen;
        if (pane->waitUntil(
                [&](const PaneCapture& c) {
                    const std::string line = messageLine(c);
                    if (seen.empty() || seen.back() != line) seen.push_back(line);
                    return sameLine(line, want);
                },
                kStep))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "wanted \"" << want << "\" on the message line, saw "
               << ::testing::PrintToString(seen) << "\n"
               << pane->last().dump();
    }
};

// A game to 1: the first stand with points breaks the mark, so the game ends after a turn or
// two each. H at the first prompt, H again, a stand with nothing and its note; then a roll
// that scores, its hint, the best keep and a stand, noted when a roll was better; the last
// turn, and the review below the winner's lines.
TEST_F(CoachEndToEnd, HintNoteAndReviewInAShortGame) {
    start("--coach");
    ASSERT_TRUE(reachFirstTurn("1")) << pane->last().dump();
    const std::string first = turnLabel(pane->last());
    const std::string firstName = first.substr(0, first.find("'S TURN"));

    // At 0 to 0: roll, and standing hands the other the same chance.
    const Odds start = oddsOf("--target 1 --totals 0,0");
    ASSERT_EQ("roll", start.best);
    const double stand = 1 - start.win;
    EXPECT_TRUE(pressFor("h", hintLine({{}, Then::Roll, 6, start.win}, false)));
    EXPECT_TRUE(pressFor("h", alternativesLines({{{}, Then::Stand, 6, stand}}, false)[0]));
    EXPECT_TRUE(pressFor("h", hintLine({{}, Then::Roll, 6, start.win}, false)));

    // Standing with nothing: asked, then noted once the stand message has been up.
    pane->type("s");
    ASSERT_TRUE(pane->waitForText("(Yes/No)", kStep)) << pane->last().dump();
    CoachNote note{coach::Fault::Then,
                   {{}, Then::Stand, 6, 0},
                   start.win - stand,
                   {{}, Then::Roll, 6, start.win},
                   false};
    EXPECT_TRUE(pressFor("y", noteLine(note)));

    // The next rolls until one scores (one that does not passes the turn on; no one has
    // banked anything yet, so the totals stay 0 to 0).
    ASSERT_TRUE(pane->waitUntil(
        [&](const PaneCapture& c) { return turnLabel(c) != first && messageLine(c).empty(); },
        kStep))
        << pane->last().dump();
    ASSERT_TRUE(rollUntilItStands(*pane)) << pane->last().dump();
    // The first roll of a turn throws six dice: all of them drawn, or the pips are not all in.
    ASSERT_TRUE(
        pane->waitUntil([](const PaneCapture& c) { return facesOnTable(c).size() == 6; }, kStep))
        << pane->last().dump();
    const std::vector<int> faces = facesOnTable(pane->last());
    const Odds answer = oddsOf("--target 1 --totals 0,0 --roll " + listed(faces));
    ASSERT_GE(answer.win, 0) << listed(faces);
    const CoachMove best = bestAnswer(answer, faces);
    EXPECT_TRUE(pressFor("h", hintLine(best, false))) << listed(faces);

    // The best keep, face by face: 1s and 5s one at a time, other faces as a triple.
    std::vector<int> keep = best.setAside;
    for (int face = 1; face <= 6; ++face) {
        const auto n = std::count(keep.begin(), keep.end(), face);
        for (int i = 0; i < (face == 1 || face == 5 ? n : n / 3); ++i)
            pane->type(std::to_string(face));
    }
    const int points = [&] {
        pane->waitForQuiet(std::chrono::milliseconds(500), kStep);
        return turnPoints(pane->last());
    }();
    ASSERT_GT(points, 0) << pane->last().dump();
    pane->type("s");
    if (best.then == Then::Roll) {
        // Standing breaks the mark: the other's last turn decides. The note names the stand.
        const double stood =
            1 - oddsOf("--target 1 --totals 0," + std::to_string(points) + " --last-turn").win;
        const double lost = best.chance - stood;
        if (std::abs(lost - 0.02) > 0.001 && lost > 0.02) {
            CoachNote rolled{coach::Fault::Then,
                             {keep, Then::Stand, best.diceToThrow, 0},
                             lost,
                             {{}, Then::Roll, best.diceToThrow, best.chance},
                             false};
            EXPECT_TRUE(waitForLine(noteLine(rolled))) << listed(faces);
        }
    }
    ASSERT_TRUE(pane->waitForText("HAS BROKEN THE", kStep)) << pane->last().dump();

    // The last turn: its hint is the chance of beating the mark's total in one turn. It
    // stands with nothing, which ends the game.
    pane->type("k");
    ASSERT_TRUE(pane->waitUntil(
        [](const PaneCapture& c) {
            return turnLabel(c).ends_with("'S LAST TURN") &&
                   messageLine(c).ends_with("more points to win.");
        },
        kStep))
        << pane->last().dump();
    const Odds last = oddsOf("--target 1 --totals 0," + std::to_string(points) + " --last-turn");
    ASSERT_EQ("roll", last.best);
    EXPECT_TRUE(pressFor("h", hintLine({{}, Then::Roll, 6, last.win}, false)));
    pane->type("s");
    ASSERT_TRUE(pane->waitForText("(Yes/No)", kStep)) << pane->last().dump();
    pane->type("y");
    ASSERT_TRUE(pane->waitForText("THE COACH'S REVIEW", kStep)) << pane->last().dump();

    // Below the winner's lines, which stay: a row for each player.
    const PaneCapture& c = pane->last();
    EXPECT_TRUE(c.contains("WINS THE GAME WITH")) << c.dump();
    EXPECT_TRUE(c.contains("BEST MOVES")) << c.dump();
    EXPECT_TRUE(c.contains("CHANCE GIVEN AWAY")) << c.dump();
    EXPECT_TRUE(c.contains("LUCK OF DICE")) << c.dump();
    const std::regex row(
        "^\\s+(ANN|BOB)\\s+(\\d+) of (\\d+) \\((\\d+)%\\)\\s+(\\d+\\.\\d)%\\s+"
        "([+-]\\d+\\.\\d)%\\s*$");
    int rows = 0;
    for (int r = 1; r <= 25; ++r) {
        std::smatch m;
        const std::string text = c.rowText(r);
        if (!std::regex_match(text, m, row)) continue;
        ++rows;
        const int matched = std::stoi(m[2]);
        const int decisions = std::stoi(m[3]);
        EXPECT_LE(matched, decisions) << text;
        EXPECT_EQ(static_cast<int>(std::lround(100.0 * matched / decisions)), std::stoi(m[4]))
            << text;
        // The first player's stand with nothing gave away more than 12 points.
        if (m[1] == firstName) {
            EXPECT_LT(matched, decisions) << text;
            EXPECT_GE(std::stod(m[5]), 100 * note.givenAway - 0.1) << text;
        }
    }
    EXPECT_EQ(2, rows) << c.dump();
    EXPECT_TRUE(c.contains("Press any key to play again")) << c.dump();
}

// At a target beyond the shipped odds the coach works them out while the program waits for
// keys: H says it is thinking until they are ready, then gives the solver's figure.
TEST_F(CoachEndToEnd, TheHintThinksAtANewTarget) {
    start("--coach");
    ASSERT_TRUE(reachFirstTurn("10500")) << pane->last().dump();
    const Odds start = oddsOf("--target 10500 --totals 0,0");
    ASSERT_EQ("roll", start.best);
    const std::string want = hintLine({{}, Then::Roll, 6, start.win}, false);
    const auto deadline = std::chrono::steady_clock::now() + kLongStep;
    for (;;) {
        pane->type("h");
        ASSERT_TRUE(
            pane->waitUntil([](const PaneCapture& c) { return !messageLine(c).empty(); }, kStep))
            << pane->last().dump();
        const std::string line = messageLine(pane->last());
        if (!line.starts_with("The coach is thinking: ")) {
            EXPECT_TRUE(sameLine(line, want)) << line << " against " << want;
            break;
        }
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "still " << line;
        // Any key lifts the line; the next H asks again.
        pane->type("x");
        ASSERT_TRUE(
            pane->waitUntil([](const PaneCapture& c) { return messageLine(c).empty(); }, kStep));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// One player against the expert: the computer's turn comes and is played, and the player's
// turn comes back.
TEST_F(CoachEndToEnd, TheExpertPlaysItsTurn) {
    start("--opponent expert");
    ASSERT_TRUE(reachPlayerCount(*pane)) << pane->last().dump();
    ASSERT_TRUE(answer("How many players?", "1"));
    ASSERT_TRUE(answer("Your name", "ANN"));
    ASSERT_TRUE(answer("Enter the winning score", ""));
    // Who plays first is rolled for.
    ASSERT_TRUE(answer("Press Enter to roll.", ""));
    ASSERT_TRUE(pane->waitForText("Press any key to continue", kStep)) << pane->last().dump();
    pane->type("x");
    ASSERT_TRUE(pane->waitUntil(
        [](const PaneCapture& c) { return showsBoard(c) && turnLabel(c).ends_with("'S TURN"); },
        kStep))
        << pane->last().dump();
    if (turnLabel(pane->last()) == "ANN'S TURN") {
        // The player stands at once, and the computer moves.
        ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return messageLine(c).empty(); }));
        pane->type("s");
        ASSERT_TRUE(pane->waitForText("(Yes/No)", kStep)) << pane->last().dump();
        pane->type("y");
    }
    ASSERT_TRUE(pane->waitUntil(
        [](const PaneCapture& c) { return turnLabel(c) == "THE COMPUTER'S TURN"; }, kStep))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsRoll(c); }, kStep))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil(
        [](const PaneCapture& c) {
            return turnLabel(c) == "ANN'S TURN" || c.contains("HAS BROKEN THE");
        },
        kLongStep))
        << pane->last().dump();
}

}  // namespace
}  // namespace tarnok::testing
