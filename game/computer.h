#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The computer's whole turn in a one-player game, paced for a watcher. Continue when the
// turn is over; anything else comes from the mark announcement or a stop request.
Flow playComputerTurn(Session& session);

// What one step (one roll) of the computer's turn leads to.
enum class StepEnd { RollOn, TurnOver };
struct StepResult {
    StepEnd end;
    Flow flow;  // Continue unless the turn has to hand something up
};
StepResult computerStep(Session& session);

// The computer's own judgements on the roll in dice.face; state in session.computer.
void findTriples(Session& session);
void allDiceScore(Session& session);
void takeOnesAndFives(Session& session);
void takeAllOnesAndFives(Session& session);
void countFivesInPlay(Session& session);
void decideRollAgain(Session& session);

}  // namespace tarnok
