#include "game/roll.h"

#include "game/coach_play.h"
#include "game/narration.h"
#include "screen/board.h"

namespace tarnok {

namespace {

// floor(random * sides): 0 to sides - 1.
int draw(TextScreen& s, int sides) {
    return static_cast<int>(random(s) * sides);
}

}  // namespace

// A roll forbids the next one until a die is set aside and restarts the per-roll counts.
// With no dice left (or a fresh six) all six are thrown and the set-aside area empties;
// the turn keeps its points. The dice of a straight leave the set-aside area here too.
void rollDice(Session& session) {
    TextScreen& s = session.screen;
    TurnState& t = session.game.turn;
    DiceSet& d = session.game.dice;
    coachRollStarts(session);
    t.mayRoll = false;
    t.onesTaken = 0;
    d.rollSize = t.diceLeft;
    t.fivesTaken = 0;
    t.pairCount = 0;
    if (t.diceLeft % 6 == 0) {
        t.diceLeft = 6;
        d.keptCount = 0;
        clearKeptArea(s);
        d.rollSize = 6;
        d.keptFace.fill(0);
    }
    d.face.fill(0);
    if (t.straight) {
        t.straight = false;
        clearKeptArea(s);
    }
    for (int i = 1; i <= t.diceLeft; ++i)
        d.face[i] = draw(s, 6) + 1;
    clearRollArea(s);
    animateRoll(session);
    say(s, rollSentence(session.game));
    coachRollEnds(session);
}

// The random draws come in a fixed order (all faces, then all row offsets, then one tilt
// per die as it is drawn), so a scripted test can choose every one of them.
void animateRoll(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    DiceSet& d = g.dice;
    const int n = g.turn.diceLeft;
    d.pitch = 70 / n;
    for (int i = 1; i <= n; ++i)
        d.rowOffset[i] = draw(s, 6);
    for (int i = 1; i <= n; ++i) {
        d.tilt[i] = draw(s, 2) + 1;
        drawDieAnimated(s, g, d.face[i], d.rowOffset[i], rollColumn(d.pitch, i));
    }
}

}  // namespace tarnok
