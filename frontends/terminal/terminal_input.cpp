// The terminal backend's keyboard: the bytes the terminal sends, read without curses,
// decoded into PC keys and kept in a type-ahead of the PC's size.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "frontends/terminal/terminal_backend.h"

namespace tarnok {

namespace {

// Reads per look at the keyboard: enough for any burst a person or a paste can type, and a
// bound on the time one look can take.
constexpr int kReadsPerLook = 64;

}  // namespace

std::chrono::steady_clock::time_point TerminalBackend::cutOffTime() const {
    return lastInput_ + escapeDelay_;
}

void TerminalBackend::readInput() {
    for (int reads = 0; reads < kReadsPerLook && !keyboardGone_; ++reads) {
        pollfd input{inputFd_, POLLIN, 0};
        if (::poll(&input, 1, 0) <= 0) break;
        if (input.revents & POLLNVAL) {
            keyboardGone_ = true;
            break;
        }
        char bytes[256];
        const ssize_t got = ::read(inputFd_, bytes, sizeof bytes);
        if (got > 0) {
            // Bytes held since before the Esc delay ended are cut off: what comes now is
            // another key, not their end.
            if (std::chrono::steady_clock::now() >= cutOffTime()) takeKeys(true);
            decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
            lastInput_ = std::chrono::steady_clock::now();
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            keyboardGone_ = true;  // end of file, or a terminal hung up (EIO)
        } else {
            break;
        }
    }
    // Bytes that began a sequence count as they stand once no more can come for them.
    takeKeys(keyboardGone_ || std::chrono::steady_clock::now() >= cutOffTime());
}

void TerminalBackend::takeKeys(bool cutOff) {
    TerminalKey key;
    while (decoder_.next(key, cutOff)) {
        if (tooSmall_) continue;
        std::string text = keyTextFor(key, numLock_);
        // Beyond the buffer's 15 keys a key is lost, as on a PC.
        if (!text.empty()) typeAhead_.push(std::move(text));
    }
}

}  // namespace tarnok
