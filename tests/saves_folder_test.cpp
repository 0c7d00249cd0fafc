// Where the saved games go for each way of starting the program, and the folders made for
// them.
#include "app/saves_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "setup/fallback_store.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Each row runs through parseOptions and then chooseSaveFolders with the same lookup, so option,
// variable and default are tested together, in the order a start uses them.
TEST(SavesFolder, ChosenForEachStart) {
    using Environment = std::map<std::string, std::string>;
    const Environment home{{"HOME", "/home/ann"}};
    // The trailing slash is deliberate: the rows using this expect /data/ann/tarnok, with one
    // slash at the join.
    const Environment xdg{{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data/ann/"}};
    const Environment saves{{"HOME", "/home/ann"}, {"TARNOK_SAVES", "/games"}};
    // clang-format off
    const struct {
        const char* what;
        std::vector<std::string> arguments;
        bool fromTerminal;
        Environment environment;
        std::string saves;
        // Follows HOME and XDG_DATA_HOME alone: the rows with --saves /mine still expect
        // /data/ann/tarnok here.
        std::string data;
    } cases[] = {
        {"a terminal",                      {}, true,  home, "", "/home/ann/.local/share/tarnok"},
        {"a terminal, XDG_DATA_HOME",       {}, true,  xdg,  "", "/data/ann/tarnok"},
        {"no terminal",                     {}, false, home, "/home/ann/.local/share/tarnok",
                                                             "/home/ann/.local/share/tarnok"},
        {"no terminal, XDG_DATA_HOME",      {}, false, xdg,  "/data/ann/tarnok", "/data/ann/tarnok"},
        {"no terminal, XDG_DATA_HOME empty", {}, false, {{"HOME", "/h"}, {"XDG_DATA_HOME", ""}},
                                                             "/h/.local/share/tarnok",
                                                             "/h/.local/share/tarnok"},
        {"no terminal, XDG_DATA_HOME relative", {}, false, {{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}},
                                                             "/h/.local/share/tarnok",
                                                             "/h/.local/share/tarnok"},
        {"no terminal, no HOME",            {}, false, {},   "", ""},
        {"--saves, a terminal",    {"--saves", "/mine"}, true,  xdg, "/mine", "/data/ann/tarnok"},
        {"--saves, no terminal",   {"--saves", "/mine"}, false, xdg, "/mine", "/data/ann/tarnok"},
        {"TARNOK_SAVES, a terminal",        {}, true,  saves, "/games", "/home/ann/.local/share/tarnok"},
        {"TARNOK_SAVES, no terminal",       {}, false, saves, "/games", "/home/ann/.local/share/tarnok"},
        {"--saves over TARNOK_SAVES", {"--saves=/mine"}, false, saves, "/mine",
                                                             "/home/ann/.local/share/tarnok"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Answers from the row's own map, never the real environment. A name not in the map gives
        // nullptr, while one set to nothing gives a pointer to an empty string, so the two cases
        // stay distinct. The pointers stay valid because the table outlives the loop.
        const EnvironmentLookup lookup = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        const ParsedOptions parsed = parseOptions(c.arguments, lookup);
        // A failure here leaves the whole test, so the rows after it are not run either.
        ASSERT_EQ(OptionsOutcome::Run, parsed.outcome);
        const SaveFolders folders =
            chooseSaveFolders(parsed.options.savesFolder, c.fromTerminal, lookup);
        EXPECT_EQ(c.saves, folders.saves);
        EXPECT_EQ(c.data, folders.data);
        // Only rows that ask for a folder expect /mine or /games. A new row asking for another
        // path must be added to this condition.
        EXPECT_EQ(c.saves == "/mine" || c.saves == "/games", folders.savesAsked);
        // No row sets TMPDIR, so this is the fallback; the lookup after the loop covers the
        // variable itself.
        EXPECT_EQ("/tmp", folders.temp);
    }
    const EnvironmentLookup temp = [](const char* name) -> const char* {
        return std::string(name) == "TMPDIR" ? "/var/tmp" : nullptr;
    };
    EXPECT_EQ("/var/tmp", chooseSaveFolders("", true, temp).temp);
}

// Every missing folder on the way is made the player's own; one already there keeps its mode.
TEST(SavesFolder, MissingFoldersAreMadePrivate) {
    testing::TempDirectory directory;
    const std::string root = directory.path().string();
    // Made with a mode other than the 0700 expected of new folders, so a change to an existing
    // folder would show below.
    ASSERT_EQ(0, mkdir((root + "/share").c_str(), 0755));
    int error = 0;
    // Both tarnok and deeper are missing, so a single call has to make the parent before the
    // child.
    ASSERT_TRUE(makePrivateFolders(root + "/share/tarnok/deeper", error)) << error;
    struct stat info {};
    ASSERT_EQ(0, stat((root + "/share").c_str(), &info));
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(0755u, info.st_mode & 0777);
    for (const char* made : {"/share/tarnok", "/share/tarnok/deeper"}) {
        ASSERT_EQ(0, stat((root + made).c_str(), &info)) << made;
        EXPECT_EQ(0700u, info.st_mode & 0777) << made;
    }
    EXPECT_TRUE(makePrivateFolders(root + "/share/tarnok", error)) << "already there";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call.
    std::ofstream(root + "/file") << "x";
    EXPECT_FALSE(makePrivateFolders(root + "/file", error));
    // A plain mkdir on an existing file reports EEXIST, so ENOTDIR shows that the kind of the
    // existing entry counts.
    EXPECT_EQ(ENOTDIR, error);
    // Here the file stands in the middle of the path rather than at its end.
    EXPECT_FALSE(makePrivateFolders(root + "/file/below", error));
}

}  // namespace
}  // namespace tarnok
