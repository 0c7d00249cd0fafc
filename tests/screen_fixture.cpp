/*
 * Turns a screen into lines of text, glyph rows first and colour rows after them, and compares
 * these with a stored file or rewrites that file. The comparison relies on this order to tell
 * which half a difference lies in. Lines are split into glyphs first, so that columns count cells,
 * not bytes.
 */
#include "tests/screen_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "screen/scripted_backend.h"

namespace tarnok::testing {

namespace {

std::vector<std::string> renderFixture(const TextScreen& s) {
    std::vector<std::string> lines = visibleText(s);
    for (const std::string& colours : visibleColors(s))
        lines.push_back(colours);
    return lines;
}

// Splits a UTF-8 line into one string per glyph, so rows compare cell by cell.
std::vector<std::string> glyphs(const std::string& line) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // The lead byte tells the length of the glyph: 0xE2 is below 0xF0 but not below 0xE0, so
        // it takes 3 bytes. This holds only while i stands on a lead byte.
        const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        out.push_back(line.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

std::string compareWithFixture(const TextScreen& s, const std::string& name) {
    const std::string path = std::string(TARNOK_FIXTURE_DIR) + "/" + name + ".txt";
    const std::vector<std::string> actual = renderFixture(s);
    const char* update = std::getenv("TARNOK_UPDATE_FIXTURES");
    // Only the exact value "1" rewrites the file; nothing is compared then.
    if (update && std::string(update) == "1") {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : actual)
            out << line << '\n';
        return out ? "" : "cannot write " + path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing fixture " + path;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        expected.push_back(line);
    // The loop below indexes expected by actual's row numbers, so the counts must agree first.
    if (expected.size() != actual.size())
        return path + ": " + std::to_string(expected.size()) + " lines, expected 50";
    std::ostringstream diff;
    int reported = 0;
    for (std::size_t r = 0; r < actual.size() && reported < 10; ++r) {
        const auto want = glyphs(expected[r]);
        const auto got = glyphs(actual[r]);
        for (std::size_t c = 0; c < std::max(want.size(), got.size()); ++c) {
            const std::string w = c < want.size() ? want[c] : "<none>";
            const std::string g = c < got.size() ? got[c] : "<none>";
            if (w == g) continue;
            const bool colours = r >= static_cast<std::size_t>(kRows);
            // With 25 rows, index 30 is reported as colour row 6.
            diff << (colours ? "colour" : "glyph") << " at row " << (r % kRows) + 1 << ", column "
                 << c + 1 << ": expected '" << w << "', got '" << g << "'\n";
            diff << "  expected: " << expected[r] << "\n  actual:   " << actual[r] << "\n";
            ++reported;
            // One difference per row is enough, as the whole row is printed with it.
            break;
        }
    }
    return diff.str();
}

}  // namespace tarnok::testing
