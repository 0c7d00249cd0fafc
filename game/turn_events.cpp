#include "game/turn_events.h"

#include <string>

#include "game/coach_play.h"
#include "game/game_loop.h"
#include "game/narration.h"
#include "game/score_panel.h"
#include "game/scoring.h"

namespace tarnok {

namespace {

void printAt(TextScreen& s, int row, int column, std::string_view text) {
    moveCursor(s, row, column);
    print(s, text);
}

// The chevrons of the banner at three columns on each side of the word.
void printChevrons(TextScreen& s, int firstLeft, int firstRight) {
    for (int k = 0; k < 3; ++k) {
        printAt(s, 17, firstLeft + 2 * k, "\xAE");
        printAt(s, 17, firstRight + 2 * k, "\xAF");
    }
}

}  // namespace

// Needs no key: the points are added and the dice set aside, and the player is back at
// the prompt with six dice to throw (standing is allowed too).
void awardStraight(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    setKeyPlace(s, KeyPlace::None);
    moveCursor(s, 17, 48);
    print(s, "STRAIGHT = ");
    setForeground(s, 31);
    print(s, "1500");
    setColor(s, 7, 0);
    print(s, " & ROLL AGAIN!");
    for (int round = 0; round < 4; ++round)
        for (int hz = 37; hz <= 207; hz += 10)
            tone(s, hz, 1);
    addTurnPoints(g, 1500);
    showTurnScore(session);
    say(s, straightSentence(g));
    waitSecondsOrKey(s, 3);
    moveCursor(s, 17, 48);
    printSpaces(s, 29);
    for (int face = 1; face <= 6; ++face)
        moveDieToKept(session, face);
    g.dice.keptCount = 0;
    g.turn.diceLeft = 6;
    g.turn.mayRoll = true;
}

// The word blinks between dim and bright while the chevrons flash alternately in the even
// and odd columns, for 20 cycles or until a key (which is swallowed).
void noScoreEvent(Session& session) {
    TextScreen& s = session.screen;
    setKeyPlace(s, KeyPlace::None);
    say(s, noScoreSentence(session.game.turn.turnPoints));
    setColor(s, 7, 0);
    int flashes = 0;
    setColor(s, 15, 0);
    moveCursor(s, 17, 47);
    tabTo(s, 52);
    print(s, session.eventBanner + " ");
    tone(s, 100, 8);
    tone(s, 82, 5);
    for (;;) {
        setColor(s, 7, 0);
        printAt(s, 17, 60, "TARNOK");
        setColor(s, 15, 0);
        printChevrons(s, 52, 68);
        pauseSteps(s, 90);
        setColor(s, 7, 0);
        printChevrons(s, 52, 68);
        pauseSteps(s, 90);
        setColor(s, 15, 0);
        printAt(s, 17, 60, "TARNOK");
        printChevrons(s, 53, 69);
        pauseSteps(s, 90);
        setColor(s, 7, 0);
        printChevrons(s, 53, 69);
        pauseSteps(s, 30);
        if (!pollKey(s).empty() || stopRequested(s) || hangingUp(s)) break;
        if (++flashes >= 20) break;
    }
    setColor(s, 7, 0);
    session.game.turn.turnPoints = 0;
    showTurnScore(session);
    moveCursor(s, 17, 52);
    printSpaces(s, 23);
}

namespace {

// " Stand with 0 points? (Yes/No)" across columns 47-76, the 0, Y and N bright.
void askStandWithNothing(TextScreen& s) {
    moveCursor(s, 17, 47);
    print(s, " Stand with ");
    setForeground(s, 15);
    print(s, "0");
    setForeground(s, 7);
    print(s, " points? (");
    setForeground(s, 15);
    print(s, "Y");
    setForeground(s, 7);
    print(s, "es/");
    setForeground(s, 15);
    print(s, "N");
    setForeground(s, 7);
    print(s, "o)");
}

}  // namespace

// Standing with nothing is allowed but asked about first, since it throws the turn away.
// The stand message stays until the next turn starts; reaching the target exactly
// breaks the mark, but only once: in the final round no stand does.
Flow stand(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    TurnState& t = g.turn;
    if (t.turnPoints == 0) {
        askStandWithNothing(s);
        bool no = false;
        setKeyPlace(s, KeyPlace::YesNo);
        say(s, standQuestion());
        for (;;) {
            std::string key;
            if (!waitForKey(s, key)) {
                // The player has gone: No keeps the turn as it is, to be saved at the prompt.
                if (!hangingUp(s)) return Flow::Stop;
                key = "N";
            }
            const auto at =
                key.size() == 1 ? std::string_view("yYnN").find(key[0]) : std::string_view::npos;
            if (at != std::string_view::npos) {
                no = at >= 2;
                break;
            }
            beep(s);
            say(s, answerRefusedSentence(key));
        }
        t.standDeclined = no;
        moveCursor(s, 17, 47);
        printSpaces(s, 31);
        if (no) {
            say(s, standDeclinedSentence());
            return Flow::Continue;
        }
    }

    // The message stays up a while, or until a key, which it uses up.
    setKeyPlace(s, KeyPlace::None);
    coachStands(session);
    Player& player = g.players[g.currentSeat];
    player.total += t.turnPoints;
    say(s, standSentence(g, t.turnPoints));
    const std::string message = "Stand with" + numberText(t.turnPoints) + " points.";
    moveCursor(s, 17, 47);
    tabTo(s, 62 - static_cast<int>(message.size()) / 2);
    print(s, message);
    tabTo(s, 75);
    t.turnPoints = 0;
    showTurnScore(session);
    waitSecondsOrKey(s, 3);
    // The coach's note of the stand, before the mark's announcement clears the board.
    showNoteBeforeTurnEnds(session);
    if (!g.finalRound && player.total >= g.targetScore) return announceMark(session);
    return Flow::Continue;
}

}  // namespace tarnok
