/*
 * Lists the answers to one roll with the mover's winning chance for each, and prices the answer a
 * player gave. adviseRoll checks the faces, builds the position each keep leads to, asks chanceIf
 * about it and sorts the results best first. choiceCost needs no coach: it reads that list,
 * relying on its order and on keeps being in ascending faces.
 */
#include <algorithm>

#include "coach/coach.h"
#include "coach/dice_rolls.h"
#include "coach/move_cost.h"
#include "coach/turn_solve.h"

namespace tarnok::coach {

namespace {

std::vector<int> facesOf(const FaceCounts& counts) {
    std::vector<int> faces;
    for (int f = 1; f <= 6; ++f)
        faces.insert(faces.end(), static_cast<std::size_t>(counts[static_cast<std::size_t>(f)]), f);
    return faces;
}

// Counts of faces, or nothing when a face is not 1-6.
bool countFaces(std::span<const int> faces, FaceCounts& counts) {
    counts = FaceCounts{};
    for (int f : faces) {
        if (f < 1 || f > 6) return false;
        ++counts[static_cast<std::size_t>(f)];
    }
    return true;
}

Choice choiceAfter(Coach& coach, const Position& after, const FaceCounts& keep, Then then) {
    Choice c;
    c.keep = facesOf(keep);
    c.then = then;
    c.turnPoints = after.turnPoints;
    c.diceToThrow = after.diceToThrow;
    c.chance = chanceIf(coach, after, then);
    return c;
}

// Chances are compared exactly, since a tolerance would break the strict ordering the sort needs.
// Equal chances go to more turn points, then to standing, then to fewer dice kept.
bool ranksBefore(const Choice& a, const Choice& b) {
    if (a.chance != b.chance) return a.chance > b.chance;
    if (a.turnPoints != b.turnPoints) return a.turnPoints > b.turnPoints;
    if (a.then != b.then) return a.then == Then::Stand;
    return a.keep.size() < b.keep.size();
}

}  // namespace

RollAdvice adviseRoll(Coach& coach, const Position& at, std::span<const int> faces,
                      std::span<const int> alreadyKept) {
    RollAdvice advice;
    FaceCounts roll{};
    FaceCounts already{};
    if (!countFaces(faces, roll) || !countFaces(alreadyKept, already)) return advice;
    const int n = static_cast<int>(faces.size());
    if (n < 1 || n > 6) return advice;
    for (int f = 1; f <= 6; ++f)
        if (already[static_cast<std::size_t>(f)] > roll[static_cast<std::size_t>(f)]) return advice;
    Position from = at;
    from.diceToThrow = n;
    // Work the turn out once, far enough for every answer.
    if (!from.lastTurn)
        chanceIf(coach,
                 Position{from.ownTotal, from.otherTotal,
                          from.turnPoints + kMostStepsOfARoll * kPointStep, 6, false},
                 Then::Stand);

    // A straight is kept whole, so keepsOf is not asked: it adds 30 steps, brings back all six
    // dice and leaves only standing or rolling to choose.
    if (n == 6 && isStraight(roll)) {
        advice.scores = true;
        advice.straight = true;
        Position after = from;
        after.turnPoints += 30 * kPointStep;
        after.diceToThrow = 6;
        advice.choices.push_back(choiceAfter(coach, after, roll, Then::Stand));
        advice.choices.push_back(choiceAfter(coach, after, roll, Then::Roll));
    } else {
        for (const Keep& k : keepsOf(roll, already)) {
            Position after = from;
            after.turnPoints += k.steps * kPointStep;
            // Using up the dice brings back all six: five thrown and five kept gives 6, five
            // thrown and two kept gives 3.
            after.diceToThrow = n - k.dice == 0 ? 6 : n - k.dice;
            advice.choices.push_back(choiceAfter(coach, after, k.counts, Then::Stand));
            advice.choices.push_back(choiceAfter(coach, after, k.counts, Then::Roll));
        }
        advice.scores = !advice.choices.empty();
        const bool nothingKept =
            std::all_of(already.begin(), already.end(), [](int c) { return c == 0; });
        // Standing without taking anything banks just the points held before the roll; once dice
        // are set aside this is no longer on offer.
        if (advice.scores && nothingKept)
            advice.choices.push_back(choiceAfter(coach, from, FaceCounts{}, Then::Stand));
    }
    if (!advice.scores) {
        // The turn is lost: the other moves next, with nothing banked by this one.
        if (from.lastTurn) {
            advice.chance = 0;
        } else {
            Position start = from;
            start.turnPoints = 0;
            start.diceToThrow = 6;
            advice.chance = chanceIf(coach, start, Then::Stand);
        }
        return advice;
    }
    std::stable_sort(advice.choices.begin(), advice.choices.end(), ranksBefore);
    advice.chance = advice.choices.front().chance;
    return advice;
}

ChoiceCost choiceCost(const RollAdvice& advice, std::span<const int> keep, Then then,
                      double noticeable) {
    ChoiceCost cost;
    std::vector<int> chosen(keep.begin(), keep.end());
    std::sort(chosen.begin(), chosen.end());
    const Choice* picked = nullptr;
    const Choice* bestForKeep = nullptr;  // choices are ranked: the first with the keep
    for (const Choice& c : advice.choices) {
        if (c.keep != chosen) continue;
        if (!bestForKeep) bestForKeep = &c;
        if (c.then == then) picked = &c;
    }
    // An advice without choices ends here too, which keeps front() below off an empty list.
    if (!picked) return cost;
    cost.found = true;
    const double best = advice.choices.front().chance;
    // The two parts add up to the loss: best 0.62, best with this keep 0.58 and picked 0.55 give
    // 0.04 for the keep and 0.03 for the action. If noticeable is 0.05, neither part passes alone,
    // so the larger, the keep, takes the fault.
    cost.lost = best - picked->chance;
    cost.keepCost = best - bestForKeep->chance;
    cost.thenCost = bestForKeep->chance - picked->chance;
    if (cost.lost <= noticeable) return cost;
    // With nothing kept, standing is the only listed action, so the whole loss lands in keepCost;
    // the fault still goes to the decision to stand.
    if (chosen.empty() || advice.straight) {
        cost.fault = Fault::Then;
    } else if (cost.keepCost > noticeable && cost.thenCost > noticeable) {
        cost.fault = Fault::Both;
    } else {
        cost.fault = cost.keepCost > cost.thenCost ? Fault::Keep : Fault::Then;
    }
    return cost;
}

}  // namespace tarnok::coach
