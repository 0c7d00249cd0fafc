// A terminal smaller than the game's screen, most often 80 x 24, is asked to grow with the
// XTWINOPS request "resize to rows;columns" (CSI 8 ; rows ; columns t), which xterm, VTE and
// others honour, and is given its old size back when the game ends.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"

namespace tarnok {

namespace {

// How long a terminal is given to grow before the game asks the player instead.
constexpr std::chrono::milliseconds kGrowWait{400};
constexpr std::chrono::milliseconds kGrowCheck{10};

std::string resizeSequence(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace

// Never smaller in either direction than the terminal already is.
void TerminalBackend::askToGrow() {
    const int rows = screen_.rows();
    const int columns = screen_.columns();
    const std::string request = resizeSequence(std::max(rows, kRows), std::max(columns, kColumns));
    if (write(outputFd_, request.data(), request.size()) < 0) return;
    const auto until = std::chrono::steady_clock::now() + kGrowWait;
    while (screen_.tooSmall() && std::chrono::steady_clock::now() < until && !hangUpRequested()) {
        std::this_thread::sleep_for(kGrowCheck);
        if (handleSignals_) takeResized();  // read here; the flag is not needed afterwards
        readTerminalSize();
    }
    if (!screen_.tooSmall()) {
        grownFromRows_ = rows;
        grownFromColumns_ = columns;
        grownToRows_ = screen_.rows();
        grownToColumns_ = screen_.columns();
    }
}

// Empty when the terminal did not grow for us, or when the player has since given it a size
// of their own, which is theirs to keep.
std::string TerminalBackend::oldSizeSequence() const {
    if (grownFromRows_ <= 0) return {};
    if (screen_.rows() != grownToRows_ || screen_.columns() != grownToColumns_) return {};
    return resizeSequence(grownFromRows_, grownFromColumns_);
}

}  // namespace tarnok
