/*
 * Finds the highest banked total and caps a turn's points.
 */
#include "game/game_state.h"

#include <algorithm>

namespace tarnok {

int leaderTotal(const GameState& g) {
    int leader = 0;
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        if (g.players[seat].total > leader) leader = g.players[seat].total;
    return leader;
}

void addTurnPoints(GameState& g, int points) {
    // A total already above the limit gives room 0, never a negative cap.
    const int room = std::max(0, kMaxPoints - g.players[g.currentSeat].total);
    g.turn.turnPoints = std::min(g.turn.turnPoints + points, room);
}

}  // namespace tarnok
