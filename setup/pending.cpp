// Temporary stand-ins for operations whose real versions are being written alongside.
// Each block goes when its real version lands; this file must be empty and deleted then.
#include "game/game_loop.h"
#include "screen/board.h"
#include "screen/keys.h"
#include "setup/program.h"
#include "setup/saved_game.h"

namespace tarnok {

// --- game loop (game/) ---
Flow runGame(Session&) {
    return Flow::Quit;
}
Flow resumeTurn(Session&) {
    return Flow::Quit;
}
void redrawGameScreen(Session& session) {
    clearScreen(session.screen);
    drawBoard(session.screen, session.game);
}

// --- saved games ---
Flow saveGame(Session&) {
    return Flow::Restart;
}
Flow loadGame(Session&) {
    return Flow::Restart;
}
Flow continueLoadedGame(Session&) {
    return Flow::Quit;
}

// --- program: the board with a turn label and a few dice, until Esc ---
int runProgram(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    g.playerCount = 2;
    g.players[1].name = "ANN";
    g.players[2].name = "BOB";
    g.currentSeat = 1;
    g.targetScore = 10000;
    clearScreen(s);
    drawBoard(s, g);
    drawTurnLabel(s, g);
    const int faces[] = {1, 2, 3, 4, 5, 6};
    for (int i = 1; i <= 6; ++i)
        drawDieAnimated(s, g, faces[i - 1], i % 3, rollColumn(11, i));
    drawDieAnimated(s, g, 5, placeKeptDie(1).rowBase, placeKeptDie(1).column);
    std::string key;
    while (waitForKey(s, key))
        if (key == kKeyEsc) break;
    setColor(s, 7, 0);
    clearScreen(s);
    return 0;
}

}  // namespace tarnok
