#pragma once

#include <memory>
#include <span>

#include "coach/position.h"
#include "coach/solve.h"
#include "coach/win_table.h"

namespace tarnok::coach {

// The odds for one game: its target, the table of start-of-turn chances and, while that is
// not ready, the solve that makes it. Passed explicitly to every query; the queries keep a
// small cache of the turn last looked at in it, so they take the Coach by reference.
//
// Targets up to kShippedTarget are answered at once from the table built into the program.
// Larger ones up to kExactTarget need a solve: coachFor returns at once, coachReady is false,
// and the caller runs the solve a slice at a time with coachThink (between keys, during
// pauses) until it is ready; the game is never held up by it. Above kExactTarget the chances
// are approximate (coachExact false) and must be shown as such.
struct Coach {
    int targetScore = 0;  // as given to coachFor; 0 plays to 10000, as the setup does
    WinTable table;
    std::unique_ptr<SolveJob> job;  // the solve still to run; null when ready
    bool exact = true;              // false above kExactTarget
    TurnCache cache;                // the turn last asked about
    LastTurnTable lastTurn;         // the final round's chances, grown as asked
};

// Shipped data covers every target up to this one (one table serves them all: chances
// depend only on the distances of the two totals from the target).
constexpr int kShippedTarget = 10000;
// Targets above this one are answered approximately, and at once: from the shipped table,
// with both seats' distances from the target shortened alike until they fit (the lead is
// kept, the length of the game still to play is not).
constexpr int kExactTarget = 20000;

// A coach for a game to targetScore (1 to 999999; the setup gives 10000 for 0). Ready at
// once up to kShippedTarget when the shipped table is sound; otherwise it holds a solve.
Coach coachFor(int targetScore);
// True when every query below can be answered; until then they must not be called and a
// hint should say it is still thinking.
bool coachReady(const Coach& coach);
// Runs about `budget` units of the solve and returns coachReady; cheap when ready. A unit is
// one turn state worked out; the solve stops after the first pair of positions that reaches
// the budget, so a slice is never shorter than one pair (a few thousand units). Measured: a
// slice of 20000 units takes at most about 4 ms natively and 6 ms in the page (WebAssembly
// under Node), and the solve from 10000 to 10500 takes 0.2 to 0.4 s natively, 0.6 s in the
// page; kWholeSolve runs it all at once. kExactTarget (20000) takes about 15 s natively.
bool coachThink(Coach& coach, long budget);
// How much of the solve is done, 0 to 1 (1 when ready).
double coachProgress(const Coach& coach);
// False when the chances are approximate (a target above kExactTarget).
bool coachExact(const Coach& coach);

// For a frontend that would rather solve on a thread of its own: takes the job out of the
// coach (null when there is none). Run solveSteps on it on that one thread until it returns
// true, then hand it back with adoptSolve on the thread that owns the coach. Between the two
// the coach stays not ready and touches nothing of the job.
std::unique_ptr<SolveJob> takeSolve(Coach& coach);
void adoptSolve(Coach& coach, std::unique_ptr<SolveJob> finished);

// The queries. All need coachReady; positions must be reachable in a game to the coach's
// target (totals below the target, except otherTotal in a last turn, which is at or above it;
// multiples of 50; turnPoints 0 only with 6 dice to throw). Answers are exact for two seats
// up to kExactTarget. The first query of a turn works the turn out (about 0.05 ms natively,
// 0.12 ms in the page on average; at most about 1 ms and 4 ms, the first of all growing the
// last turn's table); later queries of the same turn reuse it.

// The mover's chance to win from here when both seats play their best.
double winChance(Coach& coach, const Position& at);
// The mover's chance when it rolls now (or stands now) and plays best afterwards.
double chanceIf(Coach& coach, const Position& at, Then then);
// Roll or stand, whichever gives the better chance (stand on an exact tie).
Then bestAction(Coach& coach, const Position& at);
// Every legal answer to the roll of `faces` (any order) thrown from `at`, ranked; the roll
// threw as many dice as there are faces, whatever at.diceToThrow says. `alreadyKept` are
// the faces already set aside from this very roll (a part of `faces`); the choices then
// all contain them. A face outside 1-6, more than six faces, or kept faces that are not
// part of the roll give an advice that does not score and has no choices.
RollAdvice adviseRoll(Coach& coach, const Position& at, std::span<const int> faces,
                      std::span<const int> alreadyKept = {});

// The last turn alone: the chance of scoring at least `points` more in a turn that has
// `diceToThrow` dice to throw next (points <= 0 gives 1). Needs no table, so it is ready
// at once for every target.
double chanceToScore(Coach& coach, int points, int diceToThrow);

}  // namespace tarnok::coach
