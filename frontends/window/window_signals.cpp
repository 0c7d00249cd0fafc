#include "frontends/window/window_signals.h"

#include <signal.h>

#include <csignal>

namespace tarnok {

namespace {

volatile std::sig_atomic_t stopSignalSeen = 0;
volatile std::sig_atomic_t stopSignalCount = 0;

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool replaced[3] = {};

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
    for (int i = 0; i < 3; ++i) {
        struct sigaction current {};
        if (replaced[i] || sigaction(kStopSignals[i], nullptr, &current) != 0) continue;
        if (kStopSignals[i] == SIGHUP && current.sa_handler == SIG_IGN) continue;  // nohup
        replaced[i] = sigaction(kStopSignals[i], &action, &previous[i]) == 0;
    }
}

void releaseWindowStopSignals() {
    for (int i = 0; i < 3; ++i) {
        if (replaced[i]) sigaction(kStopSignals[i], &previous[i], nullptr);
        replaced[i] = false;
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
