#include "game/scoring.h"

#include "game/narration.h"
#include "game/score_panel.h"
#include "screen/board.h"

namespace tarnok {

// Straight first (it needs all six values), then any single 1 or 5, then three of a kind.
// The triple test counts, for each die, the later dice that match it: two matches make three.
void evaluateRoll(GameState& g) {
    TurnState& t = g.turn;
    const auto& face = g.dice.face;
    t.straight = false;
    t.rollScores = false;

    bool allValues = true;
    for (int v = 1; v <= 6 && allValues; ++v) {
        bool found = false;
        for (int j = 1; j <= 6; ++j)
            if (face[j] == v) found = true;
        allValues = found;
    }
    if (allValues) {
        t.straight = true;
        t.rollScores = true;
        return;
    }

    for (int j = 1; j <= 6; ++j) {
        if (face[j] == 1 || face[j] == 5) {
            t.rollScores = true;
            return;
        }
    }

    for (int i = 1; i <= 5; ++i) {
        for (int j = i + 1; j <= 6; ++j) {
            if (face[i] != 0 && face[i] == face[j] && ++t.pairCount == 2) {
                t.rollScores = true;
                return;
            }
        }
        t.pairCount = 0;
    }
}

// How many dice of the roll show face; the person's face keys check it before any take.
int countFace(GameState& g, int face) {
    int count = 0;
    for (int j = 1; j <= 6; ++j)
        if (g.dice.face[j] == face) ++count;
    g.turn.matchCount = count;
    return count;
}

// A single 1: 100, except that the third one taken from the same roll pays the rest of
// the triple (100 + 100 + 800 = 1000) and starts the count again.
void takeSingleOne(Session& session) {
    TurnState& t = session.game.turn;
    const int before = t.turnPoints;
    if (++t.onesTaken == 3) {
        addTurnPoints(session.game, 800);
        t.onesTaken = 0;
    } else {
        addTurnPoints(session.game, 100);
    }
    moveDieToKept(session, 1);
    showTurnScore(session);
    --t.diceLeft;
    say(session.screen, setAsideSentence(session.game, 1, 1, t.turnPoints - before));
}

// A single 5: 50, and the third from the same roll 400 (three 5s make 500).
void takeSingleFive(Session& session) {
    TurnState& t = session.game.turn;
    const int before = t.turnPoints;
    if (++t.fivesTaken == 3) {
        addTurnPoints(session.game, 400);
        t.fivesTaken = 0;
    } else {
        addTurnPoints(session.game, 50);
    }
    moveDieToKept(session, 5);
    showTurnScore(session);
    --t.diceLeft;
    say(session.screen, setAsideSentence(session.game, 5, 1, t.turnPoints - before));
}

// Three 2s, 3s, 4s or 6s: 100 times the face. 1s and 5s never come here; they are taken
// singly and paid as a triple by the count above.
void takeTriple(Session& session, int face) {
    TurnState& t = session.game.turn;
    const int before = t.turnPoints;
    addTurnPoints(session.game, 100 * face);
    for (int k = 0; k < 3; ++k)
        moveDieToKept(session, face);
    showTurnScore(session);
    t.diceLeft -= 3;
    say(session.screen, setAsideSentence(session.game, face, 3, t.turnPoints - before));
}

// Removes the die's picture from the roll area (only its own columns, so the neighbours
// stay) and draws it in the next set-aside slot.
void moveDieToKept(Session& session, int face) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    DiceSet& d = g.dice;
    if (d.rollSize > 0) d.pitch = 70 / d.rollSize;
    for (int j = 1; j <= 6; ++j) {
        if (d.face[j] != face) continue;
        pauseSteps(s, 200);
        const int column = rollColumn(d.pitch, j);
        blankWindow(s, 1, column, 9, column + 10);
        d.face[j] = 0;
        break;
    }
    g.turn.mayRoll = true;
    // Six slots: every die set aside lowers diceLeft, so a seventh cannot come from a roll.
    if (d.keptCount < 6) ++d.keptCount;
    d.keptFace[d.keptCount] = face;
    const DiePlace place = placeKeptDie(d.keptCount);
    drawDieAnimated(s, g, face, place.rowBase, place.column);
}

}  // namespace tarnok
