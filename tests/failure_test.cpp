#include "setup/failure.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "screen/keys.h"
#include "screen/scripted_backend.h"

namespace tarnok {
namespace {

struct FailureTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    FailureTest() { s.backend = &backend; }
};

// A failed save or load: the code and the place at the top left with a beep, the reason on
// the line below, and a key to go on, which is used up.
TEST_F(FailureTest, AFileFailureIsReportedAtTheTopLeftWithABeep) {
    moveCursor(s, 10, 10);
    print(s, "something that was on the screen");
    backend.queueKey("x");
    const std::string reason = "TARNOK7.DTA: No space left on device";
    EXPECT_EQ(Flow::Continue,
              reportFileFailure(session, Failure{kErrDiskFull, kPlaceSaveClose}, reason));
    EXPECT_EQ("Error  61  in line  12 " + std::string(57, ' '), visibleRow(s, 1));
    EXPECT_EQ(reason + std::string(80 - reason.size(), ' '), visibleRow(s, 2));
    for (int row = 3; row < kRows; ++row)
        EXPECT_EQ(std::string(80, ' '), visibleRow(s, row)) << row;
    EXPECT_EQ(std::string(26, ' ') + "Press any key to continue..." + std::string(26, ' '),
              visibleRow(s, 25));
    EXPECT_EQ(1, backend.beeps());
    EXPECT_EQ(0u, backend.keysLeft());
}

// A failure while the second page is drawn on but the first shown still ends in view; a
// program that must end stops there.
TEST_F(FailureTest, AFileFailureIsShownFromThePageDrawnOn) {
    setPages(s, 1, 0);
    EXPECT_EQ(Flow::Stop,
              reportFileFailure(session, Failure{kErrFileNotFound, kPlaceLoadRead}, "why"));
    EXPECT_EQ(1, s.visiblePage);
    EXPECT_EQ("Error  53  in line  21 ", visibleRow(s, 1).substr(0, 23));
}

TEST_F(FailureTest, MissingGameWaitsForEnterOnlyAndDoesNotBeep) {
    backend.queueKeys("x ");
    backend.queueKey(kKeyEsc);
    backend.queueKey(kKeyDown);
    backend.queueKey(kKeyEnter);
    backend.queueKey("z");  // must be left for whoever asks next
    EXPECT_EQ(Flow::Continue, reportMissingGame(session));
    EXPECT_EQ(1u, backend.keysLeft());
    EXPECT_EQ(0, backend.beeps());
    EXPECT_EQ(std::string(30, ' ') + "No such game found." + std::string(31, ' '),
              visibleRow(s, 13));
    EXPECT_EQ(std::string(26, ' ') + "Press Return to continue..." + std::string(27, ' '),
              visibleRow(s, 25));
}

TEST_F(FailureTest, MissingGameStopsWhenTheProgramMustEnd) {
    backend.queueKeys("ab");
    EXPECT_EQ(Flow::Stop, reportMissingGame(session));
}

TEST_F(FailureTest, OperatingSystemErrorsMapOntoTheGamesCodes) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 53}, {EIO, 57},    {ENOSPC, 61}, {EDQUOT, 61}, {ENAMETOOLONG, 64}, {EINVAL, 64},
        {EMFILE, 67}, {ENFILE, 67}, {EROFS, 70},  {EACCES, 70}, {EPERM, 70},        {ENOMEDIUM, 71},
        {EISDIR, 75}, {0, 57},      {-1, 57},     {ENOTSUP, 57}};
    for (const auto& [error, code] : cases)
        EXPECT_EQ(code, failureCodeForErrno(error)) << error;
}

}  // namespace
}  // namespace tarnok
