#include "setup/failure.h"

#include <cerrno>
#include <utility>

#include "screen/keys.h"
#include "setup/setup_narration.h"

namespace tarnok {

int failureCodeForErrno(int error) {
    // Nearest meaning in the game's numbering; several errors share one code.
    // clang-format off
    static constexpr std::pair<int, int> kTable[] = {
        {ENOENT, kErrFileNotFound},
        {EIO, kErrDeviceIo},
        {EBADF, kErrDeviceIo},
        {ENOSPC, kErrDiskFull},
        {EDQUOT, kErrDiskFull},
        {EFBIG, kErrDiskFull},
        {ENAMETOOLONG, kErrBadFileName},
        {EINVAL, kErrBadFileName},
        {EILSEQ, kErrBadFileName},
        {EMFILE, kErrTooManyFiles},
        {ENFILE, kErrTooManyFiles},
        {EROFS, kErrWriteProtected},
        {EACCES, kErrWriteProtected},
        {EPERM, kErrWriteProtected},
        {ENXIO, kErrDiskNotReady},
        {ENODEV, kErrDiskNotReady},
        {ENOMEDIUM, kErrDiskNotReady},
        {EISDIR, kErrPathAccess},
        {ENOTDIR, kErrPathAccess},
        {ELOOP, kErrPathAccess},
        {ETXTBSY, kErrPathAccess},
        {EBUSY, kErrPathAccess},
    };
    // clang-format on
    for (const auto& [number, code] : kTable)
        if (number == error) return code;
    return kErrDeviceIo;
}

// The one failure with its own handling: a saved game that is not there. No beep; the
// caller asks for the number again.
Flow reportMissingGame(Session& session) {
    TextScreen& s = session.screen;
    clearScreen(s);
    moveCursor(s, 13, 31);
    printLine(s, "No such game found.");
    moveCursor(s, 25, 27);
    print(s, "Press Return to continue...");
    setKeyPlace(s, KeyPlace::Enter);
    say(s, missingGameSentence());
    say(s, returnPrompt());
    std::string key;
    do {
        // The player has gone: back to the place that opened the menu, which knows what to do.
        if (!waitForKey(s, key)) return hangingUp(s) ? Flow::Continue : Flow::Stop;
        if (key != kKeyEnter) say(s, enterRefusedSentence(key));
    } while (key != kKeyEnter);
    return Flow::Continue;
}

namespace {

// A beep and "Error  61  in line  12 " at the top left.
void printReport(TextScreen& s, const Failure& failure) {
    // The page drawn on is the one shown, or the report could end up out of sight (a
    // failure while the totals page is up).
    setPages(s, s.activePage, s.activePage);
    setKeyPlace(s, KeyPlace::None);
    clearScreen(s);
    beep(s);
    print(s, "Error ");
    printNumber(s, failure.code);
    print(s, " in line ");
    printNumber(s, failure.place);
    printLine(s);
}

}  // namespace

// The game goes on after this one, so the report says in words what the numbers mean.
Flow reportFileFailure(Session& session, const Failure& failure, const std::string& reason) {
    TextScreen& s = session.screen;
    printReport(s, failure);
    printLine(s, reason.substr(0, kColumns - 1));
    moveCursor(s, 25, 27);
    print(s, "Press any key to continue...");
    setKeyPlace(s, KeyPlace::Continue);
    say(s, failureSentence(failure.code, failure.place, reason));
    say(s, anyKeyPrompt());
    std::string key;
    return waitForKey(s, key) || hangingUp(s) ? Flow::Continue : Flow::Stop;
}

}  // namespace tarnok
