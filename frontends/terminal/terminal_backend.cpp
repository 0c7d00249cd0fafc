#include "frontends/terminal/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_signals.h"
#include "sound/speaker.h"

namespace tarnok {

namespace {

// How long an Esc waits for the rest of a key sequence before it counts as Esc itself.
constexpr int kEscapeDelayMs = 25;
// How long a poll that finds no key waits for one.
constexpr int kPollWaitMs = 1;

// A terminfo string, or "" when the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(const TerminalOptions& options,
                                                       std::string& error) {
    std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
    if (!backend->start(options, error)) return nullptr;
    return backend;
}

// Everything that can fail is checked before curses takes the terminal, so a failure
// leaves it untouched.
bool TerminalBackend::start(const TerminalOptions& options, std::string& error) {
    output_ = options.output;
    speaker_ = options.speaker;
    inputFd_ = fileno(options.input);
    outputFd_ = fileno(options.output);
    if (options.requireTerminal && (!isatty(inputFd_) || !isatty(outputFd_))) {
        error = "needs a terminal: standard input and output must not be redirected";
        return false;
    }
    const char* type = options.terminalType ? options.terminalType : std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        error = "TERM is not set, so the kind of terminal is unknown";
        return false;
    }
    termios savedModes{};
    const bool haveModes = tcgetattr(inputFd_, &savedModes) == 0;

    handleSignals_ = options.handleSignals;
    if (handleSignals_) catchTerminalSignals();  // before curses, which would take them
    curses_ = newterm(type, options.output, options.input);
    if (curses_ == nullptr) {
        if (handleSignals_) releaseTerminalSignals();
        error = std::string("the terminal type \"") + type + "\" is unknown here";
        return false;
    }
    set_term(curses_);
    if (capability("cup").empty()) {
        endwin();
        delscreen(curses_);
        curses_ = nullptr;
        if (handleSignals_) releaseTerminalSignals();
        error = std::string("the terminal type \"") + type + "\" cannot place the cursor";
        return false;
    }

    cbreak();  // Ctrl-C still raises SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    typeahead(-1);  // draw even while keys are waiting: they wait during pauses
    wtimeout(stdscr, kPollWaitMs);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
    defineExtraKeySequences();

    alternateScreen_ = !capability("smcup").empty();
    // Curses clears the screen once and is never asked to draw again: the writer sends the
    // frames itself. An untouched curses window keeps key reads from redrawing.
    wrefresh(stdscr);
    writer_.load();
    glyphs_ = buildTerminalGlyphs(writer_);
    readTerminalSize();
    if (handleSignals_)
        catchCrashSignals(outputFd_, resetSequence(), haveModes ? &savedModes : nullptr);
    return true;
}

TerminalBackend::~TerminalBackend() {
    if (curses_) shutdown(false);
}

int TerminalBackend::shutdown(bool keepScreen) {
    if (curses_ == nullptr) return handleSignals_ ? stopSignal() : 0;
    set_term(curses_);
    if (!alternateScreen_) {
        // The frame is drawn on the terminal's only screen: wipe it, or leave it and put the
        // cursor below it.
        if (keepScreen)
            writer_.moveTo(std::min(terminalRows_ - 1, originRow_ + kRows), 0);
        else
            writer_.clearPlain();
    }
    writeReset();
    endwin();
    // Leaving the alternate screen takes the page with it, so its text is printed again on
    // the terminal's normal screen.
    if (keepScreen && alternateScreen_) {
        const std::string text = pageAsText(wanted_.page);
        std::fwrite(text.data(), 1, text.size(), output_);
        std::fflush(output_);
    }
    delscreen(curses_);
    curses_ = nullptr;
    if (!handleSignals_) return 0;
    releaseTerminalSignals();
    return stopSignal();
}

void TerminalBackend::present(const TextScreen& screen) {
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
    keepAlive();
}

// Called at every poll and every step of a pause, so Ctrl-Z, a resize or a blink change
// shows within a few milliseconds whatever the game is doing.
void TerminalBackend::keepAlive() {
    if (curses_ == nullptr) return;
    if (handleSignals_) {
        if (takeSuspendRequest()) suspendToShell();
        if (takeResumed()) resumeAfterSuspend();
        if (takeResized()) readTerminalSize();
    }
    render();
}

// Ctrl-Z: give the terminal back to the shell, stop, and take it again on `fg`.
void TerminalBackend::suspendToShell() {
    writeReset();
    endwin();
    suspendProcess();
    takeResumed();
    resumeAfterSuspend();
}

// After a stop the terminal may show anything and may have another size: take it back
// (a refresh is how curses leaves its ended state), read the size and repaint every cell.
void TerminalBackend::resumeAfterSuspend() {
    wrefresh(stdscr);
    reset_prog_mode();
    writer_.restart();
    readTerminalSize();
}

// The terminal's own idea of its size; curses' when it has none (not a terminal).
void TerminalBackend::readTerminalSize() {
    winsize size{};
    terminalRows_ = LINES;
    terminalColumns_ = COLS;
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        terminalRows_ = size.ws_row;
        terminalColumns_ = size.ws_col;
    }
    writer_.setSize(terminalRows_, terminalColumns_);
    tooSmall_ = terminalRows_ < kRows || terminalColumns_ < kColumns;
    originRow_ = tooSmall_ ? 0 : (terminalRows_ - kRows) / 2;
    originColumn_ = tooSmall_ ? 0 : (terminalColumns_ - kColumns) / 2;
    shownValid_ = false;
    requestShown_ = false;
    shownCursorState_ = -1;
}

// Plain attributes, the cursor in its own shape: before the shell gets the terminal.
void TerminalBackend::writeReset() {
    writer_.reset();
    writer_.flush(outputFd_);
}

std::string TerminalBackend::pollKey() {
    keepAlive();
    if (curses_ == nullptr || inputLost_) return {};
    // Waiting here costs one system call, where curses' own wait costs more; but after a
    // key, curses may still hold the rest of what it read, so it is asked first.
    // A closed terminal answers every wait at once with nothing to read; seen as gone, it
    // cannot make the game's waits spin.
    bool hungUp = false;
    if (!cursesMayHoldKeys_) {
        pollfd input{inputFd_, POLLIN, 0};
        if (::poll(&input, 1, kPollWaitMs) <= 0) return {};
        hungUp = (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (!(input.revents & POLLIN)) {
            inputLost_ = hungUp;
            return {};
        }
    }
    wint_t value = 0;
    const int got = wget_wch(stdscr, &value);
    cursesMayHoldKeys_ = got != ERR;
    if (got == ERR) {
        inputLost_ = hungUp;
        return {};
    }
    if (got == KEY_CODE_YES && value == KEY_RESIZE) {
        readTerminalSize();
        return {};
    }
    return keyTextFor(got == KEY_CODE_YES, static_cast<unsigned>(value));
}

void TerminalBackend::pause(std::chrono::microseconds length) {
    waitOnClock(length);
}

// Sleeps until the deadline on the monotonic clock, waking for blink changes and signals;
// keys typed meanwhile stay queued for the next poll.
void TerminalBackend::waitOnClock(std::chrono::microseconds length) {
    const auto deadline = std::chrono::steady_clock::now() + length;
    for (;;) {
        keepAlive();
        if (stopRequested()) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        auto wake = deadline;
        if (wantedBlinks_ && !tooSmall_) wake = std::min(wake, nextBlinkChange());
        sleepUntil(wake);
    }
}

void TerminalBackend::sleepUntil(std::chrono::steady_clock::time_point until) {
    // steady_clock is CLOCK_MONOTONIC; a signal ends the sleep early, which is wanted.
    const auto since = until.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    timespec at{};
    at.tv_sec = static_cast<time_t>(seconds.count());
    at.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count());
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

int TerminalBackend::clockSeconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::min(local.tm_sec, 59);  // a leap second counts as 59
}

double TerminalBackend::random() {
    return static_cast<double>(random_()) / 4294967296.0;
}

void TerminalBackend::seedRandom(int seed) {
    random_.seed(static_cast<std::uint32_t>(seed));
}

// The speaker's 800 Hz beep; without sound, the terminal's bell stands in, so that a refused
// key is still noticed.
void TerminalBackend::beep() {
    if (playOnSpeaker(800, 4)) return;
    if (curses_ == nullptr) return;
    set_term(curses_);
    ::beep();
}

// On the speaker; without one, the tone's length passes in silence, as the game's timing
// expects.
void TerminalBackend::tone(int hz, int ticks) {
    if (ticks <= 0 || playOnSpeaker(hz, ticks)) return;
    waitOnClock(std::chrono::microseconds(std::llround(ticks * 1e6 / 18.2)));
}

// The speaker takes the tone and the wait follows its playing, while blinking and signals are
// looked after as in any pause. Once the program is asked to end, tones are dropped so that it
// unwinds at once.
bool TerminalBackend::playOnSpeaker(int hz, int ticks) {
    if (speaker_ == nullptr || !speaker_->isOpen()) return false;
    if (stopRequested()) return true;
    speaker_->startTone(hz, ticks);
    while (speaker_->busy() && !stopRequested()) {
        keepAlive();
        sleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

// What a crash handler writes to get the terminal back to normal: plain attributes, the
// cursor shown in its own shape, the keypad in its usual mode, the normal screen.
std::string TerminalBackend::resetSequence() const {
    return writer_.resetSequence() + capability("rmkx") + capability("rmcup") + "\r\n";
}

bool TerminalBackend::stopRequested() const {
    return inputLost_ || (handleSignals_ && stopSignal() != 0);
}

}  // namespace tarnok
