#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/vga_font.h"

namespace tarnok {

// The program's icon: a die showing five, drawn by the board's own die picture and the pixel
// renderer, in the proportions it had on the PC's 4:3 monitor (whose pixels were taller than
// wide), centred on a transparent square of size x size. RGBA, rows top to bottom.
std::vector<std::uint8_t> renderDieIcon(const VgaFont& font, int size);

// An RGBA image scaled to width x height by averaging the area each new pixel covers, so
// that detail shrinks without flicker and grows without gaps.
std::vector<std::uint8_t> scaleImage(std::span<const std::uint8_t> rgba, int width, int height,
                                     int newWidth, int newHeight);

}  // namespace tarnok
