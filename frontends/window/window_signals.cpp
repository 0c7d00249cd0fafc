#include "frontends/window/window_signals.h"

#include <signal.h>

#include <array>
#include <csignal>

#include "frontends/shared/ending_signals.h"

namespace tarnok {

namespace {

volatile std::sig_atomic_t stopSignalSeen = 0;
volatile std::sig_atomic_t stopSignalCount = 0;

constexpr int kMaxSignal = 65;
std::array<struct sigaction, kMaxSignal> previous;
std::array<bool, kMaxSignal> replaced{};

// A program that no longer answers (a third signal) is let go the signal's own way.
void onStopSignal(int sig) {
    stopSignalSeen = sig;
    stopSignalCount = stopSignalCount + 1;
    if (stopSignalCount >= 3) {
        signal(sig, SIG_DFL);
        raise(sig);
    }
}

}  // namespace

void catchWindowStopSignals() {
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

int windowStopSignal() {
    return stopSignalSeen;
}

void raiseWindowStopSignal() {
    const int sig = stopSignalSeen;
    if (sig == 0) return;
    releaseWindowStopSignals();
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace tarnok
