/*
 * Draws a die on a text screen, renders it to RGBA and turns that picture into a square icon. The
 * die is cut out by its bounding box, resampled once to correct the pixel shape and reach the
 * icon's size, then copied into the middle of a transparent square. Resampling works out the
 * weights for columns and rows separately and multiplies them for each pixel.
 */
#include "tools/icon/die_icon.h"

#include <algorithm>
#include <cmath>

#include "render/pixel_renderer.h"
#include "screen/board.h"

namespace tarnok {

namespace {

// A pixel of the 720 x 400 picture is 20/27 as wide as it is tall on a 4:3 monitor.
constexpr double kPixelAspect = (4.0 / 3.0) / (double(kImageWidth) / kImageHeight);
// The die fills the square but for a thin margin, as icon themes like it.
constexpr double kFill = 15.0 / 16.0;

// Starts inside out, so the first drawn pixel sets all four sides. If nothing is drawn, width() is
// -720 and height() -400, so callers need at least one pixel that isn't black.
struct Box {
    int left = kImageWidth, top = kImageHeight, right = -1, bottom = -1;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Where anything but the black background was drawn.
Box drawnBox(std::span<const std::uint8_t> rgba) {
    Box box;
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * kImageWidth + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// One row or column of a resampling: for every new position, the old ones it covers, with
// how much of each.
struct Share {
    int from;
    double weight;
};
// The weights of each new position add up to 1, which keeps brightness unchanged. From 3 to 2 the
// scale is 1.5: new 0 takes 2/3 of old 0 and 1/3 of old 1, new 1 takes 1/3 of old 1 and 2/3 of old
// 2.
std::vector<std::vector<Share>> shares(int length, int newLength) {
    std::vector<std::vector<Share>> out(newLength);
    const double scale = double(length) / newLength;
    for (int i = 0; i < newLength; ++i) {
        const double start = i * scale;
        const double end = start + scale;
        // Rounding can push end just past the last old position, hence the cap at length; the
        // threshold below drops slivers that come from rounding alone.
        for (int j = int(std::floor(start)); j < std::min(length, int(std::ceil(end))); ++j) {
            const double covered = std::min(end, j + 1.0) - std::max(start, double(j));
            if (covered > 1e-9) out[i].push_back({j, covered / scale});
        }
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> scaleImage(std::span<const std::uint8_t> rgba, int width, int height,
                                     int newWidth, int newHeight) {
    const auto across = shares(width, newWidth);
    const auto down = shares(height, newHeight);
    std::vector<std::uint8_t> out(std::size_t(newWidth) * newHeight * 4);
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x)
            for (int channel = 0; channel < 4; ++channel) {
                // Row weight times column weight is the part of the new pixel's area that the old
                // pixel covers. Alpha is averaged like the colours.
                double sum = 0;
                for (const Share& row : down[y])
                    for (const Share& column : across[x])
                        sum += row.weight * column.weight *
                               rgba[(std::size_t(row.from) * width + column.from) * 4 + channel];
                out[(std::size_t(y) * newWidth + x) * 4 + channel] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
            }
    return out;
}

std::vector<std::uint8_t> renderDieIcon(const VgaFont& font, int size) {
    TextScreen screen;
    drawDie(screen, 5, 0, 1);
    std::vector<std::uint8_t> picture(kImageBytes);
    renderFrame(frameOf(screen, BlinkPhase{}), font, picture);

    // Black inside the box stays part of the die; only what lies around it is cut away.
    const Box box = drawnBox(picture);
    std::vector<std::uint8_t> die(std::size_t(box.width()) * box.height() * 4);
    for (int y = 0; y < box.height(); ++y)
        std::copy_n(&picture[(std::size_t(box.top + y) * kImageWidth + box.left) * 4],
                    std::size_t(box.width()) * 4, &die[std::size_t(y) * box.width() * 4]);

    // Widths are now in units of a pixel's height. A box of 108 x 80, say, shows as 80 x 80; at
    // size 64 the scale is 60 / 80 = 0.75 and the die becomes 60 x 60, with a margin of 2.
    const double shownWidth = box.width() * kPixelAspect;
    const double scale = kFill * size / std::max(shownWidth, double(box.height()));
    const int width = std::max(1, int(std::lround(shownWidth * scale)));
    const int height = std::max(1, int(std::lround(box.height() * scale)));
    const std::vector<std::uint8_t> scaled =
        scaleImage(die, box.width(), box.height(), width, height);

    std::vector<std::uint8_t> icon(std::size_t(size) * size * 4, 0);  // transparent
    // The longer side comes to 15/16 of size, rounded, so neither offset is negative and the rows
    // fit. An odd remainder leaves the extra pixel at the right or bottom.
    const int left = (size - width) / 2;
    const int top = (size - height) / 2;
    for (int y = 0; y < height; ++y)
        std::copy_n(&scaled[std::size_t(y) * width * 4], std::size_t(width) * 4,
                    &icon[(std::size_t(top + y) * size + left) * 4]);
    return icon;
}

}  // namespace tarnok
