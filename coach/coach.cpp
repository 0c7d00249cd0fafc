#include "coach/coach.h"

#include <algorithm>

#include "coach/dice_rolls.h"
#include "coach/table_file.h"
#include "coach/turn_solve.h"

namespace tarnok::coach {

namespace {

int stepsOf(int points) {
    return points / kPointStep;
}

// The shipped table, or an empty one when it is missing or damaged (then everything is
// solved again).
WinTable shippedTable() {
    std::string why;
    std::optional<WinTable> t = decodeTable(shippedTableBytes(), why);
    return t ? std::move(*t) : WinTable{};
}

// The target the game is played to: the setup's 10000 for a target of 0 (or less).
int playedTarget(const Coach& c) {
    return c.targetScore > 0 ? std::min(c.targetScore, 999999) : 10000;
}

}  // namespace

Coach coachFor(int targetScore) {
    Coach c;
    c.targetScore = targetScore;
    const int size = distanceToTarget(0, playedTarget(c));
    WinTable base = shippedTable();
    if (size <= base.size) {
        c.table = std::move(base);
    } else if (playedTarget(c) > kExactTarget) {
        c.exact = false;
        if (base.size > 0)
            c.table = std::move(base);
        else
            c.job = startSolve(WinTable{}, distanceToTarget(0, kShippedTarget));
    } else {
        c.job = startSolve(std::move(base), size);
    }
    return c;
}

bool coachReady(const Coach& coach) {
    return !coach.job && coach.table.size > 0;
}

bool coachThink(Coach& coach, long budget) {
    if (coach.job && solveSteps(*coach.job, budget)) adoptSolve(coach, std::move(coach.job));
    return coachReady(coach);
}

double coachProgress(const Coach& coach) {
    if (coachReady(coach)) return 1.0;
    return coach.job ? solveProgress(*coach.job) : 0.0;
}

bool coachExact(const Coach& coach) {
    return coach.exact;
}

std::unique_ptr<SolveJob> takeSolve(Coach& coach) {
    return std::move(coach.job);
}

void adoptSolve(Coach& coach, std::unique_ptr<SolveJob> finished) {
    if (!finished || finished->table.size < finished->goal) {
        coach.job = std::move(finished);  // not done: keep it for coachThink
        return;
    }
    coach.table = std::move(finished->table);
    coach.cache = TurnCache{};
}

namespace {

// The mover's and the other's distances from the target in the table's terms. Beyond the
// table (an approximate coach) both are shortened alike.
struct Pair {
    int own = 1;
    int other = 1;
};

Pair pairOf(const Coach& coach, const Position& at) {
    Pair d{distanceToTarget(at.ownTotal, playedTarget(coach)),
           distanceToTarget(at.otherTotal, playedTarget(coach))};
    const int over = std::max(d.own, d.other) - coach.table.size;
    if (over > 0) {
        d.own -= over;
        d.other -= over;
    }
    d.own = std::clamp(d.own, 1, coach.table.size);
    d.other = std::clamp(d.other, 1, coach.table.size);
    return d;
}

// Makes sure the cache holds the turn of `at` with values out to p + extra.
const TurnCache& turnOf(Coach& coach, const Position& at, int extra) {
    const Pair d = pairOf(coach, at);
    const int need = stepsOf(at.turnPoints) + extra;
    TurnCache& c = coach.cache;
    if (c.own != d.own || c.other != d.other || c.top < need) {
        const double x = tableChance(coach.table, d.other, d.own);
        solveTurn(coach.table, coach.lastTurn, d.own, d.other, x, c, need);
    }
    return c;
}

std::size_t at6(int p, int n) {
    return static_cast<std::size_t>(p) * 6 + static_cast<std::size_t>(n - 1);
}

// Steps still needed in a last turn, less the turn's points.
int stillNeeded(const Position& at) {
    return stepsOf(at.otherTotal) - stepsOf(at.ownTotal) + 1 - stepsOf(at.turnPoints);
}

double lastTurnRoll(Coach& coach, int need, int n) {
    const RollTable& rolls = rollTable();
    const double stand = need <= 0 ? 1.0 : 0.0;
    double roll = 0;  // a lost last turn loses the game
    for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
        double v = stand;
        for (int i = g.firstMove; i < g.firstMove + g.moveCount; ++i) {
            const Move& m = rolls.moves[static_cast<std::size_t>(i)];
            v = std::max(v, lastTurnChance(coach.lastTurn, need - m.steps, m.diceNext));
        }
        roll += g.probability * v;
    }
    if (n == 6) roll += rolls.straight * lastTurnChance(coach.lastTurn, need - 30, 6);
    return roll;
}

int diceOf(const Position& at) {
    return std::clamp(at.diceToThrow, 1, 6);
}

}  // namespace

double chanceIf(Coach& coach, const Position& at, Then then) {
    const int n = diceOf(at);
    if (at.lastTurn) {
        const int need = stillNeeded(at);
        if (then == Then::Stand) return need <= 0 ? 1.0 : 0.0;
        return lastTurnRoll(coach, need, n);
    }
    const TurnCache& c = turnOf(coach, at, 1);
    const int p = stepsOf(at.turnPoints);
    if (then == Then::Stand) return c.stand[static_cast<std::size_t>(p)];
    return rollValue(c, p, n);
}

double winChance(Coach& coach, const Position& at) {
    if (at.lastTurn) return lastTurnChance(coach.lastTurn, stillNeeded(at), diceOf(at));
    const TurnCache& c = turnOf(coach, at, 1);
    return c.cell[at6(stepsOf(at.turnPoints), diceOf(at))].best;
}

Then bestAction(Coach& coach, const Position& at) {
    return chanceIf(coach, at, Then::Roll) > chanceIf(coach, at, Then::Stand) ? Then::Roll
                                                                              : Then::Stand;
}

double chanceToScore(Coach& coach, int points, int diceToThrow) {
    return lastTurnChance(coach.lastTurn, (points + kPointStep - 1) / kPointStep,
                          std::clamp(diceToThrow, 1, 6));
}

}  // namespace tarnok::coach
