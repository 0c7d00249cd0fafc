#pragma once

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

// Records a failure for the failure handler and hands back the outcome that carries it up.
inline Flow failWith(Session& session, int code, int place) {
    session.failure = Failure{code, place};
    return Flow::Failed;
}

// "No such game found.", then waits for Enter. Continue, or Stop.
Flow reportMissingGame(Session& session);
// The fatal report; its text stays on the screen when the program ends.
void reportFailure(Session& session);

}  // namespace tarnok
