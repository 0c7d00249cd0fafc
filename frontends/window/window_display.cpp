// The window's drawing: the renderer's image, scaled onto the window's surface, sent to the
// screen only where it changed.
#include <algorithm>
#include <vector>

#include "frontends/window/window_backend.h"

namespace tarnok {

BlinkWatch WindowBackend::blinking() const {
    if (!wantedSet_) return {};
    int top = 0;
    int bottom = 0;
    const bool cursor = wanted_.cursorVisible &&
                        cursorPixelRows(wanted_.cursorFirst, wanted_.cursorLast, top, bottom);
    return {shown_.anyBlinking, cursor};
}

// A canvas as large as the window in the renderer's colour order; the window's own surface
// may have another, and SDL converts while copying.
bool WindowBackend::prepareCanvas(SDL_Surface* surface) {
    if (canvas_ != nullptr && canvas_->w == surface->w && canvas_->h == surface->h) return true;
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
    return canvas_ != nullptr;
}

void WindowBackend::draw() {
    if (window_ == nullptr || !wantedSet_ || displayLost()) return;
    const BlinkPhase phase = time_.blink().phaseAt(Clock::now());
    // A wake-up with nothing new (the page, the window, a blink that shows) draws nothing.
    const BlinkWatch watch = blinking();
    const bool phaseChanged = (watch.text && phase.text != drawnPhase_.text) ||
                              (watch.cursor && phase.cursor != drawnPhase_.cursor);
    if (!wantedChanged_ && !layoutChanged_ && !phaseChanged) return;
    // Only a blink of the same screen can be shown from the looks the server holds.
    const bool blinkOnly = !wantedChanged_ && !layoutChanged_;
    if (!blinkOnly) forgetX11Blinks(x11Blinks_);
    wantedChanged_ = false;
    drawnPhase_ = phase;
    const Frame frame = frameOf(wanted_, phase);
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || !prepareCanvas(surface)) return;
    if (layoutChanged_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
        surfaceWidth_ = surface->w;
        surfaceHeight_ = surface->h;
        forgetX11Blinks(x11Blinks_);
        renderFrame(frame, font_, image_);
        shown_ = frame;
        scaler_ = ImageScaler(imageRect(surface->w, surface->h, shape_));
        drawWhole(surface);
        layoutChanged_ = false;
        return;
    }
    CellMask changed{};
    if (renderChanges(shown_, frame, font_, image_, changed) == 0) return;
    shown_ = frame;
    const int look = (watch.text && phase.text ? 1 : 0) + (watch.cursor && phase.cursor ? 2 : 0);
    drawCells(surface, changed, blinkOnly ? look : -1);
}

void WindowBackend::drawWhole(SDL_Surface* surface) {
    SDL_FillRect(canvas_, nullptr, 0);  // the bars
    auto* pixels = static_cast<std::uint32_t*>(canvas_->pixels);
    scaler_.scale(image_, scaler_.rect(), pixels, canvas_->pitch / 4);
    SDL_BlitSurface(canvas_, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(window_);
}

// Each row's runs of changed cells become one rectangle of window pixels.
void WindowBackend::drawCells(SDL_Surface* surface, const CellMask& changed, int look) {
    std::vector<SDL_Rect> rects;
    auto* pixels = static_cast<std::uint32_t*>(canvas_->pixels);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns;) {
            if (!changed[row][column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < kColumns && changed[row][end])
                ++end;
            const ViewRect area = scaler_.windowArea(column * kCellWidth, row * kCellHeight,
                                                     end * kCellWidth, (row + 1) * kCellHeight);
            column = end;
            if (area.width <= 0 || area.height <= 0) continue;
            scaler_.scale(image_, area, pixels, canvas_->pitch / 4);
            SDL_Rect rect{area.x, area.y, area.width, area.height};
            SDL_Rect target = rect;
            SDL_BlitSurface(canvas_, &rect, surface, &target);
            rects.push_back(rect);
        }
    }
    if (rects.empty()) return;
    long bytes = 0;
    for (const SDL_Rect& rect : rects)
        bytes += 4L * rect.w * rect.h;
    if (x11Pixels_.display != nullptr && bytes <= kDirectPixelBytes)
        putX11Pixels(x11Pixels_, x11Pixels_.window, *canvas_, rects);  // no answer to wait for
    else if (!showX11Blink(x11Pixels_, x11Blinks_, look, changed, *canvas_, rects))
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void WindowBackend::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    layoutChanged_ = true;
}

}  // namespace tarnok
