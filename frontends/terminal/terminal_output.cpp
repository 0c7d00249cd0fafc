#include "frontends/terminal/terminal_output.h"

#include <curses.h>
#include <unistd.h>

namespace tarnok {

namespace {

// A terminfo string without its padding marks, or "" when the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string text;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>')
                ++p;
            if (!*p) break;
            continue;
        }
        text += *p;
    }
    return text;
}

std::string withParameters(const std::string& format, int a, int b = 0) {
    if (format.empty()) return {};
    const char* text = tiparm(format.c_str(), a, b);
    return text ? text : "";
}

// PC colour numbers 0-7 in the ANSI order of setaf and setab.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void TerminalWriter::load(bool monochrome) {
    cup_ = capability("cup");
    cuf_ = capability("cuf");
    addresses_.clear();
    forwards_.clear();
    sgr0_ = capability("sgr0");
    bold_ = capability("bold");
    blink_ = capability("blink");
    rev_ = capability("rev");
    smacs_ = capability("smacs");
    rmacs_ = capability("rmacs");
    clear_ = capability("clear");
    civis_ = capability("civis");
    cnorm_ = capability("cnorm");
    cvvis_ = capability("cvvis");
    se_ = capability("Se");
    const std::string shape = capability("Ss");
    underlineCursor_ = withParameters(shape, 3);  // DECSCUSR blinking underline
    blockCursor_ = withParameters(shape, 1);      // blinking block
    sgr0EndsLineDrawing_ = !rmacs_.empty() && sgr0_.find(rmacs_) != std::string::npos;

    const std::string setaf = capability("setaf");
    const std::string setab = capability("setab");
    const int colors = tigetnum("colors");
    colors_ = !monochrome && colors >= 8 && !setaf.empty() && !setab.empty();
    sixteen_ = colors_ && colors >= 16;
    if (colors_) {
        for (int c = 0; c < 16; ++c)
            foregrounds_[c] =
                withParameters(setaf, kAnsiColor[c & 7] + (sixteen_ && c >= 8 ? 8 : 0));
        for (int c = 0; c < 8; ++c)
            backgrounds_[c] = withParameters(setab, kAnsiColor[c]);
    }
    backgroundErase_ = tigetflag("bce") > 0;

    lineDrawing_.fill(0);
    const std::string pairs = capability("acsc");
    if (!smacs_.empty())
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (static_cast<unsigned char>(pairs[i]) < 128) lineDrawing_[pairs[i]] = pairs[i + 1];
    setUp_ = capability("enacs");

    // With automatic margins the bottom right cell scrolls the screen when written, unless
    // the margins can be switched off or the terminal delays the wrap.
    const std::string rmam = capability("rmam");
    smam_ = capability("smam");
    if (tigetflag("am") > 0 && !rmam.empty() && !smam_.empty()) {
        setUp_ += rmam;
        lastCellWritable_ = true;
    } else {
        smam_.clear();
        lastCellWritable_ = !(tigetflag("am") > 0) || tigetflag("xenl") > 0;
    }
    restart();
}

void TerminalWriter::restart() {
    out_ += setUp_;
    row_ = column_ = -1;
    styleKnown_ = false;
    cursorState_ = -1;
}

void TerminalWriter::setSize(int rows, int columns) {
    if (rows != rows_ || columns != columns_) addresses_.clear();
    rows_ = rows;
    columns_ = columns;
    row_ = column_ = -1;
}

char TerminalWriter::lineDrawing(char letter) const {
    return letter > 0 ? lineDrawing_[static_cast<unsigned char>(letter)] : 0;
}

// Formatting a terminfo string costs a printf; a blinking border makes hundreds of moves a
// second, so each address is formatted once.
const std::string& TerminalWriter::address(int row, int column) const {
    const std::size_t at = static_cast<std::size_t>(row) * columns_ + column;
    if (row < 0 || column < 0 || column >= columns_ || row >= rows_) {
        scratch_ = withParameters(cup_, row, column);
        return scratch_;
    }
    if (addresses_.size() <= at) addresses_.resize(at + 1);
    if (addresses_[at].empty()) addresses_[at] = withParameters(cup_, row, column);
    return addresses_[at];
}

const std::string& TerminalWriter::forward(int count) const {
    if (count >= columns_) {
        scratch_ = withParameters(cuf_, count);
        return scratch_;
    }
    if (forwards_.size() <= static_cast<std::size_t>(count)) forwards_.resize(count + 1);
    if (forwards_[count].empty()) forwards_[count] = withParameters(cuf_, count);
    return forwards_[count];
}

// A move along the row as "ESC [ n C" where that is shorter than the full address.
std::size_t TerminalWriter::appendMove(std::string* out, int row, int column) const {
    if (row == row_ && column == column_) return 0;
    const std::string* move = &address(row, column);
    if (row == row_ && column_ >= 0 && column > column_ && !cuf_.empty()) {
        const std::string& along = forward(column - column_);
        if (along.size() < move->size()) move = &along;
    }
    if (out) *out += *move;
    return move->size();
}

void TerminalWriter::moveTo(int row, int column) {
    appendMove(&out_, row, column);
    row_ = row;
    column_ = column;
}

std::size_t TerminalWriter::moveCost(int row, int column) const {
    return appendMove(nullptr, row, column);
}

void TerminalWriter::setStyle(const TerminalStyle& style) {
    if (styleKnown_ && style == style_) return;
    // Bright colours without sixteen colours, and every colour without colours, are bold.
    const bool bold = style.foreground >= 8 && !sixteen_;
    // Without colours a background shows as reverse video.
    const bool reverse = style.reverse != (!colors_ && style.background != 0);
    const bool reverseOn = styleKnown_ && (style_.reverse != (!colors_ && style_.background != 0));
    const bool blink = style.blink && !blink_.empty();
    bool lineDrawingOn = styleKnown_ && style_.lineDrawing;
    bool colorsKnown = styleKnown_;
    // Attributes are switched off only all at once.
    if (!styleKnown_ || (boldOn_ && !bold) || (blinkOn_ && !blink) || (reverseOn && !reverse)) {
        out_ += sgr0_;
        boldOn_ = false;
        blinkOn_ = false;
        colorsKnown = false;
        if (!styleKnown_ || sgr0EndsLineDrawing_) lineDrawingOn = false;
        if (!styleKnown_ && !rmacs_.empty() && !sgr0EndsLineDrawing_) out_ += rmacs_;
    }
    if (bold && !boldOn_) {
        out_ += bold_;
        boldOn_ = true;
    }
    if (blink && !blinkOn_) {
        out_ += blink_;
        blinkOn_ = true;
    }
    if (reverse && (!reverseOn || !colorsKnown)) out_ += rev_;
    if (colors_) {
        if (!colorsKnown || style.foreground != style_.foreground)
            out_ += foregrounds_[style.foreground & 15];
        if (!colorsKnown || style.background != style_.background)
            out_ += backgrounds_[style.background & 7];
    }
    if (style.lineDrawing != lineDrawingOn) out_ += style.lineDrawing ? smacs_ : rmacs_;
    style_ = style;
    styleKnown_ = true;
}

void TerminalWriter::put(const std::string& glyph) {
    out_ += glyph;
    if (column_ < 0) return;
    ++column_;
    // At the right margin the terminal's cursor may wait to wrap, or not: ask anew.
    if (column_ >= columns_) row_ = column_ = -1;
}

bool TerminalWriter::clearAll() {
    TerminalStyle black;
    black.foreground = 7;
    setStyle(black);
    out_ += clear_;
    row_ = column_ = clear_.empty() ? -1 : 0;
    return !clear_.empty() && (backgroundErase_ || !colors_);
}

void TerminalWriter::setCursor(int state) {
    if (state == cursorState_) return;
    if (state == 0) {
        out_ += civis_;
    } else if (!underlineCursor_.empty()) {
        out_ += cnorm_ + (state == 2 ? blockCursor_ : underlineCursor_);
    } else {
        out_ += state == 2 && !cvvis_.empty() ? cvvis_ : cnorm_;
    }
    cursorState_ = state;
}

void TerminalWriter::clearPlain() {
    out_ += sgr0_ + clear_;
    row_ = column_ = -1;
    styleKnown_ = false;
}

std::string TerminalWriter::resetSequence() const {
    return sgr0_ + rmacs_ + smam_ + cnorm_ + se_;
}

void TerminalWriter::reset() {
    out_ += resetSequence();
    row_ = column_ = -1;
    styleKnown_ = false;
    cursorState_ = -1;
}

void TerminalWriter::flush(int fd) {
    std::size_t done = 0;
    while (done < out_.size()) {
        const ssize_t n = write(fd, out_.data() + done, out_.size() - done);
        if (n <= 0) break;  // the terminal has gone; nothing is left to tell
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
}

}  // namespace tarnok
