#include <gtest/gtest.h>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/notice.h"
#include "setup/title.h"
#include "tests/screen_fixture.h"

namespace tarnok {
namespace {

struct NoticeTitleTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    NoticeTitleTest() { s.backend = &backend; }
    int codeAt(int row, int column) const { return charAt(s, row, column); }
    bool blinks(int row, int column) const {
        return attrBlink(cellAt(s.pages[s.activePage], row, column).attr);
    }
};

// The framed notice, looked at on the page it was composed on once it has gone.
TEST_F(NoticeTitleTest, NoticeMatchesFixtureAndEndsAtAKeyThatIsConsumed) {
    moveCursor(s, 3, 3);
    print(s, "left over on page 0");
    backend.queueKey("x");
    EXPECT_EQ(Flow::Continue, showNotice(session));
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0, backend.emptyPolls());
    EXPECT_EQ(0, backend.nowMicros());
    EXPECT_EQ(0, s.activePage);
    EXPECT_EQ(0, s.visiblePage);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_EQ('l', codeAt(3, 3));  // page 0 untouched: the title clears it
    setPages(s, 1, 1);
    EXPECT_SCREEN(s, "notice");
}

TEST_F(NoticeTitleTest, NoticeEndsByItselfAfter5000EmptyPolls) {
    backend.queueKey("k", 60'000'000);  // long after the wait has run out
    EXPECT_EQ(Flow::Continue, showNotice(session));
    EXPECT_EQ(5'000'000, backend.nowMicros());
    EXPECT_EQ(5000, backend.emptyPolls());
    EXPECT_EQ(1, backend.waits());      // one wait that sleeps, not 5000 looks
    EXPECT_EQ(1u, backend.keysLeft());  // the key is left for the title
    // A restart shows the notice for its whole time again.
    resetSession(session);
    EXPECT_EQ(Flow::Continue, showNotice(session));
    EXPECT_EQ(10'000'000, backend.nowMicros());
    EXPECT_EQ(1u, backend.keysLeft());
}

// Every shaded cell lies on the border or inside the bounds of its letter: the first letter
// in rows 6-19 and columns 7-17 and reaching both ends, the others in rows 9-16, columns
// 23-72.
void expectLettersWithinBounds(const TextScreen& s, int shade) {
    bool tallTop = false, tallBottom = false, shortTop = false, shortBottom = false;
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const int code = charAt(s, row, column);
            const bool border = ((row == 1 || row == 23) && column % 2 == 1) ||
                                ((column == 1 || column == 79) && row % 2 == 1 && row <= 21);
            if (border || (code != 0xB0 && code != 0xB1 && code != 0xB2)) continue;
            EXPECT_EQ(shade, code) << row << "," << column;
            const bool first = row >= 6 && row <= 19 && column >= 7 && column <= 17;
            const bool rest = row >= 9 && row <= 16 && column >= 23 && column <= 72;
            EXPECT_TRUE(first || rest) << row << "," << column;
            tallTop |= first && row == 6;
            tallBottom |= first && row == 19;
            shortTop |= rest && row == 9;
            shortBottom |= rest && row == 16;
        }
    EXPECT_TRUE(tallTop && tallBottom && shortTop && shortBottom);
}

// A key waiting from the start ends the animation after the first pass: steady light border,
// light letters, then the authorship line, the pause, and the key itself ends the title.
TEST_F(NoticeTitleTest, TitleAfterAKeyMatchesFixture) {
    backend.queueKey("q");
    EXPECT_EQ(Flow::Continue, playTitle(session));
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(0, backend.emptyPolls());  // no further wait after the pause
    EXPECT_SCREEN(s, "title_after_key");
    expectLettersWithinBounds(s, 0xB0);
    EXPECT_FALSE(blinks(1, 1));
}

// Without a key: three passes, the border again in medium shade blinking white, the
// authorship line in 7 and 15 on 0, the 3000-step pause, then the wait for a key.
TEST_F(NoticeTitleTest, TitleWithoutKeyEndsWithBlinkingBorderAndWaits) {
    backend.queueKey("z", 20'000'000);
    EXPECT_EQ(Flow::Continue, playTitle(session));
    expectLettersWithinBounds(s, 0xB2);
    for (const auto& [row, column] : {std::pair{1, 1}, std::pair{23, 79}, std::pair{21, 79}}) {
        EXPECT_EQ(0xB1, codeAt(row, column));
        EXPECT_TRUE(blinks(row, column));
        EXPECT_EQ(15, attrForeground(cellAt(s.pages[0], row, column).attr));
    }
    EXPECT_EQ(' ', codeAt(1, 2));
    EXPECT_EQ(' ', codeAt(2, 1));
    EXPECT_EQ('G', codeAt(18, 25));
    EXPECT_EQ(7, attrForeground(cellAt(s.pages[0], 18, 25).attr));
    EXPECT_FALSE(blinks(18, 25));
    EXPECT_EQ(15, attrForeground(cellAt(s.pages[0], 18, 45).attr));
    EXPECT_EQ(7, s.foreground);
    // The key came long after the animation and the pause: the title waited for it.
    EXPECT_GT(backend.emptyPolls(), 0);
    EXPECT_EQ(20'000'000, backend.nowMicros());
}

// The animation stays short (each cell is seen) and the 3000-step pause follows it.
TEST_F(NoticeTitleTest, TitleAnimationTakesAboutASecondThenPausesThreeSeconds) {
    backend.queueKey("z", 0);
    playTitle(session);
    const std::int64_t oneKeyedPass = backend.nowMicros();
    ScriptedBackend full;
    s.backend = &full;
    full.setIdleLimit(1);
    playTitle(session);
    const std::int64_t animation = full.nowMicros() - 3'000'000;
    EXPECT_GT(oneKeyedPass, 3'000'000);
    EXPECT_GT(animation, 300'000);
    EXPECT_LT(animation, 2'000'000);
}

// A player who skips the introduction sees the finished title at once, and the title waits
// for their key with nothing drawn slowly before it.
TEST_F(NoticeTitleTest, SkippedIntroductionDrawsTheFinishedTitleAtOnce) {
    backend.setIdleLimit(1);
    playTitle(session);

    ScriptedBackend quickBackend;
    TextScreen quick;
    quick.backend = &quickBackend;
    Session quickSession{quick};
    quickSession.skipIntro = true;
    quickBackend.queueKey("z", 10'000);
    EXPECT_EQ(Flow::Continue, playTitle(quickSession));
    EXPECT_EQ(0u, quickBackend.keysLeft());
    EXPECT_EQ(10'000, quickBackend.nowMicros());
    EXPECT_EQ(visibleText(s), visibleText(quick));
    EXPECT_EQ(visibleColors(s), visibleColors(quick));
}

// Esc on the title opens the menu; when it returns the title waits for a new key.
TEST_F(NoticeTitleTest, EscOnTheTitleOpensTheMenuAndWaitsAgain) {
    backend.queueKey(kKeyEsc);
    backend.queueKey(kKeyEsc, 5'000'000);  // into the menu, which leaves it
    backend.queueKey("a", 6'000'000);
    EXPECT_EQ(Flow::Continue, playTitle(session));
    EXPECT_EQ(0u, backend.keysLeft());
}

}  // namespace
}  // namespace tarnok
