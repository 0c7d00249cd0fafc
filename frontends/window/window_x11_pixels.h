#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "frontends/window/window_x11.h"

struct _XGC;

namespace tarnok {

// Small changes put on the window straight over its X connection, without SDL. SDL's window
// surface sends its pixels through shared memory and then waits for the server to say it has
// read them: a second sleep, just after the wake, for every change drawn. Pixels sent in the
// request itself need no answer, and a blink of the cursor or a typed letter is a few cells.
// Large changes are better left to the shared memory, which they would not fit through the
// connection's buffer without waiting either.
struct X11Pixels {
    _XDisplay* display = nullptr;  // none: the window's pixels go through SDL only
    unsigned long window = 0;
    _XGC* gc = nullptr;
    int depth = 0;
};

// Ready when the window's visual takes the canvas's 0x00RRGGBB words as they are (24-bit true
// colour, 32 bits a pixel); otherwise empty.
X11Pixels startX11Pixels(SDL_Window* window, const X11Connection& connection);
void stopX11Pixels(X11Pixels& pixels);
// The largest change, in bytes of pixels, that goes straight to the window.
constexpr long kDirectPixelBytes = 64 * 1024;
// Sends the rectangles of the canvas (32-bit pixels, pitch bytes a row) to the same places of
// the window (or of a pixmap of its size), and flushes them.
void putX11Pixels(const X11Pixels& pixels, unsigned long drawable, const SDL_Surface& canvas,
                  const std::vector<SDL_Rect>& rects);

}  // namespace tarnok
