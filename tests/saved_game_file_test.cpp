#include "setup/saved_game_file.h"

#include <gtest/gtest.h>

#include "setup/failure.h"
#include "tests/saved_game_states.h"

namespace tarnok {
namespace {

using testing::savedGameFixture;

GameState annAndBob() {
    GameState g;
    testing::startAnnAndBob(g);
    return g;
}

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
    lines[line - 1] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out + "\x1A";
}

// The writer gives each fixture byte for byte and the reader gives the game back: one
// person (seats 0 and 1, ten lines), three people (eleven lines) with a comma, blanks and a
// doubled quote in their names, flags as -1.
TEST(SavedGameFile, FixturesAreWrittenAndReadBack) {
    struct Case {
        const char* file;
        void (*setUp)(GameState&);
        std::size_t lines;
    };
    for (const Case c : {Case{"ann_bob.dta", testing::startAnnAndBob, 10},
                         Case{"one_player.dta", testing::onePlayerLastTurn, 10},
                         Case{"three_mid_turn.dta", testing::midTurnOfThree, 11}}) {
        GameState g;
        c.setUp(g);
        const std::string fixture = savedGameFixture(c.file);
        EXPECT_EQ(fixture, formatSavedGame(savedGameOf(g))) << c.file;
        EXPECT_EQ(c.lines, linesOf(fixture).size()) << c.file;
        const SavedGameRead read = parseSavedGame(fixture);
        EXPECT_EQ(0, read.error) << c.file << " line " << read.line;
        EXPECT_EQ(savedGameOf(g), read.game) << c.file;

        GameState loaded;
        loaded.players[5] = {"KEPT", 77};  // seats outside the file keep what they had
        applySavedGame(read.game, loaded);
        EXPECT_EQ(savedGameOf(g), savedGameOf(loaded)) << c.file;
        EXPECT_EQ(g.onePlayerGame, loaded.onePlayerGame) << c.file;
        EXPECT_EQ(g.dice.keptCount, loaded.dice.keptCount) << c.file;
        EXPECT_EQ("KEPT", loaded.players[5].name) << c.file;
    }
    EXPECT_EQ("\"O\"\"NEIL  \",9350", linesOf(savedGameFixture("three_mid_turn.dta"))[2]);
}

// A name of quotes only, and quotes at either end, survive the doubling.
TEST(SavedGameFile, QuotesAnywhereInANameComeBack) {
    for (const std::string& name : {std::string("\""), std::string("\"\"\""), std::string("\"A"),
                                    std::string("A\""), std::string(40, '"')}) {
        GameState g = annAndBob();
        g.players[1].name = name;
        const SavedGameRead read = parseSavedGame(formatSavedGame(savedGameOf(g)));
        EXPECT_EQ(0, read.error) << name;
        EXPECT_EQ(name, read.game.seats[0].name);
    }
}

// The largest game: 99 seats, every name 40 quotes long (80 characters written), every total
// at the highest the reader takes.
TEST(SavedGameFile, TheLargestGameFitsTheReadersLimits) {
    GameState g = annAndBob();
    g.playerCount = kMaxPlayers;
    for (int seat = 1; seat <= kMaxPlayers; ++seat)
        g.players[seat] = {std::string(kMaxNameLength, '"'), kMaxSavedPoints};
    g.turn.turnPoints = kMaxSavedPoints;
    g.currentSeat = kMaxPlayers;
    const std::string bytes = formatSavedGame(savedGameOf(g));
    const SavedGameRead read = parseSavedGame(bytes);
    EXPECT_EQ(0, read.error) << "line " << read.line;
    EXPECT_EQ(savedGameOf(g), read.game);
    EXPECT_LE(bytes.size(), kMaxSavedGameBytes);
}

// What the reader takes that the writer never writes: blanks before a value, leading zeros,
// and a file whose physical end stands for the end-of-file byte.
TEST(SavedGameFile, ReaderAcceptsBlanksLeadingZerosAndAMissingEndByte) {
    const std::string fixture = savedGameFixture("ann_bob.dta");
    const SavedGame expected = parseSavedGame(fixture).game;
    for (const std::string& bytes :
         {withLine(4, "  10000, 2,0,0,0,6,000,0,0,11,6"), withLine(2, " \"ANN\",01250"),
          fixture.substr(0, fixture.size() - 1)}) {
        const SavedGameRead read = parseSavedGame(bytes);
        EXPECT_EQ(0, read.error) << bytes;
        EXPECT_EQ(expected, read.game) << bytes;
    }
}

// Every way a file can be unfit, with the code and the line the reader stops at.
TEST(SavedGameFile, ReaderRejectsEveryBadFile) {
    const std::string fixture = savedGameFixture("ann_bob.dta");
    struct Case {
        const char* what;
        std::string bytes;
        int code;
        int line;
    };
    const std::string longName(41, 'A');
    const Case cases[] = {
        {"empty file", "", kErrPastEnd, 1},
        {"only the end byte", "\x1A", kErrPastEnd, 1},
        {"cut after line 3", fixture.substr(0, fixture.find("10000")), kErrPastEnd, 4},
        {"cut inside a line", fixture.substr(0, fixture.find("0,1,3") + 3), kErrPastEnd, 5},
        {"cut between CR and LF", fixture.substr(0, fixture.find("\r\n0,1,3") + 1), kErrPastEnd, 4},
        {"end byte early", withLine(5, "0,1,3\x1A"), kErrPastEnd, 5},
        {"line after the last", fixture.substr(0, fixture.size() - 1) + "0,0,0\r\n\x1A",
         kErrBadValue, 11},
        {"bytes after the end byte", fixture + "junk", kErrBadValue, 11},
        {"second end byte", fixture + "\x1A", kErrBadValue, 11},
        {"LF line ends", "2\n\"ANN\",1250\n", kErrBadValue, 1},
        {"line too long", withLine(2, std::string(300, ' ') + "\"ANN\",1250"), kErrBadValue, 2},
        {"file too large", std::string(kMaxSavedGameBytes + 1, '1'), kErrBadValue, 0},
        {"count is text", withLine(1, "\"2\""), kErrBadValue, 1},
        {"count 0", withLine(1, "0"), kErrBadValue, 1},
        {"count 100", withLine(1, "100"), kErrBadValue, 1},
        {"count with a sign after", withLine(1, "2-"), kErrBadValue, 1},
        {"count with blank after", withLine(1, "2 "), kErrBadValue, 1},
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
        {"three ones taken", withLine(4, "10000,2,0,0,0,6,0,3,0,11,6"), kErrBadValue, 4},
        {"three fives taken", withLine(4, "10000,2,0,0,0,6,0,0,3,11,6"), kErrBadValue, 4},
        {"pitch of 5 dice for 6", withLine(4, "10000,2,0,0,0,6,0,0,0,14,6"), kErrBadValue, 4},
        {"roll of 7", withLine(4, "10000,2,0,0,0,6,0,0,0,10,7"), kErrBadValue, 4},
        {"pitch 12 before a roll", withLine(4, "10000,2,0,0,0,6,0,0,0,12,0"), kErrBadValue, 4},
        {"face 7", withLine(5, "0,7,3"), kErrBadValue, 5},
        {"kept face -1", withLine(5, "-1,1,3"), kErrBadValue, 5},
        {"row offset 6", withLine(5, "0,1,6"), kErrBadValue, 5},
        {"two values for a die", withLine(5, "0,1"), kErrBadValue, 5},
        {"die outside the roll", withLine(4, "10000,2,0,0,0,6,0,0,0,14,5"), kErrBadValue, 10},
        {"more dice than left", withLine(4, "10000,2,0,0,0,5,0,0,0,11,6"), kErrBadValue, 10},
    };
    for (const Case& c : cases) {
        const SavedGameRead read = parseSavedGame(c.bytes);
        EXPECT_EQ(c.code, read.error) << c.what;
        EXPECT_EQ(c.line, read.line) << c.what;
        EXPECT_EQ(SavedGame{}, read.game) << c.what << ": nothing half read";
    }
}

// Set-aside dice and the dice still to throw must fit the six slots until the next throw of
// all six clears them; the states a turn really reaches are all accepted.
TEST(SavedGameFile, SetAsideDiceMustFitTheSixSlots) {
    struct Case {
        const char* what;
        int diceLeft;
        std::array<int, 7> kept;
        std::array<int, 7> face;
        int rollSize;
        bool accepted;
    };
    const Case cases[] = {
        {"start of a turn", 6, {}, {}, 0, true},
        {"after a straight", 6, {0, 1, 2, 3, 4, 5, 6}, {}, 6, true},
        {"all six set aside", 0, {0, 5, 1, 1, 1, 5, 5}, {}, 3, true},
        {"two set aside of six", 4, {0, 1, 5}, {0, 0, 3, 0, 4, 2, 6}, 6, true},
        {"a roll of two after four", 2, {0, 2, 2, 2, 1}, {0, 6, 3}, 2, true},
        {"three kept, five to throw", 5, {0, 1, 1, 5}, {}, 6, false},
        {"six kept and a die to set aside", 1, {0, 1, 1, 1, 5, 5, 5}, {0, 1}, 1, false},
        {"three dice showing, one left", 1, {}, {0, 1, 1, 1}, 3, false},
    };
    for (const Case& c : cases) {
        GameState g = annAndBob();
        g.turn.diceLeft = c.diceLeft;
        g.dice.keptFace = c.kept;
        g.dice.face = c.face;
        g.dice.rollSize = c.rollSize;
        g.dice.pitch = c.rollSize == 0 ? 11 : 70 / c.rollSize;
        const SavedGameRead read = parseSavedGame(formatSavedGame(savedGameOf(g)));
        EXPECT_EQ(c.accepted ? 0 : kErrBadValue, read.error) << c.what;
    }
}

TEST(SavedGameFile, FileNameComesFromTheNumberAlone) {
    EXPECT_EQ("TARNOK7.DTA", savedGameFileName(7));
    EXPECT_EQ("TARNOK42.DTA", savedGameFileName(42));
    EXPECT_EQ("TARNOK99.DTA", savedGameFileName(99));
    EXPECT_EQ("", savedGameFileName(0));
    EXPECT_EQ("", savedGameFileName(100));
}

}  // namespace
}  // namespace tarnok
