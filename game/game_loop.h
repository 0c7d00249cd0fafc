#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Plays turns from the first one to the winner screen.
Flow runGame(Session& session);
// Goes on with the turn of currentSeat as it stands (after a load), then with the game.
Flow resumeTurn(Session& session);
// Clears the screen and draws the whole game screen again from the state.
void redrawGameScreen(Session& session);

}  // namespace tarnok
