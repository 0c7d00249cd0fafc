#include "frontends/window/window_signals.h"

#include <errno.h>
#include <fcntl.h>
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
// A byte goes in at each stop signal, for the thread that wakes the window's wait.
int wakePipe[2] = {-1, -1};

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
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC) == 0)
        fcntl(wakePipe[1], F_SETFL, O_NONBLOCK);  // a full pipe already wakes the watcher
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
    char byte = 0;
    for (;;) {
        const ssize_t n = read(wakePipe[0], &byte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

void wakeWindowStopSignalWatcher() {
    poke();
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
