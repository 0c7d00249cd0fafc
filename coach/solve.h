#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "coach/turn_values.h"
#include "coach/win_table.h"

namespace tarnok::coach {

// A solve of the start-of-turn table out to a distance, run in slices. It works on its own
// data only, so it may run on any one thread at a time.
struct SolveJob {
    WinTable table;     // every pair of distances up to table.size solved, room for goal
    int goal = 0;       // the distance to reach
    int nextShell = 1;  // the shell being solved
    int nextPair = 1;   // its next pair of positions
    LastTurnTable lastTurn;
    TurnCache scratch;
    std::int64_t workDone = 0;  // turn states worked out
    double weightDone = 0;      // for the progress: pairs done, weighted by their size
    double weightTotal = 0;
};

// A job that extends `from` (possibly empty) out to distance goalSize.
std::unique_ptr<SolveJob> startSolve(WinTable from, int goalSize);
// A budget that runs the whole solve in one call.
constexpr long kWholeSolve = std::numeric_limits<long>::max();

// Runs about `budget` units (one unit: one turn state worked out) and returns true once the
// table reaches the goal; then job.table is the answer.
bool solveSteps(SolveJob& job, long budget);
// 0 to 1.
double solveProgress(const SolveJob& job);
// Solves the pair of positions (m, k) and (k, m), k <= m, into t, which must hold every pair
// of smaller distance sum (and room for these two). Returns the turn states worked out.
// Pairs of one distance sum are independent of each other: a frontend or tool may solve
// them on several threads, each with its own LastTurnTable and TurnCache.
std::int64_t solvePair(WinTable& t, LastTurnTable& last, TurnCache& scratch, int m, int k);

// The whole table out to distance `size` at once, for tools and tests.
WinTable solveTable(int size);

}  // namespace tarnok::coach
