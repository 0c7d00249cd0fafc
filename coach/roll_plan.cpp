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
        std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
            return a.first.size() < b.first.size();
        });
        auto& groups = plan.groups[static_cast<std::size_t>(n)];
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::vector<int>& set = sets[i].first;
            PlanGroup g;
            g.probability = sets[i].second;
            // The largest earlier set within this one.
            std::size_t most = 0;
            for (std::size_t j = 0; j < std::min(i, kMostParents); ++j) {
                const std::vector<int>& sub = sets[j].first;
                if (sub.size() > most && sub.size() < set.size() &&
                    std::includes(set.begin(), set.end(), sub.begin(), sub.end())) {
                    most = sub.size();
                    g.parent = static_cast<int>(j);
                }
            }
            g.firstAll = static_cast<int>(plan.offsets.size());
            g.allCount = static_cast<int>(set.size());
            plan.offsets.insert(plan.offsets.end(), set.begin(), set.end());
            g.firstExtra = static_cast<int>(plan.offsets.size());
            for (int offset : set) {
                const auto& inParent = sets[static_cast<std::size_t>(std::max(g.parent, 0))].first;
                if (g.parent < 0 || !std::binary_search(inParent.begin(), inParent.end(), offset))
                    plan.offsets.push_back(offset);
            }
            g.extraCount = static_cast<int>(plan.offsets.size()) - g.firstExtra;
            groups.push_back(g);
        }
    }
    return plan;
}

}  // namespace

const RollPlan& rollPlan(bool lean) {
    static const RollPlan full = makePlan(false);
    static const RollPlan leanPlan = makePlan(true);
    return lean ? leanPlan : full;
}

}  // namespace tarnok::coach
