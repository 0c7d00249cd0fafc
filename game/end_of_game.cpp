// The screens that close a stage of the game (the broken mark, the winner) and the full
// redraw of the game screen that follows the first of them and every load.
#include <string>

#include "game/coach_review.h"
#include "game/game_loop.h"
#include "game/narration.h"
#include "game/score_panel.h"
#include "screen/board.h"
#include "screen/keys.h"
#include "setup/setup_narration.h"

namespace tarnok {

namespace {

int halfLength(const std::string& text) {
    return static_cast<int>(text.size()) / 2;
}

}  // namespace

// The mark is broken once per game; the final round starts here and the board comes back
// with the dice areas empty.
Flow announceMark(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    const Player& player = g.players[g.currentSeat];
    g.markBreaker = g.currentSeat;
    clearKeptArea(s);
    clearRollArea(s);
    clearScreen(s);
    g.finalRound = true;
    moveCursor(s, 12, 40 - halfLength(player.name));
    printLine(s, player.name);
    moveCursor(s, 13, 18);
    print(s, "HAS BROKEN THE" + numberText(g.targetScore) + " MARK WITH A SCORE OF" +
                 numberText(player.total) + ".");
    moveCursor(s, 15, 25);
    print(s, "BEGINNING FINAL ROUND OF PLAY!");
    moveCursor(s, 25, 28);
    setForeground(s, 23);
    print(s, "Press any key to continue.");
    setColor(s, 7, 0);
    setKeyPlace(s, KeyPlace::Continue);
    say(s, markSentence(g));
    say(s, anyKeyPrompt());
    std::string key;
    // When the player has gone, the game runs on to the next turn prompt, to be saved there.
    if (!waitForKey(s, key) && !hangingUp(s)) return Flow::Stop;
    setKeyPlace(s, KeyPlace::None);
    g.dice.face.fill(0);
    g.dice.keptFace.fill(0);
    redrawGameScreen(session);
    return Flow::Continue;
}

// The highest total wins. Only a strictly higher total replaces the best found so far, so
// the breaker keeps a tie and otherwise the lowest seat among equals wins.
Flow announceWinner(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    int winner = g.markBreaker;
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        if (g.players[seat].total > g.players[winner].total) winner = seat;
    g.markBreaker = winner;
    const Player& player = g.players[winner];

    clearScreen(s);
    moveCursor(s, 12, 31 - halfLength(player.name));
    print(s, player.name);
    printLine(s, " WINS THE GAME WITH");
    moveCursor(s, 13, 1);
    tabTo(s, 29 - halfLength(numberText(player.total)));
    print(s, "A FINAL SCORE OF");
    printNumber(s, player.total);
    print(s, "POINTS.");
    moveCursor(s, 25, 18);
    print(s, "Press any key to play again (or ");
    setColor(s, 15, 0);
    print(s, "Esc");
    setColor(s, 7, 0);
    print(s, " to quit).");

    setKeyPlace(s, KeyPlace::Winner);
    say(s, winnerSentence(g));
    say(s, winnerPrompt());
    std::string key;
    // The review below comes when the coach is ready; the screen answers keys meanwhile.
    const bool answered = session.coachOn ? waitForKeyWithReview(session, key) : waitForKey(s, key);
    if (!answered) return Flow::Stop;
    return key == kKeyEsc ? Flow::Exit : Flow::Restart;
}

// Rebuilds the game screen from the state alone. The set-aside dice are drawn up to the
// first empty slot, which also recounts keptCount after a load.
void redrawGameScreen(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    DiceSet& d = g.dice;
    clearScreen(s);
    drawBoard(s, g);
    drawTurnLabel(s, g);
    showTurnScore(session);
    d.keptCount = 0;
    for (int i = 1; i <= 6 && d.keptFace[i] != 0; ++i) {
        ++d.keptCount;
        const DiePlace place = placeKeptDie(d.keptCount);
        drawDieAnimated(s, g, d.keptFace[i], place.rowBase, place.column);
    }
    for (int i = 1; i <= 6; ++i)
        if (d.face[i] != 0)
            drawDieAnimated(s, g, d.face[i], d.rowOffset[i], rollColumn(d.pitch, i));
}

}  // namespace tarnok
