// The coach's texts on the 30 columns of the message line: the fullest form that fits, the
// chance with one decimal, "approximate" with three or more seats.
#include "game/coach_text.h"

#include <gtest/gtest.h>

namespace tarnok {
namespace {

using coach::Then;

TEST(CoachText, TheHintIsTheFullestFormThatFits) {
    struct Case {
        CoachMove move;
        bool approximate;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {{{}, Then::Roll, 6, 0.5391},         false, "Roll 6: 53.9% to win"},
        {{{}, Then::Stand, 6, 0.583},         false, "Stand: 58.3% to win"},
        {{{5}, Then::Roll, 5, 0.62449},       false, "Keep 5, roll 5: 62.4% to win"},
        {{{1, 1}, Then::Roll, 4, 0.624},      false, "Keep 1 1, roll 4: 62.4% to win"},
        {{{1, 5, 5}, Then::Roll, 3, 0.624},   false, "Keep 1 5 5, roll 3: 62.4%"},
        {{{1, 1, 1, 5, 5, 5}, Then::Roll, 6, 0.624}, false, "Keep 111555, roll 6: 62.4%"},
        {{{2, 2, 2, 5}, Then::Stand, 6, 1.0}, false, "Keep 2 2 2 5, stand: 100.0%"},
        {{{}, Then::Stand, 6, 0.0},           false, "Stand: 0.0% to win"},
        {{{}, Then::Roll, 2, 0.4},            true,  "Roll 2: 40.0% approximate"},
        {{{5}, Then::Stand, 2, 0.624},        true,  "Keep 5, stand: 62.4% approx."},
        {{{1, 1}, Then::Roll, 4, 0.624},      true,  "Keep 11, roll 4: 62.4% approx."},
        {{{1, 5, 5}, Then::Roll, 3, 0.624},   true,  "Keep 155, roll 3: 62% approx."},
        {{{1, 1, 1, 5, 5, 5}, Then::Roll, 6, 0.624}, true, "111555+roll 6: 62.4% approx."},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string line = hintLine(c.move, c.approximate);
        EXPECT_EQ(c.line, line);
        EXPECT_LE(line.size(), 30u) << line;
    }
}

TEST(CoachText, TheAlternativesAreTheNextTwoMoves) {
    const CoachMove stand{{}, Then::Stand, 6, 0.583};
    const CoachMove roll6{{}, Then::Roll, 6, 0.51};
    const CoachMove keep5{{5}, Then::Roll, 5, 0.551};
    const CoachMove keep15{{1, 5}, Then::Roll, 4, 0.5};
    const CoachMove keep11155{{1, 1, 1, 5, 5}, Then::Roll, 1, 0.4915};
    const CoachMove keep1115{{1, 1, 1, 5}, Then::Stand, 2, 0.48};
    using Lines = std::vector<std::string>;
    EXPECT_EQ(Lines{"Stand: 58.3%; roll 6: 51.0%"}, alternativesLines({stand, roll6}, false));
    EXPECT_EQ(Lines{"Stand: 58.3%; 5+roll 5: 55.1%"}, alternativesLines({stand, keep5}, false));
    EXPECT_EQ((Lines{"Keep 15, roll 4: 50.0% approx.", "Stand: 58.3% approximate"}),
              alternativesLines({keep15, stand}, true));
    // Whole points would show 52% beside a best of 51.7%: one decimal, one line each.
    const CoachMove keep15stand{{1, 5}, Then::Stand, 2, 0.51667};
    const CoachMove keep15roll{{1, 5}, Then::Roll, 2, 0.512};
    EXPECT_EQ((Lines{"Keep 1 5, stand: 51.7% to win", "Keep 1 5, roll 2: 51.2% to win"}),
              alternativesLines({keep15stand, keep15roll}, false));
    // Too long together even at their tightest: one line each, H after H.
    EXPECT_EQ((Lines{"Keep 1 1 1 5 5, roll 1: 49.1%", "Keep 1 1 1 5, stand: 48.0%"}),
              alternativesLines({keep11155, keep1115}, false));
    EXPECT_EQ(Lines{"Stand: 58.3% to win"}, alternativesLines({stand}, false));
    EXPECT_EQ(Lines{"No other move"}, alternativesLines({}, false));
}

// The note names the part of the move that gave the chance away (the keep, the roll or the
// stand, or both) and what would have done best; with three seats "approx." is always in it.
TEST(CoachText, TheNoteNamesThePartThatGaveTheChanceAway) {
    using coach::Fault;
    struct Case {
        CoachNote note;
        const char* line;
    };
    const CoachMove none{};
    // clang-format off
    const Case cases[] = {
        // Stood where the same keep should have rolled on: the better move is the roll alone.
        {{Fault::Then, {{1}, Then::Stand, 5, 0}, 0.061, {{}, Then::Roll, 5, 0.583}, false},
         "Stand cost 6.1%; roll 5: 58.3%"},
        {{Fault::Then, {{}, Then::Roll, 6, 0}, 0.032, {{}, Then::Stand, 6, 0.62}, false},
         "Roll cost 3.2%; stand: 62.0%"},
        // Stood at once with nothing set aside: the stand, and the whole better answer.
        {{Fault::Then, {{}, Then::Stand, 6, 0}, 0.125, {{1}, Then::Roll, 5, 0.7}, false},
         "Stand cost 12%; 1+roll 5: 70%"},
        // Kept a 5 beside the 1 and rolled, as that keep should: the keep gave it away.
        {{Fault::Keep, {{1, 5}, Then::Roll, 4, 0}, 0.061, {{1}, Then::Roll, 5, 0.583}, false},
         "Keep 15 cost 6%; 1+roll 5: 58%"},
        {{Fault::Keep, {{5}, Then::Roll, 5, 0}, 0.03, {{1}, Then::Roll, 5, 0.5}, false},
         "Keep 5 cost 3%; 1+roll 5: 50%"},
        // The keep and the stand after it each gave some away.
        {{Fault::Both, {{5}, Then::Stand, 5, 0}, 0.09, {{1}, Then::Roll, 5, 0.58}, false},
         "5+stand cost 9%; 1+roll 5: 58%"},
        // Three seats: the word stays, the better move too while it fits.
        {{Fault::Then, {{1}, Then::Stand, 5, 0}, 0.061, {{}, Then::Roll, 5, 0.583}, true},
         "Stand cost 6% approx.; roll 5"},
        {{Fault::Keep, {{1, 5}, Then::Roll, 4, 0}, 0.061, {{1}, Then::Roll, 5, 0.583}, true},
         "Keep 15: -6% approx.; 1+roll 5"},
        {{Fault::Keep, {{1}, Then::Roll, 5, 0}, 0.023, {{1, 4, 4, 4}, Then::Stand, 2, 0.31}, true},
         "Keep 1 -2% approx.; 1444+stand"},
        // Keep and stand too long together with the better move: the keep alone.
        {{Fault::Both, {{5, 5}, Then::Stand, 4, 0}, 0.128, {{1}, Then::Roll, 5, 0.54}, true},
         "Keep 55 -13% approx.; 1+roll 5"},
        {{Fault::Both, {{1, 1, 1, 5, 5}, Then::Roll, 1, 0}, 0.125, {{1, 1, 1, 5, 5, 5}, Then::Roll, 6, 0.7}, true},
         "11155+roll 1 cost 12% approx."},
        {{Fault::Then, {{1, 1, 1, 5, 5}, Then::Stand, 1, 0}, 0.125, {{}, Then::Roll, 1, 0.7}, true},
         "Stand cost 12% approx.; roll 1"},
        {{Fault::Then, none, 0.125, {{}, Then::Stand, 6, 0.7}, true},
         "Roll cost 12.5% approx.; stand"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string line = noteLine(c.note);
        EXPECT_EQ(c.line, line);
        EXPECT_LE(line.size(), 30u) << line;
        EXPECT_EQ(c.note.approximate, line.find("approx") != std::string::npos) << line;
    }
}

TEST(CoachText, SentencesTellTheWholeMove) {
    EXPECT_EQ("Best move: set aside 1 and 1, then roll 4 dice, 62.4 percent to win.",
              hintSentence({{1, 1}, Then::Roll, 4, 0.624}, false));
    EXPECT_EQ("Best move: stand, about 58.3 percent, approximate to win.",
              hintSentence({{}, Then::Stand, 6, 0.583}, true));
    EXPECT_EQ(
        "Standing gave away 6.1 percent of the chance to win; the best move, roll 1 die, had "
        "58.3 percent.",
        noteSentence({coach::Fault::Then,
                      {{1}, Then::Stand, 1, 0},
                      0.061,
                      {{}, Then::Roll, 1, 0.583},
                      false}));
    EXPECT_EQ(
        "Setting aside 1 and 5 gave away 6.1 percent of the chance to win; the best move, set "
        "aside 1, then roll 5 dice, had 58.3 percent.",
        noteSentence({coach::Fault::Keep,
                      {{1, 5}, Then::Roll, 4, 0},
                      0.061,
                      {{1}, Then::Roll, 5, 0.583},
                      false}));
    EXPECT_EQ("The coach is thinking: 37%", thinkingLine(0.37));
}

}  // namespace
}  // namespace tarnok
