#include "game/turn.h"

#include "game/coach_play.h"
#include "game/narration.h"
#include "game/roll.h"
#include "game/score_panel.h"
#include "game/scoring.h"
#include "game/turn_events.h"
#include "screen/board.h"
#include "screen/keys.h"
#include "screen/totals_screen.h"
#include "setup/game_menu.h"

namespace tarnok {

// straight, rowOffset, tilt and pitch are left alone: the next roll replaces them.
void startTurn(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    TurnState& t = g.turn;
    moveCursor(s, 17, 47);
    printSpaces(s, 30);
    clearKeptArea(s);
    clearRollArea(s);
    t.onesTaken = 0;
    t.fivesTaken = 0;
    t.mayRoll = true;
    t.turnPoints = 0;
    t.diceLeft = 6;
    g.dice.keptCount = 0;
    g.dice.rollSize = 0;
    drawTurnLabel(s, g);
    showTurnScore(session);
    g.dice.face.fill(0);
    g.dice.keptFace.fill(0);
    showCursor(s, false);
    say(s, turnSentence(g));
}

namespace {

constexpr int kEnter = 13;

enum class RollOutcome { Scores, Ends };

// A roll goes on to the straight, to the prompt with dice to set aside, or ends the turn.
RollOutcome rollAndJudge(Session& session) {
    // The throw and what follows it are animations; a key then may be swallowed.
    setKeyPlace(session.screen, KeyPlace::None);
    rollDice(session);
    evaluateRoll(session.game);
    if (session.game.turn.straight) {
        awardStraight(session);
        return RollOutcome::Scores;
    }
    if (session.game.turn.rollScores) return RollOutcome::Scores;
    noScoreEvent(session);
    return RollOutcome::Ends;
}

// A digit names a face, not a position. 1s and 5s go one per press (a third from the same
// roll pays the triple); the other faces only as three of a kind. Anything else beeps.
void setAsideFace(Session& session, int face) {
    GameState& g = session.game;
    g.turn.selectedFace = face;
    const int matches = countFace(g, face);
    if (matches == 0 || (face != 1 && face != 5 && matches < 3)) {
        beep(session.screen);
        say(session.screen, faceRefusedSentence(g, face));
    } else if (face == 1) {
        takeSingleOne(session);
    } else if (face == 5) {
        takeSingleFive(session);
    } else {
        takeTriple(session, face);
    }
}

}  // namespace

// Nothing is printed while waiting; every key that is not allowed now beeps and is ignored.
// Enter and R roll only when a die has been set aside since the last roll; otherwise they
// fall through to the beep like any other stray key.
Flow runTurnPrompt(Session& session) {
    TextScreen& s = session.screen;
    TurnState& t = session.game.turn;
    for (;;) {
        setKeyPlace(s, KeyPlace::Turn);
        std::string key;
        // The one place of a turn where the game can be saved as it stands.
        if (!waitForKey(s, key)) return hangingUp(s) ? Flow::HangUp : Flow::Stop;
        liftCoachText(session);
        if (key == kKeyEsc) {
            const Flow f = openGameMenu(session);
            if (f != Flow::Continue) return f;
            say(s, turnResumedSentence(session.game));
            continue;
        }
        int code = keyCode(key);
        if (code >= 'a' && code <= 'z') code -= 32;
        if (code != 'H') session.coaching.hintsInARow = 0;
        if (code == 'H' && session.coachOn) {
            showHint(session);
            continue;
        }
        if ((code == kEnter || code == 'R') && t.mayRoll) {
            if (rollAndJudge(session) == RollOutcome::Ends) {
                showNoteBeforeTurnEnds(session);
                return Flow::Continue;
            }
            showNote(session);
            continue;
        }
        if (code == 'S') {
            const Flow f = stand(session);
            if (f != Flow::Continue) return f;
            if (!t.standDeclined) return Flow::Continue;
            t.standDeclined = false;
            continue;
        }
        if (code == 'T') {
            const Flow f = showTotals(session);
            if (f != Flow::Continue) return f;
            say(s, turnResumedSentence(session.game));
            continue;
        }
        if (code < '1' || code > '6') {
            beep(s);
            say(s, code == kEnter || code == 'R' ? rollRefusedSentence(key)
                                                 : turnKeyRefusedSentence(key));
            continue;
        }
        setAsideFace(session, code - '0');
    }
}

}  // namespace tarnok
