#include "frontends/window/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <errno.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <limits>

namespace tarnok {

namespace {

// Xlib's handlers are the process's: so is what ours need to know.
std::atomic<bool> closing{false};
std::atomic<bool> connectionLost{false};
std::atomic<int> errorCode{0};  // of the first X error, 0 for none
// Requests from this serial on may fail without the display counting as lost (0: none may).
std::atomic<unsigned long> quietFrom{0};
std::atomic<bool> quietFailed{false};

int onX11Error(Display*, XErrorEvent* error) {
    if (closing.load()) return 0;
    const unsigned long quiet = quietFrom.load();
    if (quiet != 0 && error->serial >= quiet) {
        quietFailed = true;
        return 0;
    }
    int none = 0;
    errorCode.compare_exchange_strong(none, error->error_code == 0 ? -1 : error->error_code);
    return 0;
}

// Called first on a broken connection. Returning from it would end the process in an Xlib
// without the exit handler below.
int onX11ConnectionLost(Display*) {
    connectionLost = true;
    return 0;
}

#ifdef TARNOK_X11_EXIT_HANDLER
// Instead of exit(1): the game goes on to its hang-up save, and Xlib treats the connection
// as dead from now on.
void stayAlive(Display*, void*) {
    connectionLost = true;
}
#endif

const char* errorName(int code) {
    switch (code) {
        case BadWindow:
            return "BadWindow";
        case BadDrawable:
            return "BadDrawable";
        case BadMatch:
            return "BadMatch";
        case BadValue:
            return "BadValue";
        case BadAccess:
            return "BadAccess";
        case BadAlloc:
            return "BadAlloc";
        default:
            return nullptr;
    }
}

}  // namespace

void watchX11Errors() {
    closing = false;
    connectionLost = false;
    errorCode = 0;
    XSetErrorHandler(onX11Error);
    XSetIOErrorHandler(onX11ConnectionLost);
}

X11Connection watchX11Connection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
#ifdef TARNOK_X11_EXIT_HANDLER
    XSetIOErrorExitHandler(info.info.x11.display, stayAlive, nullptr);
#endif
    return {info.info.x11.display, ConnectionNumber(info.info.x11.display)};
}

X11Wake sleepOnX11(const X11Connection& connection, int other, std::chrono::milliseconds timeout) {
    if (connection.display == nullptr || connectionLost.load()) return X11Wake::Other;
    // XPending sends what waits and reads what has come: a sleep with events in Xlib's
    // queue would sleep through them.
    if (XPending(connection.display) > 0 || connectionLost.load()) return X11Wake::Input;
    pollfd watched[2] = {{connection.fd, POLLIN, 0}, {other, POLLIN, 0}};
    const auto ms = std::clamp<std::int64_t>(timeout.count(), 0, std::numeric_limits<int>::max());
    const int ready = poll(watched, other >= 0 ? 2 : 1, static_cast<int>(ms));
    if (ready < 0) return errno == EINTR ? X11Wake::Other : X11Wake::Time;
    // The server gone, or the connection closed under us (xdotool windowkill): nothing will
    // ever come on it again, and nothing may be sent.
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) connectionLost = true;
    if (watched[0].revents != 0) return X11Wake::Input;
    return ready == 0 ? X11Wake::Time : X11Wake::Other;
}

bool x11DisplayLost() {
    return connectionLost.load() || errorCode.load() != 0;
}

bool x11ConnectionLost() {
    return connectionLost.load();
}

std::string x11LossReason() {
    if (connectionLost.load()) return "the connection to the X server was lost";
    const int code = errorCode.load();
    if (code == 0) return {};
    const char* name = errorName(code);
    return "X error " + std::to_string(code) +
           (name != nullptr ? std::string(" (") + name + ")" : "");
}

void beginQuietX11Requests(_XDisplay* display) {
    quietFailed = false;
    quietFrom = NextRequest(display);
}

bool endQuietX11Requests(_XDisplay* display) {
    XSync(display, False);
    quietFrom = 0;
    return !quietFailed.load() && !connectionLost.load();
}

void ignoreX11ErrorsFromNowOn() {
    closing = true;
}

}  // namespace tarnok
