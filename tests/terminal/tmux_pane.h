#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok::testing {

// One cell of a tmux pane as `capture-pane -e` describes it. A PC colour sent in any depth
// (the exact RGB, the nearest of the 256-colour cube, an ANSI colour) has the number of the
// ANSI colour that shows it in 16 colours, so that one expectation holds in every depth. A
// blank has no foreground (-1) and is not bold: it shows only its background.
struct PaneCell {
    std::string glyph = " ";  // UTF-8
    int fg = -1;              // colour index 0-255; -1 the terminal's default
    int bg = -1;
    std::string fgSgr;  // the colour as tmux reported it: "33", "38;5;130", "38;2;170;85;0"
    std::string bgSgr;
    bool bold = false;
    bool reverse = false;
};

// A pane's cells, read from the escape sequences of `capture-pane -p -e`.
struct PaneCapture {
    std::vector<std::vector<PaneCell>> cells;  // height rows of width cells
    std::string raw;                           // what tmux printed

    // Rows and columns 1-based, as the game counts them; outside the pane a default blank.
    const PaneCell& at(int row, int column) const;
    std::string rowText(int row) const;
    bool contains(std::string_view text) const;
    // 1-based row and column where text first starts, or {0, 0}.
    std::pair<int, int> find(std::string_view text) const;
    std::string dump() const;  // the glyphs, for failure messages
};

PaneCapture parseCapture(const std::string& escaped, int width, int height);

// A tmux server of its own (a unique socket) with one detached pane running a command.
// The server is killed when the object goes.
class TmuxPane {
  public:
    struct Options {
        int width = 80;
        int height = 25;
        std::string term = "tmux-256color";  // the pane's TERM
        std::string lang = "C.UTF-8";
        std::string directory;  // working directory; "" the current one
        std::string bellLog;    // a file that gets a line for every bell the pane rings
    };
    TmuxPane(const std::string& command, const Options& options);
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    bool started() const { return started_; }
    // Keys by tmux's names ("Escape", "C-c", "Enter", "Up") or plain characters.
    void sendKeys(const std::vector<std::string>& keys);
    // Text typed literally.
    void type(const std::string& text);
    PaneCapture capture();
    // Polls the pane until done holds or the time is up; the last capture stays in last().
    bool waitUntil(const std::function<bool(const PaneCapture&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until the pane has not changed for the quiet time.
    bool waitForQuiet(std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));
    const PaneCapture& last() const { return last_; }
    void resize(int width, int height);
    pid_t panePid();
    // A tmux format expanded for the pane, e.g. "#{cursor_x}".
    std::string format(const std::string& text);
    int width() const { return width_; }
    int height() const { return height_; }
    // The server's socket name (tmux -L) and a command run on it, its output returned: the
    // pane's session is "game".
    const std::string& socket() const { return socket_; }
    std::string tmux(const std::string& arguments);

  private:
    std::string socket_;
    bool started_ = false;
    int width_;
    int height_;
    PaneCapture last_;
};

std::string shellQuote(const std::string& text);

// Waits until the file exists and is not empty; returns its contents, or "" on time-out.
std::string waitForFile(const std::string& path,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The process that parent started with the given name (its comm), or 0.
pid_t findChild(pid_t parent, const std::string& name);

// The times the process's threads have gone to sleep so far (their voluntary context
// switches): each sleep that ends is one wake-up.
long wakeUpsOf(pid_t pid);
// The processor time the process's threads have had so far, in seconds (the scheduler's own
// count, to the nanosecond). A wait that spins never sleeps, so only this shows it.
double cpuSecondsOf(pid_t pid);

// A fresh directory under the system's temporary directory, removed with the object.
class TempDirectory {
  public:
    TempDirectory();
    ~TempDirectory();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

}  // namespace tarnok::testing
