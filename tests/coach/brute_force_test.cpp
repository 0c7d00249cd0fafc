// The solver against a plain value iteration that knows nothing of its shortcuts: every
// ordered roll of the dice, every set of dice positions the rules let a player set aside,
// points as the scoring table gives them, and the whole game (the mark, the last turn, the
// breaker winning ties) as states of one sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "coach/coach.h"
#include "coach/solve.h"

namespace tarnok::coach {
namespace {

// What setting aside `count` dice of one face from one roll scores, or -1 if the rules do not
// let them go together (2s, 3s, 4s and 6s only as whole triples).
int pointsOf(int face, int count) {
    static const int kOnes[] = {0, 100, 200, 1000, 1100, 1200, 2000};
    static const int kFives[] = {0, 50, 100, 500, 550, 600, 1000};
    if (face == 1) return kOnes[count];
    if (face == 5) return kFives[count];
    if (count % 3 != 0) return -1;
    return count / 3 * 100 * face;
}

struct Option {
    int points;
    int diceNext;
};

// For n dice: each different roll (faces sorted), its probability and what it offers.
struct Outcome {
    double probability = 0;
    std::vector<Option> options;  // empty: nothing scores
    bool straight = false;        // awarded by the game: no choice but to take it
};

std::vector<Outcome> outcomesOf(int n) {
    std::map<std::vector<int>, Outcome> byFaces;
    int total = 1;
    for (int i = 0; i < n; ++i)
        total *= 6;
    for (int code = 0; code < total; ++code) {
        std::vector<int> faces;
        for (int i = 0, c = code; i < n; ++i, c /= 6)
            faces.push_back(c % 6 + 1);
        std::vector<int> sorted = faces;
        std::sort(sorted.begin(), sorted.end());
        Outcome& o = byFaces[sorted];
        o.probability += 1.0 / total;
        if (!o.options.empty() || o.probability > 1.5 / total) continue;  // worked out once
        if (n == 6 && sorted == std::vector<int>{1, 2, 3, 4, 5, 6}) {
            o.options.push_back({1500, 6});  // the straight, set aside whole
            o.straight = true;
            continue;
        }
        for (int subset = 1; subset < (1 << n); ++subset) {
            int count[7] = {};
            int used = 0;
            for (int i = 0; i < n; ++i)
                if (subset & (1 << i)) {
                    ++count[faces[static_cast<std::size_t>(i)]];
                    ++used;
                }
            int points = 0;
            bool legal = true;
            for (int f = 1; f <= 6 && legal; ++f) {
                const int p = pointsOf(f, count[f]);
                legal = p >= 0;
                points += p;
            }
            if (legal) o.options.push_back({points, n - used == 0 ? 6 : n - used});
        }
    }
    std::vector<Outcome> out;
    for (auto& [faces, o] : byFaces)
        out.push_back(o);
    return out;
}

// Chances of the whole game to target T (a multiple of 50), two seats.
struct BruteForce {
    int target;
    int steps;       // the target in steps of 50
    int cap = 5000;  // turn points beyond the mark where a seat is made to stand
    int turns;       // turn points kept, in steps of 50
    std::vector<Outcome> outcomes[7];
    std::map<std::pair<int, int>, double> lastTurn;  // (points needed, dice) -> chance
    std::vector<double> value;  // [own][other][turn][dice - 1], all in steps of 50

    explicit BruteForce(int t) : target(t), steps(t / 50), turns(steps + cap / 50 + 41) {
        for (int n = 1; n <= 6; ++n) {
            outcomes[n] = outcomesOf(n);
            for (Outcome& o : outcomes[n]) {
                std::sort(o.options.begin(), o.options.end(), [](Option a, Option b) {
                    return a.points != b.points ? a.points < b.points : a.diceNext < b.diceNext;
                });
                o.options.erase(std::unique(o.options.begin(), o.options.end(),
                                            [](Option a, Option b) {
                                                return a.points == b.points &&
                                                       a.diceNext == b.diceNext;
                                            }),
                                o.options.end());
            }
        }
        value.assign(static_cast<std::size_t>(steps * steps * turns * 6), 0.5);
    }

    double& at(int own, int other, int turn, int n) {
        return value[static_cast<std::size_t>(
            ((own / 50 * steps + other / 50) * turns + turn / 50) * 6 + n - 1)];
    }

    // The chance of scoring at least `need` points in a last turn with n dice to throw.
    double last(int need, int n) {
        if (need <= 0) return 1.0;
        const auto key = std::make_pair(need, n);
        if (auto it = lastTurn.find(key); it != lastTurn.end()) return it->second;
        double sum = 0;
        for (const Outcome& o : outcomes[n]) {
            double best = 0;
            for (const Option& op : o.options)
                best = std::max(best, last(need - op.points, op.diceNext));
            sum += o.probability * best;
        }
        return lastTurn[key] = sum;
    }

    double startOf(int own, int other) { return at(own, other, 0, 6); }

    double stand(int own, int other, int turn) {
        if (own + turn >= target) return 1 - last(own + turn - other + 50, 6);
        return 1 - startOf(other, own + turn);
    }

    // One sweep over every state, turn points from the top down; returns the largest change.
    double sweep() {
        double change = 0;
        for (int own = 0; own < target; own += 50)
            for (int other = 0; other < target; other += 50)
                for (int turn = (turns - 1) * 50; turn >= 0; turn -= 50)
                    for (int n = 6; n >= 1; --n) {
                        if (turn == 0 && n != 6) continue;
                        const double s = stand(own, other, turn);
                        double best = s;
                        if (own + turn < target + cap) {
                            double roll = 0;
                            for (const Outcome& o : outcomes[n]) {
                                if (o.options.empty()) {
                                    roll += o.probability * (1 - startOf(other, own));
                                    continue;
                                }
                                double v = o.straight ? 0 : s;
                                for (const Option& op : o.options)
                                    v = std::max(v, at(own, other, turn + op.points, op.diceNext));
                                roll += o.probability * v;
                            }
                            best = std::max(best, roll);
                        }
                        double& slot = at(own, other, turn, n);
                        change = std::max(change, std::fabs(slot - best));
                        slot = best;
                    }
        return change;
    }

    void solve() {
        while (sweep() > 1e-14) {
        }
    }
};

// Targets of 150 and 250: every start of a turn and every state of a turn with points.
TEST(CoachBruteForce, SolverAgreesWithPlainValueIteration) {
    for (int target : {150, 250}) {
        BruteForce brute(target);
        brute.solve();
        Coach coach = coachFor(target);
        ASSERT_TRUE(coachReady(coach));
        for (int own = 0; own < target; own += 50)
            for (int other = 0; other < target; other += 50) {
                EXPECT_NEAR(brute.startOf(own, other),
                            winChance(coach, Position{own, other, 0, 6, false}), 1e-10)
                    << "target " << target << " at " << own << "-" << other;
                for (int turn = 50; turn <= 1500; turn += 250)
                    for (int n = 1; n <= 6; ++n)
                        EXPECT_NEAR(brute.at(own, other, turn, n),
                                    winChance(coach, Position{own, other, turn, n, false}), 1e-10)
                            << "target " << target << " at " << own << "-" << other << " turn "
                            << turn << " dice " << n;
            }
        for (int need : {50, 100, 450, 1550, 3000})
            for (int n = 1; n <= 6; ++n)
                EXPECT_NEAR(brute.last(need, n), chanceToScore(coach, need, n), 1e-12);
    }
}

// A game to 250 is the shipped table's corner: chances depend only on
// how far each total is from the target.
TEST(CoachBruteForce, OnlyTheDistancesToTheTargetCount) {
    BruteForce brute(250);
    brute.solve();
    Coach far = coachFor(10000);
    for (int own = 0; own < 250; own += 50)
        for (int other = 0; other < 250; other += 50)
            EXPECT_NEAR(brute.startOf(own, other),
                        winChance(far, Position{own + 9750, other + 9750, 0, 6, false}), 1e-10);
}

}  // namespace
}  // namespace tarnok::coach
