#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "render/psf_font.h"

namespace tarnok {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// The 8 x 16 glyphs of the 256 code page 437 codes, as the VGA's character generator holds
// them: one byte per row, the leftmost pixel in bit 7.
struct VgaFont {
    std::array<std::array<std::uint8_t, kGlyphHeight>, 256> glyphs{};
};

// Picks each code page 437 code's glyph out of a console font: by the font's Unicode table,
// or by position when it has none (such a font is taken to be in code page 437 order).
// Fails with a message naming the missing glyphs, or the wrong size, rather than drawing
// blanks.
bool makeVgaFont(const PsfFont& psf, VgaFont& font, std::string& error);

}  // namespace tarnok
