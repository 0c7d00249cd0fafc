#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "render/pixel_renderer.h"
#include "render/png_image.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

const std::string kSetUpTwo = "nt2{Enter}ANN{Enter}BOB{Enter}{Enter}";

// Runs tarnok-shot with the arguments and compares its image with the golden PNG
// tests/fixtures/render/<name>.png pixel for pixel. With TARNOK_UPDATE_FIXTURES=1 the golden
// image is written instead. Returns "" when they match.
std::string shotMatches(const std::string& name, const std::string& arguments) {
    testing::TempDirectory directory;  // the game may touch saved games where it runs
    const std::string golden = std::string(TARNOK_FIXTURE_DIR) + "/render/" + name + ".png";
    const std::string actual = (directory.path() / "shot.png").string();
    const std::string command =
        std::string("'") + TARNOK_SHOT + "' " + arguments + " '" + actual + "'";
    if (std::system(command.c_str()) != 0) return "tarnok-shot failed: " + command;
    const char* update = std::getenv("TARNOK_UPDATE_FIXTURES");
    if (update && std::string(update) == "1") {
        std::filesystem::copy_file(actual, golden,
                                   std::filesystem::copy_options::overwrite_existing);
        return "";
    }
    std::vector<std::uint8_t> want;
    std::vector<std::uint8_t> got;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    std::string error;
    if (!readPng(golden, want, w1, h1, error) || !readPng(actual, got, w2, h2, error)) return error;
    if (w2 != kImageWidth || h2 != kImageHeight) return "shot is not 720 x 400";
    if (w1 != w2 || h1 != h2) return "golden image has another size";
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.size(); i += 4) {
        if (got[i] != want[i] || got[i + 1] != want[i + 1] || got[i + 2] != want[i + 2] ||
            got[i + 3] != want[i + 3]) {
            if (differing++ == 0) first = i / 4;
        }
    }
    if (differing == 0) return "";
    // Keep the shot where the build is, to look at.
    const std::string kept =
        std::filesystem::current_path().parent_path().string() + "/" + name + "-actual.png";
    std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing);
    return std::to_string(differing) + " pixels differ, the first at x " +
           std::to_string(first % kImageWidth) + ", y " + std::to_string(first / kImageWidth) +
           "; shot kept as " + kept;
}

// The screens of the game as the window shows them, from scripted games.
TEST(GoldenImages, ScreensOfTheGameMatchTheirGoldenPngs) {
    const struct {
        const char* name;
        std::string arguments;
    } cases[] = {
        {"notice", ""},
        {"title", "--keys n --wait 4000"},
        {"title_blink_off", "--keys n --wait 4000 --blink off"},
        // A straight: six dice in the roll area, the blinking 1500 shown and hidden.
        {"board_blink_on", "--keys '" + kSetUpTwo + "r' --roll 123456 --wait 500 --blink on"},
        {"board_blink_off", "--keys '" + kSetUpTwo + "r' --roll 123456 --wait 500 --blink off"},
        // A 1 taken: the die in the set-aside area, the rest still in the roll.
        {"board_set_aside", "--keys '" + kSetUpTwo + "r1' --roll 152236 --wait 1000"},
        {"totals", "--keys '" + kSetUpTwo + "t'"},
        // The field editor's cursor: underline while overwriting, tall block inserting.
        {"cursor_underline", "--keys nt"},
        {"cursor_block", "--keys 'nt{Ins}'"},
        {"cursor_off", "--keys nt --cursor off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ("", shotMatches(c.name, c.arguments));
    }
}

// Scripts the tool cannot follow are refused with its usage, not drawn.
TEST(GoldenImages, ShotToolRefusesBadScripts) {
    testing::TempDirectory directory;
    for (const char* arguments :
         {"--keys '{Nope}' x.png", "--roll 17 x.png", "--draw 1 x.png", "--wait 0 x.png",
          "--blink maybe x.png", "", "--keys n{Esc}1x x.png"}) {
        SCOPED_TRACE(arguments);
        const std::string command =
            std::string("'") + TARNOK_SHOT + "' " + arguments + " 2>/dev/null";
        EXPECT_NE(0, std::system(command.c_str()));
        EXPECT_FALSE(std::filesystem::exists("x.png"));
    }
}

}  // namespace
}  // namespace tarnok
