// The page's words for the screen: the dice found on the board, the face a tap on the roll
// area names, and the rows of the text mirror.
#include "frontends/web/screen_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.h"
#include "screen/board.h"
#include "screen/text_screen.h"

namespace tarnok {
namespace {

// A board as the game draws it: ANN's turn, five dice thrown at their columns for five dice
// and at the row offsets given, two dice set aside in slots 1 and 2.
struct BoardFixture {
    TextScreen screen;
    GameState game;
    BoardFixture() {
        game.playerCount = 2;
        game.players[1].name = "ANN";
        game.currentSeat = 1;
        game.targetScore = 10000;
        drawBoard(screen, game);
        drawTurnLabel(screen, game);
        // Pictures: a 1, the second 2 (picture 7), a 5, the second 3 (picture 8), a 6.
        const int pictures[] = {1, 7, 5, 8, 6};
        const int offsets[] = {0, 5, 2, 3, 1};
        for (int i = 0; i < 5; ++i)
            drawDie(screen, pictures[i], offsets[i], 14 / 2 + 14 * i + 1);
        for (int slot = 1; slot <= 2; ++slot) {
            const DiePlace place = placeKeptDie(slot);
            drawDie(screen, slot == 1 ? 5 : 1, place.rowBase, place.column);
        }
    }
    const Page& page() const { return screen.pages[0]; }
};

TEST(ScreenReading, FindsEveryDieWithItsFace) {
    const BoardFixture board;
    const std::vector<DieSpot> dice = diceOnPage(board.page());
    std::vector<std::vector<int>> found;
    for (const DieSpot& die : dice)
        found.push_back({die.row, die.column, die.face});
    // clang-format off
    const std::vector<std::vector<int>> expected = {
        {1, 8, 1}, {2, 64, 6}, {3, 36, 5}, {4, 50, 3}, {6, 22, 2},
        {14, 7, 5}, {14, 19, 1},
    };
    // clang-format on
    EXPECT_EQ(expected, found);
}

// Every cell of a thrown die names its face; the cells around it and the set-aside dice
// name none.
TEST(ScreenReading, ATapNamesTheFaceOfTheThrownDieUnderIt) {
    const BoardFixture board;
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            int expected = 0;
            // The 2 (picture 7) at rows 6-9, columns 22-30; the 6 at rows 2-5, columns 64-72.
            if (row >= 6 && row <= 9 && column >= 22 && column <= 30) expected = 2;
            if (row >= 2 && row <= 5 && column >= 64 && column <= 72) expected = 6;
            if (row >= 1 && row <= 4 && column >= 8 && column <= 16) expected = 1;
            if (row >= 3 && row <= 6 && column >= 36 && column <= 44) expected = 5;
            if (row >= 4 && row <= 7 && column >= 50 && column <= 58) expected = 3;
            ASSERT_EQ(expected, thrownFaceAt(board.page(), row, column))
                << "row " << row << ", column " << column;
        }
    }
}

TEST(ScreenReading, TheMirrorReadsTheBoardInWords) {
    const BoardFixture board;
    const std::vector<std::string> rows = readableRows(board.page());
    // clang-format off
    const std::vector<std::string> expected = {
        "Dice thrown: 1 2 5 3 6",
        "ANN'S TURN",
        "R = ROLL DICE",
        "Set aside: 5 1",
        "S = STAND",
        "T = SEE TOTALS",
        "TOTALS",
        "THIS TURN:",
        "GAME TOTAL:",
        "GAME IS PLAYED TO 10000 POINTS",
    };
    // clang-format on
    EXPECT_EQ(expected, rows);
}

// A picture that is not quite a die (a pip missing, the wrong colour) is no die, and text
// keeps its own spacing as single blanks.
TEST(ScreenReading, OnlyTheGamesOwnPicturesAreDice) {
    TextScreen screen;
    drawDie(screen, 4, 0, 1);
    drawDie(screen, 4, 0, 20);
    screen.pages[0][1][2].code = 0xDB;  // a pip of the first filled in
    drawDie(screen, 6, 0, 40);
    screen.pages[0][3][44].attr = makeAttr(14, 0);  // a cell yellow, not the dice's brown
    moveCursor(screen, 12, 5);
    print(screen, "HELLO    THERE");
    const std::vector<DieSpot> dice = diceOnPage(screen.pages[0]);
    ASSERT_EQ(1u, dice.size());
    EXPECT_EQ(20, dice[0].column);
    EXPECT_EQ(0, thrownFaceAt(screen.pages[0], 2, 5));
    EXPECT_EQ(4, thrownFaceAt(screen.pages[0], 2, 25));
    EXPECT_EQ((std::vector<std::string>{"Dice thrown: 4", "HELLO THERE"}),
              readableRows(screen.pages[0]));
}

}  // namespace
}  // namespace tarnok
