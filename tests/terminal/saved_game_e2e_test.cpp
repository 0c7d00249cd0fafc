// A game saved at a turn prompt in the built program, the program starting over, and the
// game loaded at the new title: the same board comes back and the file is gone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/terminal/tmux_game.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {
namespace {

constexpr auto kStep = std::chrono::seconds(15);

bool fileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

struct SavedGameEndToEnd : ::testing::Test {
    TempDirectory directory;
    std::unique_ptr<TmuxPane> pane;

    // program: what comes before the binary (variables) and after it (options).
    void start(const std::string& before = "", const std::string& after = "") {
        TmuxPane::Options options;
        options.directory = directory.path();
        pane = std::make_unique<TmuxPane>(
            recordedRun(before + shellQuote(TARNOK_BINARY) + kFixedDice + after), options);
        ASSERT_TRUE(pane->started());
    }
    // Esc until the menu shows: a pause that a key cuts short may swallow one.
    bool openMenu() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            pane->sendKeys({"Escape"});
            if (pane->waitForText("CHOOSE ONE:", kStep)) return true;
        }
        return false;
    }
    bool enterGameNumber(const std::string& number) {
        if (!pane->waitForText("Enter game number (1 - 99):", kStep)) return false;
        pane->type(number);
        pane->sendKeys({"Enter"});
        return true;
    }
    // Saves at a turn prompt, lets the program start over and loads the game at the new
    // title, the file in folder ("" the directory the game was started in).
    void saveAndLoadGiveTheSameBoard(const std::string& folder);
};

void SavedGameEndToEnd::saveAndLoadGiveTheSameBoard(const std::string& folder) {
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    // Every face in turn: the scoring dice of the roll go to the set-aside area, the other
    // keys only beep.
    for (const char* face : {"1", "5", "2", "3", "4", "6"}) {
        pane->type(face);
        pane->waitForQuiet(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    const PaneCapture before = pane->last();

    ASSERT_TRUE(openMenu()) << pane->last().dump();
    pane->type("2");
    ASSERT_TRUE(enterGameNumber("07")) << pane->last().dump();
    // The message stays long enough to be seen; then the program starts over at its notice,
    // the file written.
    ASSERT_TRUE(pane->waitForText("Saving game number 7...", kStep)) << pane->last().dump();
    ASSERT_TRUE(pane->waitForText("is free software", kStep)) << pane->last().dump();
    const std::string saved =
        directory.file(folder.empty() ? "TARNOK7.DTA" : folder + "/TARNOK7.DTA");
    ASSERT_TRUE(fileExists(saved)) << saved;
    EXPECT_EQ(folder.empty(), fileExists(directory.file("TARNOK7.DTA")));
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ("2\r\n\"ANN\",", bytes.substr(0, 9));
    EXPECT_EQ('\x1A', bytes.back());

    // Past the notice; Esc on the title opens the menu, where the game is loaded.
    pane->type("x");
    ASSERT_TRUE(pane->waitUntil(
        [](const PaneCapture& c) { return !c.contains("is free software"); }, kStep));
    ASSERT_TRUE(openMenu()) << pane->last().dump();
    pane->type("3");
    ASSERT_TRUE(enterGameNumber("7")) << pane->last().dump();
    ASSERT_TRUE(pane->waitForText("Loading game number 7...", kStep)) << pane->last().dump();
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    const PaneCapture after = pane->last();

    EXPECT_EQ(boardLook(before), boardLook(after)) << before.dump() << "\n" << after.dump();
    EXPECT_TRUE(after.contains("THIS TURN:"));
    EXPECT_FALSE(fileExists(saved)) << "a loaded game's file is deleted";

    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
}

TEST_F(SavedGameEndToEnd, SaveAtATurnPromptAndLoadAfterTheRestartGiveTheSameBoard) {
    start();
    saveAndLoadGiveTheSameBoard("");
}

// A folder for saved games named on the command line or in the environment holds the file
// from the save to the load; the current directory is left alone.
TEST_F(SavedGameEndToEnd, SavesGoToTheFolderTheCommandLineNames) {
    ASSERT_EQ(0, mkdir(directory.file("games").c_str(), 0700));
    start("", " --saves games");
    saveAndLoadGiveTheSameBoard("games");
}

TEST_F(SavedGameEndToEnd, SavesGoToTheFolderTheEnvironmentNames) {
    ASSERT_EQ(0, mkdir(directory.file("kept").c_str(), 0700));
    start("TARNOK_SAVES=" + shellQuote(directory.file("kept")) + " ");
    saveAndLoadGiveTheSameBoard("kept");
}

// A file size limit put on the running game from outside: the save fails with a report
// instead of killing the program, the earlier file stays as it was, no new file is left,
// and a key brings the board back as it was.
TEST_F(SavedGameEndToEnd, ASaveUnderAFileSizeLimitIsReportedAndTheGameGoesOn) {
    const std::string saved = directory.file("TARNOK7.DTA");
    const std::string earlier = "an earlier save\r\n";
    std::ofstream(saved, std::ios::binary) << earlier;
    start();
    ASSERT_TRUE(reachBoard(*pane)) << pane->last().dump();
    const pid_t game = findChild(pane->panePid(), "tarnok");
    ASSERT_NE(0, game);
    const std::string limit = "prlimit --pid " + std::to_string(game) + " --fsize=50";
    ASSERT_EQ(0, std::system(limit.c_str())) << limit;
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    const PaneCapture before = pane->last();

    ASSERT_TRUE(openMenu()) << pane->last().dump();
    pane->type("2");
    ASSERT_TRUE(enterGameNumber("7")) << pane->last().dump();
    ASSERT_TRUE(pane->waitForText("Game 7 is saved already. Replace it? (Y/N)", kStep))
        << pane->last().dump();
    pane->type("y");
    ASSERT_TRUE(pane->waitForText("Press any key to continue...", kStep)) << pane->last().dump();
    const PaneCapture report = pane->last();
    EXPECT_EQ(std::make_pair(1, 1), report.find("Error  61  in line  11 ")) << report.dump();
    EXPECT_EQ(std::make_pair(2, 1), report.find("TARNOK7.DTA: file too large")) << report.dump();
    std::ifstream in(saved, std::ios::binary);
    EXPECT_EQ(earlier, std::string(std::istreambuf_iterator<char>(in), {}));
    for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
        EXPECT_EQ(std::string::npos, entry.path().filename().string().find(".tmp")) << entry.path();

    pane->type("x");
    ASSERT_TRUE(pane->waitUntil([](const PaneCapture& c) { return showsBoard(c); }, kStep))
        << pane->last().dump();
    ASSERT_TRUE(pane->waitForQuiet(std::chrono::milliseconds(700)));
    EXPECT_EQ(boardLook(before), boardLook(pane->last())) << pane->last().dump();
    endFromBoard(*pane);
    EXPECT_EQ("0\n", waitForFile(directory.file("status")));
}

}  // namespace
}  // namespace tarnok::testing
