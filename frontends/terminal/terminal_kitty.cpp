// The kitty keyboard protocol (kitty, foot, WezTerm, Ghostty, recent Alacritty): asked for at
// the start, turned on once the terminal answers, so that every key, the keypad's included,
// comes as a code of its own and the keypad follows the game's Num Lock whatever the
// desktop's. A terminal that does not speak it ignores the question and is read as before.
#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"

namespace tarnok {

namespace {

// The question: which flags are on (CSI ? u), answered CSI ? flags u.
constexpr const char* kKittyQuery = "\x1b[?u";
// Disambiguation (1), every key as a code, the keypad's and Enter's included (8), with the
// text it typed (16), so that a layout's and Shift's characters come through as typed.
constexpr const char* kKittyPush = "\x1b[>25u";
constexpr const char* kKittyPop = "\x1b[<u";

}  // namespace

void TerminalBackend::askForKittyKeys() {
    screen_.send(kKittyQuery);
}

void TerminalBackend::readKeys() {
    keyboard_.read(screen_.tooSmall());
    if (keyboard_.kittyAnswered() && !kittyKeys_ && !hangUpRequested()) pushKittyKeys();
}

void TerminalBackend::pushKittyKeys() {
    screen_.send(kKittyPush);
    kittyKeys_ = true;
    // A crash must turn it off too, or the shell gets keys it cannot read.
    if (handleSignals_) setCrashResetSequence(resetSequence());
}

void TerminalBackend::popKittyKeys() {
    if (!kittyKeys_) return;
    screen_.send(kKittyPop);
    kittyKeys_ = false;
    if (handleSignals_) setCrashResetSequence(resetSequence());
}

std::string TerminalBackend::kittyPopSequence() const {
    return kittyKeys_ ? kKittyPop : "";
}

}  // namespace tarnok
