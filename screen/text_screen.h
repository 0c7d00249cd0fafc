#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screen/backend.h"

namespace tarnok {

constexpr int kRows = 25;
constexpr int kColumns = 80;

// Length of one step of pauseSteps at normal speed. Every pause of the game is a multiple of
// it; TextScreen::pauseStep holds the length in use.
constexpr std::chrono::microseconds kPauseStep{1000};
// How long one look at the keyboard (pollKey) waits for a key: the time one poll of the
// keyboard took on the PC. Timed waits are counted in it.
constexpr std::chrono::microseconds kKeyLook{1000};

// One character cell: a code page 437 code and a PC attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attr = 0x07;
};

constexpr std::uint8_t makeAttr(int foreground, int background) {
    return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4) |
                                     ((foreground & 0x10) ? 0x80 : 0));
}
constexpr int attrForeground(std::uint8_t attr) {
    return attr & 0x0F;
}
constexpr int attrBackground(std::uint8_t attr) {
    return (attr >> 4) & 0x07;
}
constexpr bool attrBlink(std::uint8_t attr) {
    return (attr & 0x80) != 0;
}

// Rows and columns are 1-based in every call; the array is 0-based.
using Page = std::array<std::array<Cell, kColumns>, kRows>;

struct TextScreen;

// Shows the game's help over whatever the screen holds and returns once the player closes
// it. The game supplies it; the screen only knows which keys open it and puts everything
// back afterwards (openHelp).
using HelpScreen = std::function<void(TextScreen&)>;

// The PC colour text screen: two pages, colours, cursor, and the backend behind keys,
// sound, clock and randomness.
struct TextScreen {
    std::array<Page, 2> pages{};
    int activePage = 0;   // page that printing, clearing and charAt work on
    int visiblePage = 0;  // page that is shown
    int foreground = 7;   // 0-31; 16-31 blink
    int background = 0;   // 0-7
    int row = 1;
    int column = 1;
    bool cursorVisible = false;
    int cursorFirst = 6;  // scan lines: 6-7 underline, 1-8 tall block
    int cursorLast = 7;
    std::chrono::microseconds pauseStep = kPauseStep;  // a faster or slower game changes it
    Backend* backend = nullptr;
    KeyPlace keyPlace = KeyPlace::None;  // named to the backend before every wait for a key
    HelpScreen help;                     // none: F1 and ? are keys like any other
    // Work the game does while a person thinks (the coach's solve), a slice at a time in
    // short bursts between looks at the keyboard, at waits without a time limit; each call
    // returns false once there is no more.
    std::function<bool()> idleWork;
};

// Console.
void clearScreen(TextScreen& s);
void setColor(TextScreen& s, int foreground, int background);
void setForeground(TextScreen& s, int foreground);
void moveCursor(TextScreen& s, int row, int column);
void moveCursorRow(TextScreen& s, int row);
void moveCursorColumn(TextScreen& s, int column);
void showCursor(TextScreen& s, bool visible);
void setCursorShape(TextScreen& s, int first, int last);
inline int cursorRow(const TextScreen& s) {
    return s.row;
}
inline int cursorColumn(const TextScreen& s) {
    return s.column;
}
void print(TextScreen& s, std::string_view text);
void printLine(TextScreen& s, std::string_view text = {});
void cursorLeft(TextScreen& s);
void cursorRight(TextScreen& s);
void printSpaces(TextScreen& s, int count);
void tabTo(TextScreen& s, int column);
void printNumber(TextScreen& s, int value);
void printNumberField(TextScreen& s, int value, int width);
int charAt(const TextScreen& s, int row, int column);
void setPages(TextScreen& s, int active, int visible);
enum class ScrollDirection { Up, Down };
void scrollWindow(TextScreen& s, int top, int left, int bottom, int right, int lines,
                  ScrollDirection direction);
void blankWindow(TextScreen& s, int top, int left, int bottom, int right);

// Text forms.
std::string numberText(int value);
std::string repeatChar(int count, int code);

// Keyboard, sound, clock and randomness, through the backend.
// One look at the keyboard: the waiting key, or "" once kKeyLook has passed without one.
std::string pollKey(TextScreen& s);
// Waits up to length for a key (kNoTimeLimit: no limit); "" when none came or on a stop.
std::string waitKeyFor(TextScreen& s, std::chrono::microseconds length);
void setNumLock(TextScreen& s, bool on);
void beep(TextScreen& s);
void tone(TextScreen& s, int hz, int ticks);
int clockSeconds(TextScreen& s);
void waitSecondsOrKey(TextScreen& s, int seconds);
void pauseSteps(TextScreen& s, int steps);
double random(TextScreen& s);
void seedRandom(TextScreen& s, int seed);

// Sleeps until a key comes. Returns false, with key empty, when the program is asked to
// stop or the player has gone instead; callers then unwind, or run on (see hangingUp).
// Help keys (opensHelp) never come back from it: they open the help, and the wait goes on
// once it is closed. `typed` holds the characters being typed at this wait.
bool waitForKey(TextScreen& s, std::string& key, std::string_view typed = {});
// F1, or ? where it is not a character being typed (a name field types it), when the screen
// has a help to show. Only waits without a time limit open it, so that no timed wait is
// stretched: there a help key is a key like any other.
bool opensHelp(const TextScreen& s, std::string_view key, std::string_view typed = {});
// Shows the help and restores the screen exactly as it was: both pages, colours, cursor
// and key place. False when there is no help.
bool openHelp(TextScreen& s);
bool stopRequested(const TextScreen& s);
// The player has gone (Backend::hangUpRequested): from then on nothing is shown, no key is
// read and pauses and sounds are skipped, so that the game reaches its next save point at
// once. Each place that waits for a key decides what the game does there without one.
bool hangingUp(const TextScreen& s);
// The kind of place the next waits for a key are at (Backend::acceptKeys).
void setKeyPlace(TextScreen& s, KeyPlace place);
// Tells the sentence to the backend (Backend::say), unless the player has gone.
void say(TextScreen& s, std::string_view sentence);
// Shows the screen now, before something that may take a while.
void presentScreen(TextScreen& s);
// The hang-up save begins (true) or is done (false) (Backend::savingOnHangUp).
void markHangUpSave(TextScreen& s, bool underWay);

// Cell access for backends and tests; the row and column are 1-based.
inline const Cell& cellAt(const Page& page, int row, int column) {
    return page[row - 1][column - 1];
}

}  // namespace tarnok
