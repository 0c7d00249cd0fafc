// The terminal's screen: the visible page as the terminal is to show it, blinking, the
// cursor, the request to enlarge a small terminal, and the text left behind when the program
// ends.
#include <sys/ioctl.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "frontends/terminal/terminal_screen.h"

namespace tarnok {

namespace {

// A frame whose write blocks this long, or output this far behind, means the line cannot
// keep up.
constexpr std::chrono::milliseconds kBackedUpWrite{100};
constexpr int kBackedUpBytes = 4096;

// The cell as the terminal is to show it: blinking text gone in the off phase (or left to the
// terminal, its blink bit kept), and every blank alike whatever its foreground, since only
// its background shows.
Cell visibleForm(Cell cell, bool blinkOn, bool terminalBlinks,
                 const std::array<TerminalGlyph, 256>& glyphs) {
    if (attrBlink(cell.attr) && !blinkOn) cell.code = ' ';
    if (!terminalBlinks) cell.attr &= 0x7F;
    if (glyphs[cell.code].blank) {
        cell.code = ' ';
        cell.attr = makeAttr(7, attrBackground(cell.attr));
    }
    return cell;
}

TerminalStyle styleOf(Cell cell, const TerminalGlyph& glyph) {
    return {attrForeground(cell.attr), attrBackground(cell.attr), glyph.reversed, glyph.lineDrawing,
            attrBlink(cell.attr)};
}

}  // namespace

void TerminalScreen::open(std::FILE* file, int fd, int goneFd, const Colors& colors,
                          bool slowLine) {
    file_ = file;
    fd_ = fd;
    goneFd_ = goneFd;
    writer_.load(colors.monochrome, colors.depth, colors.colorTerm);
    terminalBlink_ = writer_.hasBlink() && slowLine;
    glyphs_ = buildTerminalGlyphs(writer_);
}

void TerminalScreen::want(const TextScreen& screen) {
    const Page& page = screen.pages[screen.visiblePage & 1];
    if (std::memcmp(&page, &wanted_.page, sizeof(Page)) != 0) {
        wanted_.page = page;
        wantedBlinks_ = false;
        for (const auto& row : page)
            for (const Cell& cell : row)
                wantedBlinks_ = wantedBlinks_ || attrBlink(cell.attr);
        wantedChanged_ = true;
    }
    const bool tall = screen.cursorLast - screen.cursorFirst >= 3;
    if (screen.row != wanted_.row || screen.column != wanted_.column ||
        screen.cursorVisible != wanted_.cursorVisible || tall != wanted_.tallCursor) {
        wanted_.row = std::clamp(screen.row, 1, kRows);
        wanted_.column = std::clamp(screen.column, 1, kColumns);
        wanted_.cursorVisible = screen.cursorVisible;
        wanted_.tallCursor = tall;
        wantedChanged_ = true;
    }
}

void TerminalScreen::resize(int rows, int columns) {
    terminalRows_ = rows;
    terminalColumns_ = columns;
    writer_.setSize(terminalRows_, terminalColumns_);
    tooSmall_ = terminalRows_ < kRows || terminalColumns_ < kColumns;
    originRow_ = tooSmall_ ? 0 : (terminalRows_ - kRows) / 2;
    originColumn_ = tooSmall_ ? 0 : (terminalColumns_ - kColumns) / 2;
    shownValid_ = false;
    requestShown_ = false;
    shownCursorState_ = -1;
}

void TerminalScreen::writeReset() {
    writer_.reset();
    flushOutput();
}

void TerminalScreen::send(std::string_view sequence) {
    writer_.putControl(sequence);
    flushOutput();
}

void TerminalScreen::leave(bool keepScreen) {
    if (keepScreen)
        writer_.moveTo(std::min(terminalRows_ - 1, originRow_ + kRows), 0);
    else
        writer_.clearPlain();
}

bool TerminalScreen::blinkOnAt(Clock::time_point now) const {
    return blink_->phaseAt(now).text;
}

std::chrono::steady_clock::time_point TerminalScreen::nextBlinkChange() const {
    if (!wantedBlinks_ || tooSmall_ || terminalBlink_)
        return std::chrono::steady_clock::time_point::max();
    return blink_->nextChange(Clock::now(), {.text = true, .cursor = false});
}

// Brings the terminal in line with the wanted frame, sending only the cells that differ
// from what it shows, in one write. Returns at once when nothing changed, since the game
// calls it before every poll.
void TerminalScreen::render(Clock::time_point now) {
    if (tooSmall_) {
        if (!requestShown_) drawResizeRequest();
        return;
    }
    const bool evenBlink = wantedBlinks_ && !terminalBlink_;
    const bool blinkOn = evenBlink ? blinkOnAt(now) : terminalBlink_ || shownBlinkOn_;
    const bool blinkChanged = evenBlink && blinkOn != shownBlinkOn_;
    const int cursorState = wanted_.cursorVisible ? (wanted_.tallCursor ? 2 : 1) : 0;
    const bool cursorMoved = cursorState != 0 && (wanted_.row != shownCursorRow_ ||
                                                  wanted_.column != shownCursorColumn_);
    if (shownValid_ && !wantedChanged_ && !blinkChanged && !cursorMoved &&
        cursorState == shownCursorState_)
        return;

    if (!shownValid_) repaintAll();
    for (int r = 0; r < kRows; ++r) {
        int last = -1;  // the last column written in this row
        for (int c = 0; c < kColumns; ++c) {
            const Cell cell = visibleForm(wanted_.page[r][c], blinkOn, terminalBlink_, glyphs_);
            Cell& shown = shown_[r][c];
            if (shown.code == cell.code && shown.attr == cell.attr) continue;
            // A gap of unchanged cells since the last one written is written again where
            // that costs fewer bytes than jumping over it: a blank, say, is one byte where
            // the move is four.
            if (last >= 0 && c > last + 1) {
                TerminalWriter::StyleState across = writer_.styleState();
                std::size_t writeBytes = 0;
                for (int g = last + 1; g < c; ++g)
                    writeBytes += cellCost(across, shown_[r][g]);
                writeBytes += cellCost(across, cell);
                TerminalWriter::StyleState over = writer_.styleState();
                const std::size_t moveBytes =
                    writer_.moveCost(originRow_ + r, originColumn_ + c) + cellCost(over, cell);
                if (writeBytes < moveBytes)
                    for (int g = last + 1; g < c; ++g)
                        drawCell(r, g, shown_[r][g]);
            }
            drawCell(r, c, cell);
            shown = cell;
            last = c;
        }
    }
    shownValid_ = true;
    shownBlinkOn_ = blinkOn;
    wantedChanged_ = false;
    if (cursorState != 0) {
        writer_.moveTo(originRow_ + wanted_.row - 1, originColumn_ + wanted_.column - 1);
        shownCursorRow_ = wanted_.row;
        shownCursorColumn_ = wanted_.column;
    }
    writer_.setCursor(cursorState);  // after the move, so that it appears in its place
    shownCursorState_ = cursorState;
    const auto writeStart = std::chrono::steady_clock::now();
    flushOutput();
    noteOutputPace(std::chrono::steady_clock::now() - writeStart);
}

void TerminalScreen::flushOutput() {
    writer_.flush(fd_, goneFd_);
}

// Once for the rest of the run: a line that backed up once (ssh over a slow link) will again.
void TerminalScreen::noteOutputPace(std::chrono::steady_clock::duration writeTook) {
    if (terminalBlink_ || !writer_.hasBlink()) return;
    int queued = 0;
    if (writeTook < kBackedUpWrite &&
        (ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued < kBackedUpBytes))
        return;
    terminalBlink_ = true;
    wantedChanged_ = true;
}

// The whole terminal black and blank, the margins around the game's screen included.
void TerminalScreen::repaintAll() {
    if (!writer_.clearAll()) {
        writer_.setStyle(TerminalStyle{});
        for (int y = 0; y < terminalRows_; ++y) {
            writer_.moveTo(y, 0);
            for (int x = 0; x < terminalColumns_; ++x)
                if (writer_.lastCellWritable() || y < terminalRows_ - 1 || x < terminalColumns_ - 1)
                    writer_.put(" ");
        }
    }
    for (auto& row : shown_)
        row.fill(Cell{' ', makeAttr(7, 0)});
    shownValid_ = true;
}

void TerminalScreen::drawCell(int row, int column, Cell cell) {
    const int y = originRow_ + row;
    const int x = originColumn_ + column;
    if (!writer_.lastCellWritable() && y == terminalRows_ - 1 && x == terminalColumns_ - 1) return;
    const TerminalGlyph& glyph = glyphs_[cell.code];
    writer_.moveTo(y, x);
    const TerminalStyle style = styleOf(cell, glyph);
    if (!glyph.blank || !writer_.blankLooksAlike(writer_.styleState(), style))
        writer_.setStyle(style);
    writer_.put(glyph.bytes);
}

// The bytes of one cell written at the cursor from the given attributes, which become those
// it leaves; a blank keeps any attributes it shows alike in.
std::size_t TerminalScreen::cellCost(TerminalWriter::StyleState& state, Cell cell) const {
    const TerminalGlyph& glyph = glyphs_[cell.code];
    const TerminalStyle style = styleOf(cell, glyph);
    const std::size_t styleBytes =
        glyph.blank && writer_.blankLooksAlike(state, style) ? 0 : writer_.styleCost(state, style);
    return styleBytes + glyph.bytes.size();
}

// Shown instead of the game while the terminal is smaller than the screen it needs.
void TerminalScreen::drawResizeRequest() {
    repaintAll();
    const std::string size =
        std::to_string(terminalColumns_) + " x " + std::to_string(terminalRows_);
    const std::string lines[] = {"Please enlarge the terminal", "to 80 x 25 (now " + size + ")."};
    const int top = std::max(0, terminalRows_ / 2 - 1);
    writer_.setStyle(TerminalStyle{});
    for (int i = 0; i < 2 && top + i < terminalRows_; ++i) {
        const int length = std::min<int>(lines[i].size(), terminalColumns_ - 1);
        writer_.moveTo(top + i, std::max(0, (terminalColumns_ - length) / 2));
        for (int k = 0; k < length; ++k)
            writer_.put(std::string(1, lines[i][k]));
    }
    writer_.setCursor(0);
    shownCursorState_ = 0;
    flushOutput();
    requestShown_ = true;
    shownValid_ = false;
}

// Where and as it was shown, in its colours, blinking text steady: the shell's lines are
// first scrolled up out of sight (into the terminal's history), and the cursor is left at the
// start of the line below the page for the shell, or of the page's last line when the
// terminal has none below it, so that nothing scrolls the page away. A terminal too small to
// have shown the page gets its text.
void TerminalScreen::redrawAfterEnd() {
    if (tooSmall_) {
        const std::string text = pageAsText(wanted_.page);
        std::fwrite(text.data(), 1, text.size(), file_);
        std::fflush(file_);
        return;
    }
    writer_.moveTo(terminalRows_ - 1, 0);
    writer_.put(std::string(terminalRows_, '\n'));
    writer_.restart();  // where the cursor is now, it no longer knows
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
            drawCell(r, c, visibleForm(wanted_.page[r][c], true, terminalBlink_, glyphs_));
    writer_.moveTo(std::min(terminalRows_ - 1, originRow_ + kRows), 0);
    writer_.reset();
    flushOutput();
}

// The page as lines of text in the locale's characters, without trailing blanks or blank
// rows at the end, for what stays on the terminal after the program.
std::string TerminalScreen::pageAsText(const Page& page) const {
    std::vector<std::string> rows;
    for (const auto& cells : page) {
        std::string row;
        std::size_t kept = 0;
        for (const Cell& cell : cells) {
            row += glyphs_[cell.code].plain;
            if (!glyphs_[cell.code].blank) kept = row.size();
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
