#include "setup/title.h"

#include <array>
#include <string>

#include "screen/keys.h"
#include "setup/game_menu.h"
#include "setup/setup_narration.h"

namespace tarnok {

namespace {

constexpr int kLightShade = 0xB0;
constexpr int kMediumShade = 0xB1;
constexpr int kDarkShade = 0xB2;
constexpr int kStepsPerCell = 1;  // short enough to stay brisk, long enough to be seen
constexpr int kCreditSteps = 3000;

// A block letter: its top left cell on the screen and its rows, '#' for a shaded cell.
struct BlockLetter {
    int top;
    int left;
    std::array<const char*, 14> rows;  // the tall first letter uses all 14
};

// T stands taller than the rest, in rows 6-19 and columns 7-17; A R N O K share rows 9-16
// and columns 24-71.
const std::array<BlockLetter, 6> kLetters = {{
    {6,
     7,
     {"###########", "###########", "    ###", "    ###", "    ###", "    ###", "    ###",
      "    ###", "    ###", "    ###", "    ###", "    ###", "    ###", "  #######"}},
    {9,
     24,
     {" ###### ", "##    ##", "##    ##", "########", "##    ##", "##    ##", "##    ##",
      "##    ##"}},
    {9,
     34,
     {"####### ", "##    ##", "##    ##", "####### ", "## ##", "##  ##", "##   ##", "##    ##"}},
    {9,
     44,
     {"##    ##", "###   ##", "####  ##", "## ## ##", "##  ####", "##   ###", "##    ##",
      "##    ##"}},
    {9,
     54,
     {" ###### ", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##",
      " ###### "}},
    {9, 64, {"##    ##", "##   ##", "##  ##", "#####", "## ##", "##  ##", "##   ##", "##    ##"}},
}};

// One title cell, placed and printed on its own, with the pause that makes the drawing seen
// (none when the animation is skipped).
void drawTitleCell(TextScreen& s, int row, int column, int shade, int steps) {
    moveCursor(s, row, column);
    print(s, repeatChar(1, shade));
    pauseSteps(s, steps);
}

// Every other cell of the top and bottom rows, then of the side columns.
void drawBorder(TextScreen& s, int shade, int steps) {
    for (int column = 1; column <= 79; column += 2) {
        drawTitleCell(s, 1, column, shade, steps);
        drawTitleCell(s, 23, column, shade, steps);
    }
    for (int row = 1; row <= 21; row += 2) {
        drawTitleCell(s, row, 1, shade, steps);
        drawTitleCell(s, row, 79, shade, steps);
    }
}

void drawLetters(TextScreen& s, int shade, int steps) {
    for (const BlockLetter& letter : kLetters)
        for (int r = 0; r < static_cast<int>(letter.rows.size()) && letter.rows[r]; ++r)
            for (int c = 0; letter.rows[r][c] != '\0'; ++c)
                if (letter.rows[r][c] == '#')
                    drawTitleCell(s, letter.top + r, letter.left + c, shade, steps);
}

// The animation: the border, the letters in three shades with a look at the keyboard after
// each pass, then the border again in blinking white. Returns the key that cut it short, or
// the empty text when it ran to the end. With no steps per cell it is drawn at once.
std::string animateTitle(TextScreen& s, int steps) {
    drawBorder(s, kLightShade, steps);
    moveCursor(s, 4, 34);
    printLine(s, "Press any key");
    moveCursor(s, 5, 36);
    printLine(s, "to begin");
    for (int shade : {kLightShade, kMediumShade, kDarkShade}) {
        drawLetters(s, shade, steps);
        std::string key = pollKey(s);
        if (!key.empty()) return key;
    }
    setForeground(s, 31);
    drawBorder(s, kMediumShade, steps);
    setColor(s, 7, 0);
    return {};
}

}  // namespace

Flow playTitle(Session& session) {
    TextScreen& s = session.screen;
    // A player who skips the introduction gets the finished title and its wait at once.
    const bool quick = session.skipIntro;
    // A key during the animation already acts as on the finished title.
    setKeyPlace(s, KeyPlace::Title);
    say(s, titleSentence());
    say(s, titlePrompt());
    std::string lastKey = animateTitle(s, quick ? 0 : kStepsPerCell);

    moveCursor(s, 18, 25);
    print(s, "Game and program by ");
    setColor(s, 15, 0);
    print(s, "Bram Quillfen");
    setColor(s, 7, 0);
    print(s, ", 2026");
    if (!quick) pauseSteps(s, kCreditSteps);
    // The title says "Press any key" from its first moment, but a help key cuts the drawing
    // short to open the help over the finished title rather than begin.
    if (opensHelp(s, lastKey)) {
        lastKey.clear();
        openHelp(s);
    }

    for (;;) {
        if (lastKey.empty() && !waitForKey(s, lastKey)) return Flow::Stop;
        if (lastKey != kKeyEsc) return Flow::Continue;
        const Flow flow = openGameMenu(session);
        if (flow != Flow::Continue) return flow;
        lastKey.clear();
        setKeyPlace(s, KeyPlace::Title);
        say(s, titlePrompt());
    }
}

}  // namespace tarnok
