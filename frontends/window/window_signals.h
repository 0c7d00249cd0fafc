#pragma once

namespace tarnok {

// Ctrl-C, SIGTERM, SIGHUP and the other signals that would end the program (endingSignals)
// end a game in a window as they end one in a terminal: a flag here, looked at by the
// window's waits, which wake at least every quarter second.
void catchWindowStopSignals();
void releaseWindowStopSignals();
// The signal that asked the program to end, or 0.
int windowStopSignal();
// Ends the process by that signal once the window is closed, so that whoever started the
// game sees it was interrupted. Returns only when no stop signal came.
void raiseWindowStopSignal();

}  // namespace tarnok
