#pragma once

#include <span>

#include "coach/position.h"

namespace tarnok::coach {

// Which part of an answer to a roll gave the chance away: the dice set aside (no roll or
// stand after them would have done as well as the best), what came after them (the best
// keep, or near enough, then the wrong one of roll and stand), or both.
enum class Fault { None, Keep, Then, Both };

struct ChoiceCost {
    bool found = false;   // the choice is one of the advice's
    double lost = 0;      // the best choice's chance less the chosen one's
    double keepCost = 0;  // the best choice's chance less the best with the chosen keep
    double thenCost = 0;  // the best with the chosen keep less the chosen choice
    Fault fault = Fault::None;
};

// What choosing `keep` (every face set aside from the roll, any order) then `then` gave
// away against the advice's best. Beyond `noticeable` in all it is at fault: the keep, or
// the roll or stand after it, whichever gave each more than `noticeable` away, else the one
// that gave more. Keeping nothing (standing at once) leaves no keep to blame: the stand is
// at fault. A straight is set aside whole, so only its roll or stand can be.
ChoiceCost choiceCost(const RollAdvice& advice, std::span<const int> keep, Then then,
                      double noticeable);

}  // namespace tarnok::coach
