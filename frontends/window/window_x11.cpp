#include "frontends/window/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace tarnok {

namespace {

// Xlib's handlers are the process's: so is what ours need to know.
std::atomic<bool> closing{false};
std::atomic<bool> connectionLost{false};
std::atomic<int> errorCode{0};  // of the first X error, 0 for none

int onX11Error(Display*, XErrorEvent* error) {
    if (closing.load()) return 0;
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

void watchX11Connection(SDL_Window* window) {
#ifdef TARNOK_X11_EXIT_HANDLER
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSetIOErrorExitHandler(info.info.x11.display, stayAlive, nullptr);
#else
    (void)window;
#endif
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

void ignoreX11ErrorsFromNowOn() {
    closing = true;
}

}  // namespace tarnok
