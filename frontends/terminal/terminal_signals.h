#pragma once

#include <termios.h>

#include <string>

namespace tarnok {

// Signals that the terminal backend answers. Stop requests, Ctrl-Z, resumes and resizes only
// set flags here; the backend looks at them between polls and pauses, where it is safe to talk
// to curses. Crashes cannot wait: their handler puts the terminal back by itself.

// Catches Ctrl-C, SIGTERM, SIGHUP and every other signal whose default would end the program
// (Ctrl-\, SIGPIPE, the timers, SIGUSR1 and 2, the real-time signals, ...), which all ask for
// the game to be saved and the program to end; and Ctrl-Z, SIGCONT and SIGWINCH. Must come
// before curses starts, so that curses leaves these signals to us. A signal that the parent
// chose to ignore stays ignored, but for Ctrl-C and SIGTERM.
void catchTerminalSignals();

// Catches the crash signals. On a crash, the handler writes resetSequence to fd, puts back
// the terminal modes saved before curses started, and lets the crash go on as it would have.
void catchCrashSignals(int fd, const std::string& resetSequence, const termios* savedModes);

// What the crash handler writes from now on.
void setCrashResetSequence(const std::string& resetSequence);

// Puts back every handler that the two functions above replaced.
void releaseTerminalSignals();

// The signal that asked the program to end, or 0.
int stopSignal();
// The hang-up save begins (true) or is done (false): meanwhile no signal lets the program go
// unsaved (EndingEscape).
void holdEscapeForSave(bool underWay);

// A descriptor that becomes readable whenever one of the caught signals arrives, so that a
// wait in poll() wakes for a signal even when it came just before the wait began; -1 when
// the signals are not caught.
int signalWakeFd();
// Empties it; call before looking at the flags below, so no signal goes unnoticed.
void drainSignalWakes();
// A descriptor that becomes readable at the first signal that asks the program to end and
// stays so (nothing empties it); -1 when the signals are not caught.
int stopSignalFd();

// True once after a Ctrl-Z, a resume from a stop, a change of the terminal's size.
bool takeSuspendRequest();
bool takeResumed();
bool takeResized();

// Stops the process as Ctrl-Z would have without our handler; returns once it is continued.
void suspendProcess();

// Ends the process by the stop signal after the clean-up, so that a shell running the game
// sees that it was interrupted. Returns only when no stop signal came.
void raiseStopSignal();

}  // namespace tarnok
