#include "frontends/window/window_x11.h"

#include <X11/Xlib.h>

#include <atomic>

namespace tarnok {

namespace {

// Xlib's handlers are the process's: so is what ours needs to know.
XErrorHandler defaultHandler = nullptr;
std::atomic<bool> closing{false};

int onX11Error(Display* display, XErrorEvent* error) {
    if (closing.load() || defaultHandler == nullptr) return 0;
    return defaultHandler(display, error);
}

}  // namespace

void watchX11Errors() {
    closing = false;
    XErrorHandler previous = XSetErrorHandler(onX11Error);
    if (previous != onX11Error) defaultHandler = previous;
}

void ignoreX11ErrorsFromNowOn() {
    closing = true;
}

}  // namespace tarnok
