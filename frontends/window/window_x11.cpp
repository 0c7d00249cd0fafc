#include "frontends/window/window_x11.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstring>

namespace tarnok {

namespace {

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

void ignoreX11ErrorsFromNowOn() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) XSetErrorHandler(ignoreError);
}

}  // namespace tarnok
