// Where the window puts the 720 x 400 image and how it scales it.
#include "frontends/window/window_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/pixel_renderer.h"

namespace tarnok {
namespace {

TEST(WindowView, TheImageFillsWhatFitsAndIsCentred) {
    const struct {
        int width, height;
        PixelShape shape;
        ViewRect rect;
    } cases[] = {
        // Stretched to 4:3 as a VGA monitor showed it.
        {720, 540, PixelShape::Monitor, {0, 0, 720, 540}},
        {1440, 1080, PixelShape::Monitor, {0, 0, 1440, 1080}},
        {1920, 1080, PixelShape::Monitor, {240, 0, 1440, 1080}},
        {1000, 1000, PixelShape::Monitor, {0, 125, 1000, 750}},
        {360, 270, PixelShape::Monitor, {0, 0, 360, 270}},
        // Square pixels at whole scales, the rest black.
        {720, 400, PixelShape::Square, {0, 0, 720, 400}},
        {1920, 1080, PixelShape::Square, {240, 140, 1440, 800}},
        {1439, 1080, PixelShape::Square, {359, 340, 720, 400}},
        {2160, 1200, PixelShape::Square, {0, 0, 2160, 1200}},
        // Smaller than scale 1: shrunk to fit, still 9:5.
        {360, 400, PixelShape::Square, {0, 100, 360, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(c.rect, imageRect(c.width, c.height, c.shape));
    }
}

TEST(WindowView, TheFirstWindowIsTheLargestWholeScaleThatLeavesRoom) {
    EXPECT_EQ((ViewRect{0, 0, 1440, 1080}), firstWindowSize(1600, 1200, PixelShape::Monitor));
    EXPECT_EQ((ViewRect{0, 0, 720, 540}), firstWindowSize(1366, 768, PixelShape::Monitor));
    EXPECT_EQ((ViewRect{0, 0, 1440, 800}), firstWindowSize(1920, 1080, PixelShape::Square));
    EXPECT_EQ((ViewRect{0, 0, 2160, 1620}), firstWindowSize(3840, 2160, PixelShape::Monitor));
    EXPECT_EQ((ViewRect{0, 0, 720, 540}), firstWindowSize(640, 480, PixelShape::Monitor));
}

// The cells' window areas tile the image's rectangle without gaps or overlaps, at whole and
// uneven scales, and a cell drawn alone lands exactly as in a whole redraw.
TEST(WindowView, CellsScaledAloneMatchTheWholeImage) {
    std::vector<std::uint8_t> image(kImageBytes);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    for (const ViewRect rect : {ViewRect{0, 0, 720, 540}, ViewRect{13, 7, 1000, 750},
                                ViewRect{0, 0, 1440, 800}, ViewRect{5, 0, 500, 300}}) {
        SCOPED_TRACE(std::to_string(rect.width) + "x" + std::to_string(rect.height));
        const ImageScaler scaler(rect);
        const int width = rect.x + rect.width;
        const int height = rect.y + rect.height;
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(width) * height, 0xDEAD);
        std::vector<std::uint32_t> pieces = whole;
        std::vector<int> covered(whole.size(), 0);
        scaler.scale(image, rect, whole.data(), width);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const ViewRect area =
                    scaler.windowArea(column * kCellWidth, row * kCellHeight,
                                      (column + 1) * kCellWidth, (row + 1) * kCellHeight);
                scaler.scale(image, area, pieces.data(), width);
                for (int y = area.y; y < area.y + area.height; ++y)
                    for (int x = area.x; x < area.x + area.width; ++x)
                        ++covered[static_cast<std::size_t>(y) * width + x];
            }
        }
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width + x;
                const bool inside = x >= rect.x && y >= rect.y;
                wrong += covered[i] != (inside ? 1 : 0);
                wrong += pieces[i] != whole[i];
            }
        }
        EXPECT_EQ(0, wrong);
        // The top left image pixel lands in the rect's corner, and the bottom right one too
        // unless the image is shrunk (then some pixels are left out).
        const std::uint8_t* last = image.data() + kImageBytes - 4;
        EXPECT_EQ((std::uint32_t{image[0]} << 16) | (std::uint32_t{image[1]} << 8) | image[2],
                  whole[static_cast<std::size_t>(rect.y) * width + rect.x]);
        if (rect.width >= kImageWidth && rect.height >= kImageHeight) {
            EXPECT_EQ((std::uint32_t{last[0]} << 16) | (std::uint32_t{last[1]} << 8) | last[2],
                      whole.back());
        }
    }
}

}  // namespace
}  // namespace tarnok
