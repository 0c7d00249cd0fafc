/*
 * Builds the table of 256 character codes from a parsed font, after checking that its glyphs have
 * the size the cell needs. It goes through all codes even when some are missing, so one error
 * reports the full count; font is then partly filled and should not be used.
 */
#include "render/vga_font.h"

#include <cstdio>

#include "screen/cp437.h"

namespace tarnok {

namespace {

std::string hexCode(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

bool makeVgaFont(const PsfFont& psf, VgaFont& font, std::string& error) {
    if (psf.width != kGlyphWidth || psf.height != kGlyphHeight) {
        error = "the font's glyphs are " + std::to_string(psf.width) + " x " +
                std::to_string(psf.height) + " pixels; the VGA text screen needs 8 x 16";
        return false;
    }
    // A font with a table may have fewer glyphs, because several codes can share one; without a
    // table the code itself is the index and must reach 255.
    if (!psf.hasUnicodeTable && psf.glyphCount < 256) {
        error = "the font has no Unicode table and fewer than 256 glyphs";
        return false;
    }
    std::string missing;
    int missingCount = 0;
    for (int code = 0; code < 256; ++code) {
        int glyph = code;
        if (psf.hasUnicodeTable) {
            const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(code));
            const auto found = psf.glyphOf.find(cp);
            if (found == psf.glyphOf.end()) {
                // All missing codes are counted but only the first eight are spelled out, keeping
                // the message short.
                if (++missingCount <= 8)
                    missing += (missing.empty() ? "" : ", ") + hexCode("0x%02X", code) +
                               hexCode(" (U+%04X)", static_cast<unsigned>(cp));
                continue;
            }
            glyph = found->second;
        }
        // One byte per row and 16 rows per glyph, as the size check ensured, so glyph 2 starts at
        // byte 32.
        for (int y = 0; y < kGlyphHeight; ++y)
            font.glyphs[code][y] = psf.bitmaps[static_cast<std::size_t>(glyph) * kGlyphHeight + y];
    }
    if (missingCount > 0) {
        error = "the font lacks " + std::to_string(missingCount) +
                " code page 437 glyph(s): " + missing + (missingCount > 8 ? ", ..." : "");
        return false;
    }
    return true;
}

}  // namespace tarnok
