/*
 * Works out how likely the mover is to win a two-seat game from a given moment, and what to do
 * next. The arguments are read into one Request and then checked against each other, so the coach
 * is asked only about moments that pass. The coach is built for the target and must finish
 * thinking before it is asked, either about the moment before a throw or about a roll already on
 * the table. A bad argument ends the run before any of this, with one line on err and nothing on
 * out.
 */
#include "tools/odds/odds_command.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "coach/coach.h"
#include "game/game_state.h"

namespace tarnok {

namespace {

// The have flags tell a given value from a default, so that repeats are refused and missing
// options noticed; roll needs none, since an empty optional already means not given. The defaults
// of 0 points and six dice describe a turn about to start.
struct Request {
    int target = 0;
    int own = 0;
    int other = 0;
    int turnPoints = 0;
    int dice = 6;
    bool haveTarget = false;
    bool haveTotals = false;
    bool haveTurn = false;
    bool haveDice = false;
    bool lastTurn = false;
    std::optional<std::vector<int>> roll;
};

// A whole number in lo..hi written in plain digits.
std::optional<int> numberIn(const std::string& text, int lo, int hi) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::vector<std::string> splitCommas(const std::string& text) {
    // Starting with one part keeps empty fields: "5," gives "5" and "", and numberIn then refuses
    // the empty one.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

// Reads the arguments; on a fault returns its one-line description.
std::optional<std::string> parse(std::span<const std::string> args, Request& r) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--last-turn") {
            if (r.lastTurn) return "--last-turn given twice";
            r.lastTurn = true;
            continue;
        }
        if (a != "--target" && a != "--totals" && a != "--turn" && a != "--dice" && a != "--roll")
            return "unknown argument '" + a + "'";
        // The next argument is taken as the value whatever it looks like, so "--target --dice"
        // fails as a bad target.
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        if (a == "--target") {
            if (r.haveTarget) return "--target given twice";
            const auto t = numberIn(v, 1, 999999);
            if (!t) return "--target must be a whole number from 1 to 999999";
            r.target = *t;
            r.haveTarget = true;
        } else if (a == "--totals") {
            if (r.haveTotals) return "--totals given twice";
            const auto parts = splitCommas(v);
            // The size is tested before parts[1] is touched; one or three parts leave both totals
            // empty and end in the same message.
            const auto own = parts.size() == 2 ? numberIn(parts[0], 0, kMaxPoints) : std::nullopt;
            const auto other = parts.size() == 2 ? numberIn(parts[1], 0, kMaxPoints) : std::nullopt;
            if (!own || !other || *own % 50 != 0 || *other % 50 != 0)
                return "--totals must be two totals A,B in steps of 50";
            r.own = *own;
            r.other = *other;
            r.haveTotals = true;
        } else if (a == "--turn") {
            if (r.haveTurn) return "--turn given twice";
            const auto p = numberIn(v, 0, kMaxPoints);
            if (!p || *p % 50 != 0) return "--turn must be the turn's points, in steps of 50";
            r.turnPoints = *p;
            r.haveTurn = true;
        } else if (a == "--dice") {
            if (r.haveDice) return "--dice given twice";
            const auto n = numberIn(v, 1, 6);
            if (!n) return "--dice must be 1 to 6";
            r.dice = *n;
            r.haveDice = true;
        } else {
            if (r.roll) return "--roll given twice";
            std::vector<int> faces;
            for (const std::string& f : splitCommas(v)) {
                const auto face = numberIn(f, 1, 6);
                if (!face) return "--roll must be faces 1 to 6 separated by commas";
                faces.push_back(*face);
            }
            r.roll = faces;
        }
    }
    // Checks that involve several options wait until here, so the options may come in any order.
    if (!r.haveTarget) return "--target T is needed";
    if (!r.haveTotals) return "--totals A,B is needed";
    if (r.own + r.turnPoints > kMaxPoints)
        return "--turn takes the total past " + std::to_string(kMaxPoints);
    // Only the banked total is compared: with target 1000, a total of 800 and 300 turn points
    // pass.
    if (r.own >= r.target) return "the mover's total A must be below the target";
    if (r.lastTurn && r.other < r.target)
        return "with --last-turn the other's total B must have reached the target";
    if (!r.lastTurn && r.other >= r.target) return "the other's total B must be below the target";
    if (r.turnPoints == 0 && r.dice != 6) return "a turn with 0 points has six dice to throw";
    // The default counts too: a roll of 1,5 without --dice is refused, because six faces are
    // expected.
    if (r.roll && static_cast<int>(r.roll->size()) != r.dice)
        return "--roll must give as many faces as dice thrown (" + std::to_string(r.dice) + ")";
    return std::nullopt;
}

std::string chanceText(double c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", c);
    return buf;
}

std::string thenText(coach::Then t) {
    return t == coach::Then::Roll ? "roll" : "stand";
}

}  // namespace

int runOddsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    Request r;
    if (const auto fault = parse(args, r)) {
        err << "tarnok-odds: " << *fault << "\n";
        return 2;
    }
    coach::Coach c = coach::coachFor(r.target);
    // The work happens in the condition; the loop ends once coachThink returns true.
    while (!coach::coachThink(c, coach::kWholeSolve)) {
    }
    const coach::Position at{r.own, r.other, r.turnPoints, r.dice, r.lastTurn};
    if (!r.roll) {
        out << "win: " << chanceText(coach::winChance(c, at)) << "\n";
        out << "best: " << thenText(coach::bestAction(c, at)) << "\n";
    } else {
        const coach::RollAdvice a = coach::adviseRoll(c, at, *r.roll);
        out << "win: " << chanceText(a.chance) << "\n";
        if (!a.scores) {
            out << "best: none\n";  // nothing scores: the turn is lost, there is no choice
        } else {
            // front() needs a non-empty list, so the choices are read only when the roll scores.
            const coach::Choice& best = a.choices.front();
            out << "best: keep";
            if (best.keep.empty()) out << " none";
            for (int f : best.keep)
                out << " " << f;
            out << " then " << thenText(best.then) << "\n";
        }
    }
    // This line follows the answer and leaves the status at 0.
    if (!coach::coachExact(c)) out << "approximate\n";
    return 0;
}

}  // namespace tarnok
