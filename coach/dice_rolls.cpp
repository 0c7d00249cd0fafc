/*
 * Lists which scoring choices a roll of one to six dice offers and how likely each set of choices
 * is. makeRollTable walks the possible rolls with everyRoll, asks keepsOf for the ways to set dice
 * aside, reduces each way to its steps and the dice thrown next, and merges rolls whose moves
 * agree. rollTable builds this on first use and then hands out the same shared table.
 */
#include "coach/dice_rolls.h"

#include <algorithm>
#include <map>

namespace tarnok::coach {

// The count indexes the table directly, so it must be 0 to 6. Entries are running totals: three 1s
// give 20 steps, and a fourth makes 22, or 1100 points.
int onesSteps(int count) {
    // 100 a die, the third of a roll 800 (1000 for three), the sixth again 800.
    static constexpr std::array<int, 7> kSteps{0, 2, 4, 20, 22, 24, 40};
    return kSteps[static_cast<std::size_t>(count)];
}

int fivesSteps(int count) {
    static constexpr std::array<int, 7> kSteps{0, 1, 2, 10, 11, 12, 20};
    return kSteps[static_cast<std::size_t>(count)];
}

bool isStraight(const FaceCounts& roll) {
    for (int f = 1; f <= 6; ++f)
        if (roll[static_cast<std::size_t>(f)] != 1) return false;
    return true;
}

std::vector<Keep> keepsOf(const FaceCounts& roll, const FaceCounts& already) {
    std::vector<Keep> keeps;
    // 2s, 3s, 4s and 6s go only in whole triples; a triple already set aside stays.
    std::array<int, 7> lowTriples{};
    std::array<int, 7> highTriples{};
    for (int f : {2, 3, 4, 6}) {
        const auto i = static_cast<std::size_t>(f);
        // Rounding up keeps a triple already set aside in every result: 3 dice give (3 + 2) / 3 =
        // 1, none gives 0. The upper bound rounds down, so five 4s still offer one triple.
        lowTriples[i] = (already[i] + 2) / 3;
        highTriples[i] = roll[i] / 3;
    }
    for (int ones = already[1]; ones <= roll[1]; ++ones)
        for (int fives = already[5]; fives <= roll[5]; ++fives)
            for (int t2 = lowTriples[2]; t2 <= highTriples[2]; ++t2)
                for (int t3 = lowTriples[3]; t3 <= highTriples[3]; ++t3)
                    for (int t4 = lowTriples[4]; t4 <= highTriples[4]; ++t4)
                        for (int t6 = lowTriples[6]; t6 <= highTriples[6]; ++t6) {
                            Keep k;
                            k.counts = {0, ones, 3 * t2, 3 * t3, 3 * t4, fives, 3 * t6};
                            // A triple of face f pays 100 * f points, or 2 * f steps: three 4s
                            // give 8 steps. Six of a face count as two triples.
                            k.steps = onesSteps(ones) + fivesSteps(fives) +
                                      2 * (2 * t2 + 3 * t3 + 4 * t4 + 6 * t6);
                            k.dice = ones + fives + 3 * (t2 + t3 + t4 + t6);
                            // The empty selection scores nothing, so an empty result with nothing
                            // set aside yet means that no die scores.
                            if (k.dice > 0) keeps.push_back(k);
                        }
    return keeps;
}

namespace {

double factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}

// Calls visit(counts) for every way n dice can fall, as counts of faces.
template <typename Visit>
void everyRoll(int n, Visit visit) {
    FaceCounts c{};
    for (c[1] = 0; c[1] <= n; ++c[1])
        for (c[2] = 0; c[1] + c[2] <= n; ++c[2])
            for (c[3] = 0; c[1] + c[2] + c[3] <= n; ++c[3])
                for (c[4] = 0; c[1] + c[2] + c[3] + c[4] <= n; ++c[4])
                    for (c[5] = 0; c[1] + c[2] + c[3] + c[4] + c[5] <= n; ++c[5]) {
                        // The last face takes the dice left over; the loop bounds keep this from
                        // going below zero.
                        c[6] = n - c[1] - c[2] - c[3] - c[4] - c[5];
                        visit(c);
                    }
}

RollTable makeRollTable() {
    RollTable t;
    for (int n = 1; n <= 6; ++n) {
        // Rolls with the same moves become one group; moves kept sorted and distinct.
        std::map<std::vector<std::pair<int, int>>, double> bySet;
        everyRoll(n, [&](const FaceCounts& c) {
            // The number of orders that give these counts. For a 1 and a 5 on two dice it is 2! /
            // (1! * 1!) = 2, so p becomes 2 / 36.
            double ways = factorial(n);
            for (int f = 1; f <= 6; ++f)
                ways /= factorial(c[static_cast<std::size_t>(f)]);
            double p = ways;
            for (int i = 0; i < n; ++i)
                p /= 6;
            // The straight must leave here, since keepsOf would offer its 1 and its 5 as separate
            // dice. Its 30 steps are 1500 points.
            if (n == 6 && isStraight(c)) {
                t.straight += p;
                t.mostSteps[6] = std::max(t.mostSteps[6], 30);
                return;
            }
            std::vector<std::pair<int, int>> moves;
            for (const Keep& k : keepsOf(c, FaceCounts{})) {
                const int next = n - k.dice == 0 ? 6 : n - k.dice;
                moves.emplace_back(k.steps, next);
            }
            // Different keeps can lead to the same place: in 1 2 2 2 5 5, both 2 2 2 and 1 5 5
            // give 4 steps and leave three dice. The sorted order also makes equal sets equal as
            // map keys.
            std::sort(moves.begin(), moves.end());
            moves.erase(std::unique(moves.begin(), moves.end()), moves.end());
            if (moves.empty())
                t.bust[static_cast<std::size_t>(n)] += p;
            else
                bySet[moves] += p;
        });
        for (const auto& [moves, p] : bySet) {
            RollGroup g;
            g.probability = p;
            g.firstMove = static_cast<int>(t.moves.size());
            g.moveCount = static_cast<int>(moves.size());
            std::array<int, 7> mostTo{};  // by dice next; moves are sorted by steps
            for (const auto& [steps, next] : moves) {
                t.moves.push_back(Move{steps, next, steps * 6 + next - 1});
                // Steps ascend, so the last write for each dice count is the highest.
                mostTo[static_cast<std::size_t>(next)] = steps;
                t.mostSteps[static_cast<std::size_t>(n)] =
                    std::max(t.mostSteps[static_cast<std::size_t>(n)], steps);
            }
            g.firstLean = static_cast<int>(t.leanMoves.size());
            for (int next = 1; next <= 6; ++next) {
                const int steps = mostTo[static_cast<std::size_t>(next)];
                // A keep scores at least one step, so zero means that no move leaves this many
                // dice.
                if (steps > 0) t.leanMoves.push_back(Move{steps, next, steps * 6 + next - 1});
            }
            g.leanCount = static_cast<int>(t.leanMoves.size()) - g.firstLean;
            t.groups[static_cast<std::size_t>(n)].push_back(g);
        }
    }
    return t;
}

}  // namespace

const RollTable& rollTable() {
    static const RollTable table = makeRollTable();
    return table;
}

}  // namespace tarnok::coach
