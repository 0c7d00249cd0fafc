// The pictures kept with the source, the icons and the README's screenshot, are what
// scripts/make-images draws with the tools built now: a change to the board, the die or the
// renderer that leaves them stale fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/png_image.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

Picture read(const std::string& path) {
    Picture picture;
    std::string error;
    EXPECT_TRUE(readPng(path, picture.rgba, picture.width, picture.height, error)) << error;
    return picture;
}

TEST(Images, ThePicturesKeptWithTheSourceAreWhatTheScriptDrawsNow) {
    testing::TempDirectory drawn;
    const std::string command = std::string(TARNOK_SOURCE_DIR) + "/scripts/make-images '" +
                                TARNOK_TOOLS_DIR + "' '" + drawn.path().string() + "' >/dev/null";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    for (const char* picture :
         {"docs/screenshot.png", "data/icons/hicolor/32x32/apps/tarnok.png",
          "data/icons/hicolor/64x64/apps/tarnok.png", "data/icons/hicolor/128x128/apps/tarnok.png",
          "data/icons/hicolor/256x256/apps/tarnok.png"}) {
        SCOPED_TRACE(picture);
        const Picture kept = read(std::string(TARNOK_SOURCE_DIR) + "/" + picture);
        const Picture now = read((drawn.path() / picture).string());
        EXPECT_EQ(now.width, kept.width);
        EXPECT_EQ(now.height, kept.height);
        EXPECT_TRUE(now.rgba == kept.rgba) << "run scripts/make-images";
    }
}

}  // namespace
}  // namespace tarnok
