// Temporary stand-ins for operations whose real versions are being written alongside.
// Each block goes when its real version lands; this file must be empty and deleted then.
#include "game/game_loop.h"
#include "screen/board.h"
#include "screen/keys.h"
#include "setup/saved_game.h"

namespace tarnok {

// --- game loop (game/): holds the board until Esc ---
Flow runGame(Session& session) {
    std::string key;
    while (waitForKey(session.screen, key))
        if (key == kKeyEsc) return Flow::Quit;
    return Flow::Stop;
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

}  // namespace tarnok
