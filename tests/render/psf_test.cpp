#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/builtin_font.h"
#include "render/font_file.h"
#include "render/psf_font.h"
#include "render/vga_font.h"
#include "screen/cp437.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Glyph g's rows: the first row holds g, the others g's row number, so every glyph and
// row can be told apart.
std::uint8_t rowByte(int glyph, int row) {
    return static_cast<std::uint8_t>(row == 0 ? glyph : 0x80 | row);
}

// A PSF1 font of 256 or 512 glyphs, height rows each, optionally with a Unicode table that
// gives each glyph the code points listed for it (a 0xFFFE sequence marker may be among them).
Bytes psf1(int height, bool wide512, const std::vector<std::vector<unsigned>>* table) {
    Bytes b{0x36, 0x04, static_cast<std::uint8_t>((wide512 ? 1 : 0) | (table ? 2 : 0)),
            static_cast<std::uint8_t>(height)};
    const int count = wide512 ? 512 : 256;
    for (int g = 0; g < count; ++g)
        for (int r = 0; r < height; ++r)
            b.push_back(rowByte(g & 0xFF, r));
    if (table) {
        for (int g = 0; g < count; ++g) {
            if (g < static_cast<int>(table->size()))
                for (unsigned cp : (*table)[g])
                    put16(b, cp);
            put16(b, 0xFFFF);
        }
    }
    return b;
}

// A PSF2 font of count glyphs of width x height, with UTF-8 table entries per glyph.
Bytes psf2(int count, int width, int height, const std::vector<std::string>* table) {
    const int rowBytes = (width + 7) / 8;
    Bytes b{0x72, 0xB5, 0x4A, 0x86};
    put32(b, 0);
    put32(b, 32);
    put32(b, table ? 1 : 0);
    put32(b, static_cast<std::uint32_t>(count));
    put32(b, static_cast<std::uint32_t>(height * rowBytes));
    put32(b, static_cast<std::uint32_t>(height));
    put32(b, static_cast<std::uint32_t>(width));
    for (int g = 0; g < count; ++g)
        for (int r = 0; r < height; ++r)
            for (int i = 0; i < rowBytes; ++i)
                b.push_back(i == 0 ? rowByte(g & 0xFF, r) : 0x55);
    if (table) {
        for (int g = 0; g < count; ++g) {
            if (g < static_cast<int>(table->size()))
                b.insert(b.end(), (*table)[g].begin(), (*table)[g].end());
            b.push_back(0xFF);
        }
    }
    return b;
}

// Both versions, with and without a table: sizes, bitmaps and the code points found.
TEST(PsfReader, ReadsBothVersionsWithAndWithoutAUnicodeTable) {
    const std::vector<std::vector<unsigned>> table1 = {
        {0x41}, {0x2580, 0x2584}, {0x42, 0xFFFE, 0x43, 0x301}, {0x2580}};
    const std::vector<std::string> table2 = {"A", "\xE2\x96\x80\xE2\x96\x84",
                                             "B\xFE"
                                             "C\xCC\x81",
                                             "\xE2\x96\x80", "\xF0\x9F\x8E\xB2"};
    struct Case {
        const char* what;
        Bytes bytes;
        int width, height, count, rowBytes;
        bool table;
    };
    const Case cases[] = {
        {"PSF1 256", psf1(16, false, nullptr), 8, 16, 256, 1, false},
        {"PSF1 512 with table", psf1(14, true, &table1), 8, 14, 512, 1, true},
        {"PSF2 without table", psf2(300, 12, 20, nullptr), 12, 20, 300, 2, false},
        {"PSF2 with table", psf2(256, 8, 16, &table2), 8, 16, 256, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PsfFont font;
        std::string error;
        ASSERT_TRUE(parsePsf(c.bytes, font, error)) << error;
        EXPECT_EQ(c.width, font.width);
        EXPECT_EQ(c.height, font.height);
        EXPECT_EQ(c.count, font.glyphCount);
        EXPECT_EQ(c.rowBytes, font.bytesPerRow);
        EXPECT_EQ(c.table, font.hasUnicodeTable);
        // Glyph 65, first row, is 0x41: pixels 1 and 7 lit; row 3 is 0x83.
        EXPECT_TRUE(font.pixel(65, 1, 0));
        EXPECT_FALSE(font.pixel(65, 0, 0));
        EXPECT_TRUE(font.pixel(65, 7, 0));
        EXPECT_TRUE(font.pixel(65, 0, 3));
        EXPECT_TRUE(font.pixel(c.count - 1, 6, 3));
        if (!c.table) {
            EXPECT_TRUE(font.glyphOf.empty());
            continue;
        }
        EXPECT_EQ(0, font.glyphOf.at(U'A'));
        EXPECT_EQ(1, font.glyphOf.at(U'\x2580'));  // listed again for glyph 3: the first wins
        EXPECT_EQ(1, font.glyphOf.at(U'\x2584'));
        EXPECT_EQ(2, font.glyphOf.at(U'B'));
        EXPECT_EQ(0u, font.glyphOf.count(U'C'));  // only inside a sequence
        EXPECT_EQ(0u, font.glyphOf.count(U'\x0301'));
    }
    PsfFont font;
    std::string error;
    ASSERT_TRUE(parsePsf(psf2(256, 8, 16, &table2), font, error));
    EXPECT_EQ(4, font.glyphOf.at(U'\x1F3B2'));  // four-byte UTF-8
}

// Damaged files give a reason, never a half-read font.
TEST(PsfReader, RefusesBadMagicAndCutFilesWithAReason) {
    const std::vector<std::vector<unsigned>> table = {{0x41}};
    const std::vector<std::string> table2 = {"A"};
    const Bytes good1 = psf1(16, false, &table);
    const Bytes good2 = psf2(256, 8, 16, &table2);
    const auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    Bytes zeroHeight = psf1(16, false, nullptr);
    zeroHeight[3] = 0;
    Bytes wrongGlyphSize = psf2(256, 8, 16, nullptr);
    wrongGlyphSize[20] = 17;
    Bytes hugeCount = psf2(1, 8, 16, nullptr);
    hugeCount[19] = 0x7F;
    Bytes badUtf8 = good2;
    badUtf8[32 + 256 * 16] = 0xC3;  // a lead byte followed by no continuation
    badUtf8[32 + 256 * 16 + 1] = 0x41;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "unknown magic"},
        {"bad magic", {0x36, 0x05, 0, 16}, "unknown magic"},
        {"gzip not undone", {0x1F, 0x8B, 8, 0}, "unknown magic"},
        {"PSF1 header cut", {0x36, 0x04, 0}, "cut short in its header"},
        {"PSF1 glyphs cut", cut(good1, 4 + 255 * 16), "cut short: 4084 bytes"},
        {"PSF1 table cut", cut(good1, good1.size() - 1), "Unicode table is cut short"},
        {"PSF1 no rows", zeroHeight, "no rows"},
        {"PSF2 header cut", cut(good2, 31), "cut short in its header"},
        {"PSF2 glyphs cut", cut(good2, 32 + 100), "cut short"},
        {"PSF2 table cut", cut(good2, good2.size() - 1), "Unicode table is cut short"},
        {"PSF2 glyph size", wrongGlyphSize, "does not match"},
        {"PSF2 glyph count", hugeCount, "out of range"},
        {"PSF2 bad UTF-8", badUtf8, "malformed UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PsfFont font;
        std::string error;
        EXPECT_FALSE(parsePsf(c.bytes, font, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}

// Every code page 437 code finds its glyph through the table; a font that lacks some says
// which, and a font of another size is refused.
TEST(VgaFontFromPsf, MapsCodePage437ByTheTableAndNamesWhatIsMissing) {
    // Glyph g of the font is listed as the code point of code 255 - g: reversed order.
    std::vector<std::vector<unsigned>> table(256);
    for (int code = 0; code < 256; ++code)
        table[255 - code].push_back(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    VgaFont font;
    std::string error;
    PsfFont psf;
    ASSERT_TRUE(parsePsf(psf1(16, false, &table), psf, error));
    ASSERT_TRUE(makeVgaFont(psf, font, error)) << error;
    // Codes 0, 32 and 255 all stand for U+0020: they share the first glyph that lists it.
    const int spaceGlyph = psf.glyphOf.at(U' ');
    for (int code : {0x41, 0xDB, 0xDF, 0x10, 0x7F}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(rowByte(255 - code, 0), font.glyphs[code][0]);
        EXPECT_EQ(rowByte(255 - code, 9), font.glyphs[code][9]);
    }
    for (int code : {0x00, 0x20, 0xFF})
        EXPECT_EQ(rowByte(spaceGlyph, 0), font.glyphs[code][0]);

    // Without a table the glyphs are taken in order.
    ASSERT_TRUE(parsePsf(psf1(16, false, nullptr), psf, error));
    ASSERT_TRUE(makeVgaFont(psf, font, error));
    EXPECT_EQ(0xDC, font.glyphs[0xDC][0]);

    // Lacking the upper half block and the right-pointing triangle.
    auto partial = table;
    partial[255 - 0xDF].clear();
    partial[255 - 0x10].clear();
    ASSERT_TRUE(parsePsf(psf1(16, false, &partial), psf, error));
    EXPECT_FALSE(makeVgaFont(psf, font, error));
    EXPECT_EQ("the font lacks 2 code page 437 glyph(s): 0x10 (U+25BA), 0xDF (U+2580)", error);

    ASSERT_TRUE(parsePsf(psf1(14, false, &table), psf, error));
    EXPECT_FALSE(makeVgaFont(psf, font, error));
    EXPECT_EQ("the font's glyphs are 8 x 14 pixels; the VGA text screen needs 8 x 16", error);
}

// The file step: gzip-compressed and plain files read alike, a missing one is named.
TEST(FontFile, ReadsCompressedAndPlainFilesAndNamesAMissingOne) {
    testing::TempDirectory directory;
    std::vector<std::vector<unsigned>> table(256);
    for (int code = 0; code < 256; ++code)
        table[code].push_back(cp437ToUnicode(static_cast<std::uint8_t>(code)));
    const Bytes bytes = psf1(16, false, &table);
    gzFile gz = gzopen("font.psf.gz", "wb");
    ASSERT_NE(nullptr, gz);
    ASSERT_EQ(static_cast<int>(bytes.size()),
              gzwrite(gz, bytes.data(), static_cast<unsigned>(bytes.size())));
    gzclose(gz);
    std::ofstream("font.psf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::ofstream("cut.psf.gz", std::ios::binary) << "\x1f\x8b";

    for (const char* path : {"font.psf.gz", "font.psf"}) {
        SCOPED_TRACE(path);
        Bytes read;
        std::string error;
        ASSERT_TRUE(readFontFile(path, read, error)) << error;
        EXPECT_EQ(bytes, read);
        VgaFont font;
        ASSERT_TRUE(loadVgaFont(path, font, error)) << error;
        EXPECT_EQ(rowByte(0x41, 0), font.glyphs[0x41][0]);
    }
    VgaFont font;
    std::string error;
    EXPECT_FALSE(loadVgaFont("absent.psf.gz", font, error));
    EXPECT_EQ("cannot open absent.psf.gz: No such file or directory", error);
    EXPECT_FALSE(loadVgaFont("cut.psf.gz", font, error));
    EXPECT_EQ(0u, error.find("cut.psf.gz")) << error;
}

// The font the game uses: Debian's console-data default, every code page 437 glyph present.
TEST(FontFile, TheSystemConsoleFontCoversCodePage437) {
    VgaFont font;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    // The full block is solid; the upper half block, as in IBM's VGA font, is lit in rows 0-6
    // and the lower half block in rows 7-15.
    for (int y = 0; y < kGlyphHeight; ++y) {
        EXPECT_EQ(0xFF, font.glyphs[0xDB][y]) << y;
        EXPECT_EQ(y < 7 ? 0xFF : 0x00, font.glyphs[0xDF][y]) << y;
        EXPECT_EQ(y < 7 ? 0x00 : 0xFF, font.glyphs[0xDC][y]) << y;
    }
}

// Without the system's font, or with a broken one, the copy built in from the same file
// stands in, and the note says why; with it, the system's file is used and nothing is said.
TEST(FontFile, TheBuiltInCopyStandsInForAMissingOrBrokenSystemFont) {
    ASSERT_FALSE(builtInFont().empty());
    VgaFont system;
    std::string error;
    ASSERT_TRUE(loadVgaFont(kDefaultFontPath, system, error)) << error;
    VgaFont font;
    std::string note = "stale";
    ASSERT_TRUE(loadDefaultVgaFont(font, error, note)) << error;
    EXPECT_EQ("", note);
    EXPECT_TRUE(font.glyphs == system.glyphs);

    const std::string cut = ::testing::TempDir() + "cut_default.psf";
    std::FILE* file = std::fopen(cut.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite("\x36\x04\x02\x10", 1, 4, file);
    std::fclose(file);
    for (const std::string& path : {std::string("/nonexistent/default8x16.psf.gz"), cut}) {
        SCOPED_TRACE(path);
        font = VgaFont{};
        ASSERT_TRUE(loadDefaultVgaFont(font, error, note, path)) << error;
        EXPECT_NE(std::string::npos, note.find(path)) << note;
        EXPECT_NE(std::string::npos, note.find("using the font built into the program")) << note;
        EXPECT_TRUE(font.glyphs == system.glyphs);
    }
    std::remove(cut.c_str());
}

}  // namespace
}  // namespace tarnok
