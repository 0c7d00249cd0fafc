#pragma once

#include <string>

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Where the file of game n is read and written: in the session's folder for saved games,
// or the current directory when it has none.
std::string savedGamePath(const Session& session, int gameNumber);

// Asks for a game number 1-99 on row 13. Continue with the number, or with 0 when the
// player cancelled with Esc; Stop.
Flow askGameNumber(Session& session, int& gameNumber);
// Writes the game in progress under a number the player chooses, then starts over
// (Restart). Continue when the player cancelled or the save failed and was reported: the
// game goes on where the menu was opened.
Flow saveGame(Session& session);
// Reads a saved game into the session and deletes its file: Loaded, and the caller goes on
// with continueLoadedGame. Continue when cancelled or when the file could not be loaded
// (reported, and kept): the program goes on where the menu was opened.
Flow loadGame(Session& session);
// After a load: shows page 0, redraws the game screen and goes on with the saved seat's turn.
Flow continueLoadedGame(Session& session);
// The player has gone at a place where Save is possible: the game as it stands goes under
// the lowest free game number, replacing nothing. One line that says under which name (with
// the folder, if one was chosen), or why it was not saved.
std::string saveOnHangUp(Session& session);

}  // namespace tarnok
