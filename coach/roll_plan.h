#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tarnok::coach {

// The groups of rolls of n dice laid out for the solver's inner loop. The best answer to a
// group is the best of its moves; a group whose moves include all of an earlier group's
// starts from that group's best and reads only the moves it adds.
struct PlanGroup {
    double probability = 0;
    int parent = -1;     // an earlier group of the same plan with a part of these moves; -1: none
    int firstExtra = 0;  // offsets[firstExtra .. firstExtra + extraCount): the moves it adds
    int extraCount = 0;
    int firstAll = 0;  // offsets[firstAll .. firstAll + allCount): all its moves
    int allCount = 0;
};

// Groups that may be parents: the solver keeps the best answers of this many per row.
constexpr std::size_t kMostParents = 128;

struct RollPlan {
    std::array<std::vector<PlanGroup>, 7> groups;  // by dice thrown; parents come first
    std::vector<int> offsets;  // where each move leads in a turn's value array, from its row
};

// Every move of every group (lean false), or only the move with the most steps among those
// that leave the same dice (lean true; groups left alike are merged).
const RollPlan& rollPlan(bool lean);

}  // namespace tarnok::coach
