#pragma once

#include <string>
#include <vector>

#include "tests/terminal/tmux_pane.h"

namespace tarnok::testing {

// The dice of every game a test plays, added to the program's command line: the same on every
// run, so that a test meets the rolls it was written for whatever the system's entropy. The
// first roll of a game of two is 5 4 6 4 1 4: it scores, with a 1 and a 5, and is no straight.
inline constexpr const char* kFixedDice = " --seed 0";

// How the end-to-end tests get through the program to the game board and out again. Only
// these functions know the way (the notice, the title, the setup prompts), so a change to
// the start-up is made here once.

// From the start of the program past the notice and the title to the first setup prompt,
// "How many players?". False when it did not come in time.
bool reachPlayerCount(TmuxPane& pane);

// At the first turn prompt of a game: rolls until a roll that scores stands on the board.
bool rollUntilItStands(TmuxPane& pane, int originRow = 1, int originColumn = 1);

// From the start of the program to the game board with a roll of six dice on it, the game
// row 1, column 1 at the given pane cell. False when it did not come in time; pane.last()
// then shows what the pane showed.
bool reachBoard(TmuxPane& pane, int originRow = 1, int originColumn = 1);

// At the first turn of a game of two to a target of 1: rolls until a roll scores, sets aside
// whatever scores, stands and so breaks the mark; a roll that scores nothing passes the turn
// to the other player, who tries next. False when that did not come about.
bool breakTheMark(TmuxPane& pane);
// After the mark is broken: the other player's last turn stands with nothing, which ends the
// game on the winner screen.
bool playTheLastTurn(TmuxPane& pane);

// From the game board to the program's ordinary end (Quit in the game menu), which clears
// its screen.
void endFromBoard(TmuxPane& pane);

// Whether the capture shows the game board's frame and target line, with the game's row 1,
// column 1 at the given pane cell.
bool showsBoard(const PaneCapture& capture, int originRow = 1, int originColumn = 1);
// Whether the roll area holds a roll of six dice.
bool showsRoll(const PaneCapture& capture, int originRow = 1, int originColumn = 1);

// The screen as a player compares it, one text per row: glyphs and colours of every cell,
// except that the three block glyphs count as one. A 2 and a 3 each have two pictures,
// chosen at every roll and not saved, so a loaded game may draw their pips on the other
// diagonal.
std::vector<std::string> boardLook(const PaneCapture& c);

// A shell command that runs program between two records of the terminal's modes and its
// exit status, in the pane's working directory: files "before", "after", then "status".
// The shell survives Ctrl-C and SIGTERM (they end only the program) and stays afterwards,
// so that the pane keeps what the program left on it. The environment variables the program
// reads are unset; program may set them before its command.
std::string recordedRun(const std::string& program);

// A folder that cannot be made, for the program's data and temporary folders in the tests.
inline constexpr const char* kNoFolder = "/proc/tarnok-tests";

}  // namespace tarnok::testing
