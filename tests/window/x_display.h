#pragma once

#include <sys/types.h>

#include <string>

namespace tarnok::testing {

// A virtual X display of its own (Debian's Xvfb), numbered by the server itself so that
// tests and other programs running side by side never share one. Gone with the object.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(int width = 1600, int height = 1200);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool started() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N", for DISPLAY
    pid_t serverPid() const { return server_; }        // to take the display away

  private:
    pid_t server_ = -1;
    std::string name_;
};

// A small window manager (Debian's evilwm) on a display, for what only a window manager
// does, such as taking a window to full screen. Gone with the object.
class WindowManager {
  public:
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // It has told the display that it manages it.
    bool started() const { return started_; }

  private:
    pid_t pid_ = -1;
    bool started_ = false;
};

// Asks the window to close as a desktop's close button does (WM_DELETE_WINDOW).
bool askWindowToClose(const std::string& display, unsigned long window);

}  // namespace tarnok::testing
