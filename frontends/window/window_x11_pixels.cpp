#include "frontends/window/window_x11_pixels.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tarnok {

namespace {

// The server's own pixel size at that depth; 0 when it has none.
int bitsPerPixel(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats != nullptr) XFree(formats);
    return bits;
}

}  // namespace

X11Pixels startX11Pixels(SDL_Window* window, const X11Connection& connection) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (connection.display == nullptr || x11DisplayLost() || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    Display* display = connection.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) return {};
    const Visual* visual = attributes.visual;
    if (attributes.depth != 24 || visual == nullptr || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0x00FF00 || visual->blue_mask != 0x0000FF ||
        bitsPerPixel(display, attributes.depth) != 32)
        return {};
    // No word back after a copy (NoExpose): it would wake the window for nothing.
    XGCValues values{};
    values.graphics_exposures = False;
    GC gc = XCreateGC(display, info.info.x11.window, GCGraphicsExposures, &values);
    if (gc == nullptr) return {};
    return {display, info.info.x11.window, gc, attributes.depth};
}

void stopX11Pixels(X11Pixels& pixels) {
    // A broken connection is left alone: the process ends soon after.
    if (pixels.gc != nullptr && !x11ConnectionLost()) XFreeGC(pixels.display, pixels.gc);
    pixels = {};
}

void putX11Pixels(const X11Pixels& pixels, unsigned long drawable, const SDL_Surface& canvas,
                  const std::vector<SDL_Rect>& rects) {
    XImage image{};
    image.width = canvas.w;
    image.height = canvas.h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(canvas.pixels);
    // The words as this machine keeps them; Xlib swaps them for a server of the other order.
    image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = pixels.depth;
    image.bytes_per_line = canvas.pitch;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0x00FF00;
    image.blue_mask = 0x0000FF;
    if (XInitImage(&image) == 0) return;
    for (const SDL_Rect& rect : rects)
        XPutImage(pixels.display, drawable, pixels.gc, &image, rect.x, rect.y, rect.x, rect.y,
                  static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    XFlush(pixels.display);
}

}  // namespace tarnok
