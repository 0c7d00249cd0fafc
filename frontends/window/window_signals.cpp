#include "frontends/window/window_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <csignal>

#include "frontends/shared/ending_signals.h"

namespace tarnok {

namespace {

volatile std::sig_atomic_t stopSignalSeen = 0;
EndingEscape escape;

constexpr int kMaxSignal = 65;
std::array<struct sigaction, kMaxSignal> previous;
std::array<bool, kMaxSignal> replaced{};
// A byte goes in at each stop signal, for the window's wait (or the thread that wakes it).
int wakePipe[2] = {-1, -1};

// Reads what has come; true when anything had.
bool drainWakePipe() {
    char bytes[64];
    bool any = false;
    for (;;) {
        const ssize_t n = read(wakePipe[0], bytes, sizeof bytes);
        if (n > 0) {
            any = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return any;
    }
}

void poke() {
    const int saved = errno;
    const char byte = 1;
    if (wakePipe[1] >= 0) [[maybe_unused]]
        const ssize_t n = write(wakePipe[1], &byte, 1);
    errno = saved;
}

// A program that no longer answers (EndingEscape) is let go the signal's own way.
void onStopSignal(int sig) {
    stopSignalSeen = sig;
    poke();
    if (escape.letGo(monotonicNanos())) {
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

}  // namespace

void catchWindowStopSignals() {
    // A full pipe already wakes the wait; an empty one leaves the wait to poll.
    if (wakePipe[0] < 0) [[maybe_unused]]
        const int made = pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK);
    escape.reset();
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (int sig : endingSignals()) {
        struct sigaction current {};
        if (sig <= 0 || sig >= kMaxSignal || replaced[sig] ||
            sigaction(sig, nullptr, &current) != 0)
            continue;
        // A signal the parent chose to ignore stays ignored (nohup stays nohup), but for
        // Ctrl-C and SIGTERM, which are always the player's.
        if (current.sa_handler == SIG_IGN && sig != SIGINT && sig != SIGTERM) continue;
        replaced[sig] = sigaction(sig, &action, &previous[sig]) == 0;
    }
}

void releaseWindowStopSignals() {
    for (int sig = 1; sig < kMaxSignal; ++sig) {
        if (replaced[sig]) sigaction(sig, &previous[sig], nullptr);
        replaced[sig] = false;
    }
}

bool waitForWindowStopSignal() {
    if (wakePipe[0] < 0) return false;
    pollfd wake{wakePipe[0], POLLIN, 0};
    for (;;) {
        if (poll(&wake, 1, -1) < 0 && errno != EINTR) return false;
        if (drainWakePipe()) return true;
    }
}

void wakeWindowStopSignalWatcher() {
    poke();
}

int windowStopSignalFd() {
    return wakePipe[0];
}

void takeWindowStopSignalWakes() {
    if (wakePipe[0] >= 0) drainWakePipe();
}

int windowStopSignal() {
    return stopSignalSeen;
}

void holdWindowEscapeForSave(bool underWay) {
    escape.holdForSave(underWay);
}

void raiseWindowStopSignal() {
    const int sig = stopSignalSeen;
    if (sig == 0) return;
    releaseWindowStopSignals();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace tarnok
