#pragma once

#include <string>

#include "game/flow.h"
#include "game/session.h"

namespace tarnok {

// Failure codes in the numbering the game reports them with.
constexpr int kErrFileNotFound = 53;
constexpr int kErrDeviceIo = 57;
constexpr int kErrDiskFull = 61;
constexpr int kErrPastEnd = 62;
constexpr int kErrBadFileName = 64;
constexpr int kErrTooManyFiles = 67;
constexpr int kErrWriteProtected = 70;
constexpr int kErrDiskNotReady = 71;
constexpr int kErrMediaError = 72;
constexpr int kErrPathAccess = 75;  // the name is taken by something that is not a file
// A saved game holds a value of the wrong kind or out of range, a line too long, or more
// than its lines.
constexpr int kErrBadValue = 13;

// Places: which operation failed, the second number of the fatal report. Tens tell saving
// from loading, units the step within it.
enum FailurePlace : int {
    kPlaceSaveCreate = 10,   // creating or replacing the file to write
    kPlaceSaveWrite = 11,    // writing a line
    kPlaceSaveClose = 12,    // closing after writing (buffered data reaches the disk here)
    kPlaceSaveFlush = 13,    // forcing the written file onto the disk
    kPlaceSaveReplace = 14,  // putting the finished file in place of the old one
    kPlaceLoadOpen = 20,     // opening the file to read
    kPlaceLoadRead = 21,     // reading a value, or finding it unfit
    kPlaceLoadClose = 22,    // closing after reading
    kPlaceLoadDelete = 23,   // deleting the loaded file
};

// The failure code for an operating-system error number (errno); every number gives a
// code, unknown ones the device input/output error.
int failureCodeForErrno(int error);

// A failure of a file operation: what went wrong and where.
struct Failure {
    int code = 0;
    int place = 0;
};

// "No such game found.", then waits for Enter. Continue, or Stop.
Flow reportMissingGame(Session& session);
// Every other failed save or load: "Error 61 in line 12" at the top left with a beep, then
// `reason` (which file, and why) on the next line, and a key to go on; the game goes on
// from where the menu was opened. Continue, or Stop.
Flow reportFileFailure(Session& session, const Failure& failure, const std::string& reason);

}  // namespace tarnok
