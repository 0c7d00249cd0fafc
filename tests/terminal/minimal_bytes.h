#pragma once

#include <algorithm>
#include <string>

#include "screen/cp437.h"
#include "screen/text_screen.h"

namespace tarnok::testing {

// What the changed cells need at the least on an ANSI terminal in 16 colours: their glyphs'
// UTF-8 bytes; a change of foreground before each that is not a blank and differs from the
// last set, at ESC [ 3x m (5 bytes; the background is black throughout), the first included;
// and to reach each run of changed cells the cheapest of ESC [ row ; col H, along the row
// ESC [ n C, or writing the unchanged cells in between again (a blank one byte, any other its
// glyph's bytes where it has the foreground set). Pages as the terminal is to show them (see
// visiblePage).
inline long minimalBytes(const Page& before, const Page& after, int* cells = nullptr) {
    const auto digits = [](int n) { return static_cast<long>(std::to_string(n).size()); };
    const auto glyphBytes = [](const Cell& cell) {
        return static_cast<long>(std::string(cp437ToUtf8(cell.code)).size());
    };
    constexpr long kNever = 1L << 30;
    long bytes = 0;
    int changed = 0;
    int foreground = -1;
    int lastRow = -1;
    int lastColumn = -1;  // the cursor after the last changed cell written
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const Cell& a = before[r][c];
            const Cell& b = after[r][c];
            if (a.code == b.code && a.attr == b.attr) continue;
            if (r != lastRow || c != lastColumn) {
                long reach = 4 + digits(r + 1) + digits(c + 1);
                if (r == lastRow && c > lastColumn) {
                    reach = std::min(reach, 3 + digits(c - lastColumn));
                    long again = 0;
                    for (int g = lastColumn; g < c && again < kNever; ++g) {
                        const Cell& gap = after[r][g];
                        again += gap.code == ' '                          ? 1
                                 : attrForeground(gap.attr) == foreground ? glyphBytes(gap)
                                                                          : kNever;
                    }
                    reach = std::min(reach, again);
                }
                bytes += reach;
            }
            if (b.code != ' ' && attrForeground(b.attr) != foreground) {
                bytes += 5;
                foreground = attrForeground(b.attr);
            }
            bytes += glyphBytes(b);
            ++changed;
            lastRow = r;
            lastColumn = c + 1;
        }
    }
    if (cells) *cells = changed;
    return bytes;
}

// The page in a phase of the blink: blinking cells blank in the off phase, the blink bit gone,
// and every blank alike whatever its foreground.
inline Page visiblePage(const Page& page, bool blinkOn) {
    Page shown = page;
    for (auto& row : shown) {
        for (Cell& cell : row) {
            if (attrBlink(cell.attr) && !blinkOn) cell.code = ' ';
            cell.attr &= 0x7F;
            if (cell.code == ' ') cell.attr = makeAttr(7, attrBackground(cell.attr));
        }
    }
    return shown;
}

}  // namespace tarnok::testing
