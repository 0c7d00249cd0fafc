#include "game/game_loop.h"

#include "game/coach_play.h"
#include "game/computer.h"
#include "game/expert.h"
#include "game/turn.h"

namespace tarnok {

// In a one-player game the computer and the person alternate; otherwise the people take
// turns in seat order, starting with seat 1 (currentSeat is 0 before the first turn).
void nextSeat(GameState& g) {
    if (g.onePlayerGame) {
        g.computerToMove = !g.computerToMove;
        if (g.computerToMove) {
            g.currentSeat = 0;
            return;
        }
    }
    g.currentSeat = g.currentSeat % g.playerCount + 1;
}

namespace {

Flow playTurn(Session& session) {
    if (!session.game.computerToMove) return runTurnPrompt(session);
    return session.expertOpponent ? playExpertTurn(session) : playComputerTurn(session);
}

// The game ends when the turn comes back to the seat that broke the mark, so every other
// seat has had exactly one last turn.
Flow playTurns(Session& session) {
    GameState& g = session.game;
    for (;;) {
        nextSeat(g);
        if (g.finalRound && g.currentSeat == g.markBreaker) return announceWinner(session);
        startTurn(session);
        const Flow f = playTurn(session);
        if (f != Flow::Continue) return f;
    }
}

}  // namespace

Flow runGame(Session& session) {
    coachGameStarts(session);
    return playTurns(session);
}

// A loaded turn goes on as it was saved, without starting afresh.
Flow resumeTurn(Session& session) {
    coachGameStarts(session);
    const Flow f = playTurn(session);
    if (f != Flow::Continue) return f;
    return playTurns(session);
}

}  // namespace tarnok
