// Not a test: figures of the window on a virtual X display. The time from the program's start
// to the first pixels of the notice, from a key press (sent through XTest, as a keyboard
// would) to the changed pixels on the screen, and the processor time of a window idle at a
// turn prompt, and the window's wake-ups a second at the title, a setup prompt and a turn
// prompt. With --sound the game runs with its sound on, on whatever device SDL finds
// (SDL_AUDIODRIVER chooses one), as a desktop launcher starts it.
//     tarnok_window_bench [path/to/tarnok] [--sound]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "frontends/shared/blink_clock.h"
#include "render/font_file.h"
#include "tests/terminal/tmux_pane.h"
#include "tests/window/window_capture.h"
#include "tests/window/x_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnok::testing::PaneCapture;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

Window findNamed(Display* x, Window under, const char* name) {
    XTextProperty title{};
    if (XGetWMName(x, under, &title) && title.value != nullptr) {
        const bool match =
            std::string(reinterpret_cast<const char*>(title.value), title.nitems) == name;
        XFree(title.value);
        if (match) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
        found = findNamed(x, children[i], name);
    if (children) XFree(children);
    return found;
}

// The window's pixels as RGBA.
bool grab(Display* x, Window w, std::vector<std::uint8_t>& rgba, int& width, int& height) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return false;
    XImage* image = XGetImage(x, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    width = a.width;
    height = a.height;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int px = 0; px < width; ++px) {
            const unsigned long p = XGetPixel(image, px, y);
            std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * width + px) * 4];
            out[0] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
            out[1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            out[2] = static_cast<std::uint8_t>(p & 0xFF);
            out[3] = 0xFF;
        }
    }
    XDestroyImage(image);
    return true;
}

// The raw pixels of a part of the window, to compare; empty when it cannot be read.
std::string grabRaw(Display* x, Window w, int left, int top, int width, int height) {
    XImage* image = XGetImage(x, w, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::string bytes(image->data, static_cast<std::size_t>(image->bytes_per_line) * height);
    XDestroyImage(image);
    return bytes;
}

bool anyLit(const std::string& raw) {
    return std::any_of(raw.begin(), raw.end(), [](char c) { return c != 0; });
}

// Processor time (schedstat) and sleeps (voluntary context switches) of every thread of the
// process. Looked at often, so that a thread that ends meanwhile (the sound device's, let go
// in a silence) keeps what it used until its last look.
struct ThreadTimes {
    std::map<std::string, long long> seen;     // nanoseconds, by thread id
    std::map<std::string, long long> wakeUps;  // by thread id

    void look(pid_t pid) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (dir == nullptr) return;
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
            long long ns = 0;
            if (in >> ns) seen[entry->d_name] = ns;
            std::ifstream status(tasks + "/" + entry->d_name + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    wakeUps[entry->d_name] = std::atoll(line.c_str() + 24);
        }
        closedir(dir);
    }
    static long long sum(const std::map<std::string, long long>& counts) {
        long long total = 0;
        for (const auto& [thread, count] : counts)
            total += count;
        return total;
    }
    long long total() const { return sum(seen); }
    long long totalWakeUps() const { return sum(wakeUps); }
};

struct Bench {
    Display* x = nullptr;
    Window window = 0;
    tarnok::VgaFont font;
    std::unique_ptr<tarnok::testing::ScreenReader> reader;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;

    PaneCapture screen() {
        if (!grab(x, window, pixels, width, height)) return {};
        const auto image =
            tarnok::testing::imageFromWindow(pixels, width, height, tarnok::PixelShape::Monitor);
        return image.empty() ? PaneCapture{} : reader->read(image);
    }
    bool waitFor(const char* text, double timeoutMs = 15000) {
        const auto start = Clock::now();
        while (msSince(start) < timeoutMs) {
            const PaneCapture c = screen();
            if (!c.cells.empty() && c.contains(text)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void press(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(x, sym);
        XTestFakeKeyEvent(x, code, True, CurrentTime);
        XTestFakeKeyEvent(x, code, False, CurrentTime);
        XFlush(x);
    }
};

// The times the program's threads went to sleep and woke again, a second, over a stretch.
double wakeUpsPerSecond(pid_t pid, std::chrono::milliseconds length) {
    ThreadTimes threads;
    threads.look(pid);
    const long long before = threads.totalWakeUps();
    const auto start = Clock::now();
    while (Clock::now() - start < length) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        threads.look(pid);
    }
    return static_cast<double>(threads.totalWakeUps() - before) / (msSince(start) / 1e3);
}

pid_t startWindow(const std::string& program, const std::string& display, const char* folder,
                  bool sound, bool skipIntro) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder) != 0) _exit(126);
        setenv("DISPLAY", display.c_str(), 1);
        // The game ended at its turn prompt is saved in the bench's own folder, not the home.
        setenv("XDG_DATA_HOME", folder, 1);
        std::vector<const char*> argv = {program.c_str(), "--window"};
        if (!sound) argv.push_back("--no-sound");
        if (skipIntro) argv.push_back("--skip-intro");
        argv.push_back(nullptr);
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return pid;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = std::filesystem::absolute(argc > 1 ? argv[1] : "./tarnok").string();
    const bool sound = argc > 2 && std::string(argv[2]) == "--sound";
    tarnok::testing::VirtualDisplay display(1600, 1200);
    if (!display.started()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    Bench b;
    std::string error;
    if (!tarnok::loadVgaFont(tarnok::kDefaultFontPath, b.font, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    b.reader = std::make_unique<tarnok::testing::ScreenReader>(b.font);
    b.x = XOpenDisplay(display.name().c_str());
    if (b.x == nullptr) return 1;
    char folder[] = "/tmp/tarnok-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;

    // Start to the first frame: polled as fast as the display answers.
    const auto started = Clock::now();
    const pid_t pid = startWindow(program, display.name(), folder, sound, false);
    double firstFrameMs = -1;
    double windowMs = -1;
    while (msSince(started) < 10000 && firstFrameMs < 0) {
        if (b.window == 0) {
            b.window = findNamed(b.x, DefaultRootWindow(b.x), "TARNOK");
            if (b.window != 0) windowMs = msSince(started);
            continue;
        }
        XWindowAttributes a{};
        if (!XGetWindowAttributes(b.x, b.window, &a) || a.map_state != IsViewable) continue;
        if (anyLit(grabRaw(b.x, b.window, 0, 0, a.width, a.height)))
            firstFrameMs = msSince(started);
    }
    if (firstFrameMs < 0) {
        std::fprintf(stderr, "no window showed anything (window after %.1f ms)\n", windowMs);
        kill(pid, SIGKILL);
        return 1;
    }
    std::printf("sound:                          %s\n", sound ? "on" : "off");
    std::printf("start to the window:            %7.1f ms\n", windowMs);
    std::printf("start to the notice's pixels:   %7.1f ms  (goal < 150 ms)\n", firstFrameMs);

    // Key press to changed pixels: letters typed into a name field, each waited for.
    XSetInputFocus(b.x, b.window, RevertToParent, CurrentTime);
    b.press(XK_x);
    for (int tries = 0; tries < 30 && !b.waitFor("How many players?", 700); ++tries)
        b.press(XK_x);
    b.press(XK_2);
    b.press(XK_Return);
    if (!b.waitFor("Name of player # 1")) {
        std::fprintf(stderr, "the setup did not come\n");
        kill(pid, SIGKILL);
        return 1;
    }
    // Only the field's text row is looked at, so that each look is quick.
    const int fieldRow = b.screen().find("Name of player # 1").first;
    const tarnok::ImageScaler scaler(
        tarnok::imageRect(b.width, b.height, tarnok::PixelShape::Monitor));
    const tarnok::ViewRect band = scaler.windowArea(0, (fieldRow - 1) * 16, 720, fieldRow * 16);
    std::vector<double> latencies;
    double lookMs = 0;
    int looks = 0;
    for (int i = 0; i < 25; ++i) {
        const std::string before = grabRaw(b.x, b.window, band.x, band.y, band.width, band.height);
        const auto pressed = Clock::now();
        b.press(static_cast<KeySym>(XK_a + i % 26));
        double seen = -1;
        while (msSince(pressed) < 1000) {
            const auto look = Clock::now();
            const std::string now = grabRaw(b.x, b.window, band.x, band.y, band.width, band.height);
            lookMs += msSince(look);
            ++looks;
            if (now != before) {
                seen = msSince(pressed);
                break;
            }
        }
        latencies.push_back(seen);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    std::sort(latencies.begin(), latencies.end());
    const double grabMs = lookMs / std::max(looks, 1);
    std::printf(
        "key press to changed pixels:    median %.1f ms, worst %.1f ms of %zu "
        "(goal < 20 ms; each look at the window takes %.1f ms)\n",
        latencies[latencies.size() / 2], latencies.back(), latencies.size(), grabMs);
    // The name field's cursor blinks: a wake at each of its changes (8 of 70 frames). The
    // letters' clicks have let SDL's audio go by then, if sound is on.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    const double atSetup = wakeUpsPerSecond(pid, std::chrono::seconds(5));

    // Idle at a turn prompt.
    b.press(XK_Return);
    if (b.waitFor("Name of player # 2")) {
        b.press(XK_b);
        b.press(XK_Return);
    }
    if (b.waitFor("Enter the winning score")) b.press(XK_Return);
    if (!b.waitFor("GAME IS PLAYED TO")) {
        std::fprintf(stderr, "the board did not come\n");
        kill(pid, SIGKILL);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ThreadTimes times;
    times.look(pid);
    const long long before = times.total();
    const long long wakeUpsBefore = times.totalWakeUps();
    const auto idleStart = Clock::now();
    while (msSince(idleStart) < 10000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        times.look(pid);
    }
    const long long used = times.total() - before;
    const double seconds = msSince(idleStart) / 1000.0;
    const double atTurn = static_cast<double>(times.totalWakeUps() - wakeUpsBefore) / seconds;
    std::printf("idle at a turn prompt, %.1f s:   %.4f%% of a core (%.2f ms; goal < 0.2%%)\n",
                seconds, 100.0 * used / (seconds * 1e9), used / 1e6);

    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    // The finished title, waiting for a key: its border blinks (16 of 70 frames).
    const pid_t title = startWindow(program, display.name(), folder, sound, true);
    b.window = 0;
    for (int tries = 0; tries < 100 && b.window == 0; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        b.window = findNamed(b.x, DefaultRootWindow(b.x), "TARNOK");
    }
    b.waitFor("Quillfen");
    std::this_thread::sleep_for(std::chrono::seconds(4));  // SDL's audio let go, if sound is on
    const double atTitle = wakeUpsPerSecond(title, std::chrono::seconds(5));
    kill(title, SIGTERM);
    waitpid(title, &status, 0);
    std::printf("window wake-ups a second:       title %.2f, setup prompt %.2f, turn prompt %.2f\n",
                atTitle, atSetup, atTurn);
    // The title's text blinks, the name field's cursor blinks, nothing at a turn prompt does.
    const double textChanges = 1.0 * tarnok::kFramesPerSecond / tarnok::kTextBlinkFrames;
    const double cursorChanges = 1.0 * tarnok::kFramesPerSecond / tarnok::kCursorBlinkFrames;
    std::printf("visible changes a second:       title %.2f, setup prompt %.2f, turn prompt 0\n",
                textChanges, cursorChanges);
    XCloseDisplay(b.x);
    std::filesystem::remove_all(folder);
    return 0;
}
