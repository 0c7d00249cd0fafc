// Drawing for the terminal backend: the visible page as the terminal is to show it,
// blinking, the cursor, the request to enlarge a small terminal, and the text left behind
// when the program ends; and the writing out, which a terminal that has stopped reading may
// not hold for ever once the player has gone.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"

namespace tarnok {

namespace {

// One full blink cycle of the PC's text blink (about 2.2 per second): half on, half off.
constexpr std::chrono::milliseconds kBlinkHalf{227};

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

bool TerminalBackend::blinkOnNow() const {
    const auto elapsed = std::chrono::steady_clock::now() - blinkEpoch_;
    return (elapsed / kBlinkHalf) % 2 == 0;
}

std::chrono::steady_clock::time_point TerminalBackend::nextBlinkChange() const {
    if (!wantedBlinks_ || tooSmall_ || terminalBlink_)
        return std::chrono::steady_clock::time_point::max();
    const auto elapsed = std::chrono::steady_clock::now() - blinkEpoch_;
    return blinkEpoch_ + kBlinkHalf * (elapsed / kBlinkHalf + 1);
}

// Brings the terminal in line with the wanted frame, sending only the cells that differ
// from what it shows, in one write. Returns at once when nothing changed, since the game
// calls it before every poll.
void TerminalBackend::render() {
    if (curses_ == nullptr) return;
    if (tooSmall_) {
        if (!requestShown_) drawResizeRequest();
        return;
    }
    const bool evenBlink = wantedBlinks_ && !terminalBlink_;
    const bool blinkOn = evenBlink ? blinkOnNow() : terminalBlink_ || shownBlinkOn_;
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
            // A short gap of unchanged cells in the style already set is cheaper to write
            // again than to jump over.
            if (last >= 0 && c > last + 1) {
                std::size_t gapBytes = 0;
                bool sameStyle = writer_.styleKnown();
                for (int g = last + 1; g < c && sameStyle; ++g) {
                    const TerminalGlyph& glyph = glyphs_[shown_[r][g].code];
                    sameStyle = styleOf(shown_[r][g], glyph) == writer_.style();
                    gapBytes += glyph.bytes.size();
                }
                if (sameStyle && gapBytes < writer_.moveCost(originRow_ + r, originColumn_ + c))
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

void TerminalBackend::flushOutput() {
    writer_.flush(outputFd_, handleSignals_ ? stopSignalFd() : -1);
}

// The player has gone and the terminal has stopped taking output. Curses would wait for the
// output to drain before it put the shell's modes back, and every last word (curses' own, the
// farewell on stderr where that is the same terminal) would wait for room in it: the modes go
// back at once, and whatever is still written to the terminal goes nowhere.
void TerminalBackend::letGoOfStalledOutput() {
    if (haveShellModes_) tcsetattr(outputFd_, TCSANOW, &shellModes_);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    struct stat terminal {};
    struct stat errors {};
    if (outputFd_ != STDERR_FILENO && fstat(outputFd_, &terminal) == 0 &&
        fstat(STDERR_FILENO, &errors) == 0 && S_ISCHR(terminal.st_mode) &&
        S_ISCHR(errors.st_mode) && terminal.st_rdev == errors.st_rdev)
        dup2(nowhere, STDERR_FILENO);
    dup2(nowhere, outputFd_);
    close(nowhere);
}

// Once for the rest of the run: a line that backed up once (ssh over a slow link) will again.
void TerminalBackend::noteOutputPace(std::chrono::steady_clock::duration writeTook) {
    if (terminalBlink_ || !writer_.hasBlink()) return;
    int queued = 0;
    if (writeTook < kBackedUpWrite &&
        (ioctl(outputFd_, TIOCOUTQ, &queued) != 0 || queued < kBackedUpBytes))
        return;
    terminalBlink_ = true;
    wantedChanged_ = true;
}

// The whole terminal black and blank, the margins around the game's screen included.
void TerminalBackend::repaintAll() {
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

void TerminalBackend::drawCell(int row, int column, Cell cell) {
    const int y = originRow_ + row;
    const int x = originColumn_ + column;
    if (!writer_.lastCellWritable() && y == terminalRows_ - 1 && x == terminalColumns_ - 1) return;
    const TerminalGlyph& glyph = glyphs_[cell.code];
    writer_.moveTo(y, x);
    writer_.setStyle(styleOf(cell, glyph));
    writer_.put(glyph.bytes);
}

// Shown instead of the game while the terminal is smaller than the screen it needs.
void TerminalBackend::drawResizeRequest() {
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
void TerminalBackend::redrawAfterEnd() {
    if (tooSmall_) {
        const std::string text = pageAsText(wanted_.page);
        std::fwrite(text.data(), 1, text.size(), output_);
        std::fflush(output_);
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
std::string TerminalBackend::pageAsText(const Page& page) const {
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
