/*
 * Checks the text screen's page memory, cursor and timing without a terminal and without waiting
 * in real time. The fixture tests write through the screen functions and read glyphs and
 * attributes back from the pages, with rows and columns counted from 1. The timing tests use a
 * scripted backend, whose keys come due at set virtual times and whose clock moves only as the
 * code waits, so that durations can be compared to the microsecond. In both groups the backend is
 * attached to the screen before the first screen call. One test checks the scripted backend's own
 * wait, on which the timing results rest.
 */
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/scripted_backend.h"

namespace tarnok {
namespace {

struct ScreenTest : ::testing::Test {
    // Declared before s, which holds a pointer to it, so that it is destroyed after the screen.
    ScriptedBackend backend;
    TextScreen s;
    ScreenTest() { s.backend = &backend; }

    // Both ends are included: columns 10 to 14 give five characters. It reads the active page,
    // which need not be the one shown.
    std::string rowText(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c)
            out += static_cast<char>(charAt(s, row, c));
        return out;
    }
    std::uint8_t attrAt(int row, int column) const {
        return cellAt(s.pages[s.activePage], row, column).attr;
    }
};

// A number that is not negative has a blank where the minus sign would stand. The smallest int is
// written as a subtraction because 2147483648 by itself does not fit in an int.
TEST(NumberText, FormsOfNumbers) {
    EXPECT_EQ(" 350", numberText(350));
    EXPECT_EQ("-50", numberText(-50));
    EXPECT_EQ(" 0", numberText(0));
    EXPECT_EQ("-2147483648", numberText(-2147483647 - 1));
    EXPECT_EQ("xxx", repeatChar(3, 'x'));
    EXPECT_EQ("", repeatChar(0, 'x'));
}

// The number form adds a blank on both sides, so 350 takes columns 10 to 14 and leaves the cursor
// in 15. The field form pads on the left to its width of 3 and adds nothing behind, so the cursor
// stops in column 4.
TEST_F(ScreenTest, PrintNumberAndFieldFillTheirCells) {
    moveCursor(s, 5, 10);
    printNumber(s, 350);
    EXPECT_EQ(" 350 ", rowText(5, 10, 14));
    EXPECT_EQ(15, cursorColumn(s));
    moveCursor(s, 6, 1);
    printNumberField(s, 7, 3);
    EXPECT_EQ("  7", rowText(6, 1, 3));
    EXPECT_EQ(4, cursorColumn(s));
}

// Ten characters from column 75 would end in 84, so the whole text moves down and the rest of row
// 3 stays blank. From column 71 they end exactly in 80: they fit, and the cursor goes on to the
// next row.
TEST_F(ScreenTest, TextThatDoesNotFitStartsOnTheNextRow) {
    moveCursor(s, 3, 75);
    print(s, "ABCDEFGHIJ");
    EXPECT_EQ("ABCDEFGHIJ", rowText(4, 1, 10));
    EXPECT_EQ(' ', charAt(s, 3, 75));
    moveCursor(s, 7, 71);
    print(s, "ABCDEFGHIJ");
    EXPECT_EQ("ABCDEFGHIJ", rowText(7, 71, 80));
    EXPECT_EQ(8, cursorRow(s));
    EXPECT_EQ(1, cursorColumn(s));
    // The number form counts its trailing blank: 5 cells do not fit in 4.
    moveCursor(s, 9, 77);
    printNumber(s, 350);
    EXPECT_EQ(" 350 ", rowText(10, 1, 5));
}

// Moving to a new row cannot help a text of 85 characters, so it is split: 80 on row 2 and 5 on
// row 3.
TEST_F(ScreenTest, TextLongerThanARowAtColumnOneWrapsCharacterByCharacter) {
    moveCursor(s, 2, 1);
    print(s, std::string(85, 'x'));
    EXPECT_EQ(std::string(80, 'x'), rowText(2, 1, 80));
    EXPECT_EQ("xxxxx ", rowText(3, 1, 6));
}

TEST_F(ScreenTest, LineEndOnRows24And25ScrollsRowsOneTo24) {
    for (int r = 1; r <= 25; ++r) {
        moveCursor(s, r, 1);
        // Marks each row with its own letter, A on row 1 to X on row 24 and Y on row 25, so that a
        // scroll shows in which letter stands where.
        print(s, std::string(1, static_cast<char>('A' + r - 1)));
    }
    setColor(s, 15, 0);
    moveCursor(s, 25, 5);
    printLine(s);
    EXPECT_EQ('B', charAt(s, 1, 1));  // row 1 is lost
    EXPECT_EQ('X', charAt(s, 23, 1));
    EXPECT_EQ(' ', charAt(s, 24, 1));
    EXPECT_EQ(makeAttr(15, 0), attrAt(24, 1));  // blank in the current colours
    EXPECT_EQ('Y', charAt(s, 25, 1));           // row 25 stays
    EXPECT_EQ(24, cursorRow(s));
    EXPECT_EQ(1, cursorColumn(s));
    // Writing into column 80 of row 24 scrolls at once.
    moveCursor(s, 24, 80);
    print(s, "Z");
    EXPECT_EQ('Z', charAt(s, 23, 80));
    EXPECT_EQ(24, cursorRow(s));
}

TEST_F(ScreenTest, TabToPastTheCursorContinuesOnTheNextRow) {
    moveCursor(s, 5, 60);
    tabTo(s, 50);
    EXPECT_EQ(6, cursorRow(s));
    EXPECT_EQ(50, cursorColumn(s));
    moveCursor(s, 8, 1);
    print(s, std::string(80, 'x'));  // the row is now full
    // Printing 80 characters moved the cursor off the row, so it has to be set back before the
    // tab. The tab then blanks the columns it passes, 1 to 79, and leaves the target column as it
    // was.
    moveCursor(s, 8, 1);
    tabTo(s, 80);
    EXPECT_EQ(std::string(79, ' ') + "x", rowText(8, 1, 80));
    tabTo(s, 80);  // at the column already: nothing happens
    EXPECT_EQ(8, cursorRow(s));
}

// The moves carry over between columns 1 and 80 of neighbouring rows, except at row 1, column 1,
// where there is nothing before and the cursor stays.
TEST_F(ScreenTest, CursorMovesWrapAtRowEnds) {
    moveCursor(s, 12, 1);
    cursorLeft(s);
    EXPECT_EQ(11, cursorRow(s));
    EXPECT_EQ(80, cursorColumn(s));
    moveCursor(s, 1, 1);
    cursorLeft(s);
    EXPECT_EQ(1, cursorRow(s));
    EXPECT_EQ(1, cursorColumn(s));
    moveCursor(s, 3, 80);
    cursorRight(s);
    EXPECT_EQ(4, cursorRow(s));
    EXPECT_EQ(1, cursorColumn(s));
}

TEST_F(ScreenTest, WindowBlanksAreAlwaysGreyOnBlackAndLeaveTheCursor) {
    setColor(s, 15, 0);
    // The filled area reaches past the window on all four sides, in another glyph and colour, so
    // that a blank one cell too far is noticed.
    for (int r = 13; r <= 23; ++r) {
        moveCursor(s, r, 1);
        print(s, std::string(50, '#'));
    }
    moveCursor(s, 2, 2);
    blankWindow(s, 14, 3, 22, 42);
    EXPECT_EQ(2, cursorRow(s));
    EXPECT_EQ(2, cursorColumn(s));
    for (int r = 13; r <= 23; ++r) {
        for (int c = 1; c <= 50; ++c) {
            const bool inside = r >= 14 && r <= 22 && c >= 3 && c <= 42;
            ASSERT_EQ(inside ? ' ' : '#', charAt(s, r, c)) << r << "," << c;
            ASSERT_EQ(inside ? makeAttr(7, 0) : makeAttr(15, 0), attrAt(r, c)) << r << "," << c;
        }
    }
}

TEST_F(ScreenTest, ScrollWindowMovesTextByOneLineEitherWay) {
    setColor(s, 14, 0);
    for (int r = 10; r <= 21; ++r) {
        moveCursor(s, r, 1);
        print(s, std::to_string(r));
    }
    scrollWindow(s, 10, 1, 21, 80, 1, ScrollDirection::Down);
    EXPECT_EQ(' ', charAt(s, 10, 1));
    EXPECT_EQ(makeAttr(7, 0), attrAt(10, 1));
    EXPECT_EQ("10", rowText(11, 1, 2));
    EXPECT_EQ("20", rowText(21, 1, 2));  // 21 fell out of the window
    // Scrolling back does not bring back what fell out: 10 to 20 return to their own rows, but row
    // 21 is blank.
    scrollWindow(s, 10, 1, 21, 80, 1, ScrollDirection::Up);
    EXPECT_EQ("10", rowText(10, 1, 2));
    EXPECT_EQ("20", rowText(20, 1, 2));
    EXPECT_EQ(' ', charAt(s, 21, 1));
}

TEST_F(ScreenTest, PagesKeepTheirContentsApart) {
    moveCursor(s, 1, 1);
    print(s, "BOARD");
    // The first number is the page that is written to, the second the page that is shown.
    setPages(s, 1, 0);
    clearScreen(s);
    moveCursor(s, 1, 1);
    print(s, "TOTALS");
    EXPECT_EQ("BOARD", visibleRow(s, 1).substr(0, 5));  // page 1 not shown yet
    EXPECT_EQ('T', charAt(s, 1, 1));                    // charAt reads the active page
    setPages(s, 1, 1);
    EXPECT_EQ("TOTALS", visibleRow(s, 1).substr(0, 6));
    setPages(s, 0, 0);
    EXPECT_EQ("BOARD ", visibleRow(s, 1).substr(0, 6));
}

TEST_F(ScreenTest, BlinkingForegroundsAndClearScreenColours) {
    // Foregrounds from 16 up are the blinking ones: 31 is 16 + 15, colour 15 with the blink bit
    // set.
    setColor(s, 31, 0);
    moveCursor(s, 1, 1);
    print(s, "X");
    EXPECT_TRUE(attrBlink(attrAt(1, 1)));
    EXPECT_EQ(15, attrForeground(attrAt(1, 1)));
    setColor(s, 7, 1);
    clearScreen(s);
    EXPECT_EQ(makeAttr(7, 1), attrAt(25, 80));
    EXPECT_EQ(1, cursorRow(s));
    EXPECT_EQ(1, cursorColumn(s));
}

// Second the clock shows when the pause ends, for a pause of n started at `start`.
struct WaitCase {
    // In seconds; the test with the midnight cases counts it from midnight, up to 86399.
    int start;
    int seconds;
    // The seconds field only, 0 to 59: a start at 59 and a pause of 3 pass 0 and 1 and end at 2.
    int endsAt;
};

TEST(WaitSecondsOrKey, CountsChangesOfTheSecondsFieldAcrossTheMinute) {
    for (const WaitCase c :
         {WaitCase{55, 3, 58}, WaitCase{59, 3, 2}, WaitCase{58, 3, 1}, WaitCase{10, 2, 12}}) {
        ScriptedBackend backend;
        TextScreen s;
        s.backend = &backend;
        backend.setClockStart(c.start);
        waitSecondsOrKey(s, c.seconds);
        EXPECT_EQ(c.endsAt, clockSeconds(s)) << "start " << c.start;
        // The 2 ms are slack for the wait's granularity; counting one change too many would
        // overshoot by a whole second.
        EXPECT_LE(backend.nowMicros(), c.seconds * 1000000 + 2000);
    }
}

// On a real clock a timed wait begun just after another counts from that one's end, so it
// can end a few milliseconds before the time it was given, and the time of day starts again
// from 0 at midnight: the seconds still change n times, and no more.
TEST(WaitSecondsOrKey, EndsAfterTheChangesOnAClockLikeARealOne) {
    struct RealClockLike : ScriptedBackend {
        std::string waitKey(std::chrono::microseconds timeout) override {
            const std::chrono::microseconds early(5000);
            // Only timeouts above 5 ms are shortened. Taking 5 ms from a shorter one would leave
            // zero, which lets no time pass, or a negative value, which means no limit.
            return ScriptedBackend::waitKey(timeout > early ? timeout - early : timeout);
        }
        std::chrono::microseconds timeOfDay() override {
            // After 23:59:59 the time is 0 again, so a later time of day can be the smaller
            // number.
            return ScriptedBackend::timeOfDay() % std::chrono::hours(24);
        }
    };
    constexpr int kLastSecond = 24 * 3600 - 1;  // 23:59:59
    for (const WaitCase c : {WaitCase{55, 3, 58}, WaitCase{59, 3, 2}, WaitCase{10, 1, 11},
                             WaitCase{kLastSecond, 1, 0}, WaitCase{kLastSecond - 1, 3, 1}}) {
        RealClockLike backend;
        TextScreen s;
        s.backend = &backend;
        backend.setClockStart(c.start);
        waitSecondsOrKey(s, c.seconds);
        EXPECT_EQ(c.endsAt, clockSeconds(s)) << "start " << c.start;
        EXPECT_LE(backend.nowMicros(), c.seconds * 1000000 + 2000) << "start " << c.start;
        // The pause has to end by the clock, without running into the backend's idle limit.
        EXPECT_FALSE(backend.stopRequested()) << "start " << c.start;
    }
}

TEST(WaitSecondsOrKey, AKeyEndsItAndIsConsumed) {
    ScriptedBackend backend;
    TextScreen s;
    s.backend = &backend;
    backend.queueKey("x", 500000);
    // Due only after the pause has ended at about 0.5 s, so it is still queued for the wait that
    // follows.
    backend.queueKey("y", 600000);
    waitSecondsOrKey(s, 3);
    EXPECT_LT(backend.nowMicros(), 510000);
    std::string next;
    ASSERT_TRUE(waitForKey(s, next));
    EXPECT_EQ("y", next);  // "x" ended the pause and went no further
}

// The virtual time adds up over both pauses, 2000 + 90 steps, and has to match exactly: nothing is
// rounded to whole polls.
TEST(PauseSteps, RunsOnTheClockInProportion) {
    ScriptedBackend backend;
    TextScreen s;
    s.backend = &backend;
    pauseSteps(s, 2000);
    EXPECT_EQ(2000 * kPauseStep.count(), backend.nowMicros());
    pauseSteps(s, 90);
    EXPECT_EQ(2090 * kPauseStep.count(), backend.nowMicros());
}

// A faster or slower game changes the length of a step; every pause keeps its step count.
TEST(PauseSteps, FollowTheStepLengthTheProgramSets) {
    struct Case {
        std::int64_t stepMicros;
        int steps;
        std::int64_t endsAt;
    };
    // The expected end is step length times steps, as in 2000 x 945 = 1,890,000 microseconds; zero
    // steps take no time.
    for (const Case c : {Case{500, 2000, 1'000'000}, Case{1000, 30, 30'000},
                         Case{2000, 945, 1'890'000}, Case{2000, 0, 0}}) {
        ScriptedBackend backend;
        TextScreen s;
        s.backend = &backend;
        s.pauseStep = std::chrono::microseconds(c.stepMicros);
        pauseSteps(s, c.steps);
        EXPECT_EQ(c.endsAt, backend.nowMicros()) << c.stepMicros << " x " << c.steps;
    }
}

// One wait of the scripted backend lets time pass exactly as the loop of one-poll looks it
// stands for: the same key, the same virtual time, the same empty polls and idle stop.
TEST(ScriptedWaitKey, OneWaitIsALoopOfLooks) {
    struct Case {
        const char* what;
        std::int64_t timeout;  // microseconds; negative: no limit
        std::int64_t keyAt;    // negative: no key queued
        std::int64_t pollMicros;
        // Empty polls before the backend asks for a stop: 100 polls of 1000 microseconds end at
        // 100,000.
        std::int64_t idleLimit;
        std::int64_t endsAt;  // virtual time when the wait returns
    };
    // Keys are noticed only at a look, so one due at 1,234,567 is found at 1,235,000 with polls of
    // 1000. A timeout is rounded up to whole polls: 2500 ends at 3000. The last look comes one
    // poll before the end, so with a timeout of 5000 a key due at 4000 is found and one due at
    // 5000 is not.
    const Case cases[] = {
        {"key due at once", 5000, 0, 1000, 100, 0},
        {"key during the wait", 5'000'000, 1'234'567, 1000, 100, 1'235'000},
        {"key due at the last look", 5000, 4000, 1000, 100, 4000},
        {"key due just after the time is up", 5000, 5000, 1000, 100, 5000},
        {"timeout not a whole number of polls", 2500, -1, 1000, 100, 3000},
        {"zero timeout only looks", 0, 10, 1000, 100, 0},
        {"no limit, key comes", -1, 70'001, 1000, 100, 71'000},
        {"no limit, no key: the idle limit stops it", -1, -1, 1000, 100, 100'000},
        {"timed, no key: the idle limit stops it first", 500'000, -1, 1000, 100, 100'000},
        {"long polls", 2'001'000, 1'500'000, 1'000'000, 100, 2'000'000},
    };
    for (const Case& c : cases) {
        ScriptedBackend one;
        ScriptedBackend looks;
        // Both get the same script, but each has its own clock and key queue, so the two ways of
        // waiting cannot disturb each other.
        for (ScriptedBackend* b : {&one, &looks}) {
            b->setPollMicros(c.pollMicros);
            b->setIdleLimit(c.idleLimit);
            if (c.keyAt >= 0) b->queueKey("k", c.keyAt);
        }
        const std::string got = one.waitKey(std::chrono::microseconds(c.timeout));
        // The loop: look, and let one poll pass while nothing came, until the time is up.
        std::string looked;
        for (std::int64_t polls = 0; c.timeout < 0 || polls * c.pollMicros < c.timeout; ++polls) {
            looked = looks.waitKey(std::chrono::microseconds(c.pollMicros));
            // Without a limit this is the only way out of the loop: a key or the idle stop.
            if (!looked.empty() || looks.stopRequested()) break;
        }
        // With a zero timeout the loop above never runs, so the single look is made here.
        if (c.timeout == 0) looked = looks.waitKey(std::chrono::microseconds(0));
        EXPECT_EQ(looked, got) << c.what;
        EXPECT_EQ(c.endsAt, one.nowMicros()) << c.what;
        EXPECT_EQ(looks.nowMicros(), one.nowMicros()) << c.what;
        EXPECT_EQ(looks.emptyPolls(), one.emptyPolls()) << c.what;
        EXPECT_EQ(looks.stopRequested(), one.stopRequested()) << c.what;
        // Counts calls, not looks: even a wait that spans many polls is one.
        EXPECT_EQ(1, one.waits()) << c.what;
    }
}

TEST(WaitForKey, GivesUpWhenTheProgramIsToStop) {
    ScriptedBackend backend;
    TextScreen s;
    s.backend = &backend;
    // Lets the second wait below end: no key is queued for it, and waiting for a key has no time
    // limit of its own.
    backend.setIdleLimit(50);
    std::string key;
    backend.queueKey(kKeyLeft);
    ASSERT_TRUE(waitForKey(s, key));
    EXPECT_TRUE(isExtendedKey(key));
    EXPECT_EQ('K', key[1]);
    EXPECT_FALSE(waitForKey(s, key));
    // The variable still held the Left key from the first wait, so a failed wait has to clear it.
    EXPECT_TRUE(key.empty());
}

}  // namespace
}  // namespace tarnok
