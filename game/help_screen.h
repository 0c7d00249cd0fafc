#pragma once

#include "game/session.h"
#include "screen/key_place.h"
#include "screen/text_screen.h"

namespace tarnok {

// What the help tells besides the fixed rules.
struct HelpTopics {
    KeyPlace place = KeyPlace::None;  // where it was opened: whose keys it lists
    bool coach = false;               // H gives a hint at a turn
};

constexpr int kHelpPages = 2;

// Draws one page (1 or 2) of the help on the active page, over everything.
void drawHelpPage(TextScreen& s, const HelpTopics& topics, int page);
// The help screen: the first page, PgDn and PgUp (and Down and Up) between the pages, Esc or
// Enter back; every other key beeps. Leaves the screen to its caller (openHelp) to restore.
void runHelp(TextScreen& s, const HelpTopics& topics);
// Gives the screen the game's help for as long as the session lasts; F1 and ? then open it.
void installHelp(Session& session);

}  // namespace tarnok
