/*
 * Runs the X server and the window manager that window tests need as child processes, found
 * through PATH. Each constructor forks, execs and then waits for a sign of readiness: the server's
 * number on a pipe, or a property on the root window. Failure is not thrown but shows in
 * started(). The destructors send SIGTERM and reap the child, so no zombie is left behind.
 */
#include "tests/window/x_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tarnok::testing {

VirtualDisplay::VirtualDisplay(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    server_ = fork();
    if (server_ == 0) {
        close(pipeFds[0]);
        const std::string fd = std::to_string(pipeFds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only if exec failed; _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // With the parent's write end closed, a server that dies early gives end of file below instead
    // of a full wait.
    close(pipeFds[1]);
    if (server_ < 0) {
        close(pipeFds[0]);
        return;
    }
    // The server writes its display number once it takes connections.
    std::string number;
    pollfd in{pipeFds[0], POLLIN, 0};
    // The ten seconds apply to each byte, not to the whole number.
    while (poll(&in, 1, 10000) == 1) {
        char c = 0;
        if (read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(pipeFds[0]);
    if (!number.empty()) name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
}

namespace {

// Whether the display's root window names a manager (the window manager's own check window).
bool managed(Display* x) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // A missing property also returns Success, with a count of 0, so the count decides.
    const bool found = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    return found;
}

}  // namespace

WindowManager::WindowManager(const std::string& display) {
    pid_ = fork();
    if (pid_ == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        execlp("evilwm", "evilwm", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) return;
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return;
    // Up to 500 looks, 10 ms apart: about five seconds.
    for (int i = 0; i < 500 && !started_; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so the destructor must not signal a number the system
            // may reuse.
            pid_ = -1;
            break;
        }
        started_ = managed(x);
        if (!started_) usleep(10000);
    }
    XCloseDisplay(x);
}

WindowManager::~WindowManager() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

bool askWindowToClose(const std::string& display, unsigned long window) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window. A true result
    // doesn't mean that the window has closed.
    const bool sent = XSendEvent(x, window, False, NoEventMask, &event) != 0;
    XFlush(x);
    XCloseDisplay(x);
    return sent;
}

}  // namespace tarnok::testing
