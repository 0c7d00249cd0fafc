#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "frontends/shared/ending_signals.h"

namespace tarnok {

namespace {

// Everything here is touched by signal handlers, hence plain flags and fixed buffers.
volatile std::sig_atomic_t stopSignalSeen = 0;
EndingEscape escape;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t resumed = 0;
volatile std::sig_atomic_t resized = 0;

int wakePipe[2] = {-1, -1};
// Never emptied: readable from the first ending signal on, so that a write waiting for the
// terminal to take its bytes learns that the player has gone.
int stopPipe[2] = {-1, -1};

char resetBytes[512];
volatile std::size_t resetLength = 0;  // set anew while the handler may run
int resetFd = -1;
termios savedTerminalModes;
bool haveTerminalModes = false;

constexpr int kMaxSignal = 65;
std::array<struct sigaction, kMaxSignal> previousActions;
std::array<bool, kMaxSignal> replaced{};

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// Output stopped from elsewhere (another program's tcflow, a terminal's own flow control)
// would block every write, and with it the way to the save and the end. Async-signal-safe.
void restartOutput() {
    if (resetFd >= 0) tcflow(resetFd, TCOON);
}

// How long the last words to the terminal wait for it to take a byte before they are given up.
constexpr int kStalledOutputMs = 1000;

// Async-signal-safe: only poll, write, tcflow and tcsetattr. A byte at a time, each once the
// terminal has room for it, so that a terminal that has stopped reading cannot hold the end.
void restoreTerminalNow() {
    if (resetFd < 0) return;
    restartOutput();
    const int saved = errno;
    std::size_t done = 0;
    while (done < resetLength) {
        pollfd room{resetFd, POLLOUT, 0};
        const int ready = poll(&room, 1, kStalledOutputMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || write(resetFd, resetBytes + done, 1) != 1) break;
        ++done;
    }
    if (haveTerminalModes) tcsetattr(resetFd, TCSANOW, &savedTerminalModes);
    errno = saved;
}

// Async-signal-safe: one byte into a non-blocking pipe; a full pipe already wakes the reader.
void wakeThrough(int fd) {
    if (fd < 0) return;
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
    errno = saved;
}
void wakeWaiter() {
    wakeThrough(wakePipe[1]);
}

// Ctrl-C, SIGTERM, SIGHUP and every other signal that would end the program: the game
// notices in its wait, runs on to a place where it can be saved, and ends there. Should it
// not answer (EndingEscape), the terminal is put back here and the signal takes its course.
void onStopSignal(int sig) {
    stopSignalSeen = sig;
    restartOutput();
    wakeWaiter();
    wakeThrough(stopPipe[1]);
    if (escape.letGo(monotonicNanos())) {
        restoreTerminalNow();
        signal(sig, SIG_DFL);
        raise(sig);  // delivered as soon as this handler returns
    }
}

void onSuspend(int) {
    suspendRequested = 1;
    wakeWaiter();
}
void onResume(int) {
    resumed = 1;
    wakeWaiter();
}
void onResize(int) {
    resized = 1;
    wakeWaiter();
}

// A crash: put the terminal back, hand the signal to whoever had it before (the default
// action, or a sanitizer's report), and let it go on.
void onCrash(int sig, siginfo_t* info, void*) {
    restoreTerminalNow();
    sigaction(sig, &previousActions[sig], nullptr);
    // A fault raised by the processor comes again when the instruction is retried; one sent
    // by kill or abort must be sent again.
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

void replaceAction(int sig, const struct sigaction& action) {
    if (sig <= 0 || sig >= kMaxSignal || replaced[sig]) return;
    if (sigaction(sig, &action, &previousActions[sig]) == 0) replaced[sig] = true;
}

// Installs handler unless the signal is ignored and keepIgnored asks to leave it so.
void catchFlagSignal(int sig, void (*handler)(int), bool keepIgnored) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if (keepIgnored && current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // reads and writes go on; sleeps and polls wake up
    replaceAction(sig, action);
}

}  // namespace

void catchTerminalSignals() {
    stopSignalSeen = 0;
    escape.reset();
    suspendRequested = 0;
    resumed = 0;
    resized = 0;
    for (int* ends : {wakePipe, stopPipe}) {
        if (ends[0] < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            ends[0] = -1;
            ends[1] = -1;
        }
    }
    char bytes[64];
    while (stopPipe[0] >= 0 && read(stopPipe[0], bytes, sizeof bytes) > 0) {
    }
    // A signal the parent chose to ignore stays ignored (nohup stays nohup), but for Ctrl-C
    // and SIGTERM, which are always the player's.
    for (int sig : endingSignals())
        catchFlagSignal(sig, onStopSignal, sig != SIGINT && sig != SIGTERM);
    catchFlagSignal(SIGTSTP, onSuspend, true);  // ignored when no shell can resume us
    catchFlagSignal(SIGCONT, onResume, false);
    catchFlagSignal(SIGWINCH, onResize, false);
}

void setCrashResetSequence(const std::string& resetSequence) {
    // A crash meanwhile writes nothing rather than half of either.
    resetLength = 0;
    const std::size_t length = std::min(resetSequence.size(), sizeof resetBytes);
    std::memcpy(resetBytes, resetSequence.data(), length);
    resetLength = length;
}

void catchCrashSignals(int fd, const std::string& resetSequence, const termios* savedModes) {
    setCrashResetSequence(resetSequence);
    haveTerminalModes = savedModes != nullptr;
    if (savedModes) savedTerminalModes = *savedModes;
    resetFd = fd;

    // A stack overflow needs a stack of its own to run the handler on.
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        static char handlerStack[64 * 1024];
        stack_t own{};
        own.ss_sp = handlerStack;
        own.ss_size = sizeof handlerStack;
        sigaltstack(&own, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int sig : kCrashSignals)
        replaceAction(sig, action);
}

void releaseTerminalSignals() {
    resetFd = -1;
    for (int sig = 1; sig < kMaxSignal; ++sig) {
        if (!replaced[sig]) continue;
        sigaction(sig, &previousActions[sig], nullptr);
        replaced[sig] = false;
    }
    for (int* ends : {wakePipe, stopPipe}) {
        for (int end = 0; end < 2; ++end) {
            if (ends[end] >= 0) close(ends[end]);
            ends[end] = -1;
        }
    }
}

int signalWakeFd() {
    return wakePipe[0];
}

int stopSignalFd() {
    return stopPipe[0];
}

void drainSignalWakes() {
    if (wakePipe[0] < 0) return;
    char bytes[64];
    while (read(wakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

int stopSignal() {
    return stopSignalSeen;
}

void holdEscapeForSave(bool underWay) {
    escape.holdForSave(underWay);
}

bool takeSuspendRequest() {
    if (!suspendRequested) return false;
    suspendRequested = 0;
    return true;
}

bool takeResumed() {
    if (!resumed) return false;
    resumed = 0;
    return true;
}

bool takeResized() {
    if (!resized) return false;
    resized = 0;
    return true;
}

void suspendProcess() {
    struct sigaction ours {};
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(SIGTSTP, &defaultAction, &ours);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);  // the process stops here until the shell continues it
    sigaction(SIGTSTP, &ours, nullptr);
}

void raiseStopSignal() {
    const int sig = stopSignalSeen;
    if (sig == 0) return;
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace tarnok
