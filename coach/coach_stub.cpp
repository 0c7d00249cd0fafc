// Unfinished: the interface of the coach with placeholder answers, so that its users can be
// built against it while the solver is written. Nothing here is a real chance yet.
#include "coach/coach.h"
#include "coach/game_view.h"
#include "coach/table_file.h"

namespace tarnok::coach {

Coach coachFor(int targetScore) {
    Coach c;
    c.targetScore = targetScore;
    // The job is created for small targets too, so a new coach is not ready until coachThink has
    // run once.
    c.job = startSolve(WinTable{}, distanceToTarget(0, targetScore));
    return c;
}

bool coachReady(const Coach& coach) {
    return !coach.job;
}

bool coachThink(Coach& coach, long budget) {
    // The table is moved out before the job that owns it is destroyed; dropping the job is what
    // makes coachReady true.
    if (coach.job && solveSteps(*coach.job, budget)) {
        coach.table = std::move(coach.job->table);
        coach.job.reset();
    }
    return coachReady(coach);
}

double coachProgress(const Coach& coach) {
    return coach.job ? solveProgress(*coach.job) : 1.0;
}

bool coachExact(const Coach& coach) {
    return coach.targetScore <= kExactTarget;
}

std::unique_ptr<SolveJob> takeSolve(Coach& coach) {
    return std::move(coach.job);
}

void adoptSolve(Coach& coach, std::unique_ptr<SolveJob> finished) {
    // A null job leaves the table as it was.
    if (finished) coach.table = std::move(finished->table);
}

double winChance(Coach&, const Position&) {
    return 0.5;  // unfinished
}

double chanceIf(Coach&, const Position&, Then) {
    return 0.5;  // unfinished
}

Then bestAction(Coach&, const Position& at) {
    // A fixed threshold: 300 points stand and 250 roll, whatever the totals, the dice left or the
    // last turn.
    return at.turnPoints >= 300 ? Then::Stand : Then::Roll;  // unfinished
}

RollAdvice adviseRoll(Coach&, const Position&, std::span<const int>, std::span<const int>) {
    return RollAdvice{};  // unfinished
}

double chanceToScore(Coach&, int points, int) {
    return points <= 0 ? 1.0 : 0.5;  // unfinished
}

// Takes over the starting table and records the goal; the table is not filled until solveSteps
// runs.
std::unique_ptr<SolveJob> startSolve(WinTable from, int goalSize) {
    auto job = std::make_unique<SolveJob>();
    job->table = std::move(from);
    job->goal = goalSize;
    return job;
}

bool solveSteps(SolveJob& job, long) {
    job.table.size = job.goal;  // unfinished
    // One entry for each pair of distances, so a goal of 200 gives 40000. The cast comes first so
    // that the product is computed in size_t rather than int.
    job.table.chance.assign(static_cast<std::size_t>(job.goal) * job.goal, 0.5);
    return true;
}

double solveProgress(const SolveJob&) {
    return 1.0;
}

WinTable solveTable(int size) {
    auto job = startSolve(WinTable{}, size);
    // A budget of 0 is enough because solveSteps ignores it and finishes in one call.
    solveSteps(*job, 0);
    return job->table;
}

GameView viewOf(const GameState& g) {
    GameView v;  // unfinished
    // currentSeat is used as an index unchecked, so it must name a seat in players. Only that
    // seat's total is carried over.
    v.position.ownTotal = g.players[static_cast<std::size_t>(g.currentSeat)].total;
    return v;
}

std::vector<std::uint8_t> encodeTable(const WinTable&) {
    return {};  // unfinished
}

// Refuses whatever it is given, so callers must be able to go on without a table.
std::optional<WinTable> decodeTable(std::span<const std::uint8_t>, std::string& why) {
    why = "unfinished";
    return std::nullopt;
}

std::uint32_t crc32(std::span<const std::uint8_t>) {
    return 0;  // unfinished
}

std::span<const std::uint8_t> shippedTableBytes() {
    return {};  // unfinished
}

}  // namespace tarnok::coach
