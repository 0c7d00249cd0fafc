#include "setup/first_player.h"

#include <string>

#include "screen/board.h"
#include "screen/keys.h"
#include "setup/setup_narration.h"

namespace tarnok {

Flow chooseFirstPlayer(Session& session) {
    TextScreen& s = session.screen;
    clearScreen(s);
    moveCursor(s, 20, 30);
    print(s, "Press ");
    setForeground(s, 15);
    print(s, "Enter ");
    setForeground(s, 7);
    printLine(s, "to roll.");
    printLine(s);
    tabTo(s, 29);
    printLine(s, "Even - You play first");
    tabTo(s, 29);
    printLine(s, "Odd  - I play first");

    std::string key;
    setKeyPlace(s, KeyPlace::Enter);
    say(s, firstThrowPrompt());
    // When the player has gone, the die is thrown all the same and the game runs on to the
    // first turn prompt, to be saved there.
    do {
        if (!waitForKey(s, key)) {
            if (!hangingUp(s)) return Flow::Stop;
            break;
        }
        if (key != kKeyEnter) say(s, enterRefusedSentence(key));
    } while (key != kKeyEnter);  // Esc too is only a key here

    setKeyPlace(s, KeyPlace::None);
    const int thrownFace = static_cast<int>(random(s) * 6) + 1;
    const int dropRow = static_cast<int>(random(s) * 12) + 1;
    drawDie(s, thrownFace, dropRow, 35);
    const bool even = thrownFace % 2 == 0;
    session.game.computerToMove = even;

    for (int row = 20; row <= 24; ++row) {
        moveCursor(s, row, 1);
        tabTo(s, 80);
    }
    const std::string result = std::string(even ? "Even - You " : "Odd - I ") + "play first.";
    moveCursor(s, 20, 40 - static_cast<int>(result.size()) / 2);
    printLine(s, result);
    moveCursor(s, 25, 26);
    print(s, "Press any key to continue...");
    setKeyPlace(s, KeyPlace::Continue);
    say(s, firstThrowSentence(thrownFace));
    say(s, anyKeyPrompt());
    if (!waitForKey(s, key) && !hangingUp(s)) return Flow::Stop;
    setKeyPlace(s, KeyPlace::None);
    return Flow::Continue;
}

}  // namespace tarnok
