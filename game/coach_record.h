#pragma once

#include <array>
#include <string>
#include <vector>

#include "coach/position.h"
#include "screen/text_screen.h"

namespace tarnok {

// One decision of a seat: how it answered a roll (which dice it set aside, then roll or
// stand), or, with no roll to answer (the start of a turn), whether it rolled or stood.
struct Decision {
    int seat = 0;
    coach::Position at;      // where the roll was thrown from, or the moment of the choice
    std::vector<int> faces;  // the roll, ascending; empty: no roll to answer
    std::vector<int> keep;   // set aside from it, ascending
    coach::Then then = coach::Then::Roll;
};

// One roll, for the luck of the dice.
struct Throw {
    int seat = 0;
    coach::Position from;
    std::vector<int> faces;
};

// What the coach follows of the game in play, from its first turn (or its load) on.
struct CoachRecord {
    std::vector<Decision> decisions;
    std::vector<Throw> throws;

    // The roll the current seat is answering, while it is.
    bool answering = false;
    Throw roll;
    int keptBefore = 0;     // set-aside slots filled before the roll's dice
    bool straight = false;  // its dice went aside by themselves

    int hintsInARow = 0;  // H pressed again and again: the alternatives
    std::string note;     // a costly move of a person, to be told once
    std::string noteSentence;
    // What the coach's text covers on the message line until the next key.
    bool overlaid = false;
    std::array<Cell, 30> under{};
};

}  // namespace tarnok
