// Which states a saved game may hold: the places a person's turn prompt waits at, and points
// that play on from them cannot push past what the screens and the file show.
#include "setup/saved_game_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/score_panel.h"
#include "screen/board.h"
#include "screen/scripted_backend.h"
#include "setup/failure.h"
#include "setup/saved_game.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

// What the reader makes of the file the writer gives for this state.
SavedGameRead readBack(const GameState& g) {
    return parseSavedGame(formatSavedGame(savedGameOf(g)));
}

// Seat count and line of the file: the turn line is 2 + seats, the last die line 8 + seats.
int turnLine(const GameState& g) {
    return 2 + (g.playerCount == 1 ? 2 : g.playerCount);
}

// Every turn state a prompt waits at is taken; every other one is refused once the dice have
// been read. BOB (seat 2 of ANN and BOB) is to move in each.
TEST(SavedGameRules, TheDiceMustBeAsATurnLeavesThem) {
    struct Case {
        const char* what;
        bool mayRoll;
        int diceLeft;
        std::array<int, 7> kept;
        std::array<int, 7> face;
        int rollSize;
        int turnPoints;
        int ones;
        int fives;
        bool accepted;
        int pitch = -1;  // -1: the roll's own
    };
    // clang-format off
    const Case cases[] = {
        {"start of a turn", true, 6, {}, {}, 0, 0, 0, 0, true},
        {"start of the first turn, no pitch yet", true, 6, {}, {}, 0, 0, 0, 0, true, 0},
        {"start of a turn, last turn's pitch of two", true, 6, {}, {}, 0, 0, 0, 0, true, 35},
        {"after a straight", true, 6, {0, 1, 2, 3, 4, 5, 6}, {}, 6, 1500, 0, 0, true},
        {"all six set aside", true, 0, {0, 5, 1, 1, 1, 5, 5}, {}, 3, 1250, 1, 2, true},
        {"a 1 and a 5 set aside of six", true, 4, {0, 1, 5}, {0, 0, 3, 0, 4, 2, 2}, 6, 150, 1, 1,
         true},
        {"a triple and a 1 set aside", true, 2, {0, 4, 4, 4, 1}, {0, 0, 0, 0, 0, 3, 2}, 6, 500, 1,
         0, true},
        {"three single 1s, the count back at 0", true, 3, {0, 1, 1, 1}, {0, 0, 0, 0, 2, 3, 4}, 6,
         1000, 0, 0, true},
        {"a fresh roll of two after four", false, 2, {0, 2, 2, 2, 1}, {0, 5, 3}, 2, 300, 0, 0,
         true},
        {"a fresh roll scoring by three 2s only", false, 6, {}, {0, 2, 4, 2, 6, 2, 3}, 6, 0, 0, 0,
         true},
        {"a fresh roll of six after all were set aside", false, 6, {}, {0, 6, 6, 6, 6, 6, 6}, 6,
         1250, 0, 0, true},
        {"points at the start of a turn", true, 6, {}, {}, 0, 50, 0, 0, false},
        {"start of a turn with a pitch no roll has", true, 6, {}, {}, 0, 0, 0, 0, false, 12},
        {"a roll laid out for five dice", false, 6, {}, {0, 1, 3, 4, 4, 6, 2}, 6, 0, 0, 0, false,
         14},
        {"three kept, five to throw", true, 5, {0, 1, 1, 5}, {}, 6, 250, 2, 1, false},
        {"six kept and a die to set aside", true, 1, {0, 1, 1, 1, 5, 5, 5}, {0, 1}, 1, 1500, 0, 0,
         false},
        {"three dice showing, one left", true, 1, {}, {0, 1, 1, 1}, 3, 0, 0, 0, false},
        {"a die outside the roll", false, 5, {0, 1}, {0, 1, 3, 4, 4, 6, 2}, 5, 100, 0, 0, false},
        {"a fresh roll without a scoring die", false, 6, {}, {0, 2, 2, 3, 3, 4, 6}, 6, 650, 0, 0,
         false},
        {"a fresh roll of one without a scoring die", false, 1, {0, 1, 5, 5, 2, 2}, {0, 4}, 1,
         1000, 0, 0, false},
        {"a straight left lying in the roll", false, 6, {}, {0, 1, 2, 3, 4, 5, 6}, 6, 0, 0, 0,
         false},
        {"no roll allowed and no roll made", false, 6, {}, {}, 0, 0, 0, 0, false},
        {"a die gone from a fresh roll", false, 6, {}, {0, 1, 0, 4, 4, 6, 2}, 6, 0, 0, 0, false},
        {"a fresh roll of fewer dice than were left", false, 4, {0, 1, 5}, {0, 1, 3, 4}, 3, 150, 0,
         0, false},
        {"a 1 counted in a fresh roll", false, 6, {}, {0, 1, 3, 4, 4, 6, 2}, 6, 0, 1, 0, false},
        {"fewer points than the dice set aside", false, 2, {0, 2, 2, 2, 1}, {0, 5, 3}, 2, 150, 0,
         0, false},
        {"the straight's dice out of order", true, 6, {0, 6, 5, 4, 3, 2, 1}, {}, 6, 1500, 0, 0,
         false},
        {"a straight without its points", true, 6, {0, 1, 2, 3, 4, 5, 6}, {}, 6, 500, 0, 0,
         false},
        {"a 2 set aside alone", true, 5, {0, 2}, {0, 0, 1, 5, 3, 4, 6}, 6, 200, 0, 0, false},
        {"a 5 counted that was not set aside", true, 5, {0, 1}, {0, 0, 5, 3, 4, 6, 2}, 6, 100, 1,
         1, false},
        {"a 1 taken from what was thrown as a straight", true, 5, {0, 1}, {0, 0, 2, 3, 4, 5, 6}, 6,
         100, 1, 0, false},
        {"a 1 set aside and not counted", true, 5, {0, 1}, {0, 0, 3, 4, 4, 6, 2}, 6, 100, 0, 0,
         false},
    };
    // clang-format on
    for (const Case& c : cases) {
        GameState g;
        testing::startAnnAndBob(g);
        g.turn.mayRoll = c.mayRoll;
        g.turn.diceLeft = c.diceLeft;
        g.turn.turnPoints = c.turnPoints;
        g.turn.onesTaken = c.ones;
        g.turn.fivesTaken = c.fives;
        g.dice.keptFace = c.kept;
        g.dice.face = c.face;
        g.dice.rollSize = c.rollSize;
        g.dice.pitch = c.pitch >= 0 ? c.pitch : 70 / std::max(1, c.rollSize);
        const SavedGameRead read = readBack(g);
        EXPECT_EQ(c.accepted ? 0 : kErrBadValue, read.error) << c.what;
        if (c.accepted) {
            EXPECT_EQ(savedGameOf(g), read.game) << c.what;
        } else {
            EXPECT_EQ(10, read.line) << c.what;
        }
    }
}

// Whose turn it is and the round: a save is made at a person's prompt only, the breaker has
// reached the mark and never moves again, and before the mark nobody has reached it.
TEST(SavedGameRules, TheSeatsMustBeAsTheRoundLeavesThem) {
    struct Case {
        const char* what;
        void (*setUp)(GameState&);
        int currentSeat;
        bool finalRound;
        int breaker;
        std::array<int, 4> totals;  // seats 0 to 3, as far as the game has them
        bool accepted;
    };
    const auto one = testing::onePlayerLastTurn;
    const auto three = testing::midTurnOfThree;
    // clang-format off
    const Case cases[] = {
        {"one player, the person to move", one, 1, false, 0, {2150, 3000}, true},
        {"one player, last turn after the computer's mark", one, 1, true, 0, {5150, 3000}, true},
        {"one player, the computer to move", one, 0, false, 0, {2150, 3000}, false},
        {"one player, the computer to move in the last round", one, 0, true, 1, {2150, 5000},
         false},
        {"one player, the person broke the mark and moves", one, 1, true, 1, {2150, 5000}, false},
        {"one player, the computer short of its mark", one, 1, true, 0, {4950, 3000}, false},
        {"one player, the computer at the target before the mark", one, 1, false, 0, {5000, 3000},
         false},
        {"three, seat 3's last turn", three, 3, true, 1, {0, 10400, 9350, 7200}, true},
        {"three, a last turn above the breaker", three, 2, true, 1, {0, 10400, 12000, 7200}, true},
        {"three, the breaker exactly at the target", three, 3, true, 1, {0, 10000, 9350, 7200},
         true},
        {"three, the breaker to move", three, 1, true, 1, {0, 10400, 9350, 7200}, false},
        {"three, the breaker short of the target", three, 3, true, 1, {0, 9950, 9350, 7200}, false},
        {"three, a seat at the target before the mark", three, 3, false, 0, {0, 10000, 9350, 7200},
         false},
        {"three, a breaker named before the mark", three, 3, false, 1, {0, 9000, 9350, 7200},
         false},
        {"three, a final round without a breaker", three, 3, true, 0, {0, 10400, 9350, 7200},
         false},
    };
    // clang-format on
    for (const Case& c : cases) {
        GameState g;
        c.setUp(g);
        g.currentSeat = c.currentSeat;
        g.finalRound = c.finalRound;
        g.markBreaker = c.breaker;
        for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
            g.players[seat].total = c.totals[seat];
        const SavedGameRead read = readBack(g);
        EXPECT_EQ(c.accepted ? 0 : kErrBadValue, read.error) << c.what;
        EXPECT_EQ(c.accepted ? 0 : turnLine(g), read.line) << c.what;
    }
}

// Totals, and the mover's total with the turn's points, stop at kMaxPoints; the seats not
// moving do not add the turn's points. ANN broke a mark of 1000; BOB is after a straight.
TEST(SavedGameRules, PointsStopWhereTheScreensDo) {
    struct Case {
        int annTotal;
        int bobTotal;
        int turnPoints;
        bool accepted;
        int line;
    };
    const Case cases[] = {
        {kMaxPoints, kMaxPoints - 1500, 1500, true, 0},
        {kMaxPoints, kMaxPoints - 1500, 1550, false, 4},
        {kMaxPoints, 0, kMaxPoints, true, 0},
        {kMaxPoints, 50, kMaxPoints, false, 4},
        {kMaxPoints, kMaxPoints, 1500, false, 4},
        {kMaxPoints + 50, 0, 1500, false, 2},
        {1000, 99'999'950, 99'999'999, false, 3},
    };
    for (const Case& c : cases) {
        GameState g;
        testing::startAnnAndBob(g);
        g.targetScore = 1000;
        g.finalRound = true;
        g.markBreaker = 1;
        g.players[1].total = c.annTotal;
        g.players[2].total = c.bobTotal;
        g.turn.mayRoll = true;
        g.turn.turnPoints = c.turnPoints;
        g.dice.face = {};
        g.dice.keptFace = {0, 1, 2, 3, 4, 5, 6};
        const SavedGameRead read = readBack(g);
        EXPECT_EQ(c.accepted ? 0 : kErrBadValue, read.error)
            << c.annTotal << " " << c.bobTotal << " " << c.turnPoints;
        EXPECT_EQ(c.line, read.line) << c.annTotal << " " << c.bobTotal << " " << c.turnPoints;
    }
}

// Hand-made files of states no game reaches: the reader refuses each at its line, and a load
// reports error 13 and leaves the file where it was. A sound file at the limit is taken.
TEST(SavedGameRules, CraftedFilesAreRefusedAndKept) {
    struct Case {
        const char* file;
        int line;  // 0: accepted
    };
    const Case cases[] = {
        {"at_the_limit.dta", 0},
        {"sum_past_the_limit.dta", 4},
        {"total_past_the_limit.dta", 3},
        {"no_score_roll.dta", 10},
        {"straight_left_lying.dta", 10},
        {"ones_counted_not_set_aside.dta", 10},
        {"breaker_to_move.dta", 5},
        {"breaker_short_of_the_mark.dta", 5},
        {"one_player_computer_to_move.dta", 4},
        {"one_player_person_broke.dta", 4},
    };
    testing::TempDirectory directory;
    for (const Case& c : cases) {
        const std::string bytes = testing::savedGameFixture(std::string("crafted/") + c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        const SavedGameRead read = parseSavedGame(bytes);
        EXPECT_EQ(c.line == 0 ? 0 : kErrBadValue, read.error) << c.file;
        EXPECT_EQ(c.line, read.line) << c.file;
        if (c.line == 0) continue;

        std::ofstream("TARNOK4.DTA", std::ios::binary) << bytes;
        ScriptedBackend backend;
        TextScreen screen;
        screen.backend = &backend;
        Session session(screen);
        backend.queueKeys("4\r");
        backend.queueKey("x");  // goes on after the report
        EXPECT_EQ(Flow::Continue, loadGame(session)) << c.file;
        std::string report;
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 80; ++column)
                report += static_cast<char>(charAt(screen, row, column));
        const std::string reason = "TARNOK4.DTA: line " + std::to_string(c.line) +
                                   ": not a saved game this program can read";
        EXPECT_EQ("Error  13  in line  21 ", report.substr(0, 23)) << c.file;
        EXPECT_EQ(reason, report.substr(80, reason.size())) << c.file;
        EXPECT_EQ(bytes, testing::fileBytes("TARNOK4.DTA")) << c.file;
        EXPECT_EQ(0, session.game.playerCount) << c.file << ": nothing loaded";
        fs::remove("TARNOK4.DTA");
    }
}

// At the limits the score panel keeps to its columns and the final round's "more points to
// win" line to the message line: the board's frame and the rows around stay as they were.
TEST(SavedGameRules, TheLimitsFitTheScoresOnTheBoard) {
    struct Case {
        int leader;
        int mover;
        int turnPoints;
        const char* message;  // row 17, columns 47-76
    };
    const Case cases[] = {
        {kMaxPoints, 0, 0, " 9999950 more points to win.  "},
        {kMaxPoints, 0, kMaxPoints, "                              "},
        {kMaxPoints, kMaxPoints - 50, 0, "   100 more points to win.    "},
    };
    for (const Case& c : cases) {
        ScriptedBackend backend;
        TextScreen screen;
        screen.backend = &backend;
        Session session(screen);
        GameState& g = session.game;
        testing::startAnnAndBob(g);
        g.finalRound = true;
        g.markBreaker = 1;
        g.players[1].total = c.leader;
        g.players[2].total = c.mover;
        g.turn.turnPoints = c.turnPoints;
        clearScreen(screen);
        drawBoard(screen, g);
        const Page before = screen.pages[0];
        showTurnScore(session);
        std::string message;
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                const bool panel = (row == 20 || row == 21) && column >= 67 && column <= 76;
                const bool line = row == 17 && column >= 47 && column <= 76;
                if (line) message += static_cast<char>(charAt(screen, row, column));
                if (panel || line) continue;
                EXPECT_EQ(cellAt(before, row, column).code, charAt(screen, row, column))
                    << "row " << row << " column " << column << ", mover " << c.mover;
            }
        }
        EXPECT_EQ(c.message, message) << c.mover;
    }
}

}  // namespace
}  // namespace tarnok
