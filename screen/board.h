#pragma once

#include "game/game_state.h"
#include "screen/text_screen.h"

namespace tarnok {

// Row base and column of a die picture: its rows are base+1 to base+4.
struct DiePlace {
    int rowBase;
    int column;
};

// Frame, key legend and labels of the game screen, in the colours current at the call.
void drawBoard(TextScreen& s, const GameState& g);
// Blanks the turn line and names the seat whose turn it is.
void drawTurnLabel(TextScreen& s, const GameState& g);
// One die picture (1-8) in foreground 6; leaves foreground 7.
void drawDie(TextScreen& s, int picture, int rowBase, int column);
// The picture for a face (the tilt picks between the two pictures of a 2 and of a 3),
// after a short pause so that dice come up one by one.
void drawDieAnimated(TextScreen& s, const GameState& g, int face, int rowBase, int column);
DiePlace placeKeptDie(int slot);
void clearKeptArea(TextScreen& s);
void clearRollArea(TextScreen& s);

}  // namespace tarnok
