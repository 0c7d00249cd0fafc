#pragma once

#include <vector>

#include "coach/coach.h"
#include "game/coach_text.h"
#include "game/session.h"

namespace tarnok {

// A move counts as given away, and is noted, beyond this much of the chance to win.
constexpr double kNotedLoss = 0.02;

// At the first turn of a game, or of a loaded one: the odds of its target are made (kept
// when the target is the same as before), and the screen finishes their solve, if it needs
// one, while it waits for keys. Nothing when neither the coach nor the expert plays.
void coachGameStarts(Session& session);
// The odds of the game's target, made now if there are none for it (ready or not).
coach::Coach& oddsOfTheTarget(Session& session);
// The odds, made at once if needed and solved to the end, without a look at the keyboard,
// if they were not ready: only for callers that know they are ready, and for tools.
coach::Coach& readyOdds(Session& session);
// One burst of the solve between two looks at the backend: a few slices, a few tens of
// milliseconds at most. True once the odds are ready.
bool thinkABurst(Session& session);
// The odds for the expert, whose moves must not depend on how long anyone thought: until
// they are ready it says on the message line that it is thinking and works in bursts between
// short pauses, so that the game answers and a stop or the player's going is seen at once.
// Null when the program stops or the player goes first.
coach::Coach* expertOdds(Session& session);

// Where the current seat stands now, as a moment to roll or stand.
coach::Position positionNow(Session& session);
// With three or more seats, or a target beyond the exact solve.
bool approximateOdds(Session& session);

// A move of the coach's ranking with what it sets aside from the roll in all.
struct RankedMove {
    std::vector<int> keep;  // all of the roll set aside, ascending
    CoachMove move;         // what is still to do
};
// The moves from a moment, best first: the answers to the roll of `faces` thrown from `at`
// with `alreadyKept` of it set aside, or with no faces roll and stand.
std::vector<RankedMove> rankedMoves(coach::Coach& odds, const coach::Position& at,
                                    const std::vector<int>& faces,
                                    const std::vector<int>& alreadyKept);

// What the turn operations tell the coach, for people and the computer alike.
void coachRollStarts(Session& session);
void coachRollEnds(Session& session);
void coachStands(Session& session);

// At a person's turn prompt: H, the note of a costly move after a roll that scored, and at
// the end of the turn the note of the move that ended it (for a moment, as the stand
// message is shown). Every key lifts the coach's text off the message line.
void showHint(Session& session);
void showNote(Session& session);
void showNoteBeforeTurnEnds(Session& session);
void liftCoachText(Session& session);

}  // namespace tarnok
