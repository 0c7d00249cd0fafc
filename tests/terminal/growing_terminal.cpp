// A terminal that honours the request to resize itself, as xterm and VTE do and tmux does
// not: runs a program on a pseudo-terminal of a given size inside the terminal it is started
// in, passes keys in and output out, and on CSI 8 ; rows ; columns t gives the
// pseudo-terminal that size and writes "rows;columns" as a line to a log. With --refuse it is
// a terminal that does not grow, as tmux and the Linux console: the request is logged only.
//
//   tarnok_growing_terminal [--refuse] LOG ROWS COLUMNS PROGRAM [ARGUMENT]...
//
// Exits with the program's status.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Finds the resize request in the output as it streams past; everything else goes on to
// the outer terminal unchanged. A sequence split between two reads is still found.
class ResizeScanner {
  public:
    ResizeScanner(int master, FILE* log, bool refuse)
        : master_(master), log_(log), refuse_(refuse) {}

    // The bytes to pass on.
    std::string feed(const char* data, std::size_t size) {
        std::string out;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            pending_ += c;
            if (!stillPossible()) {
                out += pending_;
                pending_.clear();
            } else if (c == 't') {
                resize();
                pending_.clear();
            }
        }
        return out;
    }

  private:
    // Whether pending_ is the start of ESC [ 8 ; digits ; digits t.
    bool stillPossible() const {
        static const std::string kLead = "\x1b[8;";
        if (pending_.size() <= kLead.size())
            return kLead.compare(0, pending_.size(), pending_) == 0;
        if (pending_.compare(0, kLead.size(), kLead) != 0) return false;
        int separators = 0;
        for (std::size_t i = kLead.size(); i < pending_.size(); ++i) {
            const char c = pending_[i];
            if (c == ';') {
                if (++separators > 1 || pending_[i - 1] == ';') return false;
            } else if (c == 't') {
                return i + 1 == pending_.size() && separators == 1 && pending_[i - 1] != ';';
            } else if (c < '0' || c > '9') {
                return false;
            }
        }
        return true;
    }
    void resize() {
        const std::string numbers = pending_.substr(4, pending_.size() - 5);
        const std::size_t semicolon = numbers.find(';');
        winsize size{};
        size.ws_row = static_cast<unsigned short>(std::atoi(numbers.substr(0, semicolon).c_str()));
        size.ws_col = static_cast<unsigned short>(std::atoi(numbers.substr(semicolon + 1).c_str()));
        std::fprintf(log_, "%s\n", numbers.c_str());
        std::fflush(log_);
        if (refuse_) return;
        // The kernel sends SIGWINCH to the program, as it does when a terminal is resized.
        ioctl(master_, TIOCSWINSZ, &size);
    }

    int master_;
    FILE* log_;
    bool refuse_;
    std::string pending_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool refuse = argc > 1 && std::string(argv[1]) == "--refuse";
    if (refuse) {
        --argc;
        ++argv;
    }
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: tarnok_growing_terminal [--refuse] LOG ROWS COLUMNS PROGRAM "
                     "[ARGUMENT]...\n");
        return 2;
    }
    FILE* log = std::fopen(argv[1], "w");
    if (log == nullptr) return 2;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(std::atoi(argv[2]));
    size.ws_col = static_cast<unsigned short>(std::atoi(argv[3]));

    termios outer{};
    const bool haveOuter = tcgetattr(STDIN_FILENO, &outer) == 0;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, haveOuter ? &outer : nullptr, &size);
    if (child < 0) return 2;
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }
    // Keys go through untouched: the program's own terminal does the line editing.
    if (haveOuter) {
        termios raw = outer;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    ResizeScanner scanner(master, log, refuse);
    char buffer[4096];
    bool outerGone = false;
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                writeAll(master, buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // The outer terminal has gone (its pane was closed): hang up on the program
                // as a closing terminal does, rather than poll a dead input for ever.
                outerGone = true;
                break;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // the program has closed its terminal
            const std::string out = scanner.feed(buffer, static_cast<std::size_t>(n));
            writeAll(STDOUT_FILENO, out.data(), out.size());
        }
    }
    if (outerGone) {
        close(master);  // the program gets SIGHUP, as from a terminal window closed
    } else if (haveOuter) {
        tcsetattr(STDIN_FILENO, TCSANOW, &outer);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::fclose(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
