// Temporary stand-ins for operations whose real versions are being written alongside.
// Each block goes when its real version lands; this file must be empty and deleted then.
#include "setup/saved_game.h"

namespace tarnok {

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
