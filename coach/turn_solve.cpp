#include "coach/turn_solve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "coach/dice_rolls.h"
#include "coach/roll_plan.h"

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

namespace {

// The solver's steps in x are rarely longer than this; a reach is not worked out beyond it,
// which spares checking answers that trail the best by more.
constexpr double kFarthestStep = 3e-4;

// How far x may rise or fall before some decision of the turn changes.
struct Reach {
    double rise = 0;
    double fall = 0;
};

// An answer `gap` below the chosen one whose chance moves by `ds` more per unit of x
// overtakes it once x has moved by gap / ds in that direction. Chances move with x by at
// most as much as x, so an answer a gap of at least max(rise, fall) below can narrow
// neither: callers test that first.
inline void narrow(Reach& r, double gap, double ds) {
    if (ds > 0) {
        if (gap < r.rise * ds) r.rise = gap / ds;
    } else if (ds < 0) {
        if (gap < -r.fall * ds) r.fall = gap / -ds;
    }
}

// The best answer to a group of rolls so far: standing, or a move, read where it leads in
// the turn; and the second best of all, for a quick test of whether any answer is near
// enough to the best to matter to the reach.
struct GroupBest {
    double chance;
    double second;
    double slope;
};

// The answers of one group to the rolls of n dice at a row, best first: for the reach.
void narrowByGroup(Reach& reach, const GroupBest& b, const PlanGroup& g, const int* all,
                   const TurnCell* cells, double stand, double standSlope) {
    narrow(reach, b.chance - stand, standSlope - b.slope);
    for (const int* o = all + g.firstAll; o != all + g.firstAll + g.allCount; ++o)
        narrow(reach, b.chance - cells[*o].best, cells[*o].slope - b.slope);
}

}  // namespace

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
    out.cell.resize(at(size, 1));
    out.stand[0] = 1 - x;
    for (int p = 1; p < size; ++p)
        out.stand[static_cast<std::size_t>(p)] =
            p < own ? 1 - tableChance(table, other, own - p)
                    : 1 - lastTurnChance(last, p - own + other + 1, 6);
    out.rowBest.resize(static_cast<std::size_t>(size));
    for (int p = size - 1; p >= top; --p) {
        out.rowBest[static_cast<std::size_t>(p)] = out.stand[static_cast<std::size_t>(p)];
        for (int n = 1; n <= 6; ++n)
            out.cell[at(p, n)] = TurnCell{out.stand[static_cast<std::size_t>(p)], 0};
    }
    // From `rising` on, standing's chance never falls as the turn's points rise (nor does it
    // depend on x there); then neither does any chance of the turn, by induction from the
    // top, so of two moves that leave the same dice the one with fewer steps never wins.
    int rising = size - 1;
    while (rising > 1 && out.stand[static_cast<std::size_t>(rising - 1)] <=
                             out.stand[static_cast<std::size_t>(rising)])
        --rising;

    std::vector<GroupBest> done(
        static_cast<std::size_t>(std::max(rollPlan(false).mostGroups, rollPlan(true).mostGroups)) +
        1);
    Reach reach{kFarthestStep, std::min(kFarthestStep, x / 2)};
    double wide = std::max(reach.rise, reach.fall);
    // What a roll of n dice from the row above is worth, or a bound on it; none above top.
    std::array<double, 7> rollAbove{};
    rollAbove.fill(2.0);
    for (int p = top - 1; p >= 0; --p) {
        const double stand = out.stand[static_cast<std::size_t>(p)];
        const double standSlope = p == 0 ? -1.0 : 0.0;
        const std::size_t base = at(p, 1);
        const TurnCell* cells = out.cell.data() + base;
        const RollPlan& plan = rollPlan(p + 1 >= rising);
        // The best chance anywhere a roll of n dice from here can lead, for a bound on the
        // roll: the best of the rows up to rolls.mostSteps[n] ahead.
        std::array<double, 7> ahead{};
        {
            double most = stand;
            int reached = 0;
            for (int n = 1; n <= 6; ++n) {
                for (; reached < rolls.mostSteps[static_cast<std::size_t>(n)]; ++reached)
                    most = std::max(most, out.rowBest[static_cast<std::size_t>(p + reached + 1)]);
                ahead[static_cast<std::size_t>(n)] = most;
            }
        }
        done[0] = GroupBest{stand, -1, standSlope};
        for (int n = 1; n <= 6; ++n) {
            const double bust = rolls.bust[static_cast<std::size_t>(n)];
            TurnCell& here = out.cell[base + static_cast<std::size_t>(n - 1)];
            // A turn starts with six dice: at no points no other count is ever thrown.
            if (p == 0 && n < 6) {
                here = TurnCell{stand, standSlope};
                continue;
            }
            // No roll can beat standing here: skip working it out. The bound moves with x
            // by at most as much as x, and only up as x falls; standing at p = 0 by exactly
            // as much as x, else not at all. Where the turn's chances rise with its points
            // (standing's too, from p on), a roll from here is worth no more than one from
            // the row above, which bounds it as well.
            double& above = rollAbove[static_cast<std::size_t>(n)];
            double bound = bust * (1 - x) + (1 - bust) * ahead[static_cast<std::size_t>(n)];
            if (p >= rising && p > 0) bound = std::min(bound, above);
            above = bound;
            if (stand > bound) {
                if (p == 0)
                    reach.rise = std::min(reach.rise, stand - bound);
                else
                    reach.fall = std::min(reach.fall, stand - bound);
                wide = std::max(reach.rise, reach.fall);
                here = TurnCell{stand, standSlope};
                continue;
            }
            double roll = bust * (1 - x);
            double rollSlope = -bust;
            const std::vector<PlanGroup>& groups = plan.groups[static_cast<std::size_t>(n)];
            const int* step = plan.steps[static_cast<std::size_t>(n)].data();
            for (std::size_t i = 1; i <= groups.size(); ++i) {
                // Setting nothing aside and standing is always one answer to a roll.
                GroupBest b = done[static_cast<std::size_t>(step[0])];
                const int* extra = step + 2;
                step = extra + step[1];
                for (; extra != step; ++extra) {
                    const TurnCell c = cells[*extra];
                    b.second = std::max(b.second, std::min(b.chance, c.best));
                    b.slope = c.best > b.chance ? c.slope : b.slope;
                    b.chance = std::max(b.chance, c.best);
                }
                done[i] = b;
                const PlanGroup& g = groups[i - 1];
                if (b.chance - b.second < wide) {
                    narrowByGroup(reach, b, g, plan.all.data(), cells, stand, standSlope);
                    wide = std::max(reach.rise, reach.fall);
                }
                roll += g.probability * b.chance;
                rollSlope += g.probability * b.slope;
            }
            if (n == 6) {
                roll += rolls.straight * cells[at(30, 6)].best;
                rollSlope += rolls.straight * cells[at(30, 6)].slope;
            }
            above = roll;
            // Stand on a tie: the turn ends sooner, and nothing is lost.
            if (roll > stand) {
                narrow(reach, roll - stand, standSlope - rollSlope);
                here = TurnCell{roll, rollSlope};
            } else {
                narrow(reach, stand - roll, rollSlope - standSlope);
                here = TurnCell{stand, standSlope};
            }
            wide = std::max(reach.rise, reach.fall);
        }
        double row = cells[0].best;
        for (int n = 2; n <= 6; ++n)
            row = std::max(row, cells[n - 1].best);
        out.rowBest[static_cast<std::size_t>(p)] = row;
    }
    const TurnCell& start = out.cell[at(0, 6)];
    return StartValue{start.best, start.slope, reach.rise, reach.fall};
}

double rollValue(const TurnCache& turn, int p, int n) {
    const RollTable& rolls = rollTable();
    const double stand = turn.stand[static_cast<std::size_t>(p)];
    double roll = rolls.bust[static_cast<std::size_t>(n)] * (1 - turn.otherChance);
    for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
        double v = stand;
        for (int i = g.firstMove; i < g.firstMove + g.moveCount; ++i) {
            const Move& m = rolls.moves[static_cast<std::size_t>(i)];
            v = std::max(v, turn.cell[at(p + m.steps, m.diceNext)].best);
        }
        roll += g.probability * v;
    }
    if (n == 6) roll += rolls.straight * turn.cell[at(p + 30, 6)].best;
    return roll;
}

}  // namespace tarnok::coach
