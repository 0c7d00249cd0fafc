#pragma once

#include <array>
#include <vector>

namespace tarnok::coach {

// How many dice of a roll show each face: counts[1..6], counts[0] unused.
using FaceCounts = std::array<int, 7>;

// One way to set dice aside from a roll: how many of each face, what they score in steps of
// 50, and how many dice they take.
struct Keep {
    FaceCounts counts{};
    int steps = 0;
    int dice = 0;
};

// Steps of 50 that `count` 1s (or 5s) set aside one by one from one roll score: the third of
// a roll pays the rest of a triple.
int onesSteps(int count);
int fivesSteps(int count);

// Every scoring way to set aside dice from a roll that holds `roll` and of which `already`
// is set aside (a part of it), including `already` itself when it is not empty. The
// straight is not among them: the game awards it whole.
std::vector<Keep> keepsOf(const FaceCounts& roll, const FaceCounts& already);

bool isStraight(const FaceCounts& roll);

// Where a choice leads in a turn: the points it adds and the dice the next roll throws.
struct Move {
    int steps = 0;
    int diceNext = 0;  // 1-6
    int offset = 0;    // steps * 6 + diceNext - 1: where it leads in a turn's value array
};

// The rolls of n dice that offer the same set of moves, taken together: the solver only
// needs how likely each set of moves is.
struct RollGroup {
    double probability = 0;
    int firstMove = 0;  // moves[firstMove .. firstMove + moveCount) of the RollTable
    int moveCount = 0;
    // Of the moves that leave the same number of dice, only the one with the most steps:
    // leanMoves[firstLean .. firstLean + leanCount). Where a turn's chances never fall as
    // its points rise, these alone decide.
    int firstLean = 0;
    int leanCount = 0;
};

struct RollTable {
    std::array<double, 7> bust{};                  // no scoring die, by dice thrown
    double straight = 0;                           // six dice showing 1-6
    std::array<std::vector<RollGroup>, 7> groups;  // by dice thrown
    std::vector<Move> moves;
    std::vector<Move> leanMoves;
    std::array<int, 7> mostSteps{};  // the most steps one roll of n dice can add
};

// The table, worked out once (it is the same for every game).
const RollTable& rollTable();

}  // namespace tarnok::coach
