// The computer's turn: one roll per step, the dice it sets aside and when it stands.
#include "game/computer.h"

#include "game/roll.h"
#include "game/scoring.h"
#include "game/turn_events.h"

namespace tarnok {

namespace {

constexpr StepResult kRollOn{StepEnd::RollOn, Flow::Continue};

int& selected(Session& session) {
    return session.game.turn.selectedFace;
}

void takeOne(Session& session) {
    selected(session) = 1;
    takeSingleOne(session);
}

void takeFive(Session& session) {
    selected(session) = 5;
    takeSingleFive(session);
}

void takeThree(Session& session, int face) {
    selected(session) = face;
    takeTriple(session, face);
}

// Banks whatever 1s and 5s are still lying in the roll, then stands.
StepResult standSequence(Session& session) {
    takeAllOnesAndFives(session);
    return {StepEnd::TurnOver, stand(session)};
}

StepResult afterDecision(Session& session) {
    decideRollAgain(session);
    return session.computer.rollAgain ? kRollOn : standSequence(session);
}

// Every die of the roll scores: take them all, in position order, and throw six again.
// A 2, 3, 4 or 6 here is always the first die of its triple.
StepResult takeAll(Session& session) {
    const auto& face = session.game.dice.face;
    const int n = session.game.turn.diceLeft;
    for (int i = 1; i <= n; ++i) {
        if (face[i] == 0) continue;
        if (face[i] == 1)
            takeOne(session);
        else if (face[i] == 5)
            takeFive(session);
        else
            takeThree(session, face[i]);
    }
    return kRollOn;
}

// Two triples: two faces are taken whole; six 1s or 5s go singly, slowly enough to count.
StepResult takeTwoTriples(Session& session) {
    const ComputerPlayer& c = session.computer;
    if (c.firstTripleFace != c.secondTripleFace) return takeAll(session);
    const int face = c.firstTripleFace;
    if (face == 1 || face == 5) {
        for (int k = 0; k < 6; ++k) {
            face == 1 ? takeOne(session) : takeFive(session);
            pauseSteps(session.screen, 100);
        }
    } else {
        takeThree(session, face);
        takeThree(session, face);
    }
    return kRollOn;
}

// One triple (not of 2s): take it, then the 1s, and the 5s unless behind in the final round.
StepResult tripleRule(Session& session) {
    const GameState& g = session.game;
    ComputerPlayer& c = session.computer;
    const int face = c.firstTripleFace;
    for (int k = 0; k < 3 && (face == 1 || face == 5); ++k)
        face == 1 ? takeOne(session) : takeFive(session);
    if (face != 1 && face != 5) takeThree(session, face);
    c.mustRoll = g.finalRound && g.players[0].total + g.turn.turnPoints <= g.players[1].total;
    takeOnesAndFives(session);
    return afterDecision(session);
}

// No triple, or a triple of 2s: the 1s first; a second 5 is taken only with enough points,
// and three 2s are kept as a last resort. With two 1s and the right number of 5s in play
// the 5s go too.
StepResult singlesRule(Session& session) {
    ComputerPlayer& c = session.computer;
    GameState& g = session.game;
    int ones = 0;
    for (int i = 1; i <= 6; ++i)
        if (g.dice.face[i] == 1) ++ones;
    c.onesThisStep = ones;
    for (int k = 0; k < ones; ++k)
        takeOne(session);
    if (ones != 0) {
        if (ones == 2) {
            countFivesInPlay(session);
            const int wanted = g.turn.diceLeft < 4 ? 1 : 2;
            if (c.fivesSeen == wanted) {
                takeOnesAndFives(session);
                return afterDecision(session);
            }
        }
        if (c.firstTripleFace == 2) takeThree(session, 2);
        return afterDecision(session);
    }
    for (int i = 1; i <= 6; ++i) {
        if (g.dice.face[i] != 5) continue;
        const bool secondWorthIt = c.fivesSeen == 1 && g.turn.turnPoints > 150 && !c.mustRoll;
        if (c.fivesSeen == 0 || secondWorthIt) takeFive(session);
        ++c.fivesSeen;
    }
    if (c.firstTripleFace == 2) takeThree(session, 2);
    return afterDecision(session);
}

}  // namespace

// One roll: the pause, the final-round stand, the throw and the two-second look that lets
// a watcher see it, then the rules in order of precedence.
StepResult computerStep(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    ComputerPlayer& c = session.computer;
    pauseSteps(s, session.computerPause);
    if (stopRequested(s)) return {StepEnd::TurnOver, Flow::Stop};
    if (g.finalRound && g.players[0].total + g.turn.turnPoints >= g.players[1].total)
        return standSequence(session);
    c.fivesSeen = 0;
    c.onesThisStep = 0;
    rollDice(session);
    evaluateRoll(g);
    if (!g.turn.rollScores) {
        noScoreEvent(session);
        return {StepEnd::TurnOver, Flow::Continue};
    }
    waitSecondsOrKey(s, 2);
    findTriples(session);
    if (c.secondTripleFace != 0) return takeTwoTriples(session);
    if (g.turn.straight) {
        awardStraight(session);
        return kRollOn;
    }
    allDiceScore(session);
    if (c.allScore) return takeAll(session);
    if (c.firstTripleFace != 0 && c.firstTripleFace != 2) return tripleRule(session);
    return singlesRule(session);
}

Flow playComputerTurn(Session& session) {
    // Only watched: a key at most cuts a look short.
    setKeyPlace(session.screen, KeyPlace::None);
    for (;;) {
        const StepResult r = computerStep(session);
        if (r.end == StepEnd::TurnOver) return r.flow;
    }
}

}  // namespace tarnok
