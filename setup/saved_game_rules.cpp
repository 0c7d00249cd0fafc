#include "setup/saved_game_rules.h"

#include <algorithm>
#include <array>

namespace tarnok {

namespace {

// Every score is a multiple of 50, and so is every total and turn.
constexpr int kPointStep = 50;
// No die set aside is worth less than a single 5.
constexpr int kLeastPerDie = 50;
constexpr int kStraightPoints = 1500;

using FaceCounts = std::array<int, 7>;  // index 0 unused

int seatTotal(const SavedGame& g, int seat) {
    return g.seats[static_cast<std::size_t>(seat - (g.playerCount == 1 ? 0 : 1))].total;
}

// The pitch a roll of this many dice is laid out with; 0 for no roll yet.
int pitchFor(int rollSize) {
    return rollSize == 0 ? 0 : 70 / rollSize;
}

int diceShowing(const SavedGame& g) {
    return static_cast<int>(
        std::count_if(g.face.begin() + 1, g.face.end(), [](int face) { return face != 0; }));
}

// The rolled dice lie in the roll's own positions only.
bool diceInsideTheRoll(const SavedGame& g) {
    for (int i = g.rollSize + 1; i <= 6; ++i)
        if (g.face[i] != 0) return false;
    return true;
}

// Exactly the first `count` set-aside slots are filled.
bool keptSlotsFilled(const SavedGame& g, int count) {
    for (int i = 1; i <= 6; ++i)
        if ((g.keptFace[i] != 0) != (i <= count)) return false;
    return true;
}

void countFaces(const std::array<int, 7>& faces, int from, int to, FaceCounts& counts) {
    for (int i = from; i <= to; ++i)
        ++counts[faces[i]];
}

bool isStraight(const FaceCounts& c) {
    return std::all_of(c.begin() + 1, c.end(), [](int n) { return n == 1; });
}

bool scores(const FaceCounts& c) {
    return c[1] > 0 || c[5] > 0 ||
           std::any_of(c.begin() + 1, c.end(), [](int n) { return n >= 3; });
}

// At least these points, or all a total can still take: play stops the turn's points where
// the mover's total with them reaches kMaxPoints.
bool atLeastPoints(const SavedGame& g, int points) {
    return g.turnPoints >= std::min(points, kMaxPoints - seatTotal(g, g.currentSeat));
}

bool noneTakenYet(const SavedGame& g) {
    return g.onesTaken == 0 && g.fivesTaken == 0;
}

// startTurn's state, also after a 0-point stand was declined: nothing thrown, nothing
// collected. The pitch of the last turn's roll (or none) stays.
bool freshTurn(const SavedGame& g) {
    bool knownPitch = false;
    for (int size = 0; size <= 6; ++size)
        knownPitch = knownPitch || g.pitch == pitchFor(size);
    return knownPitch && g.mayRoll && g.diceLeft == 6 && g.turnPoints == 0 && noneTakenYet(g) &&
           diceShowing(g) == 0 && keptSlotsFilled(g, 0);
}

// Right after a roll that scores and is no straight: every die thrown still lies there.
bool scoringRoll(const SavedGame& g) {
    FaceCounts c{};
    countFaces(g.face, 1, g.rollSize, c);
    const int kept = 6 - g.rollSize;
    return noneTakenYet(g) && g.diceLeft == g.rollSize && diceShowing(g) == g.rollSize &&
           keptSlotsFilled(g, kept) && scores(c) && !isStraight(c) &&
           atLeastPoints(g, kLeastPerDie * kept);
}

// The straight's six dice in the set-aside slots, one of each face in order, and six dice
// to throw.
bool afterStraight(const SavedGame& g) {
    const std::array<int, 7> straight = {0, 1, 2, 3, 4, 5, 6};
    return g.rollSize == 6 && noneTakenYet(g) && diceShowing(g) == 0 && g.keptFace == straight &&
           atLeastPoints(g, kStraightPoints);
}

// Dice set aside from the latest roll: they are the last set-aside slots filled, single 1s
// and 5s as the take counts have them, other faces only as whole triples; every die left
// still lies in the roll, and the roll as thrown was no straight.
bool diceSetAside(const SavedGame& g) {
    if (g.diceLeft >= g.rollSize || diceShowing(g) != g.diceLeft) return false;
    const int kept = 6 - g.diceLeft;
    if (!keptSlotsFilled(g, kept) || !atLeastPoints(g, kLeastPerDie * kept)) return false;
    FaceCounts taken{};
    countFaces(g.keptFace, kept - (g.rollSize - g.diceLeft) + 1, kept, taken);
    if (taken[1] % 3 != g.onesTaken || taken[5] % 3 != g.fivesTaken) return false;
    for (int face : {2, 3, 4, 6})
        if (taken[face] % 3 != 0) return false;
    FaceCounts thrown = taken;
    countFaces(g.face, 1, g.rollSize, thrown);
    return g.rollSize < 6 || !isStraight(thrown);
}

}  // namespace

bool arePoints(long long value) {
    return value >= 0 && value <= kMaxPoints && value % kPointStep == 0;
}

bool seatsFitTheRound(const SavedGame& g) {
    const int first = g.playerCount == 1 ? 0 : 1;
    for (int seat = first; seat <= g.playerCount; ++seat)
        if (!g.finalRound && seatTotal(g, seat) >= g.targetScore) return false;
    if (g.playerCount == 1 && g.currentSeat != 1) return false;
    if (g.finalRound) {
        if (g.markBreaker < first || g.markBreaker == g.currentSeat) return false;
        if (seatTotal(g, g.markBreaker) < g.targetScore) return false;
    } else if (g.markBreaker != 0) {
        return false;
    }
    return g.turnPoints <= kMaxPoints - seatTotal(g, g.currentSeat);
}

bool turnFitsTheDice(const SavedGame& g) {
    if (g.rollSize == 0) return freshTurn(g);
    if (g.pitch != pitchFor(g.rollSize) || !diceInsideTheRoll(g)) return false;
    if (!g.mayRoll) return scoringRoll(g);
    if (g.diceLeft == 6) return afterStraight(g);
    return diceSetAside(g);
}

}  // namespace tarnok
