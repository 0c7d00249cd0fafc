#include "frontends/window/window_x11_blinks.h"

#include <X11/Xlib.h>

namespace tarnok {

namespace {

// Four window-sized pixmaps at most on the server: beyond a large desktop's window, the
// blink is sent the usual way rather than hold so much there.
constexpr long kLargestPixmapBytes = 2560L * 1600 * 4;

void freePixmaps(const X11Pixels& pixels, X11Blinks& blinks) {
    for (unsigned long& pixmap : blinks.pixmaps) {
        if (pixmap != 0 && !x11ConnectionLost()) XFreePixmap(pixels.display, pixmap);
        pixmap = 0;
    }
    forgetX11Blinks(blinks);
}

bool holds(const CellMask& held, const CellMask& changed) {
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (changed[row][column] && !held[row][column]) return false;
    return true;
}

// The look's pixmap at the window's size, made when first needed.
unsigned long pixmapFor(const X11Pixels& pixels, X11Blinks& blinks, int look, int width,
                        int height) {
    if (blinks.width != width || blinks.height != height) {
        freePixmaps(pixels, blinks);
        blinks.width = width;
        blinks.height = height;
        blinks.refused = 4L * width * height > kLargestPixmapBytes;
    }
    if (blinks.refused || blinks.pixmaps[look] != 0) return blinks.pixmaps[look];
    // Made once a size: a server without room says so now, not as the display's loss later.
    beginQuietX11Requests(pixels.display);
    const Pixmap pixmap =
        XCreatePixmap(pixels.display, pixels.window, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), static_cast<unsigned>(pixels.depth));
    if (!endQuietX11Requests(pixels.display)) {
        blinks.refused = true;  // the pixmap was never made: nothing to give back
        return 0;
    }
    blinks.pixmaps[look] = pixmap;
    return pixmap;
}

}  // namespace

void forgetX11Blinks(X11Blinks& blinks) {
    for (CellMask& held : blinks.held)
        held = {};
}

bool showX11Blink(const X11Pixels& pixels, X11Blinks& blinks, int look, const CellMask& changed,
                  const SDL_Surface& canvas, const std::vector<SDL_Rect>& rects) {
    if (pixels.display == nullptr || look < 0 || look >= X11Blinks::kLooks) return false;
    const unsigned long pixmap = pixmapFor(pixels, blinks, look, canvas.w, canvas.h);
    if (pixmap == 0) return false;
    CellMask& held = blinks.held[look];
    if (!holds(held, changed)) {
        putX11Pixels(pixels, pixmap, canvas, rects);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                held[row][column] = held[row][column] || changed[row][column];
    }
    for (const SDL_Rect& rect : rects)
        XCopyArea(pixels.display, pixmap, pixels.window, pixels.gc, rect.x, rect.y,
                  static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h), rect.x, rect.y);
    XFlush(pixels.display);
    return true;
}

void stopX11Blinks(const X11Pixels& pixels, X11Blinks& blinks) {
    if (pixels.display != nullptr) freePixmaps(pixels, blinks);
}

}  // namespace tarnok
