/*
 * Builds the table that says what to send a terminal for each of the 256 code page 437 codes. Each
 * code is turned into Unicode and tried in the current locale first; a fallback chosen by a fixed
 * switch and three ASCII tables is used only when that fails. The result depends on the LC_CTYPE
 * locale in force during the call, so a locale set afterwards does not change a table already
 * built.
 */
#include "frontends/terminal/terminal_glyphs.h"

#include <climits>
#include <cwchar>

#include "screen/cp437.h"

namespace tarnok {

namespace {

// Where the locale cannot show a glyph: a curses line-drawing character (its ACS letter),
// and the ASCII character that stands in for it in plain text.
struct Fallback {
    // Zero means that no line-drawing character stands for the code.
    char acs = 0;
    char plain = '?';
    bool reversed = false;
};

// ASCII look-alikes of codes 1-31, 127-175 and 224-254.
constexpr char kPlainLow[] = " oOv+++oooomf!!*><|!PS_|^v><L-^v";
// Starts at code 127, so 0x80 (128) is index 1, 'C'.
constexpr char kPlainHigh[] = "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char kPlainGreek[] = "aBGpEoutOOOd8oen=+><()/~'..vn2#";
// The extra 1 is the terminating NUL. A character dropped from a table would shift every
// look-alike after it and let the last code read past the text.
static_assert(sizeof kPlainLow == 32 + 1 && sizeof kPlainHigh == 49 + 1 &&
              sizeof kPlainGreek == 31 + 1);

// The switch comes before the tables and wins over them: 0x1C gives '+' here, not the 'L' at its
// place in kPlainLow. Single and double box lines share one entry, so 0xDA and 0xC9 both become
// the corner 'l'.
Fallback fallbackFor(int code) {
    switch (code) {
        case 0xB3:
        case 0xBA:
            return {'x', '|'};
        case 0xC4:
        case 0xCD:
            return {'q', '-'};
        case 0xDA:
        case 0xC9:
        case 0xD5:
        case 0xD6:
            return {'l', '+'};
        case 0xBF:
        case 0xBB:
        case 0xB8:
        case 0xB7:
            return {'k', '+'};
        case 0xC0:
        case 0xC8:
        case 0xD4:
        case 0xD3:
        case 0x1C:
            return {'m', '+'};
        case 0xD9:
        case 0xBC:
        case 0xBE:
        case 0xBD:
            return {'j', '+'};
        case 0xC3:
        case 0xCC:
        case 0xC6:
        case 0xC7:
            return {'t', '+'};
        case 0xB4:
        case 0xB9:
        case 0xB5:
        case 0xB6:
            return {'u', '+'};
        case 0xC2:
        case 0xCB:
        case 0xD1:
        case 0xD2:
            return {'w', '+'};
        case 0xC1:
        case 0xCA:
        case 0xCF:
        case 0xD0:
            return {'v', '+'};
        case 0xC5:
        case 0xCE:
        case 0xD7:
        case 0xD8:
            return {'n', '+'};
        case 0xB0:
        case 0xB1:
        case 0xB2:
            return {'a', '#'};
        case 0xDB:
            return {0, '#', true};  // the full block: a reversed blank is exact
        case 0xDD:
        case 0xDE:
        case 0xFE:
        case 0x16:
            return {'0', '#'};
        case 0xDC:
            return {'s', '_'};
        case 0xDF:
            return {'o', '-'};
        case 0x07:
        case 0x08:
        case 0xF9:
            return {'~', 'o'};
        case 0xF8:
            return {'f', '\''};
        case 0xF1:
            return {'g', '#'};
        case 0xE3:
            return {'{', '*'};
        case 0xF3:
            return {'y', '<'};
        case 0xF2:
            return {'z', '>'};
        case 0x9C:
            return {'}', 'L'};
        case 0x04:
            return {'`', '+'};
        case 0x10:
        case 0x1A:
            return {'+', '>'};
        case 0x11:
        case 0x1B:
            return {',', '<'};
        case 0x18:
        case 0x1E:
            return {'-', '^'};
        case 0x19:
        case 0x1F:
            return {'.', 'v'};
        default:
            break;
    }
    if (code >= 32 && code < 127) return {0, static_cast<char>(code)};
    if (code < 32) return {0, kPlainLow[code]};
    if (code < 176) return {0, kPlainHigh[code - 127]};
    if (code >= 224 && code < 255) return {0, kPlainGreek[code - 224]};
    // Only 255 gets here, since the switch takes every code from 176 to 223.
    return {0, ' '};
}

// The locale's bytes for a character that takes one cell, or "" when it cannot write it.
std::string localeBytes(wchar_t wide) {
    // wcwidth gives -1 for what the locale cannot print, 0 for NUL and 2 for wide characters; any
    // of these would upset the one-cell grid.
    if (wcwidth(wide) != 1) return {};
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(bytes, wide, &state);
    return n == static_cast<std::size_t>(-1) ? std::string{} : std::string(bytes, n);
}

}  // namespace

std::array<TerminalGlyph, 256> buildTerminalGlyphs(const TerminalWriter& writer) {
    std::array<TerminalGlyph, 256> glyphs;
    for (int code = 0; code < 256; ++code) {
        TerminalGlyph& glyph = glyphs[code];
        const Fallback fallback = fallbackFor(code);
        const auto wide = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
        // Set before the locale is tried, so it holds whichever form the glyph takes.
        glyph.blank = wide == L' ';
        const std::string local = localeBytes(wide);
        if (!local.empty()) {
            glyph.bytes = glyph.plain = local;
            continue;
        }
        // Text printed after curses has neither line drawing nor reverse video, so the ASCII
        // look-alike is kept even when the terminal is sent something better.
        glyph.plain = std::string(1, fallback.plain);
        if (fallback.reversed) {
            glyph.reversed = true;
            glyph.bytes = " ";
        } else if (const char c = writer.lineDrawing(fallback.acs)) {
            // A zero from the writer leads on to the look-alike: 0xC9 is sent as the writer's
            // character for 'l', or else as '+'.
            glyph.lineDrawing = true;
            glyph.bytes = std::string(1, c);
        } else {
            glyph.bytes = glyph.plain;
        }
    }
    return glyphs;
}

}  // namespace tarnok
