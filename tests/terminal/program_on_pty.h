#pragma once

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace tarnok::testing {

using namespace std::chrono_literals;

inline std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program on a pseudo-terminal of 80 x 25 of its own, in a folder of its own, its
// stderr in the file "stderr" there. A thread reads its output unless told to hold.
class ProgramOnPty {
  public:
    explicit ProgramOnPty(const std::string& folder) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            const int errors = ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errors < 0 || dup2(errors, STDERR_FILENO) < 0) _exit(126);
            setenv("TERM", "xterm-256color", 1);
            setenv("LANG", "C.UTF-8", 1);
            for (const char* name : {"NO_COLOR", "SSH_CONNECTION", "SSH_TTY", "TARNOK_SAVES"})
                unsetenv(name);
            execl(TARNOK_BINARY, TARNOK_BINARY, "--skip-intro", "--no-sound", "--speed", "fast",
                  "--seed", "0", "--saves", ".", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid_ < 0) return;
        tcgetattr(master_, &startModes_);
        reader_ = std::thread([this] {
            char buffer[4096];
            while (!quit_) {
                if (holding_) {
                    std::this_thread::sleep_for(5ms);
                    continue;
                }
                const ssize_t n = read(master_, buffer, sizeof buffer);
                if (n <= 0) return;
                const std::lock_guard<std::mutex> hold(lock_);
                received_.append(buffer, static_cast<std::size_t>(n));
            }
        });
    }
    ~ProgramOnPty() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        quit_ = true;
        holding_ = false;
        if (master_ >= 0) close(master_);  // ends the reader's read
        if (reader_.joinable()) reader_.join();
    }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void holdReading(bool hold) {
        const std::lock_guard<std::mutex> lock(lock_);
        if (hold) heldAt_ = received_.size();
        holding_ = hold;
    }
    // How often text has come since the reading was last held.
    int countSinceHold(const std::string& text) {
        const std::lock_guard<std::mutex> hold(lock_);
        int count = 0;
        for (std::size_t at = received_.find(text, heldAt_); at != std::string::npos;
             at = received_.find(text, at + text.size()))
            ++count;
        return count;
    }
    void type(const std::string& keys) {
        [[maybe_unused]] const ssize_t n = write(master_, keys.data(), keys.size());
    }
    // Whether text has come in the output since the last call that found its text (as it
    // is sent, so a word without blanks).
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            {
                const std::lock_guard<std::mutex> hold(lock_);
                const std::size_t at = received_.find(text, searchFrom_);
                if (at != std::string::npos) {
                    searchFrom_ = at + text.size();
                    return true;
                }
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
    }
    // Everything the program has written so far.
    std::string output() {
        const std::lock_guard<std::mutex> hold(lock_);
        return received_;
    }
    // Whether the program is stopped (Ctrl-Z, SIGSTOP).
    bool stopped() const {
        const std::string stat = contents("/proc/" + std::to_string(pid_) + "/stat");
        const std::size_t name = stat.rfind(')');
        return name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'T';
    }
    // Whether the program is waiting in a write to its terminal.
    bool blockedWriting() const {
        std::istringstream call(contents("/proc/" + std::to_string(pid_) + "/syscall"));
        int number = -1;
        call >> number;
        return number == SYS_write;
    }
    // Its status once it has ended within the time, or -1.
    int waitForEnd(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return status;
            }
            std::this_thread::sleep_for(20ms);
        }
        return -1;
    }
    // The terminal's modes now and as the program found them.
    termios modes() const {
        termios now{};
        tcgetattr(master_, &now);
        return now;
    }
    const termios& startModes() const { return startModes_; }

  private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    termios startModes_{};
    std::atomic<bool> holding_{false};
    std::atomic<bool> quit_{false};
    std::thread reader_;
    std::mutex lock_;
    std::string received_;
    std::size_t searchFrom_ = 0;
    std::size_t heldAt_ = 0;
};

}  // namespace tarnok::testing
