#include "setup/saved_game_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "setup/failure.h"

namespace tarnok {
namespace {

std::string fixtureBytes(const std::string& name) {
    std::ifstream in(std::string(TARNOK_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ANN 1250 and BOB 800, BOB to move right after a first roll of 1, 3, 4, 4, 6, 2.
GameState annAndBob() {
    GameState g;
    g.playerCount = 2;
    g.players[1] = {"ANN", 1250};
    g.players[2] = {"BOB", 800};
    g.targetScore = 10000;
    g.currentSeat = 2;
    g.turn.diceLeft = 6;
    g.dice.pitch = 11;
    g.dice.rollSize = 6;
    g.dice.face = {0, 1, 3, 4, 4, 6, 2};
    g.dice.rowOffset = {0, 3, 0, 5, 2, 1, 4};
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
    std::vector<std::string> lines = linesOf(fixtureBytes("saved_ann_bob.dta"));
    lines[line - 1] = text;
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out + "\x1A";
}

TEST(SavedGameFile, WriterGivesTheFixtureByteForByteAndTheReaderReadsItBack) {
    const std::string fixture = fixtureBytes("saved_ann_bob.dta");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(fixture, formatSavedGame(savedGameOf(annAndBob())));

    const SavedGameRead read = parseSavedGame(fixture);
    ASSERT_EQ(0, read.error) << "line " << read.line;
    EXPECT_EQ(savedGameOf(annAndBob()), read.game);
    GameState loaded;
    applySavedGame(read.game, loaded);
    EXPECT_EQ("BOB", loaded.players[2].name);
    EXPECT_EQ(800, loaded.players[2].total);
    EXPECT_EQ(2, loaded.currentSeat);
    EXPECT_FALSE(loaded.onePlayerGame);
    EXPECT_EQ(annAndBob().dice.face, loaded.dice.face);
}

// One person: seats 0 and 1 in ten lines; three people: eleven lines; flags as -1.
TEST(SavedGameFile, SeatLinesFollowThePlayerCount) {
    GameState one;
    one.playerCount = 1;
    one.onePlayerGame = true;
    one.players[0] = {"THE COMPUTER", 2150};
    one.players[1] = {"CHALLENGER", 3000};
    one.targetScore = 5000;
    one.currentSeat = 1;
    one.finalRound = true;
    one.markBreaker = 0;
    one.turn.mayRoll = true;
    one.turn.diceLeft = 6;
    const std::vector<std::string> lines = linesOf(formatSavedGame(savedGameOf(one)));
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("1", lines[0]);
    EXPECT_EQ("\"THE COMPUTER\",2150", lines[1]);
    EXPECT_EQ("\"CHALLENGER\",3000", lines[2]);
    EXPECT_EQ("5000,1,-1,0,-1,6,0,0,0,0,0", lines[3]);

    GameState three = annAndBob();
    three.playerCount = 3;
    three.players[3] = {"CY", 0};
    EXPECT_EQ(11u, linesOf(formatSavedGame(savedGameOf(three))).size());

    const SavedGameRead read = parseSavedGame(formatSavedGame(savedGameOf(one)));
    ASSERT_EQ(0, read.error) << read.line;
    GameState loaded;
    loaded.players[5] = {"KEPT", 77};  // seats outside the file keep what they had
    applySavedGame(read.game, loaded);
    EXPECT_TRUE(loaded.onePlayerGame);
    EXPECT_EQ("THE COMPUTER", loaded.players[0].name);
    EXPECT_TRUE(loaded.finalRound);
    EXPECT_TRUE(loaded.turn.mayRoll);
    EXPECT_EQ("KEPT", loaded.players[5].name);
}

// Commas and blanks stand between the quotes as they are; a quote is doubled.
TEST(SavedGameFile, NamesWithCommasBlanksAndQuotesComeBackUnchanged) {
    GameState g = annAndBob();
    g.players[1].name = "SMITH, JOHN  JR";
    g.players[2].name = "THE \"ACE\", \"";
    const std::vector<std::string> lines = linesOf(formatSavedGame(savedGameOf(g)));
    EXPECT_EQ("\"SMITH, JOHN  JR\",1250", lines[1]);
    EXPECT_EQ("\"THE \"\"ACE\"\", \"\"\",800", lines[2]);
    const SavedGameRead read = parseSavedGame(formatSavedGame(savedGameOf(g)));
    ASSERT_EQ(0, read.error) << read.line;
    EXPECT_EQ(savedGameOf(g), read.game);
}

// What the reader takes that the writer never writes: blanks before a value, leading zeros,
// and a file whose physical end stands for the end-of-file byte.
TEST(SavedGameFile, ReaderAcceptsBlanksLeadingZerosAndAMissingEndByte) {
    const std::string fixture = fixtureBytes("saved_ann_bob.dta");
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
    const std::string fixture = fixtureBytes("saved_ann_bob.dta");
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
