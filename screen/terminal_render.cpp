// Drawing for the terminal backend: glyphs, colours, blinking, the cursor, and what stays
// behind when the program ends.
#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cstring>
#include <cwchar>

#include "screen/cp437.h"
#include "screen/terminal_backend.h"

namespace tarnok {

namespace {

// One full blink cycle of the PC's text blink (about 2.2 per second): half on, half off.
constexpr std::chrono::milliseconds kBlinkHalf{227};

// Where the locale cannot show a glyph: a curses line-drawing character (its ACS letter),
// and the ASCII character that stands in for it in plain text.
struct Fallback {
    char acs = 0;
    char plain = '?';
    bool reversed = false;
};

// ASCII look-alikes of codes 1-31, 127-175 and 224-254.
constexpr char kPlainLow[] = " oOv+++oooomf!!*><|!PS_|^v><L-^v";
constexpr char kPlainHigh[] = "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char kPlainGreek[] = "aBGpEoutOOOd8oen=+><()/~'..vn2#";
static_assert(sizeof kPlainLow == 32 + 1 && sizeof kPlainHigh == 49 + 1 &&
              sizeof kPlainGreek == 31 + 1);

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
    return {0, ' '};
}

// Whether the locale can write this character in one cell.
bool localeShows(wchar_t wide) {
    if (wcwidth(wide) != 1) return false;
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, wide, &state) != static_cast<std::size_t>(-1);
}

// PC colour numbers 0-7 in curses' numbering.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

void TerminalBackend::buildGlyphs() {
    for (int code = 0; code < 256; ++code) {
        Glyph& glyph = glyphs_[code];
        const Fallback fallback = fallbackFor(code);
        glyph.plain = fallback.plain;
        const auto wide = static_cast<wchar_t>(cp437ToUnicode(static_cast<std::uint8_t>(code)));
        if (localeShows(wide)) {
            glyph.wide = wide;
        } else if (fallback.reversed) {
            glyph.reversed = true;
        } else if (fallback.acs) {
            glyph.narrow = static_cast<unsigned>(NCURSES_ACS(fallback.acs));
        } else {
            glyph.narrow = static_cast<unsigned char>(fallback.plain);
        }
    }
}

// One pair per foreground and background, painted black explicitly so that a light
// terminal theme still shows the black screen. Pair number: 1 + fg + fgCount * bg.
void TerminalBackend::buildColors() {
    colorMode_ = ColorMode::None;
    if (!has_colors() || start_color() == ERR || COLORS < 8) return;
    colorMode_ = COLORS >= 16 && COLOR_PAIRS > 128 ? ColorMode::Sixteen : ColorMode::Eight;
    const int foregrounds = colorMode_ == ColorMode::Sixteen ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
            const int pair = 1 + fg + foregrounds * bg;
            if (pair >= COLOR_PAIRS) continue;
            init_pair(static_cast<short>(pair),
                      static_cast<short>(kCursesColor[fg & 7] + (fg >= 8 ? 8 : 0)),
                      kCursesColor[bg]);
        }
    }
    wbkgd(stdscr, ' ' | COLOR_PAIR(1 + 7));  // light grey on black
}

bool TerminalBackend::blinkOnNow() const {
    const auto elapsed = std::chrono::steady_clock::now() - blinkEpoch_;
    return (elapsed / kBlinkHalf) % 2 == 0;
}

std::chrono::steady_clock::time_point TerminalBackend::nextBlinkChange() const {
    const auto elapsed = std::chrono::steady_clock::now() - blinkEpoch_;
    return blinkEpoch_ + kBlinkHalf * (elapsed / kBlinkHalf + 1);
}

// Brings the terminal in line with the wanted frame, writing only the cells that differ from
// what it shows and flushing once. Returns at once when nothing changed, since the game
// calls it before every poll.
void TerminalBackend::render() {
    if (tooSmall_) {
        if (!requestShown_) drawResizeRequest();
        return;
    }
    const bool blinkOn = blinkOnNow();
    const bool blinkChanged = wantedBlinks_ && blinkOn != shownBlinkOn_;
    const int cursorState = wanted_.cursorVisible ? (wanted_.tallCursor ? 2 : 1) : 0;
    const bool cursorMoved = cursorState != 0 && (wanted_.row != shownCursorRow_ ||
                                                  wanted_.column != shownCursorColumn_);
    if (shownValid_ && !wantedChanged_ && !blinkChanged && !cursorMoved &&
        cursorState == shownCursorState_)
        return;

    bool drawn = false;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Cell cell = wanted_.page[r][c];
            if (attrBlink(cell.attr) && !blinkOn) cell.code = ' ';
            Cell& shown = shown_[r][c];
            if (shownValid_ && shown.code == cell.code && shown.attr == cell.attr) continue;
            drawCell(r, c, cell);
            shown = cell;
            drawn = true;
        }
    }
    shownValid_ = true;
    shownBlinkOn_ = blinkOn;
    wantedChanged_ = false;
    if (cursorState != 0) {
        leaveok(stdscr, FALSE);
        wmove(stdscr, originRow_ + wanted_.row - 1, originColumn_ + wanted_.column - 1);
        shownCursorRow_ = wanted_.row;
        shownCursorColumn_ = wanted_.column;
    } else {
        leaveok(stdscr, TRUE);  // a hidden cursor may stay wherever writing left it
    }
    if (drawn || cursorMoved) wrefresh(stdscr);
    if (cursorState != shownCursorState_) showCursor();
}

void TerminalBackend::drawCell(int row, int column, Cell cell) {
    const Glyph& glyph = glyphs_[cell.code];
    const int fg = attrForeground(cell.attr);
    const int bg = attrBackground(cell.attr);
    attr_t attributes = A_NORMAL;
    int pair = 0;
    switch (colorMode_) {
        case ColorMode::Sixteen:
            pair = 1 + fg + 16 * bg;
            break;
        case ColorMode::Eight:
            pair = 1 + (fg & 7) + 8 * bg;
            if (pair >= COLOR_PAIRS) pair = 1 + 8 * bg;
            if (fg >= 8) attributes |= A_BOLD;
            break;
        case ColorMode::None:
            if (fg >= 8) attributes |= A_BOLD;
            if (bg != 0) attributes |= A_REVERSE;
            break;
    }
    if (glyph.reversed) attributes ^= A_REVERSE;
    const int y = originRow_ + row;
    const int x = originColumn_ + column;
    if (glyph.wide) {
        const wchar_t text[2] = {glyph.wide, 0};
        cchar_t styled;
        setcchar(&styled, text, attributes, static_cast<short>(pair), nullptr);
        mvwadd_wch(stdscr, y, x, &styled);
    } else {
        const chtype ch = glyph.reversed ? ' ' : static_cast<chtype>(glyph.narrow);
        mvwaddch(stdscr, y, x, ch | attributes | COLOR_PAIR(pair));
    }
}

// Shown instead of the game while the terminal is smaller than the screen it needs.
void TerminalBackend::drawResizeRequest() {
    const std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
    const std::string lines[] = {"Please enlarge the terminal", "to 80 x 25 (now " + size + ")."};
    werase(stdscr);
    wattrset(stdscr, colorMode_ == ColorMode::None ? A_NORMAL : COLOR_PAIR(1 + 7));
    const int top = std::max(0, LINES / 2 - 1);
    for (int i = 0; i < 2 && top + i < LINES; ++i) {
        const int x = std::max(0, (COLS - static_cast<int>(lines[i].size())) / 2);
        mvwaddnstr(stdscr, top + i, x, lines[i].c_str(), COLS - x);
    }
    wattrset(stdscr, A_NORMAL);
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
    if (shownCursorState_ != 0) {
        curs_set(0);
        shownCursorState_ = 0;
    }
    requestShown_ = true;
    shownValid_ = false;
}

// Visibility through curs_set, then the shape through DECSCUSR, since curs_set may reset it.
// Without DECSCUSR the terminal's "very visible" cursor stands in for the tall block.
void TerminalBackend::showCursor() {
    const int state = wanted_.cursorVisible ? (wanted_.tallCursor ? 2 : 1) : 0;
    const bool shapes = !underlineCursor_.empty();
    curs_set(state == 0 ? 0 : (state == 2 && !shapes ? 2 : 1));
    if (state != 0 && shapes) {
        writeRaw(state == 2 ? blockCursor_ : underlineCursor_);
        cursorShapeChanged_ = true;
    }
    shownCursorState_ = state;
}

void TerminalBackend::writeRaw(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(outputFd_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The page as lines of text in the locale's characters, without trailing blanks or blank
// rows at the end, for what stays on the terminal after the program.
std::string TerminalBackend::pageAsText(const Page& page) const {
    std::vector<std::string> rows;
    for (const auto& cells : page) {
        std::string row;
        std::size_t kept = 0;
        for (const Cell& cell : cells) {
            const Glyph& glyph = glyphs_[cell.code];
            if (glyph.wide) {
                char bytes[MB_LEN_MAX];
                std::mbstate_t state{};
                const std::size_t n = std::wcrtomb(bytes, glyph.wide, &state);
                row.append(bytes, n == static_cast<std::size_t>(-1) ? 0 : n);
            } else {
                row += glyph.plain;
            }
            if (cell.code != ' ' && cell.code != 0 && cell.code != 255) kept = row.size();
        }
        row.resize(kept);
        rows.push_back(row);
    }
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    std::string text;
    for (const std::string& row : rows)
        text += row + "\n";
    return text;
}

}  // namespace tarnok
