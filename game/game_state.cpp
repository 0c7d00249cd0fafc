#include "game/game_state.h"

namespace tarnok {

int leaderTotal(const GameState& g) {
    int leader = 0;
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        if (g.players[seat].total > leader) leader = g.players[seat].total;
    return leader;
}

}  // namespace tarnok
