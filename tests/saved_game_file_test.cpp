/*
 * Checks the text form of a saved game in both directions, on byte strings held in memory. A game
 * state goes through savedGameOf and formatSavedGame to bytes, and parseSavedGame and
 * applySavedGame bring it back. Fixture files pin the exact bytes, while edited copies of the
 * ANN/BOB fixture probe what the reader takes and where it stops. The line helpers count lines
 * from 1, as the reader's error reports do, so a case can name the line it spoils. No test depends
 * on another.
 */
#include "setup/saved_game_file.h"

#include <gtest/gtest.h>

#include "setup/failure.h"
#include "tests/saved_game_states.h"

namespace tarnok {
namespace {

using testing::savedGameFixture;

// Returned by value, so a test can alter its game without affecting the others.
GameState annAndBob() {
    GameState g;
    testing::startAnnAndBob(g);
    return g;
}

// Splits at CR LF only and drops the line ends. What follows the last CR LF is not returned as a
// line: it must be the single byte 0x1A. That check does not stop the caller, which still gets the
// lines found.
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ("\x1A", bytes.substr(start)) << "the end-of-file byte ends the file";
    return lines;
}

// Replaces the text of one line (1-based) of the ANN/BOB file.
std::string withLine(int line, const std::string& text) {
    std::vector<std::string> lines = linesOf(savedGameFixture("ann_bob.dta"));
    // There is no range check here: line must lie between 1 and the fixture's ten lines. The text
    // goes in as it is, so it may hold a stray CR or an end byte of its own.
    lines[line - 1] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out + "\x1A";
}

// Every CR LF of a file as LF alone.
std::string withLfOnly(const std::string& bytes) {
    // A CR is dropped wherever it stands, not just before LF. An end byte is kept, so the result
    // ends as the input did.
    std::string out;
    for (char c : bytes)
        if (c != '\r') out += c;
    return out;
}

// The writer gives each fixture byte for byte and the reader gives the game back: one
// person (seats 0 and 1, ten lines), three people (eleven lines) with a comma, blanks and a
// doubled quote in their names, flags as -1.
TEST(SavedGameFile, FixturesAreWrittenAndReadBack) {
    struct Case {
        const char* file;
        void (*setUp)(GameState&);
        // Lines without the end byte: the count, one for each seat, one for the turn and six for
        // the dice. ANN and BOB give 1 + 2 + 1 + 6 = 10, three people 11.
        std::size_t lines;
    };
    for (const Case c : {Case{"ann_bob.dta", testing::startAnnAndBob, 10},
                         Case{"one_player.dta", testing::onePlayerLastTurn, 10},
                         Case{"three_mid_turn.dta", testing::midTurnOfThree, 11}}) {
        GameState g;
        c.setUp(g);
        const std::string fixture = savedGameFixture(c.file);
        // Comparing with stored bytes catches a format change that writer and reader share, which
        // a round trip alone would let through.
        EXPECT_EQ(fixture, formatSavedGame(savedGameOf(g))) << c.file;
        EXPECT_EQ(c.lines, linesOf(fixture).size()) << c.file;
        const SavedGameRead read = parseSavedGame(fixture);
        EXPECT_EQ(0, read.error) << c.file << " line " << read.line;
        EXPECT_EQ(savedGameOf(g), read.game) << c.file;

        // A fresh state, so that what matches below was brought over by applySavedGame and is not
        // left from the set-up.
        GameState loaded;
        applySavedGame(read.game, loaded);
        EXPECT_EQ(savedGameOf(g), savedGameOf(loaded)) << c.file;
        // These two are compared in the game state itself, besides the comparison through
        // savedGameOf.
        EXPECT_EQ(g.onePlayerGame, loaded.onePlayerGame) << c.file;
        EXPECT_EQ(g.dice.keptCount, loaded.dice.keptCount) << c.file;
    }
    // Index 2 is the file's third line, the second player. The quote inside O"NEIL is written
    // twice, and the two blanks at the end of the name stay within the enclosing quotes.
    EXPECT_EQ("\"O\"\"NEIL  \",9350", linesOf(savedGameFixture("three_mid_turn.dta"))[2]);
}

// A name of quotes only, and quotes at either end, survive the doubling.
TEST(SavedGameFile, QuotesAnywhereInANameComeBack) {
    // A name of one quote is written as four: the opening one, the doubled one and the closing
    // one. A reader that took the first quote after the opening as the end would lose the name.
    for (const std::string& name : {std::string("\""), std::string("\"\"\""), std::string("\"A"),
                                    std::string("A\""), std::string(40, '"')}) {
        GameState g = annAndBob();
        g.players[1].name = name;
        const SavedGameRead read = parseSavedGame(formatSavedGame(savedGameOf(g)));
        EXPECT_EQ(0, read.error) << name;
        // Seats count from 0 in the saved game but from 1 in the game state, so players[1] comes
        // back as seats[0].
        EXPECT_EQ(name, read.game.seats[0].name);
    }
}

// The largest game: 99 seats, every name 40 quotes long (80 characters written), in the
// final round with every total at the highest the reader takes, and eight-digit turn
// points that still fit with the mover's total.
TEST(SavedGameFile, TheLargestGameFitsTheReadersLimits) {
    GameState g = annAndBob();
    g.playerCount = kMaxPlayers;
    for (int seat = 1; seat <= kMaxPlayers; ++seat)
        g.players[seat] = {std::string(kMaxNameLength, '"'), kMaxPoints};
    // The highest target the reader takes; 1000000 is among the rejected cases below.
    g.targetScore = 999'999;
    // The final round and its breaker go together: the reader refuses either one without the
    // other.
    g.finalRound = true;
    g.markBreaker = 1;
    g.currentSeat = kMaxPlayers;
    // The mover's total is lowered to leave room for the turn points: the two add up to exactly
    // kMaxPoints.
    g.players[kMaxPlayers].total = 1'000'000;
    g.turn.turnPoints = kMaxPoints - 1'000'000;
    const std::string bytes = formatSavedGame(savedGameOf(g));
    const SavedGameRead read = parseSavedGame(bytes);
    EXPECT_EQ(0, read.error) << "line " << read.line;
    EXPECT_EQ(savedGameOf(g), read.game);
    // The reader refuses data above this size outright, so a smaller limit would let the game
    // write a file that it could not load again.
    EXPECT_LE(bytes.size(), kMaxSavedGameBytes);
}

// What the reader takes that the writer never writes, as hand-edited files have it: blanks
// around a value, leading zeros, LF alone as a line end, a last line without its line end,
// a trailing empty line, and anything at all after the end-of-file byte, which ends the data
// (as does the physical end of the file).
TEST(SavedGameFile, ReaderIsLenientWhereHandEditedFilesDiffer) {
    const std::string fixture = savedGameFixture("ann_bob.dta");
    const std::string body = fixture.substr(0, fixture.size() - 1);  // without the 0x1A
    // Two bytes fewer than body, so the last die line ends where the data ends.
    const std::string lastCut = body.substr(0, body.size() - 2);     // without the last CR LF
    const SavedGame expected = parseSavedGame(fixture).game;
    // A failed read gives an empty SavedGame. Without this stop, a broken fixture would make that
    // empty game the expected value for all the cases.
    ASSERT_NE(SavedGame{}, expected);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The edits change the spelling but no value. Bytes after the end byte do not count towards
    // the size limit, so 40000 of them pass. The case with mixed line ends turns just the CR LF
    // before the first die line into LF. A CR alone is accepted where the data ends, but is an
    // error in the middle of a line.
    const Case cases[] = {
        {"blanks before values", withLine(4, "  10000, 2,0,0,0,6,000,0,0,11,6")},
        {"blank before a name, leading zero", withLine(2, " \"ANN\",01250")},
        {"blanks after values", withLine(4, "10000 ,2 , 0,0,0,6,0,0,0,11,6  ")},
        {"blanks after a name", withLine(2, "\"ANN\"  , 1250 ")},
        {"blank after the count", withLine(1, "2 ")},
        {"no end byte", body},
        {"bytes after the end byte", fixture + "junk\r\n\"X\",1\r\n"},
        {"second end byte", fixture + "\x1A"},
        {"end byte, then more than the largest file", fixture + std::string(40000, 'x')},
        {"last line without CR LF, end byte", lastCut + "\x1A"},
        {"last line without CR LF, no end byte", lastCut},
        {"last line ended by CR alone", lastCut + "\r"},
        {"LF line ends", withLfOnly(fixture)},
        {"LF line ends, last line cut", withLfOnly(lastCut)},
        {"some lines LF only", std::string(fixture).replace(fixture.find("\r\n0,1,3"), 2, "\n")},
        {"trailing empty line", body + "\r\n\x1A"},
        {"trailing empty LF line", withLfOnly(body) + "\n"},
        {"trailing blank lines", body + "   \r\n\r\n"},
    };
    for (const Case& c : cases) {
        const SavedGameRead read = parseSavedGame(c.bytes);
        EXPECT_EQ(0, read.error) << c.what << " line " << read.line;
        EXPECT_EQ(expected, read.game) << c.what;
    }
}

// Every way a file can be unfit, with the code and the line the reader stops at.
TEST(SavedGameFile, ReaderRejectsEveryBadFile) {
    const std::string fixture = savedGameFixture("ann_bob.dta");
    struct Case {
        const char* what;
        std::string bytes;
        // kErrPastEnd means that the data ran out before the game was complete, kErrBadValue that
        // something present is unfit.
        int code;
        // Counted from 1; 0 stands for a file refused as a whole for its size, before any line is
        // to blame.
        int line;
    };
    // One character over the limit. The limit applies to the name itself, not to its written form:
    // 40 quotes, written as 80, are accepted above.
    const std::string longName(41, 'A');
    const Case cases[] = {
        {"empty file", "", kErrPastEnd, 1},
        {"only the end byte", "\x1A", kErrPastEnd, 1},
        {"cut after line 3", fixture.substr(0, fixture.find("10000")), kErrPastEnd, 4},
        {"cut inside a line", fixture.substr(0, fixture.find("0,1,3") + 3), kErrPastEnd, 5},
        {"cut between CR and LF", fixture.substr(0, fixture.find("\r\n0,1,3") + 1), kErrPastEnd, 5},
        {"end byte early", withLine(5, "0,1,3\x1A"), kErrPastEnd, 6},
        {"name cut at the end of the data", fixture.substr(0, fixture.find("ANN") + 2), kErrPastEnd,
         2},
        {"LF line ends, cut after line 2", "2\n\"ANN\",1250\n", kErrPastEnd, 3},
        {"line after the last", fixture.substr(0, fixture.size() - 1) + "0,0,0\r\n\x1A",
         kErrBadValue, 11},
        {"line after a trailing empty line", fixture.substr(0, fixture.size() - 1) + "\r\n0\r\n",
         kErrBadValue, 12},
        {"empty die line", withLine(10, ""), kErrBadValue, 10},
        {"CR alone inside a line", withLine(2, "\"ANN\",12\r50"), kErrBadValue, 2},
        {"blank inside a number", withLine(4, "10 000,2,0,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"tab before a value", withLine(1, "\t2"), kErrBadValue, 1},
        {"line too long", withLine(2, std::string(300, ' ') + "\"ANN\",1250"), kErrBadValue, 2},
        {"file too large", std::string(kMaxSavedGameBytes + 1, '1'), kErrBadValue, 0},
        {"count is text", withLine(1, "\"2\""), kErrBadValue, 1},
        {"count 0", withLine(1, "0"), kErrBadValue, 1},
        {"count 100", withLine(1, "100"), kErrBadValue, 1},
        {"count with a sign after", withLine(1, "2-"), kErrBadValue, 1},
        {"huge count", withLine(1, "99999999999999999999999"), kErrBadValue, 1},
        {"name unquoted", withLine(2, "ANN,1250"), kErrBadValue, 2},
        {"name not closed", withLine(2, "\"ANN,1250"), kErrBadValue, 2},
        {"garbage after the name", withLine(2, "\"ANN\"X,1250"), kErrBadValue, 2},
        {"name empty", withLine(2, "\"\",1250"), kErrBadValue, 2},
        {"name of 41", withLine(2, "\"" + longName + "\",1250"), kErrBadValue, 2},
        {"name with a tab", withLine(2, "\"A\tN\",1250"), kErrBadValue, 2},
        {"name outside ASCII", withLine(2, "\"\xAE\xAE\",1250"), kErrBadValue, 2},
        {"total missing", withLine(2, "\"ANN\""), kErrBadValue, 2},
        {"total empty", withLine(2, "\"ANN\","), kErrBadValue, 2},
        {"total is text", withLine(2, "\"ANN\",\"1250\""), kErrBadValue, 2},
        {"total negative", withLine(2, "\"ANN\",-50"), kErrBadValue, 2},
        {"total too large", withLine(2, "\"ANN\",100000000"), kErrBadValue, 2},
        {"total past the limit", withLine(2, "\"ANN\",9999950"), kErrBadValue, 2},
        {"total not in 50s", withLine(2, "\"ANN\",1251"), kErrBadValue, 2},
        {"extra value", withLine(3, "\"BOB\",800,1"), kErrBadValue, 3},
        {"ten turn values", withLine(4, "10000,2,0,0,0,6,0,0,0,11"), kErrBadValue, 4},
        {"target 0", withLine(4, "0,2,0,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"target 1000000", withLine(4, "1000000,2,0,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"seat 3 of 2", withLine(4, "10000,3,0,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"seat 0 of 2", withLine(4, "10000,0,0,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"flag 1", withLine(4, "10000,2,1,0,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"breaker without a final round", withLine(4, "10000,2,0,1,0,6,0,0,0,11,6"), kErrBadValue,
         4},
        {"final round without a breaker", withLine(4, "10000,2,-1,0,0,6,0,0,0,11,6"), kErrBadValue,
         4},
        {"breaker 3 of 2", withLine(4, "10000,2,-1,3,0,6,0,0,0,11,6"), kErrBadValue, 4},
        {"may-roll flag 2", withLine(4, "10000,2,0,0,2,6,0,0,0,11,6"), kErrBadValue, 4},
        {"7 dice left", withLine(4, "10000,2,0,0,0,7,0,0,0,11,6"), kErrBadValue, 4},
        {"turn points negative", withLine(4, "10000,2,0,0,0,6,-50,0,0,11,6"), kErrBadValue, 4},
        {"turn points not in 50s", withLine(4, "10000,2,0,0,0,6,120,0,0,11,6"), kErrBadValue, 4},
        {"three ones taken", withLine(4, "10000,2,0,0,0,6,0,3,0,11,6"), kErrBadValue, 4},
        {"three fives taken", withLine(4, "10000,2,0,0,0,6,0,0,3,11,6"), kErrBadValue, 4},
        {"roll of 7", withLine(4, "10000,2,0,0,0,6,0,0,0,10,7"), kErrBadValue, 4},
        {"pitch 71", withLine(4, "10000,2,0,0,0,6,0,0,0,71,6"), kErrBadValue, 4},
        {"face 7", withLine(5, "0,7,3"), kErrBadValue, 5},
        {"kept face -1", withLine(5, "-1,1,3"), kErrBadValue, 5},
        {"row offset 6", withLine(5, "0,1,6"), kErrBadValue, 5},
        {"two values for a die", withLine(5, "0,1"), kErrBadValue, 5},
    };
    for (const Case& c : cases) {
        const SavedGameRead read = parseSavedGame(c.bytes);
        EXPECT_EQ(c.code, read.error) << c.what;
        EXPECT_EQ(c.line, read.line) << c.what;
        // The lines before the bad one were good, yet none of their values may reach the caller.
        EXPECT_EQ(SavedGame{}, read.game) << c.what << ": nothing half read";
    }
}

// The number is not padded: 7 gives TARNOK7.DTA, without a leading zero. 0 and 100 are tried as
// the nearest neighbours of the range 1 to 99.
TEST(SavedGameFile, FileNameComesFromTheNumberAlone) {
    EXPECT_EQ("TARNOK7.DTA", savedGameFileName(7));
    EXPECT_EQ("TARNOK42.DTA", savedGameFileName(42));
    EXPECT_EQ("TARNOK99.DTA", savedGameFileName(99));
    EXPECT_EQ("", savedGameFileName(0));
    EXPECT_EQ("", savedGameFileName(100));
}

}  // namespace
}  // namespace tarnok
