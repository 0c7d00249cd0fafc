// The icon the package installs: a die drawn by the pixel renderer, and the resampling that
// brings it to each size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "render/font_file.h"
#include "render/png_image.h"
#include "tools/icon/die_icon.h"

namespace tarnok {
namespace {

using Pixels = std::vector<std::uint8_t>;

// A grey image from its values, one per pixel.
Pixels grey(const std::vector<int>& values) {
    Pixels out;
    for (int v : values)
        out.insert(out.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), 255});
    return out;
}

TEST(ScaleImage, AveragesTheAreaEachNewPixelCovers) {
    const struct {
        const char* what;
        int width, height;
        std::vector<int> from;
        int newWidth, newHeight;
        std::vector<int> want;
    } cases[] = {
        {"the same size", 2, 1, {10, 200}, 2, 1, {10, 200}},
        {"halved: the mean of four", 2, 2, {0, 255, 255, 0}, 1, 1, {128}},
        {"three to two: shares of a pixel", 3, 1, {0, 255, 0}, 2, 1, {85, 85}},
        {"doubled: each pixel twice", 2, 1, {0, 240}, 4, 1, {0, 0, 240, 240}},
        {"two to three: the middle shares", 2, 1, {0, 240}, 3, 1, {0, 120, 240}},
        {"down a column", 1, 4, {0, 0, 100, 100}, 1, 2, {0, 100}},
    };
    for (const auto& c : cases) {
        const Pixels got = scaleImage(grey(c.from), c.width, c.height, c.newWidth, c.newHeight);
        EXPECT_EQ(grey(c.want), got) << c.what;
    }
}

struct DieIcon : ::testing::Test {
    VgaFont font;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(loadVgaFont(kDefaultFontPath, font, error)) << error;
    }
};

// The installed icons are what the renderer draws now; after a change to the die or the
// renderer, scripts/make-images draws them again.
TEST_F(DieIcon, InstalledIconsAreTheRenderersDie) {
    for (int size : {32, 64, 128, 256}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::string path =
            std::string(TARNOK_SOURCE_DIR) + "/data/icons/hicolor/" + name + "/apps/tarnok.png";
        Pixels installed;
        int width = 0;
        int height = 0;
        std::string error;
        ASSERT_TRUE(readPng(path, installed, width, height, error)) << error;
        EXPECT_EQ(size, width) << name;
        EXPECT_EQ(size, height) << name;
        EXPECT_TRUE(installed == renderDieIcon(font, size)) << name << ": run scripts/make-images";
    }
}

// At every size: a brown die with the middle pip of a five dark, as wide as the PC showed it
// against its height, centred on a transparent square with a thin margin.
TEST_F(DieIcon, ADieCentredInItsProportionsOnATransparentSquare) {
    for (int size : {32, 64, 128, 256, 48}) {
        SCOPED_TRACE(size);
        const Pixels icon = renderDieIcon(font, size);
        ASSERT_EQ(std::size_t(size) * size * 4, icon.size());
        auto at = [&](int x, int y) { return &icon[(std::size_t(y) * size + x) * 4]; };
        int left = size, right = -1, top = size, bottom = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t alpha = at(x, y)[3];
                ASSERT_TRUE(alpha == 0 || alpha == 255) << x << "," << y;
                if (alpha == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        // Nine cells across and three and a half down (the PC font's upper half block is
        // seven rows): 81 x 55 pixels of the 720 x 400 screen, shown 60 x 55 on a 4:3 monitor.
        EXPECT_NEAR(size * 15.0 / 16.0, width, 1.0);
        EXPECT_NEAR(width * 55.0 / 60.0, height, 1.0);
        EXPECT_LE(std::abs(left - (size - 1 - right)), 1);
        EXPECT_LE(std::abs(top - (size - 1 - bottom)), 1);
        // Brown (the VGA's colour 6, 0xAA5500) near a corner of the die, dark in its middle.
        const std::uint8_t* face = at(left + width / 10, top + height / 10);
        EXPECT_EQ(0xAA, face[0]);
        EXPECT_EQ(0x55, face[1]);
        EXPECT_EQ(0x00, face[2]);
        const std::uint8_t* pip = at(left + width / 2, top + height / 2);
        EXPECT_LT(pip[0], 0x40);
        EXPECT_LT(pip[1], 0x20);
    }
}

}  // namespace
}  // namespace tarnok
