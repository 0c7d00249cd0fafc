#include <gtest/gtest.h>

#include <string>

#include "screen/board.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/first_player.h"
#include "setup/start_up.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

struct SetupTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    GameState& g = session.game;
    SetupTest() {
        s.backend = &backend;
        backend.setIdleLimit(50);  // a script that has run dry stops the program quickly
    }
    void keys(std::string_view text) { backend.queueKeys(text); }
    void key(const std::string& k) { backend.queueKey(k); }
    // The keys that pass the notice and the title.
    void passTitle() {
        key("n");
        key("t");
    }
    // The first-player throw: Enter, the face, the drop row, then a key to go on.
    void throwFirst(int face, int dropRow) {
        key(kKeyEnter);
        backend.queueFace(face);
        backend.queueRandom(ScriptedBackend::drawFor(dropRow - 1, 12));
        key(" ");
    }
    bool showsBoard() const {
        ScriptedBackend other;
        TextScreen board;
        board.backend = &other;
        clearScreen(board);
        drawBoard(board, g);
        return visibleText(board) == visibleText(s) && visibleColors(board) == visibleColors(s);
    }
};

// One person: the thrown face decides the first turn. An even face stores true, which the
// game loop's first inversion turns into the person's turn; an odd face the computer's.
TEST_F(SetupTest, OnePlayerGameSetsTheFirstTurnByTheThrownFace) {
    for (const auto& [face, computerToMove] :
         {std::pair{2, true}, std::pair{4, true}, std::pair{6, true}, std::pair{1, false},
          std::pair{3, false}, std::pair{5, false}}) {
        SCOPED_TRACE(face);
        ScriptedBackend script;
        s.backend = &script;
        resetSession(session);
        script.queueKeys("nt1\rann\r\r");
        script.queueKey(kKeyEnter);
        script.queueFace(face);
        script.queueRandom(0.0);
        script.queueKey(" ");
        ASSERT_EQ(Flow::Continue, startProgram(session));
        EXPECT_EQ(0u, script.keysLeft());
        EXPECT_EQ(computerToMove, g.computerToMove);
        EXPECT_EQ(1, g.playerCount);
        EXPECT_TRUE(g.onePlayerGame);
        EXPECT_EQ("THE COMPUTER", g.players[0].name);
        EXPECT_EQ("ANN", g.players[1].name);
        EXPECT_EQ(10000, g.targetScore);
        EXPECT_EQ(0, g.currentSeat);
        EXPECT_FALSE(g.finalRound);
        EXPECT_EQ(2000, session.computerPause);
        EXPECT_TRUE(showsBoard());
    }
}

// Without the introduction the first key is the title's and the next ones answer the setup;
// a restart skips it again.
TEST_F(SetupTest, SkippedIntroductionStartsAtTheTitlesWait) {
    session.skipIntro = true;
    keys("t3\r\r\r\r250\r");
    ASSERT_EQ(Flow::Continue, startProgram(session));
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(3, g.playerCount);
    EXPECT_EQ(250, g.targetScore);
    EXPECT_TRUE(showsBoard());
    // Nothing waited for: no notice, no drawing cell by cell, no pause under the credit.
    EXPECT_LT(backend.nowMicros(), 100'000);
    resetSession(session);
    EXPECT_TRUE(session.skipIntro);
}

TEST_F(SetupTest, ThreePlayersWithEmptyNamesGetNumberedDefaults) {
    passTitle();
    keys("3\r\r\r\r250\r");
    ASSERT_EQ(Flow::Continue, startProgram(session));
    EXPECT_EQ(3, g.playerCount);
    EXPECT_FALSE(g.onePlayerGame);
    EXPECT_FALSE(g.computerToMove);
    EXPECT_EQ("", g.players[0].name);
    EXPECT_EQ("PLAYER NUMBER 1", g.players[1].name);
    EXPECT_EQ("PLAYER NUMBER 2", g.players[2].name);
    EXPECT_EQ("PLAYER NUMBER 3", g.players[3].name);
    EXPECT_EQ(250, g.targetScore);
    EXPECT_EQ(0, backend.beeps());
    EXPECT_EQ(std::vector<bool>{true}, backend.numLockChanges());
    EXPECT_TRUE(showsBoard());
}

// After the title the game seeds its dice with the clock's seconds, whatever they are: two
// starts half a minute apart seed 30 apart, once each.
TEST_F(SetupTest, TheDiceAreSeededWithTheClockAfterTheTitle) {
    std::vector<int> seeds;
    for (int clockStart : {10, 40}) {
        ScriptedBackend script;
        script.setClockStart(clockStart);
        s.backend = &script;
        resetSession(session);
        script.queueKeys("nt2\r\r\r\r");
        ASSERT_EQ(Flow::Continue, startProgram(session));
        ASSERT_EQ(1u, script.seeds().size());
        seeds.push_back(script.seeds()[0]);
    }
    EXPECT_EQ(30, (seeds[1] - seeds[0] + 60) % 60);
}

TEST_F(SetupTest, OnePlayerEmptyNameIsChallenger) {
    passTitle();
    keys("1\r\r\r");
    throwFirst(3, 1);
    ASSERT_EQ(Flow::Continue, startProgram(session));
    EXPECT_EQ("CHALLENGER", g.players[1].name);
    EXPECT_FALSE(g.computerToMove);
}

// "00" and an empty count beep and ask again; the field keeps what it showed, so Tab clears
// it before the next count.
TEST_F(SetupTest, ZeroOrEmptyPlayerCountBeepsAndAsksAgain) {
    keys("00\r\r\t2\r");
    ASSERT_EQ(Flow::Continue, askPlayerCount(session));
    EXPECT_EQ(2, backend.beeps());
    EXPECT_EQ(2, g.playerCount);
    EXPECT_FALSE(g.onePlayerGame);
    EXPECT_TRUE(session.editor.brackets);
    EXPECT_TRUE(session.editor.brightText);
    EXPECT_FALSE(session.editor.foldUpper);
}

// A blank the cursor keys leave before a digit is skipped, not the end of the number.
TEST_F(SetupTest, ABlankBeforeTheDigitsIsSkipped) {
    key(kKeyRight);
    keys("5\r");
    ASSERT_EQ(Flow::Continue, askPlayerCount(session));
    EXPECT_EQ(0, backend.beeps());
    EXPECT_EQ(5, g.playerCount);
    EXPECT_EQ(0u, backend.keysLeft());
}

// Small letters are stored in capitals; blanks, commas and quotes are kept; 40 at most.
TEST_F(SetupTest, NamesAreFoldedAndHoldAtMostFortyCharacters) {
    g.playerCount = 2;
    keys("ann o'neil, \"jr\"\r");
    keys(std::string(45, 'x') + "\r");
    ASSERT_EQ(Flow::Continue, askNames(session));
    EXPECT_EQ("ANN O'NEIL, \"JR\"", g.players[1].name);
    EXPECT_EQ(std::string(40, 'X'), g.players[2].name);
    EXPECT_TRUE(session.editor.foldUpper);
}

// Esc at the second name opens the menu; Esc leaves it and the same seat is asked again
// on a cleared screen, the first name kept.
TEST_F(SetupTest, EscAtANamePromptAsksTheSameSeatAgainAfterTheMenu) {
    g.playerCount = 3;
    session.editor.brackets = true;  // as the count prompt left them
    keys("ann\rbo");
    key(kKeyEsc);
    key(kKeyEsc);
    backend.setIdleLimit(5);
    EXPECT_EQ(Flow::Stop, askNames(session));
    EXPECT_EQ("ANN", g.players[1].name);
    EXPECT_EQ("", g.players[2].name);
    EXPECT_EQ(visibleRow(s, 12).substr(14, 22), "Name of player # 2: [ ");
}

TEST_F(SetupTest, WinningScoreEntries) {
    for (const auto& [entry, target] :
         {std::pair{"\r", 10000}, std::pair{"0\r", 10000}, std::pair{"000000\r", 10000},
          std::pair{"\x1b", 10000}, std::pair{"250\r", 250}, std::pair{"9999999\r", 999999},
          std::pair{"1\r", 1}, std::pair{"ab12\r", 12}}) {
        SCOPED_TRACE(entry);
        ScriptedBackend script;
        s.backend = &script;
        script.queueKeys(entry);
        g.targetScore = -1;
        g.finalRound = true;
        ASSERT_EQ(Flow::Continue, askWinningScore(session));
        EXPECT_EQ(target, g.targetScore);
        EXPECT_FALSE(g.finalRound);
        EXPECT_EQ(0u, script.keysLeft());
    }
}

// The prompts as they stand while a field is being typed in.
TEST_F(SetupTest, PromptScreensMatchFixtures) {
    keys("3");
    EXPECT_EQ(Flow::Stop, askPlayerCount(session));
    EXPECT_SCREEN(s, "setup_player_count");

    struct Prompt {
        int count;
        const char* typed;
        const char* fixture;
    };
    for (const Prompt& p :
         {Prompt{1, "ann", "setup_your_name"}, Prompt{3, "ann\rbob\rcy", "setup_player_name"}}) {
        ScriptedBackend script;
        script.setIdleLimit(5);
        s.backend = &script;
        g.playerCount = p.count;
        g.onePlayerGame = p.count == 1;
        setColor(s, 7, 0);  // as an entry ended with Enter leaves it
        script.queueKeys(p.typed);
        EXPECT_EQ(Flow::Stop, askNames(session));
        EXPECT_SCREEN(s, p.fixture);
    }

    ScriptedBackend script;
    script.setIdleLimit(5);
    s.backend = &script;
    setColor(s, 7, 0);
    script.queueKeys("250");
    EXPECT_EQ(Flow::Stop, askWinningScore(session));
    EXPECT_SCREEN(s, "setup_winning_score");
}

// The question before the throw, its two answers lined up under it.
TEST_F(SetupTest, FirstPlayerPromptMatchesFixture) {
    backend.setIdleLimit(5);
    EXPECT_EQ(Flow::Stop, chooseFirstPlayer(session));
    EXPECT_SCREEN(s, "first_player_prompt");
}

// Keys other than Enter, Esc among them, do not throw; the die falls no lower than row 16.
TEST_F(SetupTest, FirstPlayerScreenMatchesFixture) {
    keys("x ");
    key(kKeyEsc);
    key(kKeyDown);
    throwFirst(4, 12);
    EXPECT_EQ(Flow::Continue, chooseFirstPlayer(session));
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_TRUE(g.computerToMove);
    EXPECT_SCREEN(s, "first_player_even");
}

TEST_F(SetupTest, FirstPlayerOddFaceTextIsCentred) {
    throwFirst(5, 1);
    EXPECT_EQ(Flow::Continue, chooseFirstPlayer(session));
    EXPECT_FALSE(g.computerToMove);
    EXPECT_EQ(std::string(30, ' ') + "Odd - I play first." + std::string(31, ' '),
              visibleRow(s, 20));
    for (int row = 21; row <= 24; ++row)
        EXPECT_EQ(std::string(80, ' '), visibleRow(s, row)) << row;
}

}  // namespace
}  // namespace tarnok
