#include "frontends/web/screen_reading.h"

#include <algorithm>
#include <array>

#include "screen/board.h"
#include "screen/cp437.h"

namespace tarnok {

namespace {

using Picture = std::array<std::array<Cell, kDieColumns>, kDieRows>;

// The game's own pictures, drawn once on a scratch screen, so that the reader knows exactly
// what the board draws. Pictures 7 and 8 are the second pictures of a 2 and a 3.
struct Pictures {
    std::array<Picture, 8> cells{};
    Pictures() {
        TextScreen scratch;
        for (int picture = 1; picture <= 8; ++picture) {
            drawDie(scratch, picture, 0, 1);
            for (int r = 0; r < kDieRows; ++r)
                for (int c = 0; c < kDieColumns; ++c)
                    cells[picture - 1][r][c] = scratch.pages[0][r][c];
        }
    }
};

const Pictures& pictures() {
    static const Pictures all;
    return all;
}

constexpr std::array<int, 8> kFaceOfPicture = {1, 2, 3, 4, 5, 6, 2, 3};

// The face of the picture whose top-left cell is (row, column), 0-based, or 0. Only the
// glyphs and the foreground count: the background is whatever was there.
int faceAt(const Page& page, int row, int column) {
    if (row + kDieRows > kRows || column + kDieColumns > kColumns) return 0;
    // Every picture starts with a full block: most cells are passed over at once.
    const Cell corner = page[row][column];
    if (corner.code != 0xDB || attrForeground(corner.attr) != 6) return 0;
    for (int p = 0; p < 8; ++p) {
        bool same = true;
        for (int r = 0; r < kDieRows && same; ++r) {
            for (int c = 0; c < kDieColumns && same; ++c) {
                const Cell want = pictures().cells[p][r][c];
                const Cell have = page[row + r][column + c];
                same = want.code == have.code &&
                       attrForeground(want.attr) == attrForeground(have.attr);
            }
        }
        if (same) return kFaceOfPicture[p];
    }
    return 0;
}

bool covers(const DieSpot& die, int row, int column) {
    return row >= die.row && row < die.row + kDieRows && column >= die.column &&
           column < die.column + kDieColumns;
}

bool thrown(const DieSpot& die) {
    return die.row <= kRollAreaLastRow;
}

// Glyphs a reader has no words for: the shades and blocks and the frame's lines.
bool drawingGlyph(std::uint8_t code) {
    return code >= 0xB0 && code <= 0xDF;
}

std::string facesRow(const char* label, const std::vector<DieSpot>& dice) {
    std::string row = label;
    for (const DieSpot& die : dice)
        row += " " + std::to_string(die.face);
    return row;
}

}  // namespace

std::vector<DieSpot> diceOnPage(const Page& page) {
    std::vector<DieSpot> found;
    for (int row = 0; row + kDieRows <= kRows; ++row) {
        for (int column = 0; column + kDieColumns <= kColumns; ++column) {
            // Pictures never overlap: a cell inside one already found starts none.
            const bool inside = std::any_of(found.begin(), found.end(), [&](const DieSpot& d) {
                return covers(d, row + 1, column + 1);
            });
            if (inside) continue;
            if (const int face = faceAt(page, row, column); face != 0)
                found.push_back({row + 1, column + 1, face});
        }
    }
    return found;
}

int thrownFaceAt(const Page& page, int row, int column) {
    for (const DieSpot& die : diceOnPage(page))
        if (thrown(die) && covers(die, row, column)) return die.face;
    return 0;
}

std::vector<std::string> readableRows(const Page& page) {
    const std::vector<DieSpot> dice = diceOnPage(page);
    std::vector<DieSpot> rolled;
    std::vector<DieSpot> kept;
    for (const DieSpot& die : dice)
        (thrown(die) ? rolled : kept).push_back(die);
    std::sort(rolled.begin(), rolled.end(),
              [](const DieSpot& a, const DieSpot& b) { return a.column < b.column; });
    const auto firstRow = [](const std::vector<DieSpot>& group) {
        int first = kRows + 1;
        for (const DieSpot& die : group)
            first = std::min(first, die.row);
        return first;
    };

    std::vector<std::string> rows;
    for (int row = 1; row <= kRows; ++row) {
        if (row == firstRow(rolled)) rows.push_back(facesRow("Dice thrown:", rolled));
        if (row == firstRow(kept)) rows.push_back(facesRow("Set aside:", kept));
        std::string text;
        bool space = false;
        for (int column = 1; column <= kColumns; ++column) {
            const std::uint8_t code = cellAt(page, row, column).code;
            const bool onDie = std::any_of(
                dice.begin(), dice.end(), [&](const DieSpot& d) { return covers(d, row, column); });
            if (onDie || drawingGlyph(code) || code == ' ' || code == 0) {
                space = !text.empty();
                continue;
            }
            if (space) text += ' ';
            space = false;
            text += cp437ToUtf8(code);
        }
        if (!text.empty()) rows.push_back(text);
    }
    return rows;
}

}  // namespace tarnok
