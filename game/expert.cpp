#include "game/expert.h"

#include <array>

#include "coach/coach.h"
#include "game/coach_play.h"
#include "game/computer.h"
#include "game/roll.h"
#include "game/scoring.h"
#include "game/turn_events.h"

namespace tarnok {

namespace {

using coach::Then;

// Sets aside the faces of the coach's answer: 1s and 5s one at a time (the third of a roll
// pays the rest of its triple), the other faces three at a time.
void setAside(Session& session, const std::vector<int>& keep) {
    std::array<int, 7> count{};
    for (int face : keep)
        ++count[face];
    for (int face = 1; face <= 6; ++face) {
        session.game.turn.selectedFace = face;
        if (face == 1 || face == 5) {
            for (int k = 0; k < count[face]; ++k)
                face == 1 ? takeSingleOne(session) : takeSingleFive(session);
        } else {
            for (int k = 0; k + 3 <= count[face]; k += 3)
                takeTriple(session, face);
        }
    }
}

std::vector<int> thrownFaces(const GameState& g) {
    std::vector<int> faces;
    for (int i = 1; i <= 6; ++i)
        if (g.dice.face[i] != 0) faces.push_back(g.dice.face[i]);
    return faces;
}

// Every die of the roll that scores: the 1s, the 5s and the whole triples of the others.
std::vector<int> scoringDice(const GameState& g) {
    std::array<int, 7> count{};
    for (int face : thrownFaces(g))
        ++count[face];
    std::vector<int> keep;
    for (int face = 1; face <= 6; ++face) {
        const int n = face == 1 || face == 5 ? count[face] : count[face] / 3 * 3;
        keep.insert(keep.end(), static_cast<std::size_t>(n), face);
    }
    return keep;
}

}  // namespace

Flow playExpertTurn(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    // Its moves must not depend on how long anyone thought: the odds are finished first.
    // Once the player has gone nobody waits for them: the classic computer plays the turn,
    // so that the game reaches its save point at once.
    coach::Coach* ready = expertOdds(session);
    if (ready == nullptr) return stopRequested(s) ? Flow::Stop : playComputerTurn(session);
    coach::Coach& odds = *ready;
    for (;;) {
        pauseSteps(s, session.computerPause);
        if (stopRequested(s)) return Flow::Stop;
        const coach::Position from = positionNow(session);
        rollDice(session);
        evaluateRoll(g);
        if (!g.turn.rollScores) {
            noScoreEvent(session);
            return Flow::Continue;
        }
        waitSecondsOrKey(s, 2);
        const coach::RollAdvice advice = adviseRoll(odds, from, thrownFaces(g));
        // The coach answers every roll that scores; were it ever not to, the turn is banked
        // with every scoring die rather than left hanging.
        const bool advised = !advice.choices.empty();
        Then then = advised ? advice.choices.front().then : Then::Stand;
        if (g.turn.straight) {
            awardStraight(session);
        } else {
            std::vector<int> keep = advised ? advice.choices.front().keep : scoringDice(g);
            // Standing with nothing would ask the question a person is asked.
            if (keep.empty() && g.turn.turnPoints == 0) keep = scoringDice(g);
            setAside(session, keep);
        }
        if (then == Then::Stand || !g.turn.mayRoll) return stand(session);
    }
}

}  // namespace tarnok
