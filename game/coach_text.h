#pragma once

#include <string>
#include <vector>

#include "coach/move_cost.h"
#include "coach/position.h"

namespace tarnok {

// The coach's texts fill at most the message line's 30 columns (47 to 76).
constexpr int kCoachColumns = 30;

// A move as the coach tells it: the dice still to set aside, then roll or stand.
struct CoachMove {
    std::vector<int> setAside;  // ascending; empty: nothing more
    coach::Then then = coach::Then::Roll;
    int diceToThrow = 6;  // what the roll throws
    double chance = 0;    // to win, 0 to 1
};

// "Keep 1 1, roll 4: 62.4% to win", shortened as far as needed to fit; with three or more
// seats the chance is approximate and says so.
std::string hintLine(const CoachMove& best, bool approximate);
// The next two moves after the best (or the one there is): "Stand: 58.3%; roll 6: 51.0%",
// or, when the two do not fit one line together, a line for each.
std::vector<std::string> alternativesLines(const std::vector<CoachMove>& alternatives,
                                           bool approximate);
// A move that gave away more than the coach lets pass, by the part of it that did.
struct CoachNote {
    coach::Fault fault = coach::Fault::Then;  // Keep, Then or Both
    CoachMove chosen;  // setAside: all of the roll the seat set aside; empty when none
    double givenAway = 0;
    CoachMove better;  // what would have done best instead: setAside empty for the same keep
    bool approximate = false;
};
// "Stand cost 6.1%; roll 4: 58.3%", "Keep 15 cost 6%; 1+roll 5: 58%", shortened as far as
// needed to fit; with three or more seats "approx." (or "approximate") is always in it.
std::string noteLine(const CoachNote& note);
// While the odds of the target are still being worked out.
std::string thinkingLine(double progress);
// While the expert opponent waits for them: "The expert is thinking: 40%".
std::string expertThinkingLine(double progress);

// The same, as whole sentences for a screen reader.
std::string hintSentence(const CoachMove& best, bool approximate);
std::string alternativesSentence(const std::vector<CoachMove>& alternatives, bool approximate);
std::string noteSentence(const CoachNote& note);

// A chance as a percentage with one decimal, "62.4", or whole, "62".
std::string percentText(double chance, int decimals = 1);

}  // namespace tarnok
