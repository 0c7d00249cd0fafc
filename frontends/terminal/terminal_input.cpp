// The terminal's keyboard: the bytes the terminal sends, read without curses, decoded into
// PC keys and kept in a type-ahead of the PC's size.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "frontends/terminal/terminal_keyboard.h"

namespace tarnok {

namespace {

// Reads per look at the keyboard: enough for any burst a person or a paste can type, and a
// bound on the time one look can take.
constexpr int kReadsPerLook = 64;

// Long enough for a terminal's sequence to come whole over a slow link; short enough that Esc
// opens the menu at once.
constexpr long kEscapeDelayMs = 25;

}  // namespace

std::chrono::milliseconds escapeDelayFrom(const char* setting) {
    if (setting == nullptr || *setting == '\0') return std::chrono::milliseconds(kEscapeDelayMs);
    char* end = nullptr;
    const long value = std::strtol(setting, &end, 10);
    if (*end != '\0' || value < 0 || value > 2000) return std::chrono::milliseconds(kEscapeDelayMs);
    return std::chrono::milliseconds(value);
}

void TerminalKeyboard::open(int fd, KeyDialect dialect, std::chrono::milliseconds escapeDelay,
                            RealTime& time) {
    fd_ = fd;
    time_ = &time;
    decoder_ = KeyDecoder(dialect);
    escapeDelay_ = escapeDelay;
    termios modes{};
    if (tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ISIG)) {
        interrupt_ = modes.c_cc[VINTR];
        suspend_ = modes.c_cc[VSUSP];
        quit_ = modes.c_cc[VQUIT];
    }
}

// The kitty keyboard protocol names Ctrl-C and Ctrl-Z by their codes, past the line
// discipline: they are made the signals here that they would have been.
bool TerminalKeyboard::raisedAsSignal(const TerminalKey& key) const {
    if (!key.byCode || key.key != PcKey::None || key.modifiers.alt || key.character == 0)
        return false;
    const char32_t c = key.character;
    const int signal = c == interrupt_ ? SIGINT
                       : c == suspend_ ? SIGTSTP
                       : c == quit_    ? SIGQUIT
                                       : 0;
    if (signal == 0) return false;
    std::raise(signal);
    return true;
}

void TerminalKeyboard::read(bool dropKeys) {
    for (int reads = 0; reads < kReadsPerLook && !gone_; ++reads) {
        pollfd input{fd_, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0) break;
        if (input.revents & POLLNVAL) {
            gone_ = true;
            break;
        }
        char bytes[256];
        const ssize_t got = ::read(fd_, bytes, sizeof bytes);
        if (got > 0) {
            arrive(std::string_view(bytes, static_cast<std::size_t>(got)), Clock::now(), dropKeys);
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            gone_ = true;  // end of file, or a terminal hung up (EIO)
        } else {
            break;
        }
    }
    settle(Clock::now(), dropKeys);
}

void TerminalKeyboard::arrive(std::string_view bytes, Clock::time_point at, bool dropKeys) {
    // Bytes held since before the Esc delay ended are cut off: what comes now is another key,
    // not their end.
    if (at >= cutOffTime()) takeKeys(true, dropKeys);
    decoder_.feed(bytes);
    lastInput_ = at;
}

void TerminalKeyboard::settle(Clock::time_point now, bool dropKeys) {
    // Bytes that began a sequence count as they stand once no more can come for them.
    takeKeys(gone_ || now >= cutOffTime(), dropKeys);
}

void TerminalKeyboard::takeKeys(bool cutOff, bool dropKeys) {
    TerminalKey key;
    while (decoder_.next(key, cutOff)) {
        kittyAnswered_ = kittyAnswered_ || key.kittyAnswer;
        if (raisedAsSignal(key) || dropKeys) continue;
        std::string text = keyTextFor(key, time_->numLock());
        // Beyond the buffer's 15 keys a key is lost, as on a PC.
        if (!text.empty()) time_->keys().push(std::move(text));
    }
}

}  // namespace tarnok
