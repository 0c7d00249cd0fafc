// Blinking on a slow line: below 38400 baud the terminal is asked to blink the text itself
// (SGR 5), once, instead of the text being drawn and wiped four times a second; at full speed
// the even blink of the PC goes on. Curses runs on a pseudo-terminal whose line speed the test
// sets; a thread reads what the program sends.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "frontends/terminal/terminal_backend.h"

namespace tarnok {
namespace {

class PtyTerminal {
  public:
    explicit PtyTerminal(speed_t speed) {
        std::setlocale(LC_ALL, "C.UTF-8");
        winsize size{};
        size.ws_row = kRows;
        size.ws_col = kColumns;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        termios modes{};
        tcgetattr(slave_, &modes);
        cfsetospeed(&modes, speed);
        cfsetispeed(&modes, speed);
        tcsetattr(slave_, TCSANOW, &modes);
        reader_ = std::thread([this] {
            char buffer[4096];
            for (;;) {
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
        options.terminalType = "xterm-256color";
        options.handleSignals = false;
        backend_ = TerminalBackend::open(options, error_);
        screen_.backend = backend_.get();
    }
    ~PtyTerminal() {
        if (backend_) backend_->shutdown(false);
        backend_.reset();
        if (tty_) std::fclose(tty_);
        if (master_ >= 0) close(master_);  // ends the reader
        if (reader_.joinable()) reader_.join();
    }
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    bool ok() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    TextScreen& screen() { return screen_; }
    // What arrived since the last call, once the output has stopped coming for a moment.
    std::string take() {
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

  private:
    int master_ = -1;
    int slave_ = -1;
    std::FILE* tty_ = nullptr;
    std::thread reader_;
    std::mutex lock_;
    std::string received_;
    std::unique_ptr<TerminalBackend> backend_;
    std::string error_;
    TextScreen screen_;
};

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(TerminalBlink, ASlowLineLetsTheTerminalBlink) {
    struct Case {
        speed_t speed;
        const char* what;
        bool terminalBlinks;
    };
    for (const Case c : {Case{B9600, "9600 baud", true}, Case{B2400, "2400 baud", true},
                         Case{B38400, "38400 baud", false}, Case{B115200, "115200 baud", false}}) {
        SCOPED_TRACE(c.what);
        PtyTerminal terminal(c.speed);
        ASSERT_TRUE(terminal.ok()) << terminal.error();
        TextScreen& s = terminal.screen();
        print(s, "STEADY ");
        setForeground(s, 31);  // bright white, blinking
        print(s, "BLINKING");
        setColor(s, 7, 0);
        print(s, " STEADY");
        terminal.screen().backend->present(s);
        const std::string first = terminal.take();
        EXPECT_NE(std::string::npos, first.find("BLINKING"));
        EXPECT_EQ(c.terminalBlinks ? 1u : 0u, count(first, "\x1b[5m")) << first;
        // A second with the page standing: the even blink wipes and redraws the word about
        // four times; the terminal's own blink needs nothing more.
        EXPECT_EQ("", waitKeyFor(s, std::chrono::seconds(1)));
        const std::string later = terminal.take();
        if (c.terminalBlinks)
            EXPECT_EQ("", later);
        else
            EXPECT_GE(count(later, "BLINKING"), 1u) << later;
        EXPECT_EQ(0u, count(later, "\x1b[5m"));
    }
}

}  // namespace
}  // namespace tarnok
