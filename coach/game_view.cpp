/*
 * Turns the running game into the position and dice the coach reasons about. viewOf picks the
 * opposing total according to whether this is the final round, then decides whether the latest
 * roll is still open. If it is, the view is wound back to the moment before that roll, with the
 * dice already set aside listed separately.
 */
#include "coach/game_view.h"

#include <algorithm>

#include "coach/dice_rolls.h"

namespace tarnok::coach {

namespace {

int totalOf(const GameState& g, int seat) {
    return g.players[static_cast<std::size_t>(seat)].total;
}

// The total the mover must pass in its last turn, and whether it is approximate: the
// highest of the others, less a step where the mover would win a tie with every seat that
// has it (a seat other than the breaker, later in the order of seats).
int totalToPass(const GameState& g, int mover) {
    // Starts below zero so that the first seat with a total of 0 or more replaces it.
    int best = -1;
    bool winsTie = true;
    for (int s = firstSeat(g); s <= g.playerCount; ++s) {
        if (s == mover) continue;
        const int t = totalOf(g, s);
        const bool beatsOnTie = s != g.markBreaker && mover < s;
        if (t > best) {
            best = t;
            winsTie = beatsOnTie;
        } else if (t == best) {
            // One tied seat that the mover cannot beat on a tie is enough to require the full
            // total.
            winsTie = winsTie && beatsOnTie;
        }
    }
    // With 5000 to match and a winning tie, this gives 4950, so that reaching 5000 counts as
    // passing.
    return winsTie ? best - kPointStep : best;
}

int leaderOfOthers(const GameState& g, int mover) {
    int best = 0;
    for (int s = firstSeat(g); s <= g.playerCount; ++s)
        if (s != mover) best = std::max(best, totalOf(g, s));
    return best;
}

}  // namespace

GameView viewOf(const GameState& g) {
    GameView v;
    const int seat = g.currentSeat;
    const int seats = g.playerCount - firstSeat(g) + 1;
    v.approximate = seats > 2;
    v.position.ownTotal = totalOf(g, seat);
    v.position.lastTurn = g.finalRound;
    v.position.otherTotal = g.finalRound ? totalToPass(g, seat) : leaderOfOthers(g, seat);

    const TurnState& t = g.turn;
    const DiceSet& d = g.dice;
    FaceCounts onTable{};
    int tableCount = 0;
    for (int i = 1; i <= 6; ++i)
        if (d.face[static_cast<std::size_t>(i)] != 0) {
            ++onTable[static_cast<std::size_t>(d.face[static_cast<std::size_t>(i)])];
            ++tableCount;
        }
    // Dice set aside from the latest roll. A number below 0 or above keptCount cannot describe an
    // open roll, so the view then offers only roll or stand.
    const int taken = d.rollSize - t.diceLeft;
    v.rolled =
        d.rollSize > 0 && (tableCount > 0 || taken > 0) && taken >= 0 && taken <= d.keptCount;
    if (!v.rolled) {
        v.position.turnPoints = t.turnPoints;
        v.position.diceToThrow = t.diceLeft == 0 ? 6 : t.diceLeft;
        return v;
    }
    FaceCounts kept{};
    // The latest dice sit at the end of keptFace, which is read from index 1: with keptCount 3 and
    // taken 2, entries 2 and 3.
    for (int i = d.keptCount - taken + 1; i <= d.keptCount; ++i)
        ++kept[static_cast<std::size_t>(d.keptFace[static_cast<std::size_t>(i)])];
    const int keptSteps =
        onesSteps(kept[1]) + fivesSteps(kept[5]) +
        2 * (2 * (kept[2] / 3) + 3 * (kept[3] / 3) + 4 * (kept[4] / 3) + 6 * (kept[6] / 3));
    // Takes back what the set-aside dice scored: 1350 points with three 1s kept become 350.
    v.position.turnPoints = t.turnPoints - keptSteps * kPointStep;
    v.position.diceToThrow = d.rollSize;
    for (int f = 1; f <= 6; ++f) {
        const auto i = static_cast<std::size_t>(f);
        v.kept.insert(v.kept.end(), static_cast<std::size_t>(kept[i]), f);
        v.faces.insert(v.faces.end(), static_cast<std::size_t>(kept[i] + onTable[i]), f);
    }
    return v;
}

}  // namespace tarnok::coach
