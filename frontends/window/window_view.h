#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarnok {

// How the 720 x 400 image of the text screen is stretched onto the window.
enum class PixelShape {
    Monitor,  // to 4:3, as a VGA monitor showed it (720 x 540 at scale 1), as large as fits
    Square,   // square pixels at the largest whole-number scale that fits: the crispest
};

struct ViewRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ViewRect&) const = default;
};

// Where the image goes in a window of the given size: centred, black bars around it.
ViewRect imageRect(int windowWidth, int windowHeight, PixelShape shape);

// The window's size at the start: scale 1, or a larger whole scale while it fits the usable
// part of the desktop with room to spare.
ViewRect firstWindowSize(int desktopWidth, int desktopHeight, PixelShape shape);

// Nearest-neighbour scaling of the image into a rectangle of window pixels, so that any part
// of the image can be drawn again alone and lands exactly where a whole redraw puts it.
class ImageScaler {
  public:
    explicit ImageScaler(ViewRect rect = {});
    const ViewRect& rect() const { return rect_; }
    // The window pixels that show image pixels [x0, x1) x [y0, y1).
    ViewRect windowArea(int x0, int y0, int x1, int y1) const;
    // The image pixel that window pixel (x, y) of the rect shows; x, y inside rect().
    int imageX(int windowX) const { return sourceX_[windowX - rect_.x]; }
    int imageY(int windowY) const { return sourceY_[windowY - rect_.y]; }
    // Copies the area (window pixels, inside rect()) from the RGBA image into 32-bit pixels
    // 0x00RRGGBB, a row of the target being pitch pixels long and starting at window x 0.
    void scale(std::span<const std::uint8_t> rgba, const ViewRect& area, std::uint32_t* target,
               int pitch) const;

  private:
    ViewRect rect_;
    std::vector<int> sourceX_;  // per window column of the rect
    std::vector<int> sourceY_;
};

}  // namespace tarnok
