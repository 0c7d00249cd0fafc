#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Plays turns from the first one to the winner screen. Never returns Continue: the winner
// screen ends with Exit (Esc) or Restart, and the menu and stops are handed up.
Flow runGame(Session& session);
// Goes on with the turn of currentSeat as it stands (after a load), then with the game.
Flow resumeTurn(Session& session);
// Clears the screen and draws the whole game screen again from the state.
void redrawGameScreen(Session& session);

// Chooses currentSeat for the next turn.
void nextSeat(GameState& g);
// The mark screen for the seat that just reached the target; starts the final round.
Flow announceMark(Session& session);
// Finds the winner and shows the winner screen: Exit on Esc, Restart on any other key.
Flow announceWinner(Session& session);

}  // namespace tarnok
