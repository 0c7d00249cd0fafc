/*
 * Turns a shot of the window back into text, in two stages. The first undoes the window's scaling
 * and yields the image at its own size; the second cuts that image into character cells and looks
 * each cell's pixel pattern up in an index built from the font. The index and the lookup must pack
 * a cell's bits alike, or no glyph is found. An image that could not be recovered is empty, and
 * reads as a grid of untouched cells.
 */
#include "tests/window/window_capture.h"

#include "render/pixel_renderer.h"
#include "screen/cp437.h"

namespace tarnok::testing {

namespace {

using CellBits = ScreenReader::CellBits;

// Alpha is dropped, so the result compares directly with palette entries: bytes AA 55 00 give
// 0xAA5500. Nothing checks x and y against the buffer; callers keep them in range.
std::uint32_t pixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t{rgba[i]} << 16) | (std::uint32_t{rgba[i + 1]} << 8) | rgba[i + 2];
}

int paletteIndex(std::uint32_t rgb) {
    for (int i = 0; i < 16; ++i)
        if (kVgaPalette[i] == rgb) return i;
    return -1;
}

// Codes 0xC0 to 0xDF repeat their eighth column in the ninth so that lines join across cells. A
// row of 0xFF becomes 0x1FF there and 0x1FE for other codes.
CellBits glyphCell(const VgaFont& font, int code) {
    CellBits bits{};
    const bool line = code >= 0xC0 && code <= 0xDF;
    for (int y = 0; y < kCellHeight; ++y) {
        const unsigned row = font.glyphs[code][y];
        bits[y] = static_cast<std::uint16_t>((row << 1) | (line ? (row & 1) : 0));
    }
    return bits;
}

}  // namespace

std::vector<std::uint8_t> imageFromWindow(const std::vector<std::uint8_t>& window, int width,
                                          int height, PixelShape shape) {
    const ViewRect rect = imageRect(width, height, shape);
    // Below one window pixel per image pixel, some image pixels would have no place of their own
    // to be read from.
    if (rect.width < kImageWidth || rect.height < kImageHeight) return {};
    const ImageScaler scaler(rect);
    std::vector<std::uint8_t> image(kImageBytes);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            // The first window pixel that shows image pixel x, y.
            const ViewRect at = scaler.windowArea(x, y, x + 1, y + 1);
            const std::size_t from = (static_cast<std::size_t>(at.y) * width + at.x) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * kImageWidth + x) * 4;
            for (int c = 0; c < 4; ++c)
                image[to + c] = window[from + c];
        }
    }
    return image;
}

bool barsAreBlack(const std::vector<std::uint8_t>& window, int width, int height,
                  PixelShape shape) {
    const ViewRect rect = imageRect(width, height, shape);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside =
                x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            if (!inside && pixelAt(window, width, x, y) != 0) return false;
        }
    }
    return true;
}

ScreenReader::ScreenReader(const VgaFont& font) {
    codeOf_.emplace(glyphCell(font, ' '), ' ');  // a blank before codes 0 and 255
    // emplace leaves an existing key alone, so counting upwards lets the lowest of several
    // identical glyphs win.
    for (int code = 0; code < 256; ++code)
        codeOf_.emplace(glyphCell(font, code), code);
}

PaneCapture ScreenReader::read(const std::vector<std::uint8_t>& image) const {
    const std::map<CellBits, int>* index = &codeOf_;
    PaneCapture capture;
    capture.cells.assign(kRows, std::vector<PaneCell>(kColumns));
    // The grid already has its full size here, so callers can index cells even when there was no
    // image.
    if (image.size() < kImageBytes) return capture;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            PaneCell& cell = capture.cells[row][column];
            const int left = column * kCellWidth;
            const int top = row * kCellHeight;
            const std::uint32_t first = pixelAt(image, kImageWidth, left, top);
            std::uint32_t other = first;
            CellBits bits{};  // set where the pixel is not the first colour
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    const std::uint32_t p = pixelAt(image, kImageWidth, left + x, top + y);
                    if (p == first) continue;
                    other = p;
                    // Column 0 goes to bit 8 and column 8 to bit 0, as in glyphCell.
                    bits[y] = static_cast<std::uint16_t>(bits[y] | (1u << (kCellWidth - 1 - x)));
                }
            }
            const int a = paletteIndex(first);
            const int b = paletteIndex(other);
            if (first == other) {
                cell.glyph = a == 0 ? " " : cp437ToUtf8(0xDB);
                cell.fg = a == 0 ? 7 : a;
                cell.bg = 0;
                continue;
            }
            // The mask clears bits 9 to 15, which ~ sets and no indexed glyph has.
            CellBits inverse{};
            for (int y = 0; y < kCellHeight; ++y)
                inverse[y] = static_cast<std::uint16_t>(~bits[y] & 0x1FF);
            // The glyph is drawn in the other colour, or in the first (then the cell's top
            // left pixel is lit).
            const auto asOther = index->find(bits);
            const auto asFirst = index->find(inverse);
            // A background is one of colours 0 to 7, so a bright colour must be the glyph's: with
            // a = 15 and b = 1 only the second reading is left.
            const bool otherOnFirst = asOther != index->end() && a <= 7;
            const bool firstOnOther = asFirst != index->end() && b <= 7;
            // Both readings can fit when a glyph's inverse is a glyph too. The first colour is
            // then the foreground unless it is black: a = 4, b = 1 reads as 4 on 1, but a = 0, b =
            // 4 as 4 on 0.
            if (otherOnFirst && (!firstOnOther || a == 0)) {
                cell.glyph = cp437ToUtf8(static_cast<std::uint8_t>(asOther->second));
                cell.fg = b;
                cell.bg = a;
            } else if (firstOnOther) {
                cell.glyph = cp437ToUtf8(static_cast<std::uint8_t>(asFirst->second));
                cell.fg = a;
                cell.bg = b;
            } else {
                cell.glyph = "?";
            }
        }
    }
    return capture;
}

}  // namespace tarnok::testing
