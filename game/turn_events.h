#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The straight: message, fanfare, 1500 points, and its six dice set aside at once.
void awardStraight(Session& session);
// A roll with nothing to score: the flashing banner, and the turn's points are lost.
void noScoreEvent(Session& session);
// Banks the turn's points (asking first when there are none) and tests the mark.
// turn.standDeclined tells the caller that the player answered No.
Flow stand(Session& session);

}  // namespace tarnok
