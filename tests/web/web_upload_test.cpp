// A file handed in through the page is checked as loading it would check it, and a file the
// game would refuse gets the game's own report, which says what the file is.
#include "frontends/web/web_upload.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "setup/saved_game_file.h"

namespace tarnok {
namespace {

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(TARNOK_FIXTURE_DIR) + "/saved_games/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WebUploadTest, SavedGamesPassAndOtherFilesAreNamedForWhatTheyAre) {
    for (const char* name : {"ann_bob.dta", "one_player.dta", "three_mid_turn.dta"}) {
        SCOPED_TRACE(name);
        const std::string bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ("", savedGameUploadReport("TARNOK2.DTA", bytes, bytes.size()));
    }
    const std::string good = fixture("ann_bob.dta");
    const std::string huge(kMaxSavedGameBytes + 1, ' ');
    // clang-format off
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t size;
        std::string report;
    } bad[] = {
        {"empty", "", 0, "TARNOK2.DTA is not a saved game: empty"},
        {"cut short", good.substr(0, 40), 40, "TARNOK2.DTA: line 4: the file ends too early"},
        {"a player count of 0", "0" + good.substr(1), good.size(),
         "TARNOK2.DTA: line 1: not a saved game this program can read"},
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 16,
         "TARNOK2.DTA: line 1: not a saved game this program can read"},
        {"a program", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), 10,
         "TARNOK2.DTA is not a saved game: binary data"},
        {"a saved game with a NUL", good.substr(0, 5) + std::string(1, '\0') + good.substr(5),
         good.size() + 1, "TARNOK2.DTA is not a saved game: binary data"},
        {"one byte too long", huge, huge.size(), "TARNOK2.DTA is not a saved game: too large"},
        // Over 2 GB, refused on its size alone: none of its bytes are handed in.
        {"3 GB, unread", "", 3ull << 30, "TARNOK2.DTA is not a saved game: too large"},
        {"3 GB, its start read", good, 3ull << 30, "TARNOK2.DTA is not a saved game: too large"},
    };
    // clang-format on
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(b.report, savedGameUploadReport("TARNOK2.DTA", b.bytes, b.size));
    }
}

}  // namespace
}  // namespace tarnok
