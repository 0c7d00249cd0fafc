#include "setup/game_menu.h"

#include "screen/keys.h"
#include "setup/saved_game.h"
#include "setup/setup_narration.h"

namespace tarnok {

namespace {

// Blanks columns 1-79 of row 25, where the menu stood.
void clearMenuRow(TextScreen& s) {
    moveCursor(s, 25, 1);
    tabTo(s, 80);
}

void drawMenu(TextScreen& s) {
    moveCursor(s, 25, 3);
    showCursor(s, false);
    print(s, "CHOOSE ONE:        ");  // in whatever colour the menu was opened with
    const char* const choices[] = {") Quit       ", ") Save game       ", ") Load game"};
    for (int i = 0; i < 3; ++i) {
        setColor(s, 15, 0);
        print(s, std::string(1, static_cast<char>('1' + i)));
        setColor(s, 7, 0);
        print(s, choices[i]);
    }
}

// The digit a key stands for; every other key counts 0.
int menuChoice(const std::string& key) {
    if (key.size() != 1 || key[0] < '0' || key[0] > '9') return 0;
    return key[0] - '0';
}

// Save or Load came back without leaving the place that opened the menu: that place is shown
// again as Esc in the menu leaves it.
Flow backToOpener(Session& session, Flow flow, const TextScreen& opener,
                  const FieldEditor& editor) {
    if (flow != Flow::Continue) return flow;
    TextScreen& s = session.screen;
    s = opener;
    session.editor = editor;
    showCursor(s, false);
    setColor(s, 7, 0);
    clearMenuRow(s);
    return Flow::Continue;
}

}  // namespace

// The one-line menu on row 25. Esc, or a save refused because no game exists yet, returns
// Continue to the place that opened it; so do Save and Load when the player cancels at the
// game number or the file fails, with the screen as it was. Quit, a save and a load hand
// their outcome up.
Flow openGameMenu(Session& session) {
    TextScreen& s = session.screen;
    // What the number prompt and a failure report draw over, to be put back.
    const TextScreen opener = s;
    const FieldEditor editor = session.editor;
    // On, so that the keypad's digits can choose.
    setNumLock(s, true);
    drawMenu(s);
    say(s, menuSentence());
    for (;;) {
        setKeyPlace(s, KeyPlace::Menu);
        std::string key;
        // A player who has gone leaves as with Esc: the place that opened the menu knows
        // whether the game can be saved there.
        if (!waitForKey(s, key) && !hangingUp(s)) return Flow::Stop;
        if (key == kKeyEsc || key.empty()) {
            clearMenuRow(s);
            return Flow::Continue;
        }
        switch (menuChoice(key)) {
            case 1:
                return Flow::Quit;
            case 2: {
                const GameState& g = session.game;
                // The last seat gets its name last, so an empty one means no game is set up.
                if (g.players[g.playerCount].name.empty()) {
                    beep(s);
                    say(s, nothingToSaveSentence());
                    clearMenuRow(s);
                    return Flow::Continue;
                }
                return backToOpener(session, saveGame(session), opener, editor);
            }
            case 3:
                return backToOpener(session, loadGame(session), opener, editor);
            default:
                beep(s);
                say(s, menuRefusedSentence(key));
        }
    }
}

}  // namespace tarnok
