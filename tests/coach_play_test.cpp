// The coach in play on the scripted backend: the hint on H and the notes on the message line,
// the record of decisions, the review on the winner screen and the expert computer.
#include "game/coach_play.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "coach/coach.h"
#include "game/coach_review.h"
#include "game/expert.h"
#include "game/game_loop.h"
#include "game/narration.h"
#include "game/roll.h"
#include "game/scoring.h"
#include "game/turn.h"
#include "screen/keys.h"
#include "tests/game_fixture.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

using coach::Then;
using testing::GameFixture;

struct CoachPlay : GameFixture {
    void start(std::initializer_list<const char*> names, int target = 10000) {
        seatPeople(names, target);
        session.coachOn = true;
        coachGameStarts(session);
        g.currentSeat = 1;
        startTurn(session);
        backend.recordMessages = true;
    }
    Flow play(const std::vector<std::string>& keys) {
        for (const std::string& k : keys)
            backend.queueKey(k);
        return runTurnPrompt(session);
    }
    // The message line each time it changed, trimmed.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& m : backend.messages) {
            std::string text = m.text.substr(1, 30);
            const auto first = text.find_first_not_of(' ');
            const auto last = text.find_last_not_of(' ');
            out.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
        }
        return out;
    }
    bool shown(const std::string& text) const {
        for (const std::string& line : lines())
            if (line == text) return true;
        return false;
    }
};

// H: the best move, H again the next two, a third H the best again; every other key lifts
// the text off the message line, which is as it was before.
TEST_F(CoachPlay, TheHintAndTheNextTwoMoves) {
    start({"ANN", "BOB"});
    queueRoll({1, 1, 5, 2, 3, 4});
    play({"H", "H", "H", "x", "R", "H", "H", "H", "1", "H", "R"});
    const std::vector<std::string> want = {
        "",
        "Roll 6: 53.4% to win",
        "Stand: 46.6% to win",
        "Roll 6: 53.4% to win",
        "",
        "Keep 1, roll 5: 52.1% to win",
        // The two next best do not fit one line with one decimal each: one H each.
        "Keep 5, roll 5: 51.6% to win",
        "Keep 1 1, roll 4: 51.5% to win",
        "",
        "Roll 5: 52.1% to win",
        "",
    };
    const std::vector<std::string> seen = lines();
    ASSERT_GE(seen.size(), want.size());
    EXPECT_EQ(want, std::vector<std::string>(seen.begin(), seen.begin() + want.size()));
    EXPECT_EQ(1, backend.beeps());  // the x
    // The figures are the solver's own.
    coach::Coach& odds = *session.odds;
    EXPECT_EQ("53.4", percentText(coach::winChance(odds, {0, 0, 0, 6})));
    EXPECT_EQ("52.1", percentText(coach::winChance(odds, {0, 0, 100, 5})));
    const std::vector<std::string>& said = backend.sentences();
    EXPECT_NE(said.end(),
              std::find(said.begin(), said.end(),
                        "Best move: set aside 1, then roll 5 dice, 52.1 percent to win."));
}

// Without the coach H is a stray key: a beep, and nothing on the line.
TEST_F(CoachPlay, WithoutTheCoachHBeeps) {
    start({"ANN", "BOB"});
    session.coachOn = false;
    play({"H", "h"});
    EXPECT_EQ(2, backend.beeps());
    EXPECT_EQ(std::vector<std::string>{""}, lines());
}

// A stand that gives away more than 2 points is noted once after the stand message, which
// comes back after it; a move as good as the best is not noted.
TEST_F(CoachPlay, ACostlyStandIsNotedOnce) {
    start({"ANN", "BOB"});
    queueRoll({1, 1, 5, 2, 3, 4});
    play({"R", "1", "S"});
    const std::vector<std::string> want = {"", "Stand with 100 points.",
                                           "Stand cost 4.1%; roll 5: 52.1%"};
    EXPECT_EQ(want, lines());
    EXPECT_EQ("    Stand with 100 points.    ", rowText(17, 47, 76));  // back after the note
    ASSERT_EQ(2u, session.coaching.decisions.size());
    EXPECT_EQ(std::vector<int>{1}, session.coaching.decisions[1].keep);
    EXPECT_EQ(Then::Stand, session.coaching.decisions[1].then);

    backend.messages.clear();
    g.currentSeat = 2;
    startTurn(session);
    queueRoll({1, 1, 5, 2, 3, 4});
    queueRoll({2, 2, 3, 3, 4});  // nothing: the turn is lost, but the move was the best
    play({"R", "1", "R"});
    for (const std::string& line : lines())
        EXPECT_EQ(std::string::npos, line.find("cost")) << line;
}

// A costly stand that breaks the mark is noted before the mark's announcement clears the
// board, and not left over for the last turn that follows.
TEST_F(CoachPlay, AStandThatBreaksTheMarkIsNotedFirst) {
    start({"ANN", "BOB"}, 1);
    queueRoll({5, 2, 3, 4, 6, 6});  // 5 then stand at once breaks the mark with 50
    play({"R", "5", "S"});
    bool noted = false;
    for (const std::string& line : lines()) {
        noted = noted || line.starts_with("Stand cost ");
        EXPECT_EQ(std::string::npos, line.find("BEGINNING")) << "the mark came first";
    }
    EXPECT_TRUE(noted) << ::testing::PrintToString(lines());
    EXPECT_TRUE(g.finalRound);
    EXPECT_TRUE(session.coaching.note.empty()) << session.coaching.note;
}

// A roll that gives away enough is noted when its dice are down, by the part of the move that
// gave the chance away: here the 5 left on the table (3.8 points: 57.97% against 54.13% for
// the best with 1 1 1 5) and the roll after it (the rest).
TEST_F(CoachPlay, ACostlyRollIsNotedWhenTheDiceAreDown) {
    start({"ANN", "BOB"});
    g.players[1].total = 9000;
    g.players[2].total = 9500;
    startTurn(session);
    queueRoll({1, 1, 1, 5, 5, 2});  // 1100 set aside: standing wins the game
    queueRoll({2, 3, 4, 6, 6});
    play({"R", "1", "1", "1", "5", "R"});
    EXPECT_TRUE(shown("1115+roll 2: -12%; 11155+stand")) << ::testing::PrintToString(lines());
    const std::vector<std::string>& said = backend.sentences();
    EXPECT_NE(said.end(),
              std::find_if(said.begin(), said.end(),
                           [](const std::string& line) {
                               return line.starts_with(
                                   "Setting aside 1, 1, 1 and 5, then rolling gave away ");
                           }))
        << ::testing::PrintToString(said);
}

// With three or more seats the chances are those of beating the leader and say so.
TEST_F(CoachPlay, ThreeSeatsAreApproximate) {
    start({"ANN", "BOB", "CAT"});
    queueRoll({1, 1, 5, 2, 3, 4});
    play({"H", "R", "1", "S"});
    const std::vector<std::string> all = lines();
    ASSERT_GE(all.size(), 2u);
    EXPECT_TRUE(all[1].starts_with("Roll 6: ")) << all[1];
    EXPECT_TRUE(all[1].ends_with("% approximate")) << all[1];
    // A costly stand's note says so too, and still names the better move.
    EXPECT_NE(all.end(), std::find_if(all.begin(), all.end(),
                                      [](const std::string& line) {
                                          return line.starts_with("Stand cost ") &&
                                                 line.ends_with(" approx.; roll 5");
                                      }))
        << ::testing::PrintToString(all);
}

// A target beyond the shipped odds is worked out while the player thinks: H says so until
// then, and the hint comes once the solve is done.
TEST_F(CoachPlay, TheCoachThinksAboutANewTarget) {
    start({"ANN", "BOB"}, 10050);
    ASSERT_FALSE(coach::coachReady(*session.odds));
    backend.queueKey("H");
    backend.queueKey("H", 60'000'000);  // a minute later
    backend.queueKey("H", 60'000'000);
    runTurnPrompt(session);
    ASSERT_EQ(4u, lines().size());
    EXPECT_TRUE(lines()[1].starts_with("The coach is thinking: ")) << lines()[1];
    EXPECT_TRUE(lines()[2].starts_with("Roll 6: ")) << lines()[2];
    EXPECT_TRUE(coach::coachReady(*session.odds));
}

std::string thinkingLineFor(int percent) {
    return "The expert is thinking: " + std::to_string(percent) + "%";
}

// The expert at a target beyond the shipped odds: it says on the message line that it is
// thinking, the solve goes on in bursts between pauses that let the game answer, and the
// line is gone once it plays.
TEST_F(CoachPlay, TheExpertThinksWhereAllCanSeeIt) {
    seatPeople({"ANN"}, 10100);
    session.expertOpponent = true;
    coachGameStarts(session);
    ASSERT_FALSE(coach::coachReady(*session.odds));
    g.currentSeat = 0;
    g.computerToMove = true;
    startTurn(session);
    backend.recordMessages = true;
    queueRoll({2, 3, 4, 6, 2, 3});  // nothing scores: the turn ends at once
    backend.queueKey(" ", 3'600'000'000);
    ASSERT_EQ(Flow::Continue, playExpertTurn(session));
    EXPECT_TRUE(coach::coachReady(*session.odds));
    std::vector<int> percents;
    for (const auto& m : backend.messages) {
        const std::string text = m.text.substr(1, 30);
        const std::size_t at = text.find("The expert is thinking: ");
        if (at == std::string::npos) continue;
        const int percent = std::stoi(text.substr(at + 24));
        percents.push_back(percent);
        // Centred on the message line, grey on black like the coach's other texts.
        std::string line = thinkingLineFor(percent);
        line = std::string(15 - line.size() / 2, ' ') + line;
        EXPECT_EQ(line + std::string(30 - line.size(), ' '), text);
        EXPECT_EQ(std::string(30, '7'), m.colours.substr(1, 30));
    }
    ASSERT_GE(percents.size(), 3u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_LT(percents.front(), percents.back());
    // The line went once the odds were ready, before the dice were thrown.
    EXPECT_EQ(std::string::npos, backend.messages.back().text.find("thinking"));
    EXPECT_TRUE(std::find(backend.sentences().begin(), backend.sentences().end(),
                          "The expert is thinking.") != backend.sentences().end());
}

// The player goes while the expert thinks: nobody is left to wait for, so the classic
// computer plays the turn at once and the game is at the person's turn prompt, to be saved
// there, with the solve left unfinished.
TEST_F(CoachPlay, AHangUpWhileTheExpertThinks) {
    seatPeople({"ANN"}, 10100);
    session.expertOpponent = true;
    g.currentSeat = 1;  // the computer's turn comes next
    backend.hangUpAt(30'000);
    EXPECT_EQ(Flow::HangUp, runGame(session));
    EXPECT_FALSE(g.computerToMove);
    EXPECT_EQ(1, g.currentSeat);
    EXPECT_EQ(30'000, backend.nowMicros());
    ASSERT_TRUE(session.odds);
    EXPECT_FALSE(coach::coachReady(*session.odds));
    EXPECT_GT(coach::coachProgress(*session.odds), 0.0);
}

// A short game to 300 between two people: the winner screen keeps its lines and gains the
// review below them.
TEST_F(CoachPlay, TheReviewBelowTheWinnerScreen) {
    seatPeople({"ANN", "BOB"}, 300);
    session.coachOn = true;
    queueRoll({1, 1, 1, 2, 3, 4});  // ANN: 1000 and stands, breaking the mark
    queueRoll({2, 3, 4, 6, 2, 3});  // BOB's last turn: nothing
    // Each key once the game waits for it, past the stand message and the TARNOK banner.
    for (const std::string key : {"R", "1", "1", "1", "S"})
        backend.queueKey(key);
    backend.queueKey(" ", 10'000'000);  // the mark screen
    backend.queueKey("R", 20'000'000);
    backend.queueKey(kKeyEsc, 60'000'000);  // the winner screen
    EXPECT_EQ(Flow::Exit, runGame(session));
    EXPECT_SCREEN(screen, "winner_screen_review");
    const std::vector<SeatReview> review = reviewGame(session);
    ASSERT_EQ(2u, review.size());
    EXPECT_EQ(1, review[0].decisions);
    EXPECT_EQ(1, review[0].matched);
    EXPECT_EQ(0, review[1].decisions);
    EXPECT_GT(review[0].luck, 0.0);
    EXPECT_LT(review[1].luck, 0.0);
}

// The winner screen at a target whose odds are still being worked out: its own lines come at
// once with a thinking line in the review's place, a key acts at once, and the review takes
// that place only once it is ready.
TEST_F(CoachPlay, TheWinnerScreenComesBeforeItsReview) {
    struct Case {
        std::int64_t keyAt;  // the Esc that ends the screen
        bool reviewed;
    };
    for (const Case c : {Case{20'000, false}, Case{3'600'000'000, true}}) {
        backend.clearRecords();
        seatPeople({"ANN", "BOB"}, 10050);
        session.coachOn = true;
        session.odds.reset();
        coachGameStarts(session);
        ASSERT_FALSE(coach::coachReady(*session.odds));
        g.players[1].total = 10100;
        g.players[2].total = 9000;
        g.finalRound = true;
        g.markBreaker = 1;
        backend.queueKey(kKeyEsc, backend.nowMicros() + c.keyAt);
        EXPECT_EQ(Flow::Exit, announceWinner(session));
        EXPECT_NE(std::string::npos, visibleRow(screen, 12).find("ANN WINS THE GAME WITH"));
        EXPECT_NE(std::string::npos, visibleRow(screen, 25).find("Press any key to play again"));
        EXPECT_EQ(c.reviewed, coach::coachReady(*session.odds));
        const std::string row15 = visibleRow(screen, 15);
        EXPECT_EQ(c.reviewed, row15.find("THE COACH'S REVIEW") != std::string::npos) << row15;
        EXPECT_EQ(!c.reviewed, row15.find("The coach is thinking: ") != std::string::npos) << row15;
        const std::vector<std::string>& said = backend.sentences();
        const auto review = std::find_if(said.begin(), said.end(), [](const std::string& x) {
            return x.starts_with("The coach's review.");
        });
        EXPECT_EQ(c.reviewed, review != said.end());
        // Told after the winner and the prompt, as it is drawn after them.
        EXPECT_TRUE(std::find(said.begin(), review, winnerPrompt()) != review);
    }
}

// The expert computer, turn after turn from many totals, set aside exactly the dice of the
// solver's best answer to each roll and rolled or stood as it said; its totals are what it
// banked. The record it is checked against is read from the game's own dice, not from the
// expert.
TEST_F(CoachPlay, TheExpertPlaysTheSolversBestMoveByMove) {
    seatPeople({"ANN"});
    session.coachOn = true;
    session.expertOpponent = true;
    backend.setIdleLimit(std::int64_t{1} << 40);
    coachGameStarts(session);
    coach::Coach& odds = readyOdds(session);
    g.currentSeat = 0;
    g.computerToMove = true;
    int turns = 0;
    for (int own = 0; own < 10000; own += 1350) {
        for (int other : {0, 4000, 9500}) {
            g.players[0].total = own;
            g.players[1].total = other;
            g.finalRound = false;
            // For the mark screen, should a stand reach the target: far beyond every pause.
            backend.queueKey(" ", backend.nowMicros() + 3'600'000'000);
            startTurn(session);
            const std::size_t before = session.coaching.decisions.size();
            ASSERT_EQ(Flow::Continue, playExpertTurn(session));
            ++turns;
            int banked = g.players[0].total - own;
            EXPECT_TRUE(banked == 0 || banked >= 50);
            for (std::size_t i = before; i < session.coaching.decisions.size(); ++i) {
                const Decision& d = session.coaching.decisions[i];
                EXPECT_EQ(0, d.seat);
                if (d.faces.empty()) continue;  // the first roll of the turn
                const coach::RollAdvice advice = coach::adviseRoll(odds, d.at, d.faces);
                ASSERT_FALSE(advice.choices.empty());
                EXPECT_EQ(advice.choices.front().keep, d.keep);
                EXPECT_EQ(advice.choices.front().then, d.then);
            }
        }
    }
    EXPECT_EQ(24, turns);
    EXPECT_GT(session.coaching.decisions.size(), 40u);
}

// A game loaded with a roll on the table and nothing set aside from it yet: H answers that
// roll. In a last turn the chance is that of passing the breaker.
TEST_F(CoachPlay, HintsForALoadedRollAndALastTurn) {
    seatPeople({"ANN", "BOB"});
    session.coachOn = true;
    g.currentSeat = 1;
    g.players[1].total = 9000;
    g.players[2].total = 10200;
    g.finalRound = true;
    g.markBreaker = 2;
    startTurn(session);
    queueRoll({1, 5, 2, 2, 3, 4});
    rollDice(session);
    evaluateRoll(g);
    // As a load leaves it: nothing of the coach's record, the roll on the table.
    coachGameStarts(session);
    ASSERT_TRUE(session.coaching.answering);
    backend.recordMessages = true;
    play({"H"});
    ASSERT_EQ(2u, lines().size());
    EXPECT_TRUE(lines()[1].starts_with("Keep ")) << lines()[1];
    coach::Coach& odds = *session.odds;
    const coach::Position from{9000, 10200, 0, 6, true};
    const coach::RollAdvice advice =
        coach::adviseRoll(odds, from, std::vector<int>{1, 2, 2, 3, 4, 5});
    ASSERT_FALSE(advice.choices.empty());
    EXPECT_NE(std::string::npos, lines()[1].find(percentText(advice.chance, 1) + "%"))
        << lines()[1];
}

// More seats than the review's rows: the last row says how many more, and the review of
// three or more seats is approximate.
TEST_F(CoachPlay, TheReviewOfManySeats) {
    seatPeople({"A", "B", "C", "D", "E", "F", "G", "H", "I"});
    session.coachOn = true;
    coachGameStarts(session);
    clearScreen(screen);
    drawReview(session);
    EXPECT_EQ("THE COACH'S REVIEW (APPROXIMATE)", rowText(15, 25, 56));
    EXPECT_EQ("  F                        no choices", visibleRow(screen, 22).substr(0, 37));
    EXPECT_EQ("  ... and 3 more players", visibleRow(screen, 23).substr(0, 24));
}

// The review's figures: matches, the chance given away and the luck, over a game's record.
TEST(CoachReview, FiguresOfASeat) {
    EXPECT_EQ("no choices", reviewMatched({1, 0, 0, 0, 0}));
    EXPECT_EQ("7 of 9 (78%)", reviewMatched({1, 9, 7, 0.05, 0}));
    EXPECT_EQ("12.3%", reviewPoints(0.123, false));
    EXPECT_EQ("+4.1%", reviewPoints(0.041, true));
    EXPECT_EQ("-4.1%", reviewPoints(-0.041, true));
    EXPECT_EQ("+0.0%", reviewPoints(-0.0001, true));
}

}  // namespace
}  // namespace tarnok
