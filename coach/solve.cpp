#include "coach/solve.h"

#include <algorithm>
#include <cmath>

#include "coach/turn_solve.h"

namespace tarnok::coach {

namespace {

// A step counts as inside a turn's reach only with room to spare for rounding.
constexpr double kSafety = 0.9;
constexpr int kMostRounds = 60;

double weightOf(int own, int other) {
    return own + other + kMostStepsOfARoll;
}

double weightUpTo(int size) {
    double w = 0;
    for (int m = 1; m <= size; ++m)
        for (int k = 1; k <= m; ++k)
            w += k == m ? weightOf(m, m) : 2 * weightOf(m, k);
    return w;
}

std::int64_t statesOf(const TurnCache& t) {
    return 6L * (t.top + 1);
}

// Newton's step on the chance u of the first of a pair from a round at u: the line through
// the round's answer with the round's slope, where it meets u. A slope of one (both seats
// passing for ever) has no meeting point; the plain answer is taken then.
double newtonStep(double u, double answer, double slope) {
    if (1 - slope < 1e-9) return answer;
    return (answer - slope * u) / (1 - slope);
}

// Whether a turn worked out at x is still a straight line at x + dx, with room to spare for
// rounding. At dx = 0 it is the turn's own answer.
bool holds(const StartValue& v, double dx) {
    return dx >= 0 ? dx <= kSafety * v.rise : -dx <= kSafety * v.fall;
}

// A first guess of the chance at (own, other), from the pairs solved before it. Chances
// change smoothly along a diagonal (both seats one step nearer), far more than across one.
double guessOf(const WinTable& t, int own, int other) {
    if (own > 2 && other > 2)
        return std::clamp(
            2 * tableChance(t, own - 1, other - 1) - tableChance(t, own - 2, other - 2), 0.0, 1.0);
    if (own > 1 && other > 1) return tableChance(t, own - 1, other - 1);
    return 0.5;
}

}  // namespace

// The two positions of a pair of distances hand the turn to each other: each one's chance
// depends on the other's through the lost turn. Newton's method on that one number: within
// a turn's reach its chance is a straight line in the other's, and where the two lines
// meet inside both reaches is the answer.
std::int64_t solvePair(WinTable& t, LastTurnTable& last, TurnCache& scratch, int m, int k) {
    std::int64_t work = 0;
    double u = guessOf(t, m, k);
    if (k == m) {
        // One turn that hands the turn to itself.
        for (int round = 0; round < kMostRounds; ++round) {
            const StartValue v = solveTurn(t, last, m, m, u, scratch);
            work += statesOf(scratch);
            const double next = newtonStep(u, v.chance, v.slope);
            t.chance[tableIndex(m, m)] = next;
            if (holds(v, next - u)) break;
            u = next;
        }
        return work;
    }
    // Two turns: each round works out whichever turn's straight line does not reach the
    // meeting point of the two lines, until both do.
    double atQ = u;
    StartValue q = solveTurn(t, last, k, m, atQ, scratch);
    work += statesOf(scratch);
    double atP = q.chance;
    StartValue p = solveTurn(t, last, m, k, atP, scratch);
    work += statesOf(scratch);
    for (int round = 0; round < kMostRounds; ++round) {
        // u = p.chance + p.slope * (w - atP), w = q.chance + q.slope * (u - atQ).
        const double loop = p.slope * q.slope;
        const double through = p.chance + p.slope * (q.chance - q.slope * atQ - atP);
        const double meetU = 1 - loop < 1e-9 ? p.chance : through / (1 - loop);
        const double meetW = q.chance + q.slope * (meetU - atQ);
        const bool qHolds = holds(q, meetU - atQ);
        const bool pHolds = holds(p, meetW - atP);
        t.chance[tableIndex(m, k)] = meetU;
        t.chance[tableIndex(k, m)] = meetW;
        if (qHolds && pHolds) break;
        if (!qHolds) {
            atQ = meetU;
            q = solveTurn(t, last, k, m, atQ, scratch);
        } else {
            atP = meetW;
            p = solveTurn(t, last, m, k, atP, scratch);
        }
        work += statesOf(scratch);
    }
    return work;
}

std::unique_ptr<SolveJob> startSolve(WinTable from, int goalSize) {
    auto job = std::make_unique<SolveJob>();
    job->table = std::move(from);
    job->goal = goalSize;
    job->nextShell = job->table.size + 1;
    job->nextPair = 1;
    if (goalSize > job->table.size)
        job->table.chance.resize(static_cast<std::size_t>(goalSize) *
                                 static_cast<std::size_t>(goalSize));
    job->weightTotal = weightUpTo(goalSize) - weightUpTo(job->table.size);
    return job;
}

bool solveSteps(SolveJob& job, long budget) {
    const std::int64_t stop = job.workDone + std::max<std::int64_t>(budget, 0);
    while (job.table.size < job.goal) {
        const int m = job.nextShell;
        const int k = job.nextPair;
        job.workDone += solvePair(job.table, job.lastTurn, job.scratch, m, k);
        job.weightDone += k == m ? weightOf(m, m) : 2 * weightOf(m, k);
        if (k == m) {
            job.table.size = m;
            ++job.nextShell;
            job.nextPair = 1;
        } else {
            ++job.nextPair;
        }
        if (job.workDone >= stop) break;
    }
    return job.table.size >= job.goal;
}

double solveProgress(const SolveJob& job) {
    if (job.table.size >= job.goal || job.weightTotal <= 0) return 1.0;
    return job.weightDone / job.weightTotal;
}

WinTable solveTable(int size) {
    auto job = startSolve(WinTable{}, size);
    while (!solveSteps(*job, kWholeSolve)) {
    }
    return std::move(job->table);
}

}  // namespace tarnok::coach
