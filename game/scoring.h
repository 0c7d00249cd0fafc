#pragma once

#include "game/game_state.h"
#include "game/session.h"

namespace tarnok {

// Judges the roll in dice.face: sets turn.straight and turn.rollScores.
void evaluateRoll(GameState& g);
// Sets turn.matchCount to the number of dice of the roll showing face, and returns it.
int countFace(GameState& g, int face);

// The set-aside operations, shared by the person's keys and the computer. Each requires
// the roll to hold the dice it takes, and turn.selectedFace set to their face.
void takeSingleOne(Session& session);
void takeSingleFive(Session& session);
void takeTriple(Session& session, int face);
// Moves the lowest die showing face from the roll area to the next set-aside slot.
void moveDieToKept(Session& session, int face);

}  // namespace tarnok
