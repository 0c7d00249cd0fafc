#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "frontends/window/window_view.h"
#include "render/vga_font.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {

// The renderer's 720 x 400 image taken back out of a window's pixels (RGBA, width x height),
// through the same scaling the window draws with: every image pixel is read where the
// window put it. Empty when the window is smaller than the image's rectangle.
std::vector<std::uint8_t> imageFromWindow(const std::vector<std::uint8_t>& window, int width,
                                          int height, PixelShape shape);

// Whether every window pixel outside the image's rectangle is black.
bool barsAreBlack(const std::vector<std::uint8_t>& window, int width, int height, PixelShape shape);

// Reads the text screen back from the renderer's image: each cell's two colours and the
// glyph of the font whose nine columns match its pixels, as a pane capture with the VGA
// colour numbers 0-15. A cell of one colour is a blank on it when black, else a full block.
// A cell that matches no glyph reads as "?".
class ScreenReader {
  public:
    using CellBits = std::array<std::uint16_t, 16>;  // nine columns, the leftmost in bit 8
    explicit ScreenReader(const VgaFont& font);
    PaneCapture read(const std::vector<std::uint8_t>& image) const;

  private:
    std::map<CellBits, int> codeOf_;  // where glyphs look alike, the first code
};

}  // namespace tarnok::testing
