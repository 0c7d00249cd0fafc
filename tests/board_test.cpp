/*
 * Draws the board, its labels and its dice into a text screen, then checks the characters and
 * colours left in the cells. The first test compares the whole screen with a stored fixture; the
 * others probe single cells at the edges of what was drawn or cleared. GoogleTest builds a new
 * BoardTest for each test, so screen, game and scripted clock start afresh every time.
 */
#include "screen/board.h"

#include <gtest/gtest.h>

#include "screen/scripted_backend.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

struct BoardTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    GameState g;
    BoardTest() {
        s.backend = &backend;
        g.playerCount = 2;
        g.players[1].name = "ANN";
        g.players[2].name = "BOB";
        g.targetScore = 10000;
        // Seats count from 1, so this makes BOB the player to move.
        g.currentSeat = 2;
    }
    int codeAt(int row, int column) const { return charAt(s, row, column); }
};

// The whole board with a turn label, a full roll and two set-aside dice, glyphs and colours.
TEST_F(BoardTest, BoardWithRollAndKeptDiceMatchesFixture) {
    clearScreen(s);
    drawBoard(s, g);
    drawTurnLabel(s, g);
    g.dice.tilt[2] = 2;  // the 2 at position 5 uses the second picture
    const int faces[] = {1, 3, 6, 4, 2, 5};
    const int offsets[] = {0, 5, 2, 3, 1, 4};
    for (int i = 1; i <= 6; ++i)
        drawDieAnimated(s, g, faces[i - 1], offsets[i - 1], rollColumn(11, i));
    const DiePlace kept1 = placeKeptDie(1);
    const DiePlace kept4 = placeKeptDie(4);
    drawDieAnimated(s, g, 5, kept1.rowBase, kept1.column);
    drawDieAnimated(s, g, 3, kept4.rowBase, kept4.column);
    EXPECT_SCREEN(s, "board");
}

TEST_F(BoardTest, TargetLineIsCentredOnColumn50) {
    // The line's middle stays between columns 61 and 62: five digits span 47 to 76, and every two
    // digits fewer pull both ends in by one.
    for (const auto& [target, first, last] :
         {std::tuple{10000, 47, 76}, std::tuple{500, 48, 75}, std::tuple{1, 49, 74}}) {
        clearScreen(s);
        g.targetScore = target;
        drawBoard(s, g);
        EXPECT_EQ(' ', codeAt(22, first - 1)) << target;
        EXPECT_EQ('G', codeAt(22, first)) << target;
        EXPECT_EQ('S', codeAt(22, last)) << target;
        EXPECT_EQ(' ', codeAt(22, last + 1)) << target;
    }
}

TEST_F(BoardTest, LastTurnLabelIsCentredOnColumn40) {
    g.finalRound = true;
    g.currentSeat = 1;
    clearScreen(s);
    moveCursor(s, 11, 3);
    print(s, std::string(74, 'x'));  // an old, longer label
    drawTurnLabel(s, g);
    std::string row;
    for (int c = 3; c <= 76; ++c)
        row += static_cast<char>(codeAt(11, c));
    const std::string label = "ANN'S LAST TURN";  // 15 characters from column 33
    // Comparing all 74 columns also proves that no x of the old label survives: 30 blanks, 15
    // characters in columns 33 to 47, then 29 blanks.
    EXPECT_EQ(std::string(30, ' ') + label + std::string(74 - 30 - 15, ' '), row);
}

TEST_F(BoardTest, PicturesFollowTheTiltOfTheFaceNotThePosition) {
    struct Case {
        int face;
        int tilt2;
        int tilt3;
        int pipColumn;  // column of the row-2 pip
        int pipCode;
    };
    // Picture 2 has its row-2 pip at offset 2, picture 7 at offset 6; 3 and 8 likewise differ.
    for (const Case c : {Case{2, 0, 0, 2, 0xDC}, Case{2, 1, 0, 2, 0xDC}, Case{2, 2, 0, 6, 0xDC},
                         Case{3, 2, 0, 6, 0xDC}, Case{3, 0, 2, 2, 0xDC}, Case{3, 0, 1, 4, 0xDF}}) {
        clearScreen(s);
        g.dice.tilt[2] = c.tilt2;
        g.dice.tilt[3] = c.tilt3;
        drawDieAnimated(s, g, c.face, 0, 50);
        EXPECT_EQ(c.pipCode, codeAt(2, 50 + c.pipColumn))
            << "face " << c.face << " tilts " << c.tilt2 << "," << c.tilt3;
    }
}

TEST_F(BoardTest, DrawDieLeavesForegroundSevenAndPausesWhenAnimated) {
    // Set to something other than 7 first, so that the 7 below can only come from drawDie.
    setForeground(s, 15);
    drawDie(s, 6, 12, 35);
    EXPECT_EQ(7, s.foreground);
    EXPECT_EQ(0xDF, codeAt(13, 37));
    // The die's last cell: 4 rows below and 8 columns right of its corner at 12, 35.
    EXPECT_EQ(makeAttr(6, 0), cellAt(s.pages[0], 16, 43).attr);
    // Only the animated call lies between the two clock readings, so the pause of drawing one die
    // is measured alone.
    const auto before = backend.nowMicros();
    drawDieAnimated(s, g, 4, 0, 1);
    EXPECT_EQ(100 * kPauseStep.count(), backend.nowMicros() - before);
}

TEST_F(BoardTest, KeptSlotsAndClearingLeaveTheFrame) {
    EXPECT_EQ(18, placeKeptDie(4).rowBase);
    EXPECT_EQ(7, placeKeptDie(4).column);
    EXPECT_EQ(13, placeKeptDie(3).rowBase);
    EXPECT_EQ(31, placeKeptDie(3).column);
    EXPECT_EQ(31, placeKeptDie(6).column);
    clearScreen(s);
    drawBoard(s, g);
    // Fills the space between the frame's sides, columns 3 to 44, so any cell that clearing skips
    // still shows a mark.
    for (int r = 13; r <= 22; ++r) {
        moveCursor(s, r, 3);
        print(s, std::string(42, '#'));
    }
    clearKeptArea(s);
    EXPECT_EQ('#', codeAt(13, 3));   // row 13 stays
    EXPECT_EQ('#', codeAt(14, 43));  // columns 43-44 stay
    EXPECT_EQ(' ', codeAt(22, 42));
    EXPECT_EQ(0xB3, codeAt(14, 2));
    EXPECT_EQ(0xB3, codeAt(20, 45));
    // A die thrown at the lowest offset reaches row 9; clearing takes it all.
    drawDieAnimated(s, g, 4, 5, 6);
    // Shows that the die really reached its far corner, column 6 + 8, before the blanks below are
    // credited to clearing.
    EXPECT_EQ(0xDF, codeAt(9, 14));
    clearRollArea(s);
    for (int r = 6; r <= 9; ++r)
        for (int c = 6; c <= 14; ++c)
            EXPECT_EQ(' ', codeAt(r, c)) << r << "," << c;
    // The frame's corner lies one row under the cleared area and must survive.
    EXPECT_EQ(0xDA, codeAt(10, 2));
}

}  // namespace
}  // namespace tarnok
