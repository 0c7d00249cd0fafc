/*
 * Rearranges the roll table into a compact list of steps in which a group of moves builds on an
 * earlier, smaller one. For each number of dice, makePlan merges groups with equal offsets, orders
 * them by size, finds each one's parent and writes down only the offsets the parent lacks. The
 * complete sets are stored as well, in one shared array that the groups index.
 */
#include "coach/roll_plan.h"

#include <algorithm>
#include <map>

#include "coach/dice_rolls.h"

namespace tarnok::coach {

namespace {

RollPlan makePlan(bool lean) {
    const RollTable& rolls = rollTable();
    RollPlan plan;
    for (int n = 1; n <= 6; ++n) {
        // Each group's moves as a sorted set of offsets; equal sets taken together.
        std::map<std::vector<int>, double> bySet;
        for (const RollGroup& g : rolls.groups[static_cast<std::size_t>(n)]) {
            // Groups in the roll table have at least one move, as busts are counted apart, so the
            // first index is valid.
            const Move* first = lean ? &rolls.leanMoves[static_cast<std::size_t>(g.firstLean)]
                                     : &rolls.moves[static_cast<std::size_t>(g.firstMove)];
            std::vector<int> set;
            for (int i = 0; i < (lean ? g.leanCount : g.moveCount); ++i)
                set.push_back(first[i].offset);
            std::sort(set.begin(), set.end());
            bySet[set] += g.probability;
        }
        // Smaller sets first, so that every possible parent comes before its children.
        std::vector<std::pair<std::vector<int>, double>> sets(bySet.begin(), bySet.end());
        // Being stable, the sort keeps the map's order among sets of equal size, so the numbering
        // is the same on every run.
        std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
            return a.first.size() < b.first.size();
        });
        auto& groups = plan.groups[static_cast<std::size_t>(n)];
        auto& steps = plan.steps[static_cast<std::size_t>(n)];
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::vector<int>& set = sets[i].first;
            // The largest earlier set within this one.
            std::size_t parent = 0;  // numbered from 1; 0: none
            for (std::size_t j = 0; j < i; ++j) {
                const std::vector<int>& sub = sets[j].first;
                // The strict comparison keeps the earliest of equally large parents.
                if (sub.size() < set.size() &&
                    (parent == 0 || sub.size() > sets[parent - 1].first.size()) &&
                    std::includes(set.begin(), set.end(), sub.begin(), sub.end()))
                    parent = j + 1;
            }
            std::vector<int> extra;
            for (int offset : set)
                if (parent == 0 || !std::binary_search(sets[parent - 1].first.begin(),
                                                       sets[parent - 1].first.end(), offset))
                    extra.push_back(offset);
            // With two dice in the full plan, a roll of 1 and 5 has offsets 6, 12 and 23. Its
            // parent is group 1, which holds only 6, so the entries written are 1, 2, 12, 23.
            steps.push_back(static_cast<int>(parent));
            steps.push_back(static_cast<int>(extra.size()));
            steps.insert(steps.end(), extra.begin(), extra.end());
            PlanGroup g;
            g.probability = sets[i].second;
            g.firstAll = static_cast<int>(plan.all.size());
            g.allCount = static_cast<int>(set.size());
            plan.all.insert(plan.all.end(), set.begin(), set.end());
            groups.push_back(g);
        }
        plan.mostGroups = std::max(plan.mostGroups, static_cast<int>(groups.size()));
    }
    return plan;
}

}  // namespace

const RollPlan& rollPlan(bool lean) {
    // The first call builds both plans, whichever is asked for, and the returned references stay
    // valid afterwards.
    static const RollPlan full = makePlan(false);
    static const RollPlan leanPlan = makePlan(true);
    return lean ? leanPlan : full;
}

}  // namespace tarnok::coach
