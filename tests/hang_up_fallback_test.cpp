// The hang-up save where the saves folder cannot take the game: it lands in the data folder,
// or failing that in a folder of the player's own in the temporary folder; the line names
// the full path, and the next start tells where the game went. Each save runs in a child
// process, which may take a file size limit or become another user.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "screen/scripted_backend.h"
#include "setup/file_store.h"
#include "setup/last_game.h"
#include "setup/notice.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/child_limits.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;
using testing::becomeNobody;
using testing::kNobody;
using testing::limitFileSize;

// The hang-up save of a game in the middle of a turn, in a child: the line it gives.
std::string saveInChild(const std::function<void()>& prepare, const Session& folders) {
    int ends[2];
    if (pipe(ends) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        makeFileLimitsErrors();
        prepare();
        ScriptedBackend backend;
        TextScreen s;
        s.backend = &backend;
        Session session(s);
        session.savesFolder = folders.savesFolder;
        session.dataFolder = folders.dataFolder;
        session.tempFolder = folders.tempFolder;
        testing::midTurnOfThree(session.game);
        const std::string line = saveOnHangUp(session);
        (void)!write(ends[1], line.data(), line.size());
        _exit(0);
    }
    close(ends[1]);
    std::string line;
    char buffer[512];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    return line;
}

// The notice of the next start, as it stands when shown: its row 24.
std::string noticeRow24(const std::string& saves, const std::string& data) {
    ScriptedBackend backend;
    backend.setIdleLimit(10'000);
    backend.queueKey("x");
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    session.savesFolder = saves;
    session.dataFolder = data;
    EXPECT_EQ(Flow::Continue, showNotice(session));
    std::string row;
    for (int column = 1; column <= kColumns; ++column)
        row += static_cast<char>(cellAt(s.pages[1], 24, column).code);
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

std::string centred(const std::string& text) {
    return std::string((kColumns - text.size()) / 2, ' ') + text;
}

struct HangUpFallbackTest : ::testing::Test {
    testing::TempDirectory directory;
    std::string root = directory.path().string();
    std::string saves = root + "/saves";
    std::string data = root + "/share/tarnok";
    std::string temp = root + "/tmp";
    std::string game;
    void SetUp() override {
        fs::create_directories(saves);
        fs::create_directories(root + "/share");
        fs::create_directories(temp);
        GameState g;
        testing::midTurnOfThree(g);
        game = formatSavedGame(savedGameOf(g));
    }
    Session folders() {
        static TextScreen unused;
        Session session(unused);
        session.savesFolder = saves;
        session.dataFolder = data;
        session.tempFolder = temp;
        return session;
    }
};

TEST_F(HangUpFallbackTest, TheDataFolderTakesWhatTheSavesFolderCannot) {
    const auto readOnly = [this] {
        becomeNobody();
        chmod(saves.c_str(), 0500);
    };
    const auto removed = [this] { fs::remove(saves); };
    const auto full = [] { limitFileSize(40); };
    const auto taken = [this] {
        for (int n = 1; n <= 99; ++n)
            std::ofstream(saves + "/" + savedGameFileName(n)) << "a game\r\n";
    };
    // clang-format off
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string why;
    } cases[] = {
        {"read-only, as nobody", readOnly, "permission denied"},
        {"removed", removed, "no such file or directory"},
        {"full (a file size limit)", full, "file too large"},
        {"all 99 numbers taken", taken,
         "all 99 game numbers (TARNOK1.DTA to TARNOK99.DTA) are taken"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root + "/share/tarnok");
        const std::string line = saveInChild(c.prepare, folders());
        fs::create_directories(saves);
        chmod(saves.c_str(), 0700);
        const std::string file = data + "/TARNOK1.DTA";
        EXPECT_EQ("game saved as " + file + " (" + saves + " could not take it: " + c.why + ")",
                  line);
        EXPECT_EQ(game, testing::fileBytes(file));
        struct stat info {};
        ASSERT_EQ(0, stat(data.c_str(), &info));
        EXPECT_EQ(0700u, info.st_mode & 0777) << "the data folder is made the player's own";
        // The next start tells where, once.
        EXPECT_EQ(centred("Your last game was saved as game 1 in " + data + "."),
                  noticeRow24(saves, data));
        EXPECT_EQ("", noticeRow24(saves, data));
        for (int n = 1; n <= 99; ++n)
            fs::remove(saves + "/" + savedGameFileName(n));
    }
}

// Neither the saves folder nor the data folder can take it: a new folder of the player's own
// in the temporary folder does, and nothing already there is touched.
TEST_F(HangUpFallbackTest, ThenAFolderOfThePlayersOwnInTheTemporaryFolder) {
    fs::create_directory_symlink("/", temp + "/tarnok-" + std::to_string(kNobody) + "-bait");
    std::ofstream(temp + "/TARNOK1.DTA") << "someone else's\r\n";
    const std::string line = saveInChild(
        [this] {
            becomeNobody();
            chmod(saves.c_str(), 0500);
            chmod((root + "/share").c_str(), 0500);  // the data folder cannot be made
        },
        folders());
    chmod(saves.c_str(), 0700);
    chmod((root + "/share").c_str(), 0700);
    const std::string prefix = "game saved as " + temp + "/tarnok-" +
                               std::to_string(geteuid() == 0 ? kNobody : geteuid()) + "-";
    ASSERT_EQ(0u, line.find(prefix)) << line;
    const std::string file = line.substr(14, line.find(" (") - 14);
    EXPECT_EQ(" (" + saves + " could not take it: permission denied)",
              line.substr(14 + file.size()));
    EXPECT_EQ("TARNOK1.DTA", fs::path(file).filename());
    EXPECT_EQ(game, testing::fileBytes(file));
    struct stat info {};
    ASSERT_EQ(0, lstat(fs::path(file).parent_path().c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    ASSERT_EQ(0, lstat(file.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    EXPECT_EQ("someone else's\r\n", testing::fileBytes(temp + "/TARNOK1.DTA"));
    EXPECT_FALSE(fs::exists(data)) << "no record where no folder could be made";
}

// With every place refused, the line says why the game was not saved.
TEST_F(HangUpFallbackTest, WithNoPlaceLeftTheLineSaysWhy) {
    Session none = folders();
    none.tempFolder = root + "/no-such-folder";
    fs::remove(saves);
    std::ofstream(root + "/share/tarnok") << "a file in the way";
    EXPECT_EQ("game not saved: no such file or directory", saveInChild([] {}, none));
}

// The record: written as a full path, read back, and anything damaged or out of date ignored.
TEST_F(HangUpFallbackTest, TheRecordOfTheLastGame) {
    fs::create_directories(data);
    std::ofstream(saves + "/TARNOK3.DTA") << game;
    noteLastGame(data, {3, saves});
    LastGame last;
    ASSERT_TRUE(readLastGame(data, last));
    EXPECT_EQ(3, last.number);
    EXPECT_EQ(saves, last.folder);
    EXPECT_EQ("Your last game was saved as game 3.", lastGameSentence(last, saves));
    EXPECT_EQ("Your last game was saved as game 3.", lastGameSentence(last, saves + "/./"));
    EXPECT_EQ("Your last game was saved as game 3 in " + saves + ".", lastGameSentence(last, ""));
    EXPECT_EQ(centred("Your last game was saved as game 3."), noticeRow24(saves, data));
    // clang-format off
    const char* damaged[] = {
        "",
        "TARNOK last game\n",
        "TARNOK last game\n3\n",
        "TARNOK last game\n0\n/x\n",
        "TARNOK last game\n100\n/x\n",
        "TARNOK last game\n03\n/x\n",
        "TARNOK last game\n3\nrelative\n",
        "TARNOK last game\n3\n/x\nmore\n",
        "TARNOK last game\n3\n/x\x1b[2J\n",
        "another program's file\n3\n/x\n",
    };
    // clang-format on
    for (const char* text : damaged) {
        SCOPED_TRACE(::testing::PrintToString(std::string(text)));
        EXPECT_FALSE(parseLastGame(text, last));
        std::ofstream(data + "/last-game", std::ios::trunc) << text;
        EXPECT_FALSE(readLastGame(data, last));
        EXPECT_EQ("", noticeRow24(saves, data));
    }
    // A game loaded (or deleted) since is not pointed at.
    noteLastGame(data, {3, saves});
    fs::remove(saves + "/TARNOK3.DTA");
    EXPECT_FALSE(readLastGame(data, last));
    fs::remove(data + "/last-game");
    EXPECT_FALSE(readLastGame(data, last));
}

}  // namespace
}  // namespace tarnok
