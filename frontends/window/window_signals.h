#pragma once

namespace tarnok {

// Ctrl-C, SIGTERM, SIGHUP and the other signals that would end the program (endingSignals)
// end a game in a window as they end one in a terminal: a flag here, looked at by the
// window's waits, which sleep on windowStopSignalFd beside the display's connection (or, where
// SDL does the sleeping, a thread sleeping in waitForWindowStopSignal wakes them).
void catchWindowStopSignals();
void releaseWindowStopSignals();
// Sleeps until a stop signal comes, or wakeWindowStopSignalWatcher; false when the signals
// are not caught.
bool waitForWindowStopSignal();
void wakeWindowStopSignalWatcher();
// Readable once a stop signal has come, until takeWindowStopSignalWakes; -1 when the signals
// are not caught.
int windowStopSignalFd();
void takeWindowStopSignalWakes();
// The signal that asked the program to end, or 0.
int windowStopSignal();
// The hang-up save begins (true) or is done (false): meanwhile no signal lets the program go
// unsaved (EndingEscape).
void holdWindowEscapeForSave(bool underWay);
// Ends the process by that signal once the window is closed, so that whoever started the
// game sees it was interrupted. Returns only when no stop signal came.
void raiseWindowStopSignal();

}  // namespace tarnok
