#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/window/window_view.h"
#include "render/vga_font.h"
#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"
#include "tests/window/window_capture.h"

namespace tarnok::testing {

// The built program in its window on a virtual display, driven as a player would: keys
// through xdotool, the window's pixels through ImageMagick's import, read back cell by cell.
class WindowGame {
  public:
    struct Options {
        std::string display;                 // "" for none: DISPLAY and WAYLAND_DISPLAY unset
        std::vector<std::string> arguments;  // after the program's name
        std::string directory;               // where it runs
        PixelShape shape = PixelShape::Monitor;
        // $XDG_DATA_HOME and $TMPDIR of the program: by default where nothing can be made,
        // so that it keeps its games in its own folder and never in the home.
        std::string dataHome = kNoFolder;
        std::string tempFolder = kNoFolder;
    };
    WindowGame(const std::string& program, const Options& options, const VgaFont& font);
    ~WindowGame();  // a game still running is killed
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    pid_t pid() const { return pid_; }
    // Waits for the window titled TARNOK; false when none came.
    bool findWindow(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    unsigned long window() const { return window_; }

    // Keys by X's names ("Return", "KP_End", "alt+q"), one xdotool call.
    void keys(const std::vector<std::string>& names);
    void type(const std::string& text);
    bool resize(int width, int height);
    bool close();  // as the desktop's close button
    // An X property of the window as xprop prints it ("" when it has none).
    std::string property(const std::string& name) const;

    // The window's pixels now; the image and the screen read from them.
    bool shoot();
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }
    const std::vector<std::uint8_t>& windowPixels() const { return pixels_; }
    const std::vector<std::uint8_t>& image() const { return image_; }
    PaneCapture capture();
    const PaneCapture& last() const { return last_; }
    bool waitUntil(const std::function<bool(const PaneCapture&)>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Until two shots a quiet time apart show the same image.
    bool waitForQuiet(std::chrono::milliseconds quiet,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Processor time the program has used, user and system, in clock ticks.
    long cpuTicks() const;
    // Waits for the program to end: its exit status, or 128 + the signal that ended it;
    // nothing when it is still running at the time-out.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    std::string errorOutput() const;  // what it wrote on standard error

  private:
    std::string x(const std::string& command) const;  // a shell command on the display

    Options options_;
    ScreenReader reader_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int exitStatus_ = 0;
    std::string errorFile_;
    unsigned long window_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> image_;
    PaneCapture last_;
};

}  // namespace tarnok::testing
