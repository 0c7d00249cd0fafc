#include "coach/turn_solve.h"

#include <algorithm>
#include <cmath>

#include "coach/dice_rolls.h"

namespace tarnok::coach {

namespace {

constexpr std::size_t at(int p, int n) {
    return static_cast<std::size_t>(p) * 6 + static_cast<std::size_t>(n - 1);
}

void growLastTurn(LastTurnTable& last, int steps) {
    if (steps <= last.filled) return;
    const RollTable& rolls = rollTable();
    last.chance.resize(at(steps, 6) + 1);
    auto value = [&](int r, int n) { return r <= 0 ? 1.0 : last.chance[at(r - 1, n)]; };
    for (int r = last.filled + 1; r <= steps; ++r) {
        for (int n = 1; n <= 6; ++n) {
            double sum = 0;
            for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
                double bestMove = 0;
                for (int i = g.firstMove; i < g.firstMove + g.moveCount; ++i) {
                    const Move& m = rolls.moves[static_cast<std::size_t>(i)];
                    bestMove = std::max(bestMove, value(r - m.steps, m.diceNext));
                }
                sum += g.probability * bestMove;
            }
            if (n == 6) sum += rolls.straight * value(r - 30, 6);
            last.chance[at(r - 1, n)] = sum;
        }
    }
    last.filled = steps;
}

}  // namespace

double lastTurnChance(LastTurnTable& last, int steps, int n) {
    if (steps <= 0) return 1.0;
    growLastTurn(last, steps);
    return last.chance[at(steps - 1, n)];
}

StartValue solveTurn(const WinTable& table, LastTurnTable& last, int own, int other,
                     double otherChance, TurnCache& out, int minTop) {
    const RollTable& rolls = rollTable();
    const double x = otherChance;
    // Past the mark the other needs margin + 1 in its last turn. Standing is surely best
    // where that chance is below what any roll risks: a roll of six dice loses the turn
    // with rolls.bust[6], handing the other x.
    // Worked out for x down to half its value, so that the solver's steps in x stay valid.
    const double enough = std::max(rolls.bust[6] * x / 2, kNegligible);
    int top = own;
    while (lastTurnChance(last, top - own + other + 1, 6) > enough)
        ++top;
    top = std::max(top, minTop);
    const int size = top + kMostStepsOfARoll + 1;

    out.own = own;
    out.other = other;
    out.otherChance = x;
    out.top = top;
    out.stand.resize(static_cast<std::size_t>(size));
    out.best.resize(at(size, 1));
    out.slope.resize(at(size, 1));
    out.stand[0] = 1 - x;
    for (int p = 1; p < size; ++p)
        out.stand[static_cast<std::size_t>(p)] =
            p < own ? 1 - tableChance(table, other, own - p)
                    : 1 - lastTurnChance(last, p - own + other + 1, 6);
    out.rowBest.resize(static_cast<std::size_t>(size));
    for (int p = size - 1; p >= top; --p) {
        out.rowBest[static_cast<std::size_t>(p)] = out.stand[static_cast<std::size_t>(p)];
        for (int n = 1; n <= 6; ++n) {
            out.best[at(p, n)] = out.stand[static_cast<std::size_t>(p)];
            out.slope[at(p, n)] = 0;
        }
    }

    // The smallest margin by which any decision of the turn was won over an answer whose
    // chance moves differently with x: x can move by that much without changing any of them.
    double margin = x / 2;
    const Move* moves = rolls.moves.data();
    for (int p = top - 1; p >= 0; --p) {
        const double stand = out.stand[static_cast<std::size_t>(p)];
        const double standSlope = p == 0 ? -1.0 : 0.0;
        const std::size_t base = at(p, 1);
        const double* best = out.best.data() + base;
        const double* slope = out.slope.data() + base;
        // The best chance anywhere a roll from here can lead, for a bound on every roll.
        double ahead = stand;
        for (int i = p + 1; i <= p + kMostStepsOfARoll; ++i)
            ahead = std::max(ahead, out.rowBest[static_cast<std::size_t>(i)]);
        for (int n = 1; n <= 6; ++n) {
            const double bust = rolls.bust[static_cast<std::size_t>(n)];
            // No roll can beat standing here: skip working it out. The bound and the stand
            // each move by at most as much as x, hence half the gap as margin.
            const double bound = bust * (1 - x) + (1 - bust) * ahead;
            if (stand > bound) {
                margin = std::min(margin, (stand - bound) / 2);
                out.best[base + static_cast<std::size_t>(n - 1)] = stand;
                out.slope[base + static_cast<std::size_t>(n - 1)] = standSlope;
                continue;
            }
            double roll = bust * (1 - x);
            double rollSlope = -bust;
            for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
                // Setting nothing aside and standing is always one answer to a roll.
                double v = stand;
                double s = standSlope;
                double runnerUp = -1;  // the best answer whose slope differs from s
                for (const Move* m = moves + g.firstMove; m != moves + g.firstMove + g.moveCount;
                     ++m) {
                    const double b = best[m->offset];
                    const double bs = slope[m->offset];
                    const bool differs = bs != s;
                    if (b > v) {
                        if (differs) runnerUp = v;
                        v = b;
                        s = bs;
                    } else if (differs && b > runnerUp) {
                        runnerUp = b;
                    }
                }
                margin = std::min(margin, v - runnerUp);
                roll += g.probability * v;
                rollSlope += g.probability * s;
            }
            if (n == 6) {
                roll += rolls.straight * best[at(30, 6)];
                rollSlope += rolls.straight * slope[at(30, 6)];
            }
            // Stand on a tie: the turn ends sooner, and nothing is lost.
            if (rollSlope != standSlope) margin = std::min(margin, std::fabs(roll - stand));
            if (roll > stand) {
                out.best[base + static_cast<std::size_t>(n - 1)] = roll;
                out.slope[base + static_cast<std::size_t>(n - 1)] = rollSlope;
            } else {
                out.best[base + static_cast<std::size_t>(n - 1)] = stand;
                out.slope[base + static_cast<std::size_t>(n - 1)] = standSlope;
            }
        }
        double row = best[0];
        for (int n = 2; n <= 6; ++n)
            row = std::max(row, best[n - 1]);
        out.rowBest[static_cast<std::size_t>(p)] = row;
    }
    return StartValue{out.best[at(0, 6)], out.slope[at(0, 6)], margin};
}

double rollValue(const TurnCache& turn, int p, int n) {
    const RollTable& rolls = rollTable();
    const double stand = turn.stand[static_cast<std::size_t>(p)];
    double roll = rolls.bust[static_cast<std::size_t>(n)] * (1 - turn.otherChance);
    for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
        double v = stand;
        for (int i = g.firstMove; i < g.firstMove + g.moveCount; ++i) {
            const Move& m = rolls.moves[static_cast<std::size_t>(i)];
            v = std::max(v, turn.best[at(p + m.steps, m.diceNext)]);
        }
        roll += g.probability * v;
    }
    if (n == 6) roll += rolls.straight * turn.best[at(p + 30, 6)];
    return roll;
}

}  // namespace tarnok::coach
