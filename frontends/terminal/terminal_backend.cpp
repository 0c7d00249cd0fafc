#include "frontends/terminal/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

// How soon a tone's end is looked for again once the speaker's estimate has run out.
constexpr std::chrono::microseconds kSpeakerRecheck{2000};

// A terminfo string, or "" when the terminal lacks it.
std::string capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// Below this the even blink's redrawing would fill the line: 102 cells four times a second
// is about 2.3 KB/s, all of a 9600-baud line.
constexpr speed_t kFastLine = B38400;

// A terminal at the end of a slow serial line or modem, as its line speed says. A pseudo-
// terminal reports 38400; B0 (hang up) says nothing about the speed.
bool isSlowLine(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) return false;
    const speed_t speed = cfgetospeed(&modes);
    return speed != B0 && speed < kFastLine;
}

// Ctrl-S and Ctrl-Q reach the game as keys. As flow control, a Ctrl-S would stop the output
// and the game with it, blocked writing a frame, deaf even to being told to end. Curses takes
// the modes as they now are for its own (they come back after Ctrl-Z and fg).
void keysNotFlowControl(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0) return;
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    if (tcsetattr(fd, TCSANOW, &modes) == 0) def_prog_mode();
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
    if (options.diceSeed) time_.setDice(GameRandom::repeatable(*options.diceSeed));
    bell_ = options.bell;
    const int inputFd = fileno(options.input);
    outputFd_ = fileno(options.output);
    if (options.requireTerminal && (!isatty(inputFd) || !isatty(outputFd_))) {
        error = "needs a terminal: standard input and output must not be redirected";
        return false;
    }
    const char* type = options.terminalType ? options.terminalType : std::getenv("TERM");
    if (type == nullptr || *type == '\0') {
        error = "TERM is not set, so the kind of terminal is unknown";
        return false;
    }
    haveShellModes_ = tcgetattr(inputFd, &shellModes_) == 0;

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
    keysNotFlowControl(inputFd);
    // The keypad in application mode sends sequences of its own, so that its keys can follow
    // the game's Num Lock. The backend reads and decodes the bytes itself; curses never reads.
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    typeahead(-1);  // draw even while keys are waiting: they wait during pauses
    keyboard_.open(inputFd, keyDialectFor(type, std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0),
                   escapeDelayFrom(std::getenv("ESCDELAY")), time_);

    alternateScreen_ = !capability("smcup").empty();
    // Curses clears the screen once and is never asked to draw again: the writer sends the
    // frames itself. An untouched curses window keeps key reads from redrawing.
    wrefresh(stdscr);
    const char* colorTerm = options.colorTerm ? options.colorTerm : std::getenv("COLORTERM");
    screen_.followBlink(time_.blink());
    screen_.open(options.output, outputFd_, handleSignals_ ? stopSignalFd() : -1,
                 {options.monochrome, options.colors, colorTerm}, isSlowLine(outputFd_));
    readTerminalSize();
    if (options.askToGrow && screen_.tooSmall()) askToGrow();
    askForKittyKeys();
    if (handleSignals_)
        catchCrashSignals(outputFd_, resetSequence(), haveShellModes_ ? &shellModes_ : nullptr);
    return true;
}

TerminalBackend::~TerminalBackend() {
    if (curses_) shutdown(false);
}

int TerminalBackend::shutdown(bool keepScreen) {
    if (curses_ == nullptr) return handleSignals_ ? stopSignal() : 0;
    set_term(curses_);
    // The frame is drawn on the terminal's only screen: wipe it, or leave it and put the
    // cursor below it.
    if (!alternateScreen_) screen_.leave(keepScreen);
    popKittyKeys();
    screen_.writeReset();
    if (screen_.outputStalled()) letGoOfStalledOutput();
    endwin();
    if (const std::string back = oldSizeSequence(); !back.empty()) {
        std::fwrite(back.data(), 1, back.size(), output_);
        std::fflush(output_);
    }
    // Leaving the alternate screen takes the page with it, so it is drawn again on the
    // terminal's normal screen.
    if (keepScreen && alternateScreen_) screen_.redrawAfterEnd();
    delscreen(curses_);
    curses_ = nullptr;
    if (!handleSignals_) return 0;
    releaseTerminalSignals();
    return stopSignal();
}

void TerminalBackend::present(const TextScreen& screen) {
    time_.setPauseStep(screen.pauseStep);
    screen_.want(screen);
    keepAlive();
    if (speaker_ != nullptr) speaker_->openInBackground();  // once; later calls do nothing
}

// Called whenever a wait wakes, so Ctrl-Z, a resize or a blink change shows at once whatever
// the game is waiting for.
void TerminalBackend::keepAlive() {
    if (curses_ == nullptr) return;
    if (handleSignals_) {
        if (takeSuspendRequest()) suspendToShell();
        if (takeResumed()) resumeAfterSuspend();
        if (takeResized()) readTerminalSize();
    }
    screen_.render();
}

// Ctrl-Z: give the terminal back to the shell, stop, and take it again on `fg`.
void TerminalBackend::suspendToShell() {
    const bool kittyKeys = kittyKeys_;
    popKittyKeys();
    screen_.writeReset();
    endwin();
    suspendProcess();
    takeResumed();
    resumeAfterSuspend();
    if (kittyKeys) pushKittyKeys();
}

// After a stop the terminal may show anything and may have another size: take it back
// (a refresh is how curses leaves its ended state), read the size and repaint every cell.
void TerminalBackend::resumeAfterSuspend() {
    wrefresh(stdscr);
    reset_prog_mode();
    screen_.restart();
    readTerminalSize();
}

// The terminal's own idea of its size; curses' when it has none (not a terminal).
void TerminalBackend::readTerminalSize() {
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        screen_.resize(size.ws_row, size.ws_col);
    else
        screen_.resize(LINES, COLS);
}

// Sleeps until there is something to do: a key to take, a signal, the next blink change, the
// end of the time, or the end of the Esc delay for bytes that began a key.
std::string TerminalBackend::waitKey(std::chrono::microseconds timeout) {
    const bool limited = timeout.count() >= 0;
    const Clock::time_point deadline = time_.deadline(timeout);
    for (;;) {
        keepAlive();
        if (curses_ == nullptr || inputLost_ || hangUpRequested()) return {};
        // While the terminal is too small to show the game, nothing typed may act on it.
        readKeys();
        if (!screen_.tooSmall() && keyboard_.hasKey())
            return keyboard_.takeKey();  // the next pause counts from now
        // A closed terminal answers every wait at once with nothing to read; seen as gone
        // once what it sent has been taken, it cannot make the game's waits spin.
        if (keyboard_.gone() && !keyboard_.holding()) {
            inputLost_ = true;
            return {};
        }
        if (limited && Clock::now() >= deadline) return {};
        Clock::time_point wake = deadline;
        wake = std::min(wake, screen_.nextBlinkChange());
        if (keyboard_.holding()) wake = std::min(wake, keyboard_.cutOffTime());
        sleepUntil(wake, true);
    }
}

void TerminalBackend::pause(std::chrono::microseconds length) {
    waitOnClock(time_.deadline(length));
}

// Sleeps until the deadline on the monotonic clock, waking for blink changes, signals and
// keys; keys typed meanwhile wait in the type-ahead for the next key wait.
void TerminalBackend::waitOnClock(Clock::time_point deadline) {
    for (;;) {
        keepAlive();
        if (hangUpRequested()) return;
        if (Clock::now() >= deadline) return;
        auto wake = deadline;
        wake = std::min(wake, screen_.nextBlinkChange());
        // Keys typed meanwhile are read as they come, so that each is known by the moment
        // it came (an Esc and a key apart are not Alt) and the type-ahead fills as a PC's did.
        const bool watchInput = !keyboard_.gone();
        if (sleepUntil(wake, watchInput) & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) readKeys();
    }
}

short TerminalBackend::sleepUntil(Clock::time_point until, bool watchInput) {
    pollfd fds[2] = {{watchInput ? keyboard_.fd() : -1, POLLIN, 0},
                     {handleSignals_ ? signalWakeFd() : -1, POLLIN, 0}};
    timespec wait{};
    const bool forever = until == Clock::time_point::max();
    if (!forever) {
        const auto left = std::max(until - Clock::now(), Clock::duration::zero());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        wait.tv_sec = static_cast<time_t>(seconds.count());
        wait.tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count());
    }
    // A signal that comes meanwhile ends the sleep early, which is wanted. Its byte is taken
    // before the flags are looked at, so none goes unnoticed.
    if (::ppoll(fds, 2, forever ? nullptr : &wait, nullptr) <= 0) return 0;
    if (fds[1].revents & POLLIN) drainSignalWakes();
    return fds[0].revents;
}

std::chrono::microseconds TerminalBackend::timeOfDay() {
    return localTimeOfDay();
}

double TerminalBackend::random() {
    return time_.random();
}

void TerminalBackend::seedRandom(int seed) {
    time_.seedRandom(seed);
}

// The speaker's 800 Hz beep; without sound, the terminal's bell stands in, so that a refused
// key is still noticed, unless the player asked for no sound at all.
void TerminalBackend::beep() {
    if (playOnSpeaker(800, 4)) return;
    // Curses writes the bell at once, which a terminal that has stopped reading would hold.
    if (curses_ == nullptr || !bell_ || hangUpRequested()) return;
    set_term(curses_);
    ::beep();
}

// On the speaker; without one, the tone's length passes in silence, as the game's timing
// expects.
void TerminalBackend::tone(int hz, int ticks) {
    if (ticks <= 0 || playOnSpeaker(hz, ticks)) return;
    waitOnClock(time_.deadline(ticksToTime(ticks)));
}

// The speaker takes the tone and the wait follows its playing, while blinking and signals are
// looked after as in any pause. Once the player has gone, tones are dropped so that the game
// runs on at once.
bool TerminalBackend::playOnSpeaker(int hz, int ticks) {
    if (speaker_ == nullptr) return false;
    if (hangUpRequested()) return speaker_->isOpen();
    if (!speaker_->startTone(hz, ticks)) return false;
    // The device takes samples a buffer at a time, so the end is looked for again a little
    // after the estimate, not every millisecond.
    while (speaker_->busy() && !hangUpRequested()) {
        keepAlive();
        auto wake = Clock::now() + std::max(speaker_->busyFor(), kSpeakerRecheck);
        wake = std::min(wake, screen_.nextBlinkChange());
        sleepUntil(wake, false);
    }
    return true;
}

// What a crash handler writes to get the terminal back to normal: plain attributes, the
// cursor shown in its own shape, the keypad in its usual mode, the normal screen.
std::string TerminalBackend::resetSequence() const {
    return kittyPopSequence() + screen_.resetSequence() + capability("rmkx") + capability("rmcup") +
           oldSizeSequence() + "\r\n";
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

// A closed terminal, or a signal that asks the program to end: either way the player has gone.
bool TerminalBackend::hangUpRequested() const {
    return inputLost_ || (handleSignals_ && stopSignal() != 0);
}

void TerminalBackend::savingOnHangUp(bool underWay) {
    if (handleSignals_) holdEscapeForSave(underWay);
}

}  // namespace tarnok
