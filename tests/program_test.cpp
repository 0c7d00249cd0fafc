#include "setup/program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Notes what the player saw: each new text of the turn label (row 11), of row 12 and of row
// 13, and how often the notice came up.
struct WatchingBackend : ScriptedBackend {
    std::vector<std::string> labels;
    std::vector<std::string> row12;
    std::vector<std::string> row13;
    int notices = 0;
    bool onNotice = false;

    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        const auto note = [](std::vector<std::string>& seen, std::string text) {
            const auto end = text.find_last_not_of(' ');
            text.erase(end == std::string::npos ? 0 : end + 1);
            const auto start = text.find_first_not_of(' ');
            text.erase(0, start == std::string::npos ? text.size() : start);
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        };
        note(labels, cells(s, 11, 3, 77));  // inside the board's frame
        note(row12, cells(s, 12, 1, 80));
        note(row13, cells(s, 13, 1, 80));
        const bool notice = visibleRow(s, 22).substr(27, 26) == "Press any key to continue.";
        if (notice && !onNotice) ++notices;
        onNotice = notice;
    }
    static std::string cells(const TextScreen& s, int row, int from, int to) {
        std::string text;
        for (int c = from; c <= to; ++c)
            text += static_cast<char>(cellAt(s.pages[s.visiblePage], row, c).code);
        return text;
    }
    bool saw(const std::vector<std::string>& seen, const std::string& text) const {
        return std::find(seen.begin(), seen.end(), text) != seen.end();
    }
};

struct ProgramTest : ::testing::Test {
    WatchingBackend backend;
    TextScreen s;
    Session session{s};
    ProgramTest() {
        s.backend = &backend;
        backend.setIdleLimit(50);
    }
    void key(const std::string& k) { backend.queueKey(k); }
    void keys(std::string_view text) { backend.queueKeys(text); }
    // A roll of six dice as the game draws it: the faces, the row offsets, the tilts.
    void queueRoll(std::initializer_list<int> faces) {
        backend.queueFaces(faces);
        for (std::size_t i = 0; i < 2 * faces.size(); ++i)
            backend.queueRandom(0.0);
    }
    bool blank() const {
        for (int row = 1; row <= kRows; ++row)
            if (visibleRow(s, row) != std::string(80, ' ')) return false;
        return true;
    }
};

// Quit in the menu, opened from the title or a setup prompt, clears the screen and ends.
TEST_F(ProgramTest, QuitFromTheMenuAtTitleOrPromptsEndsWithAClearScreen) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"title", {"n", kKeyEsc, "1"}},
        {"player count", {"n", "t", "2", kKeyEsc, "1"}},
        {"second name", {"n", "t", "2", kKeyEnter, "a", kKeyEnter, kKeyEsc, "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBackend script;
        s.backend = &script;
        resetSession(session);
        for (const auto& k : c.keys)
            script.queueKey(k);
        script.queueKey("left over");  // nothing after Quit reads it
        const ProgramEnd end = runProgram(session);
        EXPECT_EQ(0, end.status);
        EXPECT_EQ(ScreenAtExit::Clear, end.screen);
        EXPECT_EQ(1u, script.keysLeft());
        EXPECT_TRUE(blank());
    }
}

// Save at the title has no game to write: a beep, and the title waits for its key again.
TEST_F(ProgramTest, SaveAtTheTitleIsRefusedAndTheTitleWaitsAgain) {
    for (const auto& k : {std::string("n"), kKeyEsc, std::string("2"), std::string("x")})
        key(k);
    EXPECT_EQ(0, runProgram(session).status);  // the script runs dry at the count prompt
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ("How many players?  (1 - 99): [  ]", visibleRow(s, 12).substr(23, 33));
}

// From launch through the notice, the title and the setup of a one-player game: the thrown
// face decides whether the person or the computer plays the first turn.
TEST_F(ProgramTest, OnePlayerGameReachesTheFirstTurnTheThrownFaceGives) {
    for (const auto& [face, firstLabel] :
         {std::pair{4, "ANN'S TURN"}, std::pair{3, "THE COMPUTER'S TURN"}}) {
        SCOPED_TRACE(face);
        WatchingBackend script;
        script.setIdleLimit(50);
        s.backend = &script;
        resetSession(session);
        script.queueKeys("nt1\rAnn\r\r\r");
        script.queueFace(face);
        script.queueRandom(0.0);
        script.queueKey(" ");
        EXPECT_EQ(0, runProgram(session).status);
        EXPECT_EQ(0u, script.keysLeft());
        EXPECT_EQ(1, script.notices);
        // The first label shown after the setup is the first turn's.
        const auto first = std::find_if(script.labels.begin(), script.labels.end(),
                                        [](const std::string& l) { return l.ends_with("TURN"); });
        ASSERT_NE(script.labels.end(), first);
        EXPECT_EQ(firstLabel, *first);
    }
}

// A whole two-player game to the winner screen; any key there starts over from the notice
// with every name and score forgotten, and the field editor as at the start (the game number
// asked plainly, without the setup's brackets); Esc there ends leaving the winner on the
// screen.
TEST_F(ProgramTest, AFinishedGameRestartsFromTheNoticeOrEndsOnTheWinnerScreen) {
    for (const bool playAgain : {true, false}) {
        SCOPED_TRACE(playAgain);
        WatchingBackend script;
        script.setIdleLimit(50);
        s.backend = &script;
        resetSession(session);
        backend.clearRecords();
        // As an earlier one-player game may leave it: the computer was behind at the end.
        session.computer.mustRoll = true;
        script.queueKeys("nt2\r");
        script.queueKey(kKeyInsert);        // insert mode, which the next field would open in
        script.queueKeys("ann\rbob\r1\r");  // target 1: the first stand breaks it
        // ANN: roll, take the 1, stand (a key cuts the pause), the mark screen.
        script.queueKeys("r1s.k");
        // BOB's last turn: the same, no new mark; then ANN wins the tie as the breaker.
        script.queueKeys("r1s.");
        for (int turn = 0; turn < 2; ++turn) {
            script.queueFaces({1, 2, 2, 3, 4, 6});
            for (int i = 0; i < 12; ++i)
                script.queueRandom(0.0);
        }
        script.queueKey(playAgain ? "x" : kKeyEsc);
        if (playAgain) {
            // The notice, then Load from the title's menu, and back from its number.
            script.queueKey("n");
            script.queueKey(kKeyEsc);
            script.queueKey("3");
            script.queueKey(kKeyEsc);
            script.queueKey("t");
        }
        const ProgramEnd end = runProgram(session);
        EXPECT_EQ(0, end.status);
        EXPECT_EQ(0u, script.keysLeft());
        EXPECT_TRUE(script.saw(script.row12, "ANN WINS THE GAME WITH"));
        if (playAgain) {
            EXPECT_EQ(2, script.notices);
            EXPECT_TRUE(script.saw(script.row13, "Enter game number (1 - 99):"));
            for (const std::string& row : script.row13)
                EXPECT_EQ(std::string::npos, row.find('[')) << row;
            EXPECT_EQ("How many players?  (1 - 99): [  ]", visibleRow(s, 12).substr(23, 33));
            EXPECT_EQ(0, session.game.playerCount);
            EXPECT_EQ("", session.game.players[1].name);
            EXPECT_EQ(0, session.game.players[1].total);
            EXPECT_FALSE(session.editor.insertMode);
            EXPECT_FALSE(session.computer.mustRoll);
        } else {
            EXPECT_EQ(1, script.notices);
            EXPECT_EQ("ANN WINS THE GAME WITH", visibleRow(s, 12).substr(29, 22));
            EXPECT_EQ(ScreenAtExit::Keep, end.screen);
        }
    }
}

// A load that is refused does not end the program: after the report and a key, the title
// goes on as before and a game can be set up; the file stays as it was.
TEST_F(ProgramTest, ARefusedLoadAtTheTitleLetsTheProgramGoOn) {
    testing::TempDirectory directory;
    const std::string cutShort = "2\r\n\"ANN\",100\r\n\x1a";
    std::ofstream("TARNOK5.DTA", std::ios::binary) << cutShort;
    key("n");
    key(kKeyEsc);
    keys("35\r");
    key("x");  // after the report
    key("t");  // the title's key to begin
    const ProgramEnd end = runProgram(session);
    EXPECT_EQ(0, end.status);
    EXPECT_EQ(ScreenAtExit::Clear, end.screen);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ("How many players?  (1 - 99): [  ]", visibleRow(s, 12).substr(23, 33));
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ(cutShort, testing::fileBytes("TARNOK5.DTA"));
}

}  // namespace
}  // namespace tarnok
