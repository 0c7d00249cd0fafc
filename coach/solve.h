#pragma once

#include <memory>

#include "coach/turn_values.h"
#include "coach/win_table.h"

namespace tarnok::coach {

// A solve of the start-of-turn table out to a distance, run in slices. It works on its own
// data only, so it may run on any one thread at a time.
struct SolveJob {
    WinTable table;     // solved so far: every pair of distances up to table.size, and on
    int goal = 0;       // the shell being solved, up to this distance
    int nextShell = 1;  // the shell being solved
    int nextPair = 1;   // its next pair of positions
    LastTurnTable lastTurn;
    TurnCache scratch;
    long workDone = 0;
    long workTotal = 0;  // an estimate, for progress
};

// A job that extends `from` (possibly empty) out to distance goalSize.
std::unique_ptr<SolveJob> startSolve(WinTable from, int goalSize);
// Runs about `budget` units (one unit: one turn state worked out) and returns true once the
// table reaches the goal; then job.table is the answer.
bool solveSteps(SolveJob& job, long budget);
// 0 to 1.
double solveProgress(const SolveJob& job);
// The whole table out to distance `size` at once, for tools and tests.
WinTable solveTable(int size);

}  // namespace tarnok::coach
