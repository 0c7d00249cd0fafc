#include "screen/totals_screen.h"

#include <string>

#include "game/narration.h"
#include "screen/keys.h"
#include "setup/game_menu.h"

namespace tarnok {

namespace {

constexpr int kFirstListRow = 10;
constexpr int kLastListRow = 21;
constexpr int kListRows = kLastListRow - kFirstListRow + 1;  // seats shown at once

constexpr int kMarkerCode = 16;  // ►
constexpr int kDownCode = 25;    // ↓: more seats below
constexpr int kUpCode = 24;      // ↑: more seats above
constexpr int kBothCode = 18;    // ↕: more seats both ways

// What the screen works with while it is open; nothing of it outlives the visit.
struct TotalsView {
    int leader = 0;      // highest total among the seats in play
    int firstShown = 1;  // seat number whose row is the first of the list (one-player: row 11)
};

bool scrolls(const GameState& g) {
    return g.playerCount > kListRows;
}

int lastFirstShown(const GameState& g) {
    return g.playerCount - kListRows + 1;
}

// The list row of the seat that belongs to the cursor's row, ended with a line end so that
// consecutive calls fill consecutive rows. In a one-player game the computer's seat 0 takes
// the first row and no seat numbers are shown.
void printTotalsRow(TextScreen& s, const GameState& g, const TotalsView& view) {
    const int offset = cursorRow(s) - kFirstListRow;
    const int seat = offset + view.firstShown - (g.onePlayerGame ? 1 : 0);
    const Player& player = g.players[seat];
    say(s, totalsRowSentence(g, seat, view.leader));
    if (seat == g.currentSeat) {
        setForeground(s, 23);
        moveCursorColumn(s, 4);
        print(s, repeatChar(1, kMarkerCode));
    }
    const bool leads = player.total == view.leader && view.leader != 0;
    setColor(s, leads ? 15 : 7, 0);
    if (!g.onePlayerGame) {
        moveCursorColumn(s, 1);
        printNumberField(s, seat, 3);
    }
    moveCursorColumn(s, 6);
    print(s, player.name);
    tabTo(s, 55 - static_cast<int>(numberText(player.total).size()));
    printNumber(s, player.total);
    if (player.total != view.leader) {
        const int difference = player.total - view.leader;
        tabTo(s, 72 - static_cast<int>(numberText(difference).size()));
        printNumber(s, difference);
    }
    printLine(s);
    setForeground(s, 7);
}

// Title, rules, column heads and the first twelve seats, all on page 1 while page 0 stays
// in view.
void drawTotalsPage(TextScreen& s, const GameState& g, const TotalsView& view) {
    setPages(s, 1, 0);
    clearScreen(s);
    setForeground(s, 15);
    moveCursor(s, 6, 35);
    printLine(s, "T O T A L S");
    setForeground(s, 7);
    const std::string rule = repeatChar(kColumns, 0xCD);
    moveCursor(s, 7, 1);
    print(s, rule);
    moveCursor(s, 8, 20);
    print(s, "Name");
    tabTo(s, 50);
    print(s, "Score");
    tabTo(s, 65);
    print(s, "Difference");
    printLine(s);
    moveCursor(s, 9, 1);
    print(s, rule);
    moveCursor(s, 22, 1);
    print(s, rule);
    moveCursor(s, kFirstListRow, 1);
    say(s, totalsHeading(g));
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        if (cursorRow(s) != 22) printTotalsRow(s, g, view);
    setColor(s, 7, 0);
    if (scrolls(g)) {
        moveCursor(s, 23, 31);
        printLine(s, "Cursor keys active");
    }
}

void drawPrompt(TextScreen& s) {
    moveCursor(s, 25, 1);
    tabTo(s, 80);
    moveCursor(s, 25, 28);
    print(s, "Press Return to continue");
    say(s, totalsPrompt());
}

// The arrow at row 8 that tells in which directions more seats lie.
void drawIndicator(TextScreen& s, const GameState& g, const TotalsView& view) {
    if (!scrolls(g)) return;
    moveCursor(s, 8, 40);
    showCursor(s, false);
    const int code = view.firstShown == 1                   ? kDownCode
                     : view.firstShown == lastFirstShown(g) ? kUpCode
                                                            : kBothCode;
    printLine(s, repeatChar(1, code));
}

}  // namespace

// Shows the totals on page 1 and handles Up, Down, Esc and Enter until the screen is left;
// the board on page 0 is never touched, so leaving needs only the page switch.
Flow showTotals(Session& session) {
    TextScreen& s = session.screen;
    const GameState& g = session.game;
    // Off, so that the keypad's 8 and 2 arrive as Up and Down.
    setNumLock(s, false);
    TotalsView view;
    view.leader = leaderTotal(g);
    drawTotalsPage(s, g, view);
    bool redrawPrompt = true;
    bool redrawIndicator = true;
    for (;;) {
        if (redrawPrompt) drawPrompt(s);
        if (redrawPrompt || redrawIndicator) drawIndicator(s, g, view);
        redrawPrompt = redrawIndicator = false;
        setPages(s, 1, 1);
        setKeyPlace(s, KeyPlace::Totals);
        std::string key;
        // Save is possible here too, and writes what it writes at the turn prompt.
        if (!waitForKey(s, key)) return hangingUp(s) ? Flow::HangUp : Flow::Stop;
        if (key == kKeyEsc) {
            const Flow f = openGameMenu(session);
            if (f != Flow::Continue) return f;
            redrawPrompt = true;
            continue;
        }
        if (key == kKeyEnter) break;
        if (!isExtendedKey(key) || !scrolls(g)) continue;
        if (key == kKeyUp) {
            if (view.firstShown == 1) continue;
            --view.firstShown;
            scrollWindow(s, kFirstListRow, 1, kLastListRow, 80, 1, ScrollDirection::Down);
            moveCursor(s, kFirstListRow, 1);
            printTotalsRow(s, g, view);
            redrawIndicator = true;
        } else if (key == kKeyDown) {
            if (view.firstShown == lastFirstShown(g)) continue;
            ++view.firstShown;
            scrollWindow(s, kFirstListRow, 1, kLastListRow, 80, 1, ScrollDirection::Up);
            moveCursor(s, kLastListRow, 1);
            printTotalsRow(s, g, view);
            redrawIndicator = true;
        } else {
            break;  // any other extended key leaves, as Enter does
        }
    }
    setPages(s, 0, 0);
    setNumLock(s, true);
    return Flow::Continue;
}

}  // namespace tarnok
