#pragma once

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// The characters a player's name may hold: 32 to 126 without the small letters and braces.
extern const std::string_view kNameCharacters;

// From launch (or a restart, on a reset session) to the drawn board: the notice, the title,
// the seeding of the random sequence, the setup dialogue and, for one player, the draw for
// the first turn. Continue when the game loop is to take over; otherwise the outcome of the
// game menu (Quit, Loaded, ...) or Stop, to be passed up.
Flow startProgram(Session& session);

// The steps of the setup dialogue, each asking until it has a valid answer. Esc at the count
// and name prompts opens the game menu and asks again when it returns.
Flow askPlayerCount(Session& session);
Flow askNames(Session& session);
Flow askWinningScore(Session& session);

}  // namespace tarnok
