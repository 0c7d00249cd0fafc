#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarnok {

// A console font in PC Screen Font format, version 1 or 2, as read from its (already
// decompressed) bytes: the glyph bitmaps and, when the file has one, its Unicode table.
struct PsfFont {
    int width = 0;   // pixels
    int height = 0;  // pixels
    int glyphCount = 0;
    int bytesPerRow = 0;  // each bitmap row is padded to whole bytes, leftmost pixel in bit 7
    std::vector<std::uint8_t> bitmaps;  // glyphCount * height * bytesPerRow
    bool hasUnicodeTable = false;
    // Code point -> glyph index; when a code point is listed twice the first glyph wins.
    std::unordered_map<char32_t, int> glyphOf;

    bool pixel(int glyph, int x, int y) const {
        const std::size_t row = (static_cast<std::size_t>(glyph) * height + y) * bytesPerRow;
        return (bitmaps[row + x / 8] >> (7 - x % 8)) & 1;
    }
};

// Parses a PSF1 or PSF2 file. On failure returns false with a one-line reason in error
// (not a PSF font, a file cut short, sizes out of range) and leaves font unspecified.
bool parsePsf(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error);

}  // namespace tarnok
