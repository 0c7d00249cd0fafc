#pragma once

#include <array>
#include <vector>

namespace tarnok::coach {

// The groups of rolls of n dice laid out for the solver's inner loop. The best answer to a
// group is the best of standing and its moves; a group whose moves include all of an
// earlier group's starts from that group's best and reads only the moves it adds.
//
// Groups are numbered from 1 in the order they are worked out; group 0 stands for standing
// alone. For each group in turn, `steps` holds its parent's number, how many moves it
// adds, and where each of them leads from the row (p * 6 + n - 1 offsets in a turn's cells).
struct PlanGroup {
    double probability = 0;
    int firstAll = 0;  // all[firstAll .. firstAll + allCount): every move of the group
    int allCount = 0;
};

struct RollPlan {
    std::array<std::vector<PlanGroup>, 7> groups;  // by dice thrown; [0] is group 1
    std::array<std::vector<int>, 7> steps;
    std::vector<int> all;
    int mostGroups = 0;  // of any count of dice
};

// Every move of every group (lean false), or only the move with the most steps among those
// that leave the same dice (lean true; groups left alike are merged).
const RollPlan& rollPlan(bool lean);

}  // namespace tarnok::coach
