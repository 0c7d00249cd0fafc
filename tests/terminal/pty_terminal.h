#pragma once

#include <termios.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontends/terminal/terminal_backend.h"

namespace tarnok::testing {

// The terminal backend on a pseudo-terminal of 80 x 25 with the given line speed, curses
// taking it as the given type (an xterm unless told); a thread reads whatever the program
// sends.
class PtyTerminal {
  public:
    explicit PtyTerminal(speed_t speed = B38400, const char* terminalType = "xterm-256color");
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool ok() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    TextScreen& screen() { return screen_; }
    TerminalBackend& backend() { return *backend_; }
    // What arrived since the last call, once the output has stopped coming for a moment.
    std::string take();
    // While held, nothing is read, as from a terminal at the end of a line that cannot keep
    // up: the program's writes fill the pseudo-terminal's buffer and then wait.
    void holdReading(bool hold) { holding_ = hold; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::FILE* tty_ = nullptr;
    std::atomic<bool> holding_{false};
    std::thread reader_;
    std::mutex lock_;
    std::string received_;
    std::unique_ptr<TerminalBackend> backend_;
    std::string error_;
    TextScreen screen_;
};

}  // namespace tarnok::testing
