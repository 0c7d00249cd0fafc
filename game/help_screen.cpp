#include "game/help_screen.h"

#include <string>

#include "screen/keys.h"

namespace tarnok {

// Opened at any wait without a time limit, so it must leave nothing behind: it draws on
// page 0 and shows it, and openHelp puts both pages, the colours, the cursor and the key
// place back afterwards.
void runHelp(TextScreen& s, const HelpTopics& topics) {
    setPages(s, 0, 0);
    setKeyPlace(s, KeyPlace::Help);
    int page = 1;
    int drawn = 0;
    for (;;) {
        if (page != drawn) {
            drawHelpPage(s, topics, page);
            say(s, "Help, page " + std::to_string(page) + " of " + std::to_string(kHelpPages) +
                       ". Page Down and Page Up turn the pages; Escape or Enter goes back.");
            drawn = page;
        }
        std::string key;
        if (!waitForKey(s, key)) return;
        if (key == kKeyEsc || key == kKeyEnter) {
            say(s, "Help closed.");
            return;
        }
        if ((key == kKeyPageDown || key == kKeyDown) && page < kHelpPages) {
            ++page;
        } else if ((key == kKeyPageUp || key == kKeyUp) && page > 1) {
            --page;
        } else {
            beep(s);
        }
    }
}

void installHelp(Session& session) {
    session.screen.help = [&session](TextScreen& s) {
        runHelp(s, HelpTopics{s.keyPlace, session.coachOn});
    };
}

}  // namespace tarnok
