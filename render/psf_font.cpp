/*
 * Recognises the font version by its leading bytes, validates the header, copies the glyph bitmaps
 * and then reads the optional Unicode table that follows them. That order matters: the bitmap size
 * comes from the header fields, and the table's offset comes from the bitmap size. Each step
 * returns false with a reason in error, which ends the parse. Bytes beyond the last part read are
 * ignored.
 */
#include "render/psf_font.h"

#include <cstddef>

#include "screen/cp437.h"

namespace tarnok {

namespace {

constexpr std::uint8_t kPsf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t kPsf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t kPsf1Mode512 = 0x01;
constexpr std::uint8_t kPsf1ModeHasTab = 0x02;
constexpr std::uint8_t kPsf1ModeSeq = 0x04;
constexpr std::uint32_t kPsf2HasUnicodeTable = 0x01;
// Far beyond any console font; keeps the size arithmetic away from overflow.
constexpr std::uint32_t kMaxGlyphs = 65536;
constexpr std::uint32_t kMaxSide = 256;

// Reads four bytes with the lowest first, so 20 00 00 00 in hex gives 32. The caller must have
// checked that at + 3 is inside the span. The top byte is widened before its shift so that it
// cannot run into the sign bit of an int.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// try_emplace leaves an existing entry alone, which is what makes the first glyph win for a
// repeated code point.
void noteGlyph(PsfFont& font, char32_t cp, int glyph) {
    font.glyphOf.try_emplace(cp, glyph);
}

// PSF1: per glyph, 16-bit code points up to 0xFFFF; 0xFFFE starts sequences (several code
// points drawn as one glyph), which a cell of one character never needs.
bool readPsf1Table(std::span<const std::uint8_t> b, std::size_t at, PsfFont& font,
                   std::string& error) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            // Each glyph's list must end with its own 0xFFFF, so a table that runs out before the
            // last glyph is an error even if every entry so far was readable.
            if (at + 2 > b.size()) {
                error = "the font's Unicode table is cut short";
                return false;
            }
            const unsigned value = b[at] | (b[at + 1] << 8);
            at += 2;
            if (value == 0xFFFF) break;
            if (value == 0xFFFE) {
                inSequence = true;
            } else if (!inSequence) {
                // Values inside sequences are read past but not recorded; mapping them would tie a
                // single character to a glyph meant for a combination.
                noteGlyph(font, static_cast<char32_t>(value), glyph);
            }
        }
    }
    return true;
}

// PSF2: per glyph, UTF-8 characters up to 0xFF; 0xFE starts sequences.
bool readPsf2Table(std::span<const std::uint8_t> b, std::size_t at, PsfFont& font,
                   std::string& error) {
    for (int glyph = 0; glyph < font.glyphCount; ++glyph) {
        bool inSequence = false;
        for (;;) {
            if (at >= b.size()) {
                error = "the font's Unicode table is cut short";
                return false;
            }
            // The two marker bytes are tested before decoding because neither can occur in UTF-8;
            // the decoder would have to reject them.
            if (b[at] == 0xFF) {
                ++at;
                break;
            }
            if (b[at] == 0xFE) {
                inSequence = true;
                ++at;
                continue;
            }
            char32_t cp = 0;
            const std::size_t length = decodeUtf8(b, at, cp);
            if (length == 0) {
                error = "the font's Unicode table holds malformed UTF-8";
                return false;
            }
            at += length;
            // Characters in a sequence are still decoded, since their length is needed to find the
            // next one, and malformed ones fail the font there too.
            if (!inSequence) noteGlyph(font, cp, glyph);
        }
    }
    return true;
}

bool takeBitmaps(std::span<const std::uint8_t> b, std::size_t at, PsfFont& font,
                 std::string& error) {
    // The first factor is widened so the whole product is computed in size_t. For 256 glyphs of 16
    // one-byte rows it is 4096, so a version 1 file with its 4-byte header needs at least 4100
    // bytes.
    const std::size_t size =
        static_cast<std::size_t>(font.glyphCount) * font.height * font.bytesPerRow;
    if (at + size > b.size()) {
        error = "the font file is cut short: " + std::to_string(b.size()) + " bytes, its " +
                std::to_string(font.glyphCount) + " glyphs need " + std::to_string(at + size);
        return false;
    }
    font.bitmaps.assign(b.begin() + static_cast<std::ptrdiff_t>(at),
                        b.begin() + static_cast<std::ptrdiff_t>(at + size));
    return true;
}

bool parsePsf1(std::span<const std::uint8_t> b, PsfFont& font, std::string& error) {
    if (b.size() < 4) {
        error = "the font file is cut short in its header";
        return false;
    }
    const std::uint8_t mode = b[2];
    font.width = 8;
    font.height = b[3];
    font.bytesPerRow = 1;
    font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    // Either flag alone announces a table, and the table is read the same way for both.
    font.hasUnicodeTable = (mode & (kPsf1ModeHasTab | kPsf1ModeSeq)) != 0;
    if (font.height == 0) {
        error = "the font's glyphs have no rows";
        return false;
    }
    if (!takeBitmaps(b, 4, font, error)) return false;
    return !font.hasUnicodeTable || readPsf1Table(b, 4 + font.bitmaps.size(), font, error);
}

bool parsePsf2(std::span<const std::uint8_t> b, PsfFont& font, std::string& error) {
    if (b.size() < 32) {
        error = "the font file is cut short in its header";
        return false;
    }
    const std::uint32_t headerSize = le32(b, 8);
    const std::uint32_t flags = le32(b, 12);
    const std::uint32_t count = le32(b, 16);
    const std::uint32_t glyphBytes = le32(b, 20);
    const std::uint32_t height = le32(b, 24);
    const std::uint32_t width = le32(b, 28);
    // Checked while the values are still unsigned and before any arithmetic. At these limits the
    // bitmaps come to 65536 * 256 * 32 bytes, or 2^29.
    if (count == 0 || count > kMaxGlyphs || height == 0 || height > kMaxSide || width == 0 ||
        width > kMaxSide) {
        error = "the font's sizes are out of range";
        return false;
    }
    font.width = static_cast<int>(width);
    font.height = static_cast<int>(height);
    // Rounds up to whole bytes: a width of 8 gives 1 byte per row, a width of 9 gives 2.
    font.bytesPerRow = static_cast<int>((width + 7) / 8);
    font.glyphCount = static_cast<int>(count);
    font.hasUnicodeTable = (flags & kPsf2HasUnicodeTable) != 0;
    // The bitmap size is later computed from width and height, so a file that states another glyph
    // size would have its glyphs read at the wrong offsets.
    if (glyphBytes != height * static_cast<std::uint32_t>(font.bytesPerRow)) {
        error = "the font's glyph size does not match its width and height";
        return false;
    }
    // The bitmaps start at headerSize, not at a fixed 32, so a longer header is skipped whole; a
    // smaller value would make header fields count as pixels.
    if (headerSize < 32) {
        error = "the font's header size is out of range";
        return false;
    }
    if (!takeBitmaps(b, headerSize, font, error)) return false;
    return !font.hasUnicodeTable || readPsf2Table(b, headerSize + font.bitmaps.size(), font, error);
}

bool startsWith(std::span<const std::uint8_t> b, std::span<const std::uint8_t> magic) {
    if (b.size() < magic.size()) return false;
    for (std::size_t i = 0; i < magic.size(); ++i)
        if (b[i] != magic[i]) return false;
    return true;
}

}  // namespace

bool parsePsf(std::span<const std::uint8_t> bytes, PsfFont& font, std::string& error) {
    // Starting from an empty font keeps the glyph map of an earlier parse from winning over this
    // file's entries.
    font = PsfFont{};
    if (startsWith(bytes, kPsf2Magic)) return parsePsf2(bytes, font, error);
    if (startsWith(bytes, kPsf1Magic)) return parsePsf1(bytes, font, error);
    error = "not a PSF console font (unknown magic number)";
    return false;
}

}  // namespace tarnok
