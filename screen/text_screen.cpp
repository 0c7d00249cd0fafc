#include "screen/text_screen.h"

#include <algorithm>

#include "screen/keys.h"

namespace tarnok {

namespace {

Page& activePage(TextScreen& s) {
    return s.pages[s.activePage];
}

std::uint8_t currentAttr(const TextScreen& s) {
    return makeAttr(s.foreground, s.background);
}

// Line end: next row, column 1; on rows 24 and 25 rows 1-24 move up and the cursor
// lands on row 24. Row 25 is never scrolled.
void lineEnd(TextScreen& s) {
    s.column = 1;
    if (s.row < 24) {
        ++s.row;
        return;
    }
    Page& page = activePage(s);
    std::copy(page.begin() + 1, page.begin() + 24, page.begin());
    page[23].fill(Cell{' ', currentAttr(s)});
    s.row = 24;
}

void advance(TextScreen& s) {
    if (s.column < kColumns) {
        ++s.column;
    } else {
        lineEnd(s);
    }
}

void putChar(TextScreen& s, std::uint8_t code) {
    activePage(s)[s.row - 1][s.column - 1] = Cell{code, currentAttr(s)};
    advance(s);
}

// Every present names the place too, so that a frontend's keys follow the screen through
// pauses and animations as well as waits for a key.
void show(TextScreen& s) {
    s.backend->present(s);
    s.backend->acceptKeys(s.keyPlace);
}

int clampRow(int row) {
    return std::clamp(row, 1, kRows);
}
int clampColumn(int column) {
    return std::clamp(column, 1, kColumns);
}

}  // namespace

void clearScreen(TextScreen& s) {
    for (auto& row : activePage(s))
        row.fill(Cell{' ', currentAttr(s)});
    s.row = 1;
    s.column = 1;
}

void setColor(TextScreen& s, int foreground, int background) {
    s.foreground = foreground & 0x1F;
    s.background = background & 0x07;
}

void setForeground(TextScreen& s, int foreground) {
    s.foreground = foreground & 0x1F;
}

void moveCursor(TextScreen& s, int row, int column) {
    s.row = clampRow(row);
    s.column = clampColumn(column);
}

void moveCursorRow(TextScreen& s, int row) {
    s.row = clampRow(row);
}

void moveCursorColumn(TextScreen& s, int column) {
    s.column = clampColumn(column);
}

void showCursor(TextScreen& s, bool visible) {
    s.cursorVisible = visible;
}

void setCursorShape(TextScreen& s, int first, int last) {
    s.cursorFirst = first;
    s.cursorLast = last;
}

void print(TextScreen& s, std::string_view text) {
    // A text that does not fit in the rest of the row starts on the next one.
    const int room = kColumns - s.column + 1;
    if (static_cast<int>(text.size()) > room && s.column != 1) lineEnd(s);
    for (char c : text)
        putChar(s, static_cast<std::uint8_t>(c));
}

void printLine(TextScreen& s, std::string_view text) {
    print(s, text);
    lineEnd(s);
}

void cursorLeft(TextScreen& s) {
    if (s.column > 1) {
        --s.column;
    } else if (s.row > 1) {
        --s.row;
        s.column = kColumns;
    }
}

void cursorRight(TextScreen& s) {
    advance(s);
}

void printSpaces(TextScreen& s, int count) {
    for (int i = 0; i < count; ++i)
        print(s, " ");
}

void tabTo(TextScreen& s, int column) {
    column = clampColumn(column);
    if (s.column == column) return;
    if (s.column > column) lineEnd(s);
    while (s.column < column)
        putChar(s, ' ');
}

void printNumber(TextScreen& s, int value) {
    print(s, numberText(value) + " ");
}

void printNumberField(TextScreen& s, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - static_cast<int>(digits.size()), ' ');
    print(s, digits);
}

int charAt(const TextScreen& s, int row, int column) {
    return cellAt(s.pages[s.activePage], clampRow(row), clampColumn(column)).code;
}

void setPages(TextScreen& s, int active, int visible) {
    s.activePage = active & 1;
    s.visiblePage = visible & 1;
}

void scrollWindow(TextScreen& s, int top, int left, int bottom, int right, int lines,
                  ScrollDirection direction) {
    top = clampRow(top);
    bottom = clampRow(bottom);
    left = clampColumn(left);
    right = clampColumn(right);
    if (top > bottom || left > right) return;
    // The video services scroll the page on display and blank in 7 on 0 whatever the colours.
    Page& page = s.pages[s.visiblePage];
    const Cell blank{' ', makeAttr(7, 0)};
    const int height = bottom - top + 1;
    if (lines <= 0 || lines >= height) lines = height;
    auto copyRow = [&](int from, int to) {
        std::copy(page[from - 1].begin() + (left - 1), page[from - 1].begin() + right,
                  page[to - 1].begin() + (left - 1));
    };
    auto blankRow = [&](int r) {
        std::fill(page[r - 1].begin() + (left - 1), page[r - 1].begin() + right, blank);
    };
    if (direction == ScrollDirection::Up) {
        for (int r = top; r + lines <= bottom; ++r)
            copyRow(r + lines, r);
        for (int r = bottom - lines + 1; r <= bottom; ++r)
            blankRow(r);
    } else {
        for (int r = bottom; r - lines >= top; --r)
            copyRow(r - lines, r);
        for (int r = top; r < top + lines; ++r)
            blankRow(r);
    }
}

void blankWindow(TextScreen& s, int top, int left, int bottom, int right) {
    scrollWindow(s, top, left, bottom, right, 0, ScrollDirection::Up);
}

std::string numberText(int value) {
    const long long v = value;  // so that the lowest int has a positive form too
    return (v < 0 ? "-" : " ") + std::to_string(v < 0 ? -v : v);
}

std::string repeatChar(int count, int code) {
    return std::string(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(code));
}

std::string pollKey(TextScreen& s) {
    return waitKeyFor(s, kKeyLook);
}

std::string waitKeyFor(TextScreen& s, std::chrono::microseconds length) {
    if (hangingUp(s)) return {};
    show(s);
    return s.backend->waitKey(length);
}

void setNumLock(TextScreen& s, bool on) {
    s.backend->setNumLock(on);
}

void beep(TextScreen& s) {
    if (hangingUp(s)) return;
    show(s);
    s.backend->beep();
}

void tone(TextScreen& s, int hz, int ticks) {
    if (hangingUp(s)) return;
    show(s);
    s.backend->tone(hz, ticks);
}

int clockSeconds(TextScreen& s) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(s.backend->timeOfDay());
    return static_cast<int>(now.count() % 60);
}

// Ends once the seconds field has changed `seconds` times, so the pause is between n-1 and n
// seconds long, or at a key. The last look at the keyboard comes one look after the change,
// as it did when the wait was a loop of looks that read the clock before each.
void waitSecondsOrKey(TextScreen& s, int seconds) {
    if (hangingUp(s)) return;
    show(s);
    const std::chrono::microseconds start = s.backend->timeOfDay();
    std::chrono::microseconds end = start + kKeyLook;
    if (seconds > 0)
        end +=
            std::chrono::floor<std::chrono::seconds>(start) + std::chrono::seconds(seconds) - start;
    // A timed wait that starts soon after the one before counts from that one's end (see
    // Backend), so it may end a few milliseconds early, before the field has changed: the
    // rest is waited for.
    for (std::chrono::microseconds now = start;;) {
        if (!s.backend->waitKey(end - now).empty() || stopRequested(s) || hangingUp(s)) return;
        now = s.backend->timeOfDay();
        if (now < start) now += std::chrono::hours(24);  // past midnight
        if (now >= end) return;
    }
}

void pauseSteps(TextScreen& s, int steps) {
    if (steps <= 0 || hangingUp(s)) return;
    show(s);
    s.backend->pause(s.pauseStep * steps);
}

double random(TextScreen& s) {
    return s.backend->random();
}

void seedRandom(TextScreen& s, int seed) {
    s.backend->seedRandom(seed);
}

namespace {

// A burst of the idle work, then a short real wait for a key: a frontend that only takes in
// keys while it sleeps (the page) still hears them, a few tens of milliseconds late at most.
constexpr int kIdleSlicesPerBurst = 16;
constexpr std::chrono::milliseconds kIdleBurst{40};
constexpr std::chrono::milliseconds kIdleLook{10};

std::string workThenLook(TextScreen& s) {
    const std::chrono::microseconds start = s.backend->timeOfDay();
    for (int i = 0; i < kIdleSlicesPerBurst && s.idleWork; ++i) {
        if (!s.idleWork()) s.idleWork = nullptr;
        const std::chrono::microseconds spent = s.backend->timeOfDay() - start;
        if (spent < std::chrono::microseconds(0) || spent >= kIdleBurst) break;
    }
    return s.idleWork ? s.backend->waitKey(kIdleLook) : std::string();
}

}  // namespace

bool waitForKey(TextScreen& s, std::string& key, std::string_view typed) {
    for (;;) {
        key.clear();
        if (hangingUp(s)) return false;
        show(s);
        while (key.empty()) {
            if (s.idleWork) {
                key = s.backend->waitKey(std::chrono::microseconds(0));
                if (key.empty()) key = workThenLook(s);
            } else {
                key = s.backend->waitKey(kNoTimeLimit);
            }
            if (key.empty() && (stopRequested(s) || hangingUp(s))) return false;
        }
        if (!opensHelp(s, key, typed)) return true;
        openHelp(s);
    }
}

bool opensHelp(const TextScreen& s, std::string_view key, std::string_view typed) {
    if (!s.help) return false;
    if (key == functionKey(1)) return true;
    return key == "?" && typed.find('?') == std::string_view::npos && s.keyPlace != KeyPlace::Name;
}

bool openHelp(TextScreen& s) {
    if (!s.help) return false;
    const TextScreen before = s;
    // Taken away while it is shown, so that its own waits cannot open it again.
    const HelpScreen help = std::move(s.help);
    s.help = nullptr;
    help(s);
    s = before;
    return true;
}

bool stopRequested(const TextScreen& s) {
    return s.backend->stopRequested();
}

bool hangingUp(const TextScreen& s) {
    return s.backend->hangUpRequested();
}

void setKeyPlace(TextScreen& s, KeyPlace place) {
    s.keyPlace = place;
}

void say(TextScreen& s, std::string_view sentence) {
    if (!hangingUp(s)) s.backend->say(sentence);
}

void markHangUpSave(TextScreen& s, bool underWay) {
    s.backend->savingOnHangUp(underWay);
}

void presentScreen(TextScreen& s) {
    if (!hangingUp(s)) show(s);
}

}  // namespace tarnok
