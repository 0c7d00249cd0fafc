#pragma once

#include <vector>

#include "coach/position.h"
#include "game/game_state.h"

namespace tarnok::coach {

// The current seat's moment of the game in the coach's terms. With three or more seats the
// opponent is the leader among the others (the seat to beat) and the chances are
// approximate: they are those of beating that one seat, and must be shown as approximate.
struct GameView {
    // The seat to move, against the leader among the others. In the final round lastTurn is
    // set and otherTotal is the total it must pass (less 50 where the mover would win a tie).
    // When `rolled`, turnPoints and diceToThrow are those from which the roll was thrown.
    Position position;
    // Dice of the latest roll may still be set aside: answer with adviseRoll(position,
    // faces, kept). False at the start of a turn and after a straight or hot dice, where
    // the choice is roll or stand at `position`.
    bool rolled = false;
    std::vector<int> faces;    // the whole latest roll, ascending: on the table and set aside
    std::vector<int> kept;     // the part of it set aside already, ascending
    bool approximate = false;  // three or more seats
};

// Reads the current seat's turn from the game (between key presses of a turn prompt, or at
// any step of the computer's turn).
GameView viewOf(const GameState& g);

}  // namespace tarnok::coach
