#include "tests/terminal/pty_terminal.h"

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <clocale>

namespace tarnok::testing {

PtyTerminal::PtyTerminal(speed_t speed, const char* terminalType) {
    std::setlocale(LC_ALL, "C.UTF-8");
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
        error_ = "no pseudo-terminal";
        return;
    }
    termios modes{};
    tcgetattr(slave_, &modes);
    cfsetospeed(&modes, speed);
    cfsetispeed(&modes, speed);
    tcsetattr(slave_, TCSANOW, &modes);
    reader_ = std::thread([this] {
        char buffer[4096];
        for (;;) {
            if (holding_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
            const std::lock_guard<std::mutex> hold(lock_);
            received_.append(buffer, static_cast<std::size_t>(n));
        }
    });
    tty_ = fdopen(slave_, "r+");
    TerminalOptions options;
    options.input = tty_;
    options.output = tty_;
    options.terminalType = terminalType;
    options.handleSignals = false;
    backend_ = TerminalBackend::open(options, error_);
    screen_.backend = backend_.get();
}

PtyTerminal::~PtyTerminal() {
    holding_ = false;  // the program's last writes must get through
    if (backend_) backend_->shutdown(false);
    backend_.reset();
    if (tty_) std::fclose(tty_);
    if (master_ >= 0) close(master_);  // ends the reader
    if (reader_.joinable()) reader_.join();
}

std::string PtyTerminal::take() {
    std::size_t last = static_cast<std::size_t>(-1);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::lock_guard<std::mutex> hold(lock_);
        if (received_.size() == last) break;
        last = received_.size();
    }
    const std::lock_guard<std::mutex> hold(lock_);
    std::string text;
    text.swap(received_);
    return text;
}

}  // namespace tarnok::testing
