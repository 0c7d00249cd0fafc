/*
 * Reduces a text screen and its blink phase to a Frame, then paints frames into an RGBA image cell
 * by cell. Both the full and the partial redraw go through drawCell, so they give the same pixels
 * for the same cell. The partial one relies on the image already holding the frame passed as
 * shown; the caller has to keep that pair in step after each call.
 */
#include "render/pixel_renderer.h"

#include <algorithm>
#include <cstring>

namespace tarnok {

namespace {

bool lineCode(std::uint8_t code) {
    // The VGA repeats the eighth column into the ninth for the box-drawing range only, so
    // that lines join; every other glyph gets a background column between letters.
    return code >= 0xC0 && code <= 0xDF;
}

}  // namespace

bool operator==(const Frame& a, const Frame& b) {
    static_assert(sizeof(Cell) == 2, "cells compared as bytes");
    return a.textBlinkOn == b.textBlinkOn && a.cursorShown == b.cursorShown &&
           a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           a.cursorTop == b.cursorTop && a.cursorBottom == b.cursorBottom &&
           a.anyBlinking == b.anyBlinking &&
           std::memcmp(a.page.data(), b.page.data(), sizeof(Page)) == 0;
}

bool cursorPixelRows(int firstScanLine, int lastScanLine, int& top, int& bottom) {
    const int first = firstScanLine;
    const int last = std::min(lastScanLine, 7);  // past the cell's last line: to its bottom
    if (first < 0 || first > last) return false;
    if (last == 7) {
        // Down to the bottom line: the underline keeps its thickness there, as the BIOS keeps
        // it on a taller cell; a taller shape grows with the cell.
        bottom = kCellHeight - 1;
        top = last - first < 2 ? bottom - (last - first) : 2 * first;
    } else {
        top = 2 * first;
        bottom = 2 * last + 1;
    }
    return true;
}

Frame frameOf(const TextScreen& screen, BlinkPhase phase) {
    Frame f;
    f.page = screen.pages[screen.visiblePage & 1];
    for (const auto& row : f.page)
        for (const Cell& cell : row)
            f.anyBlinking = f.anyBlinking || attrBlink(cell.attr);
    // With no blinking cell the phase is forced to true, so two frames that differ only in an
    // invisible phase compare equal and cause no redraw.
    f.textBlinkOn = !f.anyBlinking || phase.text;
    int top = 0;
    int bottom = -1;
    // The cursor fields keep their defaults unless all of these hold, so a hidden cursor that
    // moves does not make frames unequal. The position is 1-based and may lie outside the page,
    // which counts as not shown.
    if (screen.cursorVisible && phase.cursor && screen.row >= 1 && screen.row <= kRows &&
        screen.column >= 1 && screen.column <= kColumns &&
        cursorPixelRows(screen.cursorFirst, screen.cursorLast, top, bottom)) {
        f.cursorShown = true;
        f.cursorRow = screen.row;
        f.cursorColumn = screen.column;
        f.cursorTop = top;
        f.cursorBottom = bottom;
    }
    return f;
}

namespace {

// The cursor's pixel rows in one cell, or top > bottom when it is not there.
struct CursorRows {
    int top = 0;
    int bottom = -1;
    bool operator==(const CursorRows&) const = default;
};

// Takes 0-based cell indexes and compares them with the frame's 1-based cursor position. The
// default result, rows 0 to -1, is an empty range that no pixel row falls in.
CursorRows cursorIn(const Frame& frame, int row, int column) {
    if (!frame.cursorShown || frame.cursorRow != row + 1 || frame.cursorColumn != column + 1)
        return {};
    return {frame.cursorTop, frame.cursorBottom};
}

bool hiddenByBlink(const Frame& frame, Cell cell) {
    return attrBlink(cell.attr) && !frame.textBlinkOn;
}

void drawCell(const Frame& frame, int row, int column, const VgaFont& font,
              std::span<std::uint8_t> rgba) {
    const Cell cell = frame.page[row][column];
    const std::uint32_t fg = kVgaPalette[attrForeground(cell.attr)];
    const std::uint32_t bg = kVgaPalette[attrBackground(cell.attr)];
    const bool hidden = hiddenByBlink(frame, cell);
    const CursorRows cursor = cursorIn(frame, row, column);
    // A cell in the hidden half of its blink loses its glyph bits but keeps its background. The
    // cursor is laid over that afterwards, so it still shows there in the foreground colour.
    for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = hidden ? 0 : font.glyphs[cell.code][y];
        // Nine columns: the glyph's eight, then the ninth.
        unsigned line = (bits << 1) | (lineCode(cell.code) ? (bits & 1) : 0);
        // All nine bits set: the cursor fills the whole cell width, ninth column included, and
        // replaces the glyph in these rows.
        if (y >= cursor.top && y <= cursor.bottom) line = 0x1FF;
        std::uint8_t* out =
            rgba.data() + (static_cast<std::size_t>(row * kCellHeight + y) * kImageWidth +
                           static_cast<std::size_t>(column) * kCellWidth) *
                              4;
        for (int x = 0; x < kCellWidth; ++x) {
            // Bit 8 of line is the leftmost pixel: x = 0 shifts by 8, x = 8 by 0. The ninth column
            // is therefore the lowest bit.
            const std::uint32_t c = (line >> (kCellWidth - 1 - x)) & 1 ? fg : bg;
            out[0] = static_cast<std::uint8_t>(c >> 16);
            out[1] = static_cast<std::uint8_t>(c >> 8);
            out[2] = static_cast<std::uint8_t>(c);
            out[3] = 0xFF;
            out += 4;
        }
    }
}

// Compares what drawCell would use for this cell, so a blink change counts only for blinking
// cells, and a moved cursor counts for both the cell it left and the one it entered.
bool looksAlike(const Frame& a, const Frame& b, int row, int column) {
    const Cell ca = a.page[row][column];
    const Cell cb = b.page[row][column];
    return ca.code == cb.code && ca.attr == cb.attr &&
           hiddenByBlink(a, ca) == hiddenByBlink(b, cb) &&
           cursorIn(a, row, column) == cursorIn(b, row, column);
}

}  // namespace

void renderFrame(const Frame& frame, const VgaFont& font, std::span<std::uint8_t> rgba) {
    if (rgba.size() < kImageBytes) return;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            drawCell(frame, row, column, font, rgba);
}

int renderChanges(const Frame& shown, const Frame& frame, const VgaFont& font,
                  std::span<std::uint8_t> rgba, CellMask& changed) {
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool differs = !looksAlike(shown, frame, row, column);
            // Every mask entry is written, so marks from an earlier call do not linger. An image
            // buffer that is too small yields a cleared mask and a count of 0.
            changed[row][column] = differs && rgba.size() >= kImageBytes;
            if (!changed[row][column]) continue;
            drawCell(frame, row, column, font, rgba);
            ++count;
        }
    }
    return count;
}

}  // namespace tarnok
