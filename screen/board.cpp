/*
 * Paints the frame and labels of the game screen and the dice pictures, using code page 437 codes
 * for blocks and lines. A die goes from drawDieAnimated, which chooses the picture, through
 * drawDie to pictureRow, which turns one row of letters into block characters. Positions are fixed
 * numbers shared between the functions: the turn label fits in row 11 of the frame and the kept
 * dice fit left of the bar in column 45.
 */
#include "screen/board.h"

#include <array>
#include <string>

namespace tarnok {

namespace {

constexpr char kFull = '\xDB';
constexpr char kUpper = '\xDF';
constexpr char kLower = '\xDC';

// Die pictures 1-8 written with F (full block), U (upper half) and L (lower half).
// 7 and 8 are the second pictures of a 2 and a 3, pips on the other diagonal.
constexpr std::array<std::array<const char*, 4>, 8> kPictures = {{
    {"FFFFFFFFF", "FFFFUFFFF", "FFFFFFFFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFLFFFFFF", "FFFFFFLFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFFFUFLFF", "FFLFFFFFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFLFFFLFF", "FFLFFFLFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFLFUFLFF", "FFLFFFLFF", "UUUUUUUUU"},
    {"FFUFFFUFF", "FFUFFFUFF", "FFUFFFUFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFFFFFLFF", "FFLFFFFFF", "UUUUUUUUU"},
    {"FFFFFFFFF", "FFLFUFFFF", "FFFFFFLFF", "UUUUUUUUU"},
}};

// Both numbers count from 1 and index the table unchecked, so picture must be 1 to 8 and row 1 to
// 4.
std::string pictureRow(int picture, int row) {
    std::string out;
    for (const char* p = kPictures[picture - 1][row - 1]; *p; ++p)
        out += *p == 'F' ? kFull : *p == 'U' ? kUpper : kLower;
    return out;
}

void printAt(TextScreen& s, int row, int column, std::string_view text) {
    moveCursor(s, row, column);
    print(s, text);
}

// 75 line cells between two corners make 77 cells, columns 2 to 78, so the ends meet the side
// bars.
void horizontalEdge(TextScreen& s, int row, char left, char right) {
    printAt(s, row, 2, std::string(1, left) + repeatChar(75, 0xC4) + std::string(1, right));
}

void legendLine(TextScreen& s, int row, std::string_view key, std::string_view text) {
    moveCursor(s, row, 56);
    setForeground(s, 15);
    print(s, key);
    setForeground(s, 7);
    print(s, text);
}

}  // namespace

void drawBoard(TextScreen& s, const GameState& g) {
    const std::string bar(1, '\xB3');
    for (int row = 11; row <= 22; ++row) {
        printAt(s, row, 2, bar);
        printAt(s, row, 78, bar);
    }
    for (int row = 13; row <= 22; ++row)
        printAt(s, row, 45, bar);
    horizontalEdge(s, 10, '\xDA', '\xBF');
    horizontalEdge(s, 12, '\xC3', '\xB4');
    horizontalEdge(s, 23, '\xC0', '\xD9');
    // 34 cells from column 45 to 78: the tees at both ends replace bar cells already drawn there,
    // so the dividers must come after the bars.
    const std::string divider = "\xC3" + repeatChar(32, 0xC4) + "\xB4";
    printAt(s, 16, 45, divider);
    printAt(s, 18, 45, divider);
    // These tees join the middle bar to the edges in rows 12 and 23, and would be overwritten if
    // those edges were drawn later.
    printAt(s, 12, 45, "\xC2");
    printAt(s, 23, 45, "\xC1");
    legendLine(s, 13, "R ", "= ROLL DICE");
    legendLine(s, 14, "S ", "= STAND");
    legendLine(s, 15, "T ", "= SEE TOTALS");
    setForeground(s, 15);
    printAt(s, 19, 61, "TOTALS");
    setForeground(s, 7);
    printAt(s, 20, 57, "THIS TURN:");
    printAt(s, 21, 56, "GAME TOTAL:");
    const std::string target = numberText(g.targetScore);
    // Shifts the start left by half the number's width: a target of 7 characters starts at column
    // 47 and the sentence ends at 77, just inside the frame.
    moveCursor(s, 22, 50 - static_cast<int>(target.size()) / 2);
    print(s, "GAME IS PLAYED TO");
    print(s, target);
    print(s, " POINTS");
}

void drawTurnLabel(TextScreen& s, const GameState& g) {
    moveCursor(s, 11, 3);
    printSpaces(s, 74);
    const std::string label =
        g.players[g.currentSeat].name + (g.finalRound ? "'S LAST TURN" : "'S TURN");
    moveCursor(s, 11, 40 - static_cast<int>(label.size()) / 2);
    printLine(s, label);
}

void drawDie(TextScreen& s, int picture, int rowBase, int column) {
    setForeground(s, 6);
    for (int r = 1; r <= 4; ++r)
        printAt(s, rowBase + r, column, pictureRow(picture, r));
    setForeground(s, 7);
}

void drawDieAnimated(TextScreen& s, const GameState& g, int face, int rowBase, int column) {
    int picture = face;
    // Only a 2 or a 3 looks different when turned, so the other faces keep their own number as the
    // picture.
    if (face == 2 && g.dice.tilt[2] == 2) picture = 7;
    if (face == 3 && g.dice.tilt[3] == 2) picture = 8;
    pauseSteps(s, 100);
    drawDie(s, picture, rowBase, column);
}

DiePlace placeKeptDie(int slot) {
    // Three dice to a row, 12 columns apart: slot 5 has index 1, giving column 19 and row base 18,
    // so it fills rows 19 to 22.
    const int index = (slot - 1) % 3;
    return {slot <= 3 ? 13 : 18, 7 + 12 * index};
}

void clearKeptArea(TextScreen& s) {
    blankWindow(s, 14, 3, 22, 42);
}

void clearRollArea(TextScreen& s) {
    blankWindow(s, 1, 1, 9, 80);
}

}  // namespace tarnok
