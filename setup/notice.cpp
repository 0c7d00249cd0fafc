#include "setup/notice.h"

#include <string>

#include "setup/last_game.h"
#include "setup/setup_narration.h"

namespace tarnok {

namespace {

// The notice goes by itself after the time 5000 looks at the keyboard took.
constexpr std::chrono::microseconds kNoticeWait = 5000 * kKeyLook;

// One row of a box frame from column `left`: the corners (or sides) with `fill` between.
std::string frameRow(int width, int leftCode, int fillCode, int rightCode) {
    return repeatChar(1, leftCode) + repeatChar(width - 2, fillCode) + repeatChar(1, rightCode);
}

// A box of single vertical and double horizontal lines, each row printed as one line.
void drawFrame(TextScreen& s, int top, int left, int bottom, int right) {
    const int width = right - left + 1;
    moveCursor(s, top, left);
    for (int row = top; row <= bottom; ++row) {
        if (row == top) {
            printLine(s, frameRow(width, 0xD5, 0xCD, 0xB8));
        } else if (row == bottom) {
            printLine(s, frameRow(width, 0xD4, 0xCD, 0xBE));
        } else {
            printLine(s, frameRow(width, 0xB3, ' ', 0xB3));
        }
        moveCursorColumn(s, left);
    }
}

// Prints plain, bright and plain text from the given place; the bright part in 15.
void printMarked(TextScreen& s, int row, int column, std::string_view before,
                 std::string_view bright, std::string_view after) {
    moveCursor(s, row, column);
    print(s, before);
    setForeground(s, 15);
    print(s, bright);
    setForeground(s, 7);
    print(s, after);
}

void printAt(TextScreen& s, int row, int column, std::string_view text) {
    moveCursor(s, row, column);
    print(s, text);
}

void composeNotice(TextScreen& s) {
    drawFrame(s, 5, 8, 20, 73);
    drawFrame(s, 10, 27, 14, 53);

    // The text stays within columns 9 to 72, inside the outer frame.
    printMarked(s, 6, 9, "", "  TARNOK", " is free software. You may copy it, share it and");
    printAt(s, 7, 9, "  hand it on to anyone, as long as this notice goes with it.");
    printAt(s, 8, 9, "  It comes without any warranty: every throw is at your risk.");

    printMarked(s, 11, 28, " ", "Quillfen Dice Workshop", "");
    printAt(s, 12, 28, " Letters by carrier owl");
    printAt(s, 13, 28, " to the sign of six dice");

    printAt(s, 16, 9, "  If the game gives you a good evening, pass a copy on to a");
    printAt(s, 17, 9, "  friend. Kind words are welcome at the sign above.");
    printMarked(s, 18, 9, "  Game and program by Bram ", "Quillfen", ", dice maker.");
    printAt(s, 19, 9, "  Good luck, and may your sixes come in threes.");

    moveCursor(s, 22, 28);
    printLine(s, "Press any key to continue.");
    moveCursor(s, 22, 28);
    showCursor(s, false);
}

// Where the game went when the player last left in the middle of one, told once: on row 24,
// which the notice leaves blank, centred, in the notice's colours with the number bright.
// A sentence too long for the row (a long folder name) goes on row 25.
void showLastGame(Session& session) {
    LastGame last;
    if (!readLastGame(session.dataFolder, last)) return;
    forgetLastGame(session.dataFolder);
    TextScreen& s = session.screen;
    const std::string sentence = lastGameSentence(last, session.savesFolder);
    const std::string game = "game " + std::to_string(last.number);
    const std::size_t at = sentence.find(game);
    const std::size_t width = kColumns - 2;
    std::string first = sentence;
    std::string second;
    if (first.size() > width) {
        first = sentence.substr(0, at + game.size() + 3);  // "... game 3 in"
        second = sentence.substr(first.size() + 1);
        if (second.size() > width) second = "..." + second.substr(second.size() - width + 3);
    }
    const int column = static_cast<int>((kColumns - first.size()) / 2) + 1;
    setColor(s, 7, 0);
    printMarked(s, 24, column, first.substr(0, at), game, first.substr(at + game.size()));
    if (!second.empty())
        printAt(s, 25, static_cast<int>((kColumns - second.size()) / 2) + 1, second);
    say(s, sentence);
}

}  // namespace

Flow showNotice(Session& session) {
    TextScreen& s = session.screen;
    setPages(s, 0, 0);
    setPages(s, 1, 0);
    setColor(s, 7, 0);  // the colour a previous game left does not reach the notice
    clearScreen(s);
    composeNotice(s);
    showLastGame(session);
    moveCursor(s, 22, 28);
    setPages(s, 1, 1);

    setKeyPlace(s, KeyPlace::Continue);
    say(s, noticeSentence());
    say(s, anyKeyPrompt());
    waitKeyFor(s, kNoticeWait);                               // the key, if any, is consumed
    if (stopRequested(s) || hangingUp(s)) return Flow::Stop;  // no game yet to save
    setPages(s, 0, 0);
    return Flow::Continue;
}

}  // namespace tarnok
