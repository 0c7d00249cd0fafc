#pragma once

#include "setup/saved_game_file.h"

namespace tarnok {

// What a saved game may hold beyond each value being in its range: together the values must
// be a state that a person's turn prompt can be saved in, and nothing played on from it may
// outgrow the screens or the file. Both take a game whose values the reader has checked one
// by one.

// Points as play makes them: a multiple of 50 from 0 to kMaxPoints.
bool arePoints(long long value);

// The seats and the round: in a one-player game the person is to move; the seat that broke
// the mark has reached the target and never moves again; before the mark nobody has
// reached it; the mover's total with the turn's points still fits kMaxPoints.
bool seatsFitTheRound(const SavedGame& g);

// The turn and the dice, as one of the places a prompt waits at: a fresh turn, a roll that
// scores with nothing set aside from it yet, dice set aside from the roll (the take counts
// and triples agreeing with them), or the six dice of a straight.
bool turnFitsTheDice(const SavedGame& g);

}  // namespace tarnok
