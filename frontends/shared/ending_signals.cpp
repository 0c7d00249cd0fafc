#include "frontends/shared/ending_signals.h"

#include <signal.h>

namespace tarnok {

std::vector<int> endingSignals() {
    constexpr int kMaxSignal = 65;
    std::vector<int> signals = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1,
                                SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR,  SIGIO};
    for (int sig = SIGRTMIN; sig <= SIGRTMAX && sig < kMaxSignal; ++sig)
        signals.push_back(sig);
    return signals;
}

}  // namespace tarnok
