// A saved game handed in through the page is checked as loading it would check it, and a
// file the game would refuse gets the report the game shows for it.
#include "frontends/web/web_upload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "setup/saved_game_file.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARNOK_FIXTURE_DIR) + "/saved_games/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WebUploadTest, SavedGamesPassAndOtherFilesGetTheGamesReport) {
    testing::TempDirectory scratch;
    const std::string folder = scratch.path().string();
    for (const char* name : {"ann_bob.dta", "one_player.dta", "three_mid_turn.dta"}) {
        SCOPED_TRACE(name);
        const std::string bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ("", savedGameUploadReport(bytes, folder));
    }
    const std::string good = fixture("ann_bob.dta");
    const struct {
        const char* what;
        std::string bytes;
    } bad[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"too long", std::string(kMaxSavedGameBytes, ' ') + good},
        {"a player count of 0", "0" + good.substr(1)},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        const std::string report = savedGameUploadReport(b.bytes, folder);
        EXPECT_TRUE(report.starts_with("Error ")) << report;
        EXPECT_NE(std::string::npos, report.find("; line ")) << report;
        EXPECT_EQ(std::string::npos, report.find("TARNOK1.DTA")) << report;
        EXPECT_EQ(report.find_last_not_of(' ') + 1, report.size()) << "trailing blanks kept";
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the scratch file stays";
}

}  // namespace
}  // namespace tarnok
