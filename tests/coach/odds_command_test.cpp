// tarnok-odds's interface: arguments in, the two lines or one error line and status 2 out.
#include "tools/odds/odds_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "coach/coach.h"

namespace tarnok {
namespace {

// Runs the command in-process: each test hands an argument list to run(), which gives
// runOddsCommand two string streams and returns its status and both texts as an Answer. Expected
// chances are mostly computed through the coach library and formatted by sixDecimals, so they
// follow the solver instead of being copied in as numbers. Accepted arguments must leave the error
// text empty, and rejected ones must leave the output empty.
struct Answer {
    int status;
    std::string out;
    std::string err;
};

// Separate streams let a test notice text that went to the wrong one.
Answer run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = runOddsCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Expected and actual chances are compared as text, so this must round and pad as the command
// does: a certain win is "1.000000", not "1". A chance takes eight characters and a terminator,
// well within the buffer.
std::string sixDecimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

TEST(OddsCommand, AnswersInTheCoachsWords) {
    coach::Coach c = coach::coachFor(10000);
    const std::string start = sixDecimals(coach::winChance(c, coach::Position{0, 0, 0, 6, false}));
    // clang-format off
    struct Case {
        std::vector<std::string> args;
        // The whole expected output, compared exactly, including both line ends.
        std::string out;
    };
    // In the last-turn cases the mover has 9000 against 10200. With 1250 in the turn it stands at
    // 10250 and wins; with 1200 it is only level, which loses, so it still needs 50 from six dice.
    // The straight's 1500 makes 10500. In the final case nothing scores, so the other moves next
    // at 0-0 and the chance is one minus the starting chance.
    const Case cases[] = {
        {{"--target", "10000", "--totals", "0,0"}, "win: " + start + "\nbest: roll\n"},
        {{"--totals", "0,0", "--target", "10000"}, "win: " + start + "\nbest: roll\n"},
        {{"--target", "10000", "--totals", "9000,10200", "--last-turn", "--roll", "6,5,4,3,2,1"},
         "win: 1.000000\nbest: keep 1 2 3 4 5 6 then stand\n"},
        {{"--target", "10000", "--totals", "9000,10200", "--last-turn", "--turn", "1250",
          "--dice", "6"}, "win: 1.000000\nbest: stand\n"},
        {{"--target", "10000", "--totals", "9000,10200", "--last-turn", "--turn", "1200",
          "--dice", "6"},
         "win: " + sixDecimals(coach::chanceToScore(c, 50, 6)) + "\nbest: roll\n"},
        // The faces come out in ascending order whatever order they went in.
        {{"--target", "10000", "--totals", "0,0", "--roll", "5,1,1,1,3,4"},
         "win: " + sixDecimals(coach::adviseRoll(c, coach::Position{0, 0, 0, 6, false},
                                                 std::vector<int>{1, 1, 1, 5, 3, 4}).chance) +
             "\nbest: keep 1 1 1 5 then stand\n"},
        {{"--target", "10000", "--totals", "0,0", "--roll", "2,2,3,3,4,6"},
         "win: " + sixDecimals(1 - coach::winChance(c, coach::Position{0, 0, 0, 6, false})) +
             "\nbest: none\n"},
    };
    // clang-format on
    for (const Case& k : cases) {
        const Answer r = run(k.args);
        EXPECT_EQ(0, r.status) << ::testing::PrintToString(k.args);
        EXPECT_EQ(k.out, r.out) << ::testing::PrintToString(k.args);
        EXPECT_EQ("", r.err);
    }
}

// Just below the mark, the 1 would break it by too little: banking the 400 before the roll
// keeps the seat under the mark, where the other gets no last turn to pass it.
TEST(OddsCommand, KeepNoneThenStand) {
    coach::Coach c = coach::coachFor(10000);
    const Answer r = run({"--target", "10000", "--totals", "9500,9500", "--turn", "400", "--dice",
                          "2", "--roll", "1,2"});
    EXPECT_EQ(0, r.status);
    // Standing banks 9900. Keeping the 1 would make exactly 10000, which already breaks the mark,
    // and the other would then need only 550 in its last turn.
    const double stand =
        coach::chanceIf(c, coach::Position{9500, 9500, 400, 2, false}, coach::Then::Stand);
    EXPECT_EQ("win: " + sixDecimals(stand) + "\nbest: keep none then stand\n", r.out);
}

// The lists cover missing, repeated and unknown options, malformed numbers, and values that parse
// but do not fit together: a last turn while the other is still at 9000, or three faces for a
// fresh turn's six dice.
TEST(OddsCommand, BadArgumentsOneLineAndStatusTwo) {
    // clang-format off
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--target", "10000"},
        {"--totals", "0,0"},
        {"--target", "0", "--totals", "0,0"},
        {"--target", "1000000", "--totals", "0,0"},
        {"--target", "10000", "--totals", "0"},
        {"--target", "10000", "--totals", "0,0,0"},
        {"--target", "10000", "--totals", "-50,0"},
        {"--target", "10000", "--totals", "25,0"},
        {"--target", "10000", "--totals", "10000,0"},
        {"--target", "10000", "--totals", "0,10000"},
        {"--target", "10000", "--totals", "0,9000", "--last-turn"},
        {"--target", "10000", "--totals", "0,0", "--turn", "75", "--dice", "3"},
        {"--target", "10000", "--totals", "0,0", "--turn", "300", "--dice", "7"},
        {"--target", "10000", "--totals", "0,0", "--turn", "300", "--dice", "0"},
        {"--target", "10000", "--totals", "0,0", "--dice", "3"},
        {"--target", "10000", "--totals", "0,0", "--roll", "1,2,3"},
        {"--target", "10000", "--totals", "0,0", "--roll", "1,2,3,4,5,7"},
        {"--target", "10000", "--totals", "0,0", "--roll", "1,2,,3,4,5"},
        {"--target", "10000", "--totals", "0,0", "--target", "5000"},
        {"--target", "10000", "--totals", "0,0", "--last-turn", "--last-turn"},
        {"--target", "10000", "--totals", "0,0", "--frobnicate"},
        {"--target", "10000", "--totals"},
        {"--target", "ten", "--totals", "0,0"},
    };
    // clang-format on
    for (const auto& args : cases) {
        const Answer r = run(args);
        EXPECT_EQ(2, r.status) << ::testing::PrintToString(args);
        EXPECT_EQ("", r.out) << ::testing::PrintToString(args);
        // Must stop the test here, because back() below is undefined on an empty string.
        ASSERT_FALSE(r.err.empty()) << ::testing::PrintToString(args);
        // One line end in total, and the last character being it, together mean exactly one
        // complete line.
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
        EXPECT_EQ('\n', r.err.back());
    }
}

}  // namespace
}  // namespace tarnok
