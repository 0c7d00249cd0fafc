#include "frontends/terminal/terminal_output.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "frontends/terminal/terminal_colors.h"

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

// How long, once the player has gone, the terminal may take no output before it is taken to
// have stopped reading.
constexpr std::chrono::milliseconds kStalledGrace{1000};
// How often it is then looked at again.
constexpr int kRetryMs = 10;

// PC colour numbers 0-7 in the ANSI order of setaf and setab.
constexpr int kAnsiColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void TerminalWriter::load(bool monochrome, ColorDepth depth, const char* colorTerm) {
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
    const ColorCues cues = readColorCues(colorTerm);
    depth_ = colorDepthFor(depth, cues);
    if (monochrome) {
        colors_ = sixteen_ = false;
    } else if (depth_ == ColorDepth::Ansi16) {
        colors_ = cues.colors >= 8 && !setaf.empty() && !setab.empty();
        sixteen_ = colors_ && cues.colors >= 16;
    } else {
        colors_ = sixteen_ = true;  // asked for, or promised beyond what terminfo's colors say
    }
    if (colors_) {
        for (int c = 0; c < 16; ++c)
            foregrounds_[c] =
                depth_ == ColorDepth::Ansi16
                    ? withParameters(setaf, kAnsiColor[c & 7] + (sixteen_ && c >= 8 ? 8 : 0))
                    : directColorSequence(depth_, c, false);
        for (int c = 0; c < 8; ++c)
            backgrounds_[c] = depth_ == ColorDepth::Ansi16 ? withParameters(setab, kAnsiColor[c])
                                                           : directColorSequence(depth_, c, true);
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
    state_.known = false;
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
    appendStyle(&out_, state_, style);
}

std::size_t TerminalWriter::styleCost(StyleState& state, const TerminalStyle& style) const {
    return appendStyle(nullptr, state, style);
}

bool TerminalWriter::showsReversed(const TerminalStyle& style) const {
    // Without colours a background shows as reverse video.
    return style.reverse != (!colors_ && style.background != 0);
}

// A blank shows only its background: the foreground, bold, blink and line drawing make no
// difference to it, reverse video does.
bool TerminalWriter::blankLooksAlike(const StyleState& state, const TerminalStyle& blank) const {
    return state.known && !showsReversed(state.style) && !showsReversed(blank) &&
           (!colors_ || state.style.background == blank.background);
}

std::size_t TerminalWriter::appendStyle(std::string* out, StyleState& state,
                                        const TerminalStyle& style) const {
    if (state.known && style == state.style) return 0;
    std::size_t bytes = 0;
    const auto send = [&](const std::string& text) {
        if (out) *out += text;
        bytes += text.size();
    };
    // Bright colours without sixteen colours, and every colour without colours, are bold.
    const bool bold = style.foreground >= 8 && !sixteen_;
    const bool reverse = showsReversed(style);
    const bool reverseOn = state.known && showsReversed(state.style);
    const bool blink = style.blink && !blink_.empty();
    bool lineDrawingOn = state.known && state.style.lineDrawing;
    bool colorsKnown = state.known;
    // Attributes are switched off only all at once.
    if (!state.known || (state.boldOn && !bold) || (state.blinkOn && !blink) ||
        (reverseOn && !reverse)) {
        send(sgr0_);
        state.boldOn = false;
        state.blinkOn = false;
        colorsKnown = false;
        if (!state.known || sgr0EndsLineDrawing_) lineDrawingOn = false;
        if (!state.known && !rmacs_.empty() && !sgr0EndsLineDrawing_) send(rmacs_);
    }
    if (bold && !state.boldOn) {
        send(bold_);
        state.boldOn = true;
    }
    if (blink && !state.blinkOn) {
        send(blink_);
        state.blinkOn = true;
    }
    if (reverse && (!reverseOn || !colorsKnown)) send(rev_);
    if (colors_) {
        if (!colorsKnown || style.foreground != state.style.foreground)
            send(foregrounds_[style.foreground & 15]);
        if (!colorsKnown || style.background != state.style.background)
            send(backgrounds_[style.background & 7]);
    }
    if (style.lineDrawing != lineDrawingOn) send(style.lineDrawing ? smacs_ : rmacs_);
    state.style = style;
    state.known = true;
    return bytes;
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
    state_.known = false;
}

std::string TerminalWriter::resetSequence() const {
    return sgr0_ + rmacs_ + smam_ + cnorm_ + se_;
}

void TerminalWriter::reset() {
    out_ += resetSequence();
    row_ = column_ = -1;
    state_.known = false;
    cursorState_ = -1;
}

TerminalWriter::~TerminalWriter() {
    if (ownOutput_ >= 0) close(ownOutput_);
}

// While the player is there, the terminal gets every byte however long it takes. A write with
// room for some of its bytes returns with those if a signal comes while it waits for room for
// the rest (one without room for any would be restarted), so the wait for room is done in
// poll, where the player's going is noticed too.
void TerminalWriter::flush(int fd, int goneFd) {
    std::size_t done = 0;
    while (done < out_.size()) {
        if (!gone_ && !waitForRoom(fd, goneFd)) {
            gone_ = true;
            lastTaken_ = std::chrono::steady_clock::now();
        }
        const char* data = out_.data() + done;
        const std::size_t size = out_.size() - done;
        const ssize_t n = gone_ ? writeWithoutBlocking(fd, data, size) : write(fd, data, size);
        if (n <= 0) break;  // the terminal has gone or stopped reading; nothing more is told
        done += static_cast<std::size_t>(n);
    }
    out_.clear();
}

bool TerminalWriter::waitForRoom(int fd, int goneFd) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {goneFd, POLLIN, 0}};
    for (;;) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return true;  // the write finds out what is wrong
        }
        if (fds[1].revents != 0) return false;
        if (fds[0].revents != 0) return true;  // room, or an error the write reports
    }
}

// Once the player has gone: through a non-blocking descriptor of the terminal's own (the
// shell shares the program's, which must stay blocking), so that a terminal that has stopped
// reading holds the game at most for the grace, on its way to the save and the end. A slow
// terminal that keeps taking bytes still gets them all.
ssize_t TerminalWriter::writeWithoutBlocking(int fd, const char* data, std::size_t size) {
    if (ownOutput_ == -1) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        ownOutput_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (ownOutput_ < 0) ownOutput_ = -2;  // none: room is looked for before each write
    }
    const int out = ownOutput_ >= 0 ? ownOutput_ : fd;
    for (;;) {
        pollfd room{out, POLLOUT, 0};
        if (poll(&room, 1, kRetryMs) > 0) {
            const ssize_t n = write(out, data, size);
            if (n > 0) {
                lastTaken_ = std::chrono::steady_clock::now();
                return n;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) return -1;
            if (errno == EAGAIN) poll(nullptr, 0, kRetryMs);  // room for less than a chunk
        }
        if (stalled_ || std::chrono::steady_clock::now() - lastTaken_ >= kStalledGrace) {
            stalled_ = true;
            return -1;
        }
    }
}

}  // namespace tarnok
