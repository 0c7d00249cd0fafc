#pragma once

#include <vector>

namespace tarnok::coach {

// Every score of the game comes in steps of 50 points. Positions are given in points and
// must be multiples of this step.
constexpr int kPointStep = 50;

// What a seat does at a moment where it may roll or stand.
enum class Then { Roll, Stand };

// A moment of a turn at which the seat to move may roll or stand: the start of its turn
// (turnPoints 0, diceToThrow 6), after setting dice aside, or after a straight.
// Two seats; for more, see GameView (the leader among the others plays "other").
struct Position {
    int ownTotal = 0;     // banked points of the seat to move
    int otherTotal = 0;   // banked points of the other seat
    int turnPoints = 0;   // collected this turn, not yet banked
    int diceToThrow = 6;  // 1-6; 6 at the start of a turn, after hot dice and after a straight
    // The other seat broke the mark with otherTotal and this is the mover's one last turn:
    // it wins by ending with more than otherTotal (the breaker wins ties).
    bool lastTurn = false;
};

// One legal way to answer a roll: set `keep` aside, then roll again or stand.
struct Choice {
    std::vector<int> keep;  // every face set aside from this roll, ascending; empty: none
    Then then = Then::Stand;
    double chance = 0;    // the mover's chance to win when it makes this choice and then plays best
    int turnPoints = 0;   // the turn's points once `keep` is set aside
    int diceToThrow = 6;  // what the next roll would throw (6 when all dice are set aside)
};

// Every legal answer to a roll, ranked.
struct RollAdvice {
    // False: nothing in the roll scores; the turn is lost, `choices` is empty and `chance` is
    // the mover's chance after losing it.
    bool scores = false;
    // The straight: its 1500 points and six dice are set aside by the game itself, so the
    // only choices are to roll six fresh dice or to stand, both keeping 1 2 3 4 5 6.
    bool straight = false;
    double chance = 0;  // the best choice's chance (choices.front().chance when it scores)
    // Best first; choices of equal chance keep a fixed order (more points, then stand before
    // roll, then fewer dice set aside), so the ranking never flickers.
    // "Keep none then stand" is among them when nothing was set aside from this roll yet.
    std::vector<Choice> choices;
};

}  // namespace tarnok::coach
