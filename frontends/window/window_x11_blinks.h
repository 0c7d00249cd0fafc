#pragma once

#include <SDL.h>

#include <array>
#include <vector>

#include "frontends/window/window_x11_pixels.h"
#include "render/pixel_renderer.h"

namespace tarnok {

// The blinking cells of a screen that stays, held on the X server in each of their looks, so
// that a blink is a copy the server makes, a few bytes a rectangle. Sent afresh each time,
// the title's blinking letters (some 300 KB of pixels a change at twice the size) wait
// either for the server's answer (through shared memory) or for room in the connection.
struct X11Blinks {
    // A look of the screen: blinking text shown (1) and the cursor shown (2), each counted
    // only when the screen has it.
    static constexpr int kLooks = 4;
    std::array<unsigned long, kLooks> pixmaps{};  // as large as the window; 0 for none yet
    std::array<CellMask, kLooks> held{};          // the cells each holds of the screen shown
    int width = 0;                                // the window's size the pixmaps have
    int height = 0;
    bool refused = false;  // the server had no room: the window's pixels go the usual way
};

// The screen or the window changed: nothing held shows it any more.
void forgetX11Blinks(X11Blinks& blinks);
// Shows the changed cells of the canvas, the screen in that look, from what the server
// holds, sending it first what it does not hold yet. False when the server cannot hold the
// look (a window too large, no room): nothing was shown.
bool showX11Blink(const X11Pixels& pixels, X11Blinks& blinks, int look, const CellMask& changed,
                  const SDL_Surface& canvas, const std::vector<SDL_Rect>& rects);
// Gives the pixmaps back (not on a connection that broke).
void stopX11Blinks(const X11Pixels& pixels, X11Blinks& blinks);

}  // namespace tarnok
