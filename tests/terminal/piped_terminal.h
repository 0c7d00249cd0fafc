#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frontends/terminal/terminal_backend.h"
#include "screen/text_screen.h"

namespace tarnok::testing {

// The terminal backend on a pipe that the test writes to, as an xterm-256color would send
// its keys; what it draws goes to a file that the test can read.
class PipedTerminal {
  public:
    struct Setup {
        int rows = 25;  // the terminal's height as curses is told it (a pipe has none)
        const char* terminalType = "xterm-256color";
        const char* colorTerm = "";  // not the $COLORTERM of whoever runs the tests
        ColorDepth colors = ColorDepth::Automatic;
        bool monochrome = false;
    };
    explicit PipedTerminal(int rows = 25) : PipedTerminal(Setup{rows}) {}
    explicit PipedTerminal(const Setup& setup) {
        const int rows = setup.rows;
        std::setlocale(LC_ALL, "C.UTF-8");
        setenv("LINES", std::to_string(rows).c_str(), 1);
        setenv("COLUMNS", "80", 1);
        int fds[2];
        if (pipe(fds) != 0) return;
        input_ = fdopen(fds[0], "r");
        writeFd_ = fds[1];
        output_ = std::tmpfile();
        TerminalOptions options;
        options.input = input_;
        options.output = output_;
        options.terminalType = setup.terminalType;
        options.colorTerm = setup.colorTerm;
        options.colors = setup.colors;
        options.monochrome = setup.monochrome;
        options.requireTerminal = false;
        options.handleSignals = false;
        backend_ = TerminalBackend::open(options, error_);
        screen_.backend = backend_.get();
    }
    ~PipedTerminal() {
        if (backend_) backend_->shutdown(false);
        backend_.reset();
        if (writeFd_ >= 0) close(writeFd_);
        if (input_) std::fclose(input_);
        if (output_) std::fclose(output_);
    }
    PipedTerminal(const PipedTerminal&) = delete;
    PipedTerminal& operator=(const PipedTerminal&) = delete;

    bool ok() const { return backend_ != nullptr; }
    TerminalBackend* backend() { return backend_.get(); }
    TextScreen& screen() { return screen_; }
    const std::string& error() const { return error_; }

    void closeKeyboard() {
        close(writeFd_);
        writeFd_ = -1;
    }
    // Writes the bytes as if they were typed.
    bool type(const std::string& bytes) {
        return write(writeFd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    // Waits until the backend has read everything typed so far; false if it has not within
    // the time.
    bool waitUntilRead(std::chrono::milliseconds patience = std::chrono::seconds(10)) const {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (;;) {
            int unread = 0;
            if (ioctl(writeFd_, FIONREAD, &unread) != 0) return false;
            if (unread == 0) return true;
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Everything the backend has sent to the terminal so far.
    std::string output() const {
        std::string text;
        char buffer[4096];
        ssize_t got = 0;
        for (off_t at = 0; (got = pread(fileno(output_), buffer, sizeof buffer, at)) > 0; at += got)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }
    // Every key text that comes out until the input has been quiet for well over the Esc
    // delay: until a look begun that long after the last key finds none, so that a test
    // put aside meanwhile still looks once more.
    std::vector<std::string> keys() {
        std::vector<std::string> keys;
        auto quietSince = std::chrono::steady_clock::now();
        for (;;) {
            const auto looked = std::chrono::steady_clock::now();
            std::string key = backend_->pollKey();
            if (!key.empty()) {
                keys.push_back(key);
                quietSince = std::chrono::steady_clock::now();
            } else if (looked - quietSince >= std::chrono::milliseconds(150)) {
                return keys;
            }
        }
    }
    // Types the bytes and collects the keys that come out of them.
    std::vector<std::string> keysFor(const std::string& bytes) {
        if (!type(bytes)) return {"<write failed>"};
        return keys();
    }

  private:
    std::FILE* input_ = nullptr;
    std::FILE* output_ = nullptr;
    int writeFd_ = -1;
    std::unique_ptr<TerminalBackend> backend_;
    std::string error_;
    TextScreen screen_;
};

}  // namespace tarnok::testing
