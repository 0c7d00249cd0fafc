#include "game/turn.h"

#include <gtest/gtest.h>

#include "game/roll.h"
#include "game/turn_events.h"
#include "screen/keys.h"
#include "tests/game_fixture.h"

namespace tarnok {
namespace {

using testing::GameFixture;

struct TurnTest : GameFixture {
    TurnTest() {
        seatPeople({"ANN", "BOB"});
        g.currentSeat = 1;
        g.players[1].total = 700;
        startTurn(session);
    }
    Flow play(std::string_view keys) {
        backend.queueKeys(keys);
        return runTurnPrompt(session);
    }
};

// Keys the state does not allow beep and change nothing; lower case acts like upper case.
TEST(TurnKeys, KeysNotAllowedBeep) {
    const auto keys = GameFixture::keysOf;
    struct Case {
        const char* what;
        std::vector<std::vector<int>> rolls;
        std::vector<std::string> keys;
        int beeps;
        int points;
    };
    const Case cases[] = {
        {"digits before the first roll", {}, keys("123456"), 6, 0},
        {"stray keys", {}, {"x", "?", "0", kKeyUp, kKeyTab, kKeyInsert}, 6, 0},
        {"F11, F12, Alt-Q and a key the PC lacks",
         {},
         {extendedKey(static_cast<char>(133)), extendedKey(static_cast<char>(134)), extendedKey(16),
          kKeyUnknown},
         4,
         0},
        {"roll again before setting aside", {{1, 2, 3, 4, 6, 6}}, keys("RR\rr"), 3, 0},
        {"a face that is not there, a pair", {{1, 2, 2, 3, 4, 6}}, keys("R52"), 2, 0},
        {"lower case r rolls", {{1, 2, 2, 3, 4, 6}, {1, 2, 3, 4, 6}}, keys("r1r1"), 0, 200},
        {"Enter rolls", {{1, 2, 2, 3, 4, 6}, {1, 2, 3, 4, 6}}, keys("\r1\r1"), 0, 200},
        {"t, T and Esc", {}, {"t", "T", kKeyEsc}, 0, 0},
        {"back from the totals, twice", {}, {"T", kKeyEnter, "t", kKeyEnter}, 0, 0},
        {"a triple after a triple", {{2, 2, 2, 3, 4, 6}, {4, 4, 4}}, keys("R2R4"), 0, 600},
        {"digits after a straight", {{1, 2, 3, 4, 5, 6}}, keys("R.1"), 1, 1500},
    };
    for (const Case& c : cases) {
        ScriptedBackend backend;
        backend.setIdleLimit(GameFixture::kIdlePolls);
        TextScreen screen;
        screen.backend = &backend;
        Session session(screen);
        session.game.playerCount = 1;
        session.game.onePlayerGame = true;
        session.game.players[1].name = "ANN";
        session.game.currentSeat = 1;
        session.game.targetScore = 10000;
        for (const auto& roll : c.rolls) {
            for (int f : roll)
                backend.queueFace(f);
            for (std::size_t i = 0; i < 2 * roll.size(); ++i)
                backend.queueRandom(0.1);
        }
        for (const std::string& key : c.keys)
            backend.queueKey(key);
        startTurn(session);
        EXPECT_EQ(Flow::Stop, runTurnPrompt(session)) << c.what;
        EXPECT_EQ(c.beeps, backend.beeps()) << c.what;
        EXPECT_EQ(c.points, session.game.turn.turnPoints) << c.what;
        EXPECT_EQ(0u, backend.randomsLeft()) << c.what;
    }
}

// A person thinking at the turn prompt costs the program nothing: the wait sleeps in the
// backend until the key instead of looking at the keyboard over and over.
TEST_F(TurnTest, AWaitAtThePromptWakesOnlyForTheKey) {
    backend.queueKey("x", 2'000'000);  // refused with a beep; then the script runs dry
    const std::int64_t before = backend.waits();
    EXPECT_EQ(Flow::Stop, runTurnPrompt(session));
    EXPECT_EQ(1, backend.beeps());
    EXPECT_GT(backend.nowMicros(), 2'000'000);
    EXPECT_LE(backend.waits() - before, 50);
}

// S with nothing collected asks first, with the 0, the Y and the N bright; other keys beep,
// Esc among them: it is no answer.
TEST_F(TurnTest, StandingWithNothingIsAskedFirst) {
    backend.queueKeys("Sx5");
    backend.queueKey(kKeyUp);
    backend.queueKey(kKeyEsc);
    EXPECT_EQ(Flow::Stop, runTurnPrompt(session));
    EXPECT_EQ(" Stand with 0 points? (Yes/No)", rowText(17, 47, 76));
    EXPECT_EQ("777777777777f7777777777f777f77", colourText(17, 47, 76));
    EXPECT_EQ(4, backend.beeps());
}

// No keeps the turn going with nothing changed; the line is cleared.
TEST_F(TurnTest, NoToTheQuestionGoesOnWithTheTurn) {
    queueRoll({1, 2, 2, 3, 4, 6});
    EXPECT_EQ(Flow::Stop, play("SnR"));
    EXPECT_FALSE(g.turn.standDeclined);
    EXPECT_EQ(std::string(31, ' '), rowText(17, 47, 77));
    EXPECT_EQ(6, g.dice.rollSize);  // R rolled
    EXPECT_EQ(0u, backend.randomsLeft());
    EXPECT_EQ(700, g.players[1].total);
    EXPECT_EQ(0, backend.beeps());
}

// Yes ends the turn with the stand message for 0 points and the total unchanged.
TEST_F(TurnTest, YesStandsWithNothing) {
    EXPECT_EQ(Flow::Continue, play("SY"));
    EXPECT_EQ(700, g.players[1].total);
    EXPECT_EQ("     Stand with 0 points.   ", rowText(17, 47, 74));
}

// The stand banks the points, centres its message on column 62 and refreshes the panel;
// a stand is allowed right after a roll and banks what was collected before it.
TEST_F(TurnTest, StandBanksAndCentresItsMessage) {
    moveCursor(screen, 17, 47);
    print(screen, std::string(30, 'x'));
    queueRoll({1, 1, 1, 1, 5, 2});
    EXPECT_EQ(Flow::Continue, play("R11115S"));
    EXPECT_EQ(1850, g.players[1].total);
    EXPECT_EQ(0, g.turn.turnPoints);
    EXPECT_EQ("    Stand with 1150 points. xx", rowText(17, 47, 76));
    EXPECT_EQ(" 0 ", rowText(20, 67, 69));
    EXPECT_EQ(" 1850 ", rowText(21, 67, 72));

    startTurn(session);
    queueRoll({1, 2, 2, 3, 4, 6});
    queueRoll({5, 2, 3, 4, 6});
    EXPECT_EQ(Flow::Continue, play("R1RS"));
    EXPECT_EQ(1950, g.players[1].total);
}

// With all six set aside R throws six fresh dice, empties the set-aside area and the turn
// keeps its points.
TEST_F(TurnTest, HotDiceThrowSixAgain) {
    queueRoll({1, 1, 1, 5, 5, 5});
    queueRoll({2, 2, 2, 3, 4, 6});
    EXPECT_EQ(Flow::Stop, play("R111555R2"));
    EXPECT_EQ(1700, g.turn.turnPoints);
    EXPECT_EQ(6, g.dice.rollSize);
    EXPECT_EQ(3, g.turn.diceLeft);
    EXPECT_EQ((std::vector<int>{2, 2, 2}), kept());
    EXPECT_EQ(3, g.dice.keptCount);
    EXPECT_EQ(0xDB, charAt(screen, 14, 31));  // slot 3
    EXPECT_EQ(' ', charAt(screen, 19, 7));    // slot 4, where a 5 was, is empty
    EXPECT_EQ(0, backend.beeps());
}

// The straight: message, fanfare, 1500 points, its six dice in the set-aside area in face
// order, and six dice to throw next.
TEST_F(TurnTest, StraightScoresAndSetsAsideAllSix) {
    queueRoll({4, 6, 1, 3, 2, 5});
    backend.recordMessages = true;
    EXPECT_EQ(Flow::Stop, play("R"));
    const auto& shown = backend.messages;
    ASSERT_GE(shown.size(), 2u);
    const auto straight = shown[shown.size() - 2];  // before the line is cleared again
    EXPECT_EQ("  STRAIGHT = 1500 & ROLL AGAIN! ", straight.text);
    EXPECT_EQ(std::string(13, '7') + "vvvv" + std::string(15, '7'), straight.colours);
    EXPECT_EQ(std::string(32, ' '), shown.back().text);
    ASSERT_EQ(72u, backend.sounds().size());
    for (int i = 0; i < 72; ++i) {
        EXPECT_EQ(37 + 10 * (i % 18), backend.sounds()[i].hz) << i;
        EXPECT_EQ(1, backend.sounds()[i].ticks) << i;
    }
    EXPECT_EQ(1500, g.turn.turnPoints);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), kept());
    EXPECT_EQ(0, g.dice.keptCount);
    EXPECT_EQ(6, g.turn.diceLeft);
    EXPECT_TRUE(g.turn.mayRoll);
    EXPECT_EQ(0, dieCount());
    EXPECT_EQ(0, backend.beeps());
}

// The message stays until the key; then the line is cleared and the next roll empties the
// set-aside area of the straight's dice.
TEST_F(TurnTest, StraightMessageIsClearedAndTheNextRollThrowsSix) {
    queueRoll({4, 6, 1, 3, 2, 5});
    queueRoll({2, 2, 3, 3, 1, 6});
    EXPECT_EQ(Flow::Stop, play("R.R"));
    EXPECT_EQ(std::string(29, ' '), rowText(17, 48, 76));
    EXPECT_EQ(6, g.dice.rollSize);
    EXPECT_FALSE(g.turn.straight);
    EXPECT_EQ(std::vector<int>{}, kept());
    EXPECT_EQ(' ', charAt(screen, 14, 7));
    EXPECT_EQ(1500, g.turn.turnPoints);
}

// A roll without scoring dice ends the turn at once: the turn's points are lost, the total
// stays, and the key that cuts the banner short does nothing else.
TEST_F(TurnTest, NoScoreRollEndsTheTurnAndLosesThePoints) {
    queueRoll({1, 2, 3, 4, 6, 6});
    queueRoll({2, 3, 4, 4, 6});
    EXPECT_EQ(Flow::Continue, play("R1R."));
    EXPECT_EQ(0, g.turn.turnPoints);
    EXPECT_EQ(700, g.players[1].total);
    EXPECT_EQ(std::string(23, ' '), rowText(17, 52, 74));
    EXPECT_EQ(" 0 ", rowText(20, 67, 69));
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0, backend.beeps());
    const auto& sounds = backend.sounds();
    ASSERT_EQ(2u, sounds.size());
    EXPECT_EQ(100, sounds[0].hz);
    EXPECT_EQ(8, sounds[0].ticks);
    EXPECT_EQ(82, sounds[1].hz);
    EXPECT_EQ(5, sounds[1].ticks);
}

// The banner: the word blinks dim and bright while the chevrons flash in the even and the
// odd columns, for 20 cycles of 90 + 90 + 90 + 30 steps, or one cycle when a key waits.
TEST_F(TurnTest, BannerFlashesTwentyCyclesOrUntilAKey) {
    session.eventBanner = std::string(6, '\xAE') + "  ABCDEF  " + std::string(6, '\xAF');
    backend.recordMessages = true;
    const std::int64_t tones = std::llround(8e6 / 18.2) + std::llround(5e6 / 18.2);
    std::int64_t start = backend.nowMicros();
    noScoreEvent(session);
    EXPECT_EQ(tones + 20 * (300 * kPauseStep.count() + 1000), backend.nowMicros() - start);

    const auto& shown = backend.messages;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::string(6, ' ') + session.eventBanner + std::string(4, ' '), shown[0].text);
    // Colour patterns of columns 52-73, f bright, 7 dim.
    const auto pattern = [](bool evenBright, bool oddBright, bool wordBright) {
        std::string p(22, 'f');
        for (int k = 0; k < 6; ++k) {
            const bool bright = k % 2 == 0 ? evenBright : oddBright;
            p[k] = p[16 + k] = bright ? 'f' : '7';
        }
        for (int k = 8; k < 14; ++k)
            p[k] = wordBright ? 'f' : '7';
        return p;
    };
    const std::vector<std::string> cycle = {
        pattern(true, false, false), pattern(false, false, false), pattern(false, true, true),
        pattern(false, false, true)};
    int cycles = 0;
    for (std::size_t i = 0; i + 3 < shown.size(); ++i) {
        if (shown[i].colours.substr(6, 22) != cycle[0]) continue;
        ++cycles;
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(cycle[k], shown[i + k].colours.substr(6, 22)) << "record " << i + k;
    }
    EXPECT_EQ(19, cycles);  // the first cycle starts from the all-bright banner
    EXPECT_EQ("TARNOK", shown[5].text.substr(14, 6));  // the flashing word is always TARNOK
    EXPECT_EQ(std::string(23, ' '), rowText(17, 52, 74));

    backend.queueKeys("xy");
    start = backend.nowMicros();
    noScoreEvent(session);
    EXPECT_EQ(tones + 300 * kPauseStep.count(), backend.nowMicros() - start);
    EXPECT_EQ(1u, backend.keysLeft());
    EXPECT_EQ(0, backend.beeps());
}

// The banner as the game has it: the word between its chevrons stays TARNOK while it flashes.
TEST_F(TurnTest, TheBannerReadsTarnokBetweenItsChevrons) {
    backend.recordMessages = true;
    backend.queueKey("x");  // one cycle
    noScoreEvent(session);
    const std::string banner = std::string(6, ' ') + std::string(6, '\xAE') + "  TARNOK  " +
                               std::string(6, '\xAF') + std::string(4, ' ');
    const auto& shown = backend.messages;
    ASSERT_GE(shown.size(), 3u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(banner, shown[i].text) << "record " << i;
}

// A roll of n dice: the faces, then the row offsets, then a tilt per die, with the dice at
// the fixed columns for n; each die is drawn with the tilt of its face as it stands then.
TEST_F(TurnTest, RollLayoutAndDrawOrder) {
    struct Case {
        int dice;
        std::vector<int> columns;
    };
    const Case cases[] = {{6, {6, 17, 28, 39, 50, 61}},
                          {5, {8, 22, 36, 50, 64}},
                          {4, {9, 26, 43, 60}},
                          {3, {12, 35, 58}},
                          {2, {18, 53}},
                          {1, {36}}};
    for (const Case& c : cases) {
        clearRollArea(screen);
        g.turn.diceLeft = c.dice;
        std::vector<int> faces, offsets;
        for (int i = 0; i < c.dice; ++i) {
            faces.push_back(4);
            offsets.push_back((i * 2) % 6);
        }
        queueRoll(faces, offsets);
        rollDice(session);
        EXPECT_EQ(0u, backend.randomsLeft());
        EXPECT_EQ(70 / c.dice, g.dice.pitch);
        for (int i = 1; i <= c.dice; ++i) {
            const int top = offsets[i - 1] + 1;
            const int col = c.columns[i - 1];
            EXPECT_EQ(0xDB, charAt(screen, top, col)) << c.dice << " dice, die " << i;
            EXPECT_EQ(0xDC, charAt(screen, top + 1, col + 2)) << c.dice << " dice, die " << i;
            EXPECT_EQ(0xDF, charAt(screen, top + 3, col + 8)) << c.dice << " dice, die " << i;
            if (top > 1) {
                EXPECT_EQ(' ', charAt(screen, top - 1, col));
            }
            EXPECT_EQ(' ', charAt(screen, top + 4, col));
            EXPECT_EQ(' ', charAt(screen, top, col + 9));
        }
    }
    // tilt[2] is drawn with die 2: the 2 at position 1 still sees the old value (1), the
    // 2 at position 5 the new one (2, its second picture).
    g.turn.diceLeft = 6;
    queueRoll({2, 2, 3, 5, 2, 6}, {0, 0, 0, 0, 0, 0}, {1, 2, 1, 1, 1, 1});
    rollDice(session);
    // The one die of the last case is gone from between the new ones: the area was cleared.
    for (int row = 1; row <= 4; ++row)
        for (int col : {37, 38})
            EXPECT_EQ(' ', charAt(screen, row, col)) << row << "," << col;
    EXPECT_EQ((std::array<int, 7>{0, 1, 2, 1, 1, 1, 1}), g.dice.tilt);
    EXPECT_EQ(0xDC, charAt(screen, 2, 6 + 2));   // picture 2: pip at offset 2
    EXPECT_EQ(0xDC, charAt(screen, 2, 17 + 6));  // picture 7: pip at offset 6
    EXPECT_EQ(0xDC, charAt(screen, 2, 50 + 6));
    EXPECT_EQ(0xDB, charAt(screen, 2, 50 + 2));
}

// Starting a turn clears the message line and both dice areas and resets the turn.
TEST_F(TurnTest, StartTurnResetsTheTurn) {
    queueRoll({1, 1, 2, 3, 4, 6});
    EXPECT_EQ(Flow::Stop, play("R1"));
    moveCursor(screen, 17, 47);
    print(screen, std::string(30, 'x'));
    g.currentSeat = 2;
    startTurn(session);
    EXPECT_EQ(std::string(30, ' '), rowText(17, 47, 76));
    EXPECT_EQ(0, dieCount());
    EXPECT_EQ(std::vector<int>{}, kept());
    EXPECT_EQ(6, g.turn.diceLeft);
    EXPECT_EQ(0, g.turn.turnPoints);
    EXPECT_TRUE(g.turn.mayRoll);
    EXPECT_EQ(0, g.dice.rollSize);
    EXPECT_EQ(' ', charAt(screen, 1, 6));
    EXPECT_EQ(' ', charAt(screen, 14, 7));
    EXPECT_EQ("BOB'S TURN", rowText(11, 35, 44));
    EXPECT_FALSE(screen.cursorVisible);
}

}  // namespace
}  // namespace tarnok
