/*
 * Starts the built program as a child process, sends it input through shell tools on an X display,
 * and reads its screen back from window shots. The constructor forks and redirects the child's
 * streams; findWindow() then has to succeed before any input or shot, since these address the
 * window by the id it stores. Each capture runs from a PNG on disk through the raw pixels and the
 * normalised image to text cells, and the waiting methods repeat that until a condition holds. The
 * end of the child is collected once and remembered, so later waits and the destructor agree on
 * it.
 */
#include "tests/window/window_game.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "render/png_image.h"
#include "tests/window/x_display.h"

namespace tarnok::testing {

namespace {

// The command's exit status is dropped: a failed command shows only as missing output.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    pclose(pipe);
    return out;
}

}  // namespace

WindowGame::WindowGame(const std::string& program, const Options& options, const VgaFont& font)
    : options_(options), reader_(font) {
    // Set before the fork so that both processes know the path. The child opens it after its
    // chdir, so a directory that is given should be absolute.
    errorFile_ = (options.directory.empty() ? std::string(".") : options.directory) + "/stderr";
    pid_ = fork();
    if (pid_ != 0) return;
    // _exit, not exit: the child is a copy of the test process and must not run its exit handlers
    // or flush its buffered output.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    std::FILE* err = std::freopen(errorFile_.c_str(), "w", stderr);
    std::FILE* in = std::freopen("/dev/null", "r", stdin);
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    if (err == nullptr || in == nullptr || out == nullptr) _exit(126);
    if (options.display.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", options.display.c_str(), 1);
    }
    // Left set, it could lead the program to the desktop's own session instead of the virtual
    // display.
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_DATA_HOME", options.dataHome.c_str(), 1);
    setenv("TMPDIR", options.tempFolder.c_str(), 1);
    // A sanitizer build: the system's libraries' own leaks are no failure of the game.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    const std::string ours = "print_suppressions=0:suppressions=" TARNOK_LEAK_SUPPRESSIONS;
    // Options are joined by colons: a caller's "verbosity=1" becomes
    // "verbosity=1:print_suppressions=0:suppressions=...".
    setenv("LSAN_OPTIONS", (lsan && *lsan ? std::string(lsan) + ":" + ours : ours).c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : options.arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails; waitForExit() then reports 127.
    _exit(127);
}

WindowGame::~WindowGame() {
    // Once reaped, the process number may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string WindowGame::x(const std::string& command) const {
    return run("DISPLAY=" + shellQuote(options_.display) + " " + command + " 2>/dev/null");
}

bool WindowGame::findWindow(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string found =
            x("xdotool search --pid " + std::to_string(pid_) + " --name '^TARNOK$'");
        if (!found.empty()) {
            // stoul stops at the line's end, so of several ids the first is taken.
            window_ = std::stoul(found);
            return true;
        }
        // Serves as the pause between searches and ends them early when the program has died.
        if (waitForExit(std::chrono::milliseconds(50))) return false;
    }
    return false;
}

void WindowGame::keys(const std::vector<std::string>& names) {
    std::string command = "xdotool key --window " + std::to_string(window_);
    for (const std::string& name : names)
        command += " " + shellQuote(name);
    x(command);
}

void WindowGame::type(const std::string& text) {
    x("xdotool type --window " + std::to_string(window_) + " " + shellQuote(text));
}

// The stored width and height change only with the next shot.
bool WindowGame::resize(int width, int height) {
    x("xdotool windowsize --sync " + std::to_string(window_) + " " + std::to_string(width) + " " +
      std::to_string(height));
    return true;
}

bool WindowGame::close() {
    return askWindowToClose(options_.display, window_);
}

std::string WindowGame::property(const std::string& name) const {
    return x("xprop -id " + std::to_string(window_) + " " + shellQuote(name));
}

bool WindowGame::shoot() {
    const std::string file =
        (options_.directory.empty() ? std::string(".") : options_.directory) + "/window.png";
    // Without this, a failed import would leave the previous shot to be read as the present one.
    std::remove(file.c_str());
    x("import -window " + std::to_string(window_) + " " + shellQuote("png:" + file));
    std::string error;
    if (!readPng(file, pixels_, width_, height_, error)) return false;
    image_ = imageFromWindow(pixels_, width_, height_, options_.shape);
    return !image_.empty();
}

PaneCapture WindowGame::capture() {
    if (!shoot()) {
        last_ = PaneCapture{};
        // A failed shot still gives 25 rows of 80 blank cells, so conditions can look at it like
        // any screen.
        last_.cells.assign(25, std::vector<PaneCell>(80));
        return last_;
    }
    last_ = reader_.read(image_);
    return last_;
}

bool WindowGame::waitUntil(const std::function<bool(const PaneCapture&)>& done,
                           std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Tested before the clock, so even a zero time-out gets one shot.
        if (done(capture())) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool WindowGame::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
    return waitUntil([&](const PaneCapture& c) { return c.contains(text); }, timeout);
}

bool WindowGame::waitForQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    capture();
    std::vector<std::uint8_t> before = image_;
    for (;;) {
        std::this_thread::sleep_for(quiet);
        capture();
        if (image_ == before && !image_.empty()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Each shot is compared with the one just before it, so any visible change starts the
        // quiet time again.
        before = image_;
    }
}

long WindowGame::cpuTicks() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command's name in parentheses: state is field 3, utime 14, stime 15.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space after it, so the first word read is field 3. The last
    // parenthesis counts because the name may contain some itself.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long utime = 0;
    long stime = 0;
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::stol(field);
        if (n == 15) stime = std::stol(field);
    }
    return utime + stime;
}

std::optional<int> WindowGame::waitForExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            // SIGTERM, signal 15, gives 143.
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        // waitpid hands out a child's status only once; later calls answer from the stored one.
        if (reaped_) return exitStatus_;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string WindowGame::errorOutput() const {
    std::ifstream in(errorFile_);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace tarnok::testing
