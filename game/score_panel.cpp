#include "game/score_panel.h"

#include <string>

namespace tarnok {

// The turn points are printed in the colours current at the call; the total is bright
// only for a leader with points, so nobody is highlighted at the start of a game.
// In the final round the message line tells how far the seat is from winning outright:
// points come in steps of 50, so 50 more than the gap makes the total strictly higher.
void showTurnScore(Session& session) {
    TextScreen& s = session.screen;
    const GameState& g = session.game;
    const int turnPoints = g.turn.turnPoints;
    const int total = g.players[g.currentSeat].total;

    moveCursor(s, 20, 67);
    printNumber(s, turnPoints);
    tabTo(s, 77);

    const int leader = leaderTotal(g);
    setForeground(s, total == leader && leader != 0 ? 15 : 7);
    moveCursor(s, 21, 67);
    printNumber(s, total);
    tabTo(s, 77);
    setColor(s, 7, 0);

    if (!g.finalRound) return;
    moveCursor(s, 17, 47);
    if (total + turnPoints >= leader) {
        tabTo(s, 75);
        return;
    }
    const std::string text = numberText(leader - total - turnPoints + 50) + " more points to win.";
    tabTo(s, 61 - static_cast<int>(text.size()) / 2);
    print(s, text);
    tabTo(s, 75);
}

}  // namespace tarnok
