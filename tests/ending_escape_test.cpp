// The escape for a program that no longer answers: which signals count, and that a save
// under way is never cut short.
#include <gtest/gtest.h>

#include "frontends/shared/ending_signals.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

constexpr std::int64_t kMs = 1'000'000;

TEST(EndingEscape, OnlySignalsAfterAFairChanceCount) {
    struct Signal {
        std::int64_t atMs;
        bool letGo;
    };
    // clang-format off
    const struct {
        const char* what;
        std::vector<Signal> signals;
    } cases[] = {
        {"three kinds at once", {{0, false}, {0, false}, {1, false}}},
        {"ten within the second", {{0, false}, {1, false}, {2, false}, {3, false}, {100, false},
                                   {200, false}, {500, false}, {900, false}, {999, false}}},
        {"two more after a second", {{0, false}, {1000, false}, {1100, true}}},
        {"early ones do not count", {{0, false}, {10, false}, {20, false}, {1200, false},
                                     {1300, true}}},
        {"once let go, every later one", {{5000, false}, {6000, false}, {6001, true},
                                          {6002, true}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndingEscape escape;
        for (const Signal& s : c.signals)
            EXPECT_EQ(s.letGo, escape.letGo(s.atMs * kMs)) << s.atMs;
    }
}

TEST(EndingEscape, ASaveUnderWayIsNeverCutShort) {
    EndingEscape escape;
    EXPECT_FALSE(escape.letGo(0));
    escape.holdForSave(true);
    for (std::int64_t ms = 1000; ms <= 60'000; ms += 1000)
        EXPECT_FALSE(escape.letGo(ms * kMs)) << ms;
    escape.holdForSave(false);
    EXPECT_TRUE(escape.letGo(61'000 * kMs)) << "done, a program that does not end is let go";
    escape.reset();
    EXPECT_FALSE(escape.letGo(70'000 * kMs)) << "a fresh start counts afresh";
    EXPECT_FALSE(escape.letGo(71'000 * kMs));
    EXPECT_TRUE(escape.letGo(71'001 * kMs));
}

// The program tells its frontend when the hang-up save begins and when it is done: the file
// is not there at the first mark and is complete at the second.
TEST(EndingEscape, TheProgramMarksTheHangUpSave) {
    struct Marking : ScriptedBackend {
        std::vector<std::pair<bool, std::string>> marks;
        void savingOnHangUp(bool underWay) override {
            ScriptedBackend::savingOnHangUp(underWay);
            marks.emplace_back(underWay, testing::fileBytes("TARNOK1.DTA"));
        }
    };
    testing::TempDirectory folder;
    const std::string game = testing::savedGameFixture("ann_bob.dta");
    std::ofstream("TARNOK7.DTA", std::ios::binary) << game;
    Marking backend;
    backend.setIdleLimit(5000);
    backend.queueKeys(
        "\x1b"
        "37\r");  // at the title: the menu, Load, game 7
    backend.queueHangUp();
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    session.skipIntro = true;
    EXPECT_EQ("game saved as TARNOK1.DTA", runProgram(session).farewell);
    EXPECT_EQ((std::vector<bool>{true, false}), backend.hangUpSaveMarks());
    ASSERT_EQ(2u, backend.marks.size());
    EXPECT_EQ("", backend.marks[0].second);
    EXPECT_EQ(game, backend.marks[1].second);
}

}  // namespace
}  // namespace tarnok
