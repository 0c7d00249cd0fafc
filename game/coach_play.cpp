// The coach following the game: the odds of its target, the record of every roll and
// decision, the hint and the notes on a person's message line.
#include "game/coach_play.h"

#include <algorithm>
#include <chrono>

#include "coach/game_view.h"

namespace tarnok {

namespace {

using coach::Then;

// Units of the solve worked between two looks at the keyboard: a few milliseconds at most.
constexpr long kThinkSlice = 20000;
// A burst of slices ends after this many, or once this much time has passed; between two
// bursts the game waits a moment, so that a frontend that only hears the player while it
// sleeps (the page) hears keys and a closed tab a few tens of milliseconds late at most.
constexpr int kSlicesPerBurst = 8;
constexpr std::chrono::milliseconds kBurstLength{40};
constexpr std::chrono::milliseconds kBetweenBursts{10};

bool follows(const Session& session) {
    return session.coachOn;
}

std::vector<int> sorted(std::vector<int> faces) {
    std::sort(faces.begin(), faces.end());
    return faces;
}

// The faces set aside since the roll being answered.
std::vector<int> keptSinceRoll(const Session& session) {
    const CoachRecord& r = session.coaching;
    if (r.straight) return {1, 2, 3, 4, 5, 6};
    const DiceSet& d = session.game.dice;
    std::vector<int> kept;
    for (int slot = r.keptBefore + 1; slot <= d.keptCount && slot <= 6; ++slot)
        kept.push_back(d.keptFace[slot]);
    return sorted(kept);
}

bool scores(const std::vector<int>& faces) {
    std::array<int, 7> count{};
    for (int f : faces)
        ++count[f];
    if (count[1] > 0 || count[5] > 0) return true;
    return std::any_of(count.begin() + 1, count.end(), [](int n) { return n >= 3; });
}

bool personToMove(const Session& session) {
    return !session.game.computerToMove;
}

// The cost of a decision and the part of it at fault, against the ranked moves from it.
coach::ChoiceCost costOf(coach::Coach& odds, const Decision& d,
                         const std::vector<RankedMove>& ranked) {
    if (!d.faces.empty()) {
        const coach::RollAdvice advice = adviseRoll(odds, d.at, d.faces);
        return choiceCost(advice, d.keep, d.then, kNotedLoss);
    }
    // No roll to answer: roll or stand was the whole decision.
    coach::ChoiceCost cost;
    for (const RankedMove& r : ranked)
        if (r.move.then == d.then) {
            cost.found = true;
            cost.lost = cost.thenCost = ranked.front().move.chance - r.move.chance;
            cost.fault = cost.lost > kNotedLoss ? coach::Fault::Then : coach::Fault::None;
        }
    return cost;
}

// Judges the decision just made and keeps the note when it gave enough away.
void judge(Session& session, const Decision& d) {
    if (!session.odds || !coachReady(*session.odds) || !personToMove(session)) return;
    coach::Coach& odds = *session.odds;
    const std::vector<RankedMove> ranked = rankedMoves(odds, d.at, d.faces, {});
    if (ranked.empty()) return;
    const coach::ChoiceCost cost = costOf(odds, d, ranked);
    if (!cost.found || cost.fault == coach::Fault::None) return;
    CoachNote note;
    note.fault = cost.fault;
    note.givenAway = cost.lost;
    note.approximate = approximateOdds(session);
    note.chosen.setAside = d.keep;
    note.chosen.then = d.then;
    for (const RankedMove& r : ranked)
        if (r.keep == d.keep && r.move.then == d.then) note.chosen.diceToThrow = r.move.diceToThrow;
    // Told after the move, the best is what the whole answer to the roll would have been;
    // with the keep it had, only the roll or stand that should have followed it.
    const RankedMove& best = ranked.front();
    note.better = best.move;
    note.better.setAside = best.keep != d.keep ? best.keep : std::vector<int>{};
    session.coaching.note = noteLine(note);
    session.coaching.noteSentence = noteSentence(note);
}

void closeDecision(Session& session, Then then) {
    CoachRecord& r = session.coaching;
    Decision d;
    d.seat = session.game.currentSeat;
    d.then = then;
    if (r.answering) {
        d.at = r.roll.from;
        d.faces = r.roll.faces;
        d.keep = keptSinceRoll(session);
    } else {
        d.at = positionNow(session);
    }
    r.answering = false;
    r.decisions.push_back(d);
    judge(session, d);
}

void overlay(Session& session, const std::string& text) {
    TextScreen& s = session.screen;
    CoachRecord& r = session.coaching;
    if (!r.overlaid) {
        const Page& page = s.pages[s.activePage];
        for (int i = 0; i < kCoachColumns; ++i)
            r.under[i] = cellAt(page, 17, 47 + i);
        r.overlaid = true;
    }
    const int row = cursorRow(s);
    const int column = cursorColumn(s);
    const int foreground = s.foreground;
    const int background = s.background;
    setColor(s, 7, 0);
    moveCursor(s, 17, 47);
    printSpaces(s, kCoachColumns);
    moveCursor(s, 17, 62 - static_cast<int>(text.size()) / 2);
    print(s, text);
    setColor(s, foreground, background);
    moveCursor(s, row, column);
}

}  // namespace

void coachGameStarts(Session& session) {
    session.coaching = CoachRecord{};
    if (!session.coachOn && !session.expertOpponent) return;
    const GameState& g = session.game;
    // A game loaded with dice thrown and none of them set aside yet is answering that roll.
    if (!g.turn.mayRoll) {
        CoachRecord& r = session.coaching;
        for (int i = 1; i <= 6; ++i)
            if (g.dice.face[i] != 0) r.roll.faces.push_back(g.dice.face[i]);
        r.roll.faces = sorted(r.roll.faces);
        r.roll.seat = g.currentSeat;
        r.roll.from = positionNow(session);
        r.roll.from.diceToThrow = static_cast<int>(r.roll.faces.size());
        r.keptBefore = g.dice.keptCount;
        r.answering = scores(r.roll.faces) && !r.roll.faces.empty();
    }
    if (coachReady(oddsOfTheTarget(session))) return;
    session.screen.idleWork = [&session] {
        return session.odds && !coachThink(*session.odds, kThinkSlice);
    };
}

coach::Coach& oddsOfTheTarget(Session& session) {
    const int target = session.game.targetScore;
    if (!session.odds || session.odds->targetScore != target)
        session.odds = std::make_unique<coach::Coach>(coach::coachFor(target));
    return *session.odds;
}

coach::Coach& readyOdds(Session& session) {
    coach::Coach& odds = oddsOfTheTarget(session);
    while (!coachThink(odds, 1'000'000)) {
    }
    return odds;
}

bool thinkABurst(Session& session) {
    coach::Coach& odds = oddsOfTheTarget(session);
    Backend& backend = *session.screen.backend;
    const std::chrono::microseconds start = backend.timeOfDay();
    for (int i = 0; i < kSlicesPerBurst; ++i) {
        if (coachThink(odds, kThinkSlice)) return true;
        const std::chrono::microseconds spent = backend.timeOfDay() - start;
        if (spent < std::chrono::microseconds(0) || spent >= kBurstLength) break;
    }
    return false;
}

coach::Coach* expertOdds(Session& session) {
    TextScreen& s = session.screen;
    coach::Coach& odds = oddsOfTheTarget(session);
    if (coachReady(odds)) return &odds;
    say(s, "The expert is thinking.");
    setKeyPlace(s, KeyPlace::None);
    std::string shown;
    // Keys typed meanwhile stay for the person's turn, as they do through the expert's pauses.
    const std::chrono::microseconds step = std::max(s.pauseStep, std::chrono::microseconds(1));
    const int steps = std::max(1, static_cast<int>(kBetweenBursts / step));
    while (!thinkABurst(session)) {
        const std::string line = expertThinkingLine(coachProgress(odds));
        if (line != shown) overlay(session, line);
        shown = line;
        pauseSteps(s, steps);
        if (stopRequested(s) || hangingUp(s)) {
            liftCoachText(session);
            return nullptr;
        }
    }
    liftCoachText(session);
    return &odds;
}

coach::Position positionNow(Session& session) {
    const GameState& g = session.game;
    coach::Position p = coach::viewOf(g).position;
    p.turnPoints = g.turn.turnPoints;
    p.diceToThrow = g.turn.diceLeft % 6 == 0 ? 6 : g.turn.diceLeft;
    return p;
}

bool approximateOdds(Session& session) {
    return coach::viewOf(session.game).approximate || (session.odds && !coachExact(*session.odds));
}

std::vector<RankedMove> rankedMoves(coach::Coach& odds, const coach::Position& at,
                                    const std::vector<int>& faces,
                                    const std::vector<int>& alreadyKept) {
    std::vector<RankedMove> ranked;
    if (faces.empty()) {
        ranked.push_back({{}, {{}, Then::Roll, at.diceToThrow, chanceIf(odds, at, Then::Roll)}});
        ranked.push_back({{}, {{}, Then::Stand, at.diceToThrow, chanceIf(odds, at, Then::Stand)}});
        // Standing wins an exact tie, as the coach's own best action does.
        if (ranked[1].move.chance >= ranked[0].move.chance) std::swap(ranked[0], ranked[1]);
        return ranked;
    }
    const coach::RollAdvice advice = adviseRoll(odds, at, faces, alreadyKept);
    for (const coach::Choice& c : advice.choices) {
        RankedMove m{sorted(c.keep), {{}, c.then, c.diceToThrow, c.chance}};
        std::vector<int> rest = alreadyKept;
        std::sort(rest.begin(), rest.end());
        std::set_difference(m.keep.begin(), m.keep.end(), rest.begin(), rest.end(),
                            std::back_inserter(m.move.setAside));
        ranked.push_back(m);
    }
    return ranked;
}

void coachRollStarts(Session& session) {
    if (!follows(session)) return;
    closeDecision(session, Then::Roll);
    session.coaching.roll.from = positionNow(session);
}

void coachRollEnds(Session& session) {
    if (!follows(session)) return;
    CoachRecord& r = session.coaching;
    const GameState& g = session.game;
    r.roll.seat = g.currentSeat;
    r.roll.faces.clear();
    for (int i = 1; i <= 6; ++i)
        if (g.dice.face[i] != 0) r.roll.faces.push_back(g.dice.face[i]);
    r.roll.faces = sorted(r.roll.faces);
    r.throws.push_back(r.roll);
    r.keptBefore = g.dice.keptCount;
    r.straight = r.roll.faces == std::vector<int>{1, 2, 3, 4, 5, 6};
    r.answering = scores(r.roll.faces);
}

void coachStands(Session& session) {
    if (!follows(session)) return;
    closeDecision(session, Then::Stand);
}

void showHint(Session& session) {
    CoachRecord& r = session.coaching;
    coach::Coach& odds = oddsOfTheTarget(session);
    if (!coachReady(odds)) {
        overlay(session, thinkingLine(coachProgress(odds)));
        say(session.screen, "The coach is still thinking.");
        return;
    }
    const bool approximate = approximateOdds(session);
    const std::vector<RankedMove> ranked =
        r.answering ? rankedMoves(odds, r.roll.from, r.roll.faces, keptSinceRoll(session))
                    : rankedMoves(odds, positionNow(session), {}, {});
    if (ranked.empty()) return;
    std::vector<CoachMove> next;
    for (std::size_t i = 1; i < ranked.size() && next.size() < 2; ++i)
        next.push_back(ranked[i].move);
    // H again and again: the best, then the two next best, then the best again.
    std::vector<std::string> lines = {hintLine(ranked.front().move, approximate)};
    for (std::string& line : alternativesLines(next, approximate))
        lines.push_back(std::move(line));
    const std::size_t at = static_cast<std::size_t>(r.hintsInARow) % lines.size();
    ++r.hintsInARow;
    overlay(session, lines[at]);
    say(session.screen, at == 0 ? hintSentence(ranked.front().move, approximate)
                                : alternativesSentence(next, approximate));
}

void showNote(Session& session) {
    CoachRecord& r = session.coaching;
    if (r.note.empty()) return;
    overlay(session, r.note);
    say(session.screen, r.noteSentence);
    r.note.clear();
}

void showNoteBeforeTurnEnds(Session& session) {
    if (session.coaching.note.empty()) return;
    showNote(session);
    // Up a while, as the stand message is, or until a key, which it uses up.
    setKeyPlace(session.screen, KeyPlace::None);
    waitSecondsOrKey(session.screen, 3);
    liftCoachText(session);
}

void liftCoachText(Session& session) {
    CoachRecord& r = session.coaching;
    if (!r.overlaid) return;
    Page& page = session.screen.pages[session.screen.activePage];
    for (int i = 0; i < kCoachColumns; ++i)
        page[16][46 + i] = r.under[i];
    r.overlaid = false;
}

}  // namespace tarnok
