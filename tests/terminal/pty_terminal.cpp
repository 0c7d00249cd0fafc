#include "tests/terminal/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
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
            // Read and kept under the lock, so that take() never finds the bytes gone from
            // the terminal and not yet here.
            pollfd ready{master_, POLLIN, 0};
            if (poll(&ready, 1, 50) < 0) return;
            if (ready.revents == 0) continue;
            const std::lock_guard<std::mutex> hold(lock_);
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) return;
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
    // Quiet for a moment with nothing left unread: what the program wrote before the call has
    // all come, however late a busy machine lets the reader run.
    std::size_t last = static_cast<std::size_t>(-1);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const std::lock_guard<std::mutex> hold(lock_);
        int unread = 0;
        if (holding_ || ioctl(master_, FIONREAD, &unread) != 0) unread = 0;
        if (received_.size() == last && unread == 0) break;
        last = received_.size();
    }
    const std::lock_guard<std::mutex> hold(lock_);
    std::string text;
    text.swap(received_);
    return text;
}

}  // namespace tarnok::testing
