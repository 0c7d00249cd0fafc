/*
 * Places the 720 x 400 image in a window and copies it there without blending. imageRect chooses
 * the rectangle, the ImageScaler constructor tabulates which image column and row each of its
 * window pixels shows, and scale copies through those tables. windowArea goes the other way, from
 * image pixels to window pixels, and must round to match the tables. A new rectangle needs a new
 * ImageScaler.
 */
#include "frontends/window/window_view.h"

#include <algorithm>

#include "render/pixel_renderer.h"

namespace tarnok {

namespace {

// The image's height on the screen at scale 1.
int shownHeight(PixelShape shape) {
    return shape == PixelShape::Monitor ? kImageWidth * 3 / 4 : kImageHeight;
}

// First window pixel, from the rect's edge, that shows image pixel `at` of `size`.
int firstShowing(int at, int shown, int size) {
    // Rounding up inverts the tables' rounding down: with 720 pixels shown on 1080, image pixel 1
    // starts at (1080 + 719) / 720 = 2, and column 2 is the first whose entry is 1.
    return static_cast<int>((static_cast<std::int64_t>(at) * shown + size - 1) / size);
}

}  // namespace

ViewRect imageRect(int windowWidth, int windowHeight, PixelShape shape) {
    const int w = std::max(windowWidth, 1);
    const int h = std::max(windowHeight, 1);
    const int baseHeight = shownHeight(shape);
    ViewRect r;
    const int wholeScale = std::min(w / kImageWidth, h / baseHeight);
    // Square in 1500 x 900 gets scale 2, so 1440 x 800 at (30, 50). Below scale 1 it shrinks to
    // fit like Monitor.
    if (shape == PixelShape::Square && wholeScale >= 1) {
        r.width = kImageWidth * wholeScale;
        r.height = kImageHeight * wholeScale;
    } else if (static_cast<std::int64_t>(w) * baseHeight <=
               static_cast<std::int64_t>(h) * kImageWidth) {
        // Narrower than the image: full width, bars above and below.
        r.width = w;
        r.height =
            std::max(1, static_cast<int>(static_cast<std::int64_t>(w) * baseHeight / kImageWidth));
    } else {
        r.height = h;
        r.width =
            std::max(1, static_cast<int>(static_cast<std::int64_t>(h) * kImageWidth / baseHeight));
    }
    r.x = (w - r.width) / 2;
    r.y = (h - r.height) / 2;
    return r;
}

ViewRect firstWindowSize(int desktopWidth, int desktopHeight, PixelShape shape) {
    const int baseHeight = shownHeight(shape);
    // Scale 1 stands even on a desktop too small for it. On 1920 x 1080, Square reaches 2 but
    // Monitor stays at 1, since 1080 * 10 exceeds 1080 * 9.
    int scale = 1;
    // Leave a tenth of the desktop for panels and the window's frame.
    while (kImageWidth * (scale + 1) * 10 <= desktopWidth * 9 &&
           baseHeight * (scale + 1) * 10 <= desktopHeight * 9)
        ++scale;
    return {0, 0, kImageWidth * scale, baseHeight * scale};
}

ImageScaler::ImageScaler(ViewRect rect) : rect_(rect) {
    sourceX_.resize(static_cast<std::size_t>(std::max(rect.width, 0)));
    sourceY_.resize(static_cast<std::size_t>(std::max(rect.height, 0)));
    for (int x = 0; x < rect.width; ++x)
        sourceX_[x] = static_cast<int>(static_cast<std::int64_t>(x) * kImageWidth / rect.width);
    for (int y = 0; y < rect.height; ++y)
        sourceY_[y] = static_cast<int>(static_cast<std::int64_t>(y) * kImageHeight / rect.height);
}

// Neighbouring ranges share an edge, so they neither overlap nor leave gaps. When the image is
// shrunk, a narrow range may come out empty.
ViewRect ImageScaler::windowArea(int x0, int y0, int x1, int y1) const {
    const int left = firstShowing(x0, rect_.width, kImageWidth);
    const int right = firstShowing(x1, rect_.width, kImageWidth);
    const int top = firstShowing(y0, rect_.height, kImageHeight);
    const int bottom = firstShowing(y1, rect_.height, kImageHeight);
    return {rect_.x + left, rect_.y + top, right - left, bottom - top};
}

void ImageScaler::scale(std::span<const std::uint8_t> rgba, const ViewRect& area,
                        std::uint32_t* target, int pitch) const {
    if (rgba.size() < kImageBytes) return;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint32_t* out = target + static_cast<std::size_t>(y) * pitch;
        // The first row is never copied from above: that row lies outside the area and may hold
        // older pixels.
        if (y > area.y && imageY(y) == imageY(y - 1)) {  // a doubled row: copy the one above
            std::copy_n(out - pitch + area.x, area.width, out + area.x);
            continue;
        }
        const std::uint8_t* source =
            rgba.data() + static_cast<std::size_t>(imageY(y)) * kImageWidth * 4;
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::uint8_t* p = source + static_cast<std::size_t>(imageX(x)) * 4;
            out[x] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
}

}  // namespace tarnok
