// The game on the terminal the program was started in.
#include <clocale>
#include <cstdio>
#include <string>

#include "app/frontends.h"
#include "frontends/shared/ending_signals.h"
#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"
#include "sound/speaker.h"

namespace tarnok {

int playInTerminal(const ProgramOptions& options) {
    std::setlocale(LC_ALL, "");  // the locale decides whether glyphs go out as UTF-8
    // The terminal opens the sound once its first frame is out, so that loading the sound
    // system does not hold up the notice; --no-sound, --bell and ssh never load it. Without
    // a sound device the game goes on silent.
    Speaker speaker;
    TerminalOptions terminalOptions;
    if (options.sound == SoundOutput::Speaker) terminalOptions.speaker = &speaker;
    terminalOptions.bell = options.sound != SoundOutput::Off;
    terminalOptions.monochrome = options.monochrome;
    terminalOptions.diceSeed = options.diceSeed;
    terminalOptions.colors = options.colors;
    std::string error;
    auto terminal = TerminalBackend::open(terminalOptions, error);
    if (!terminal) {
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return 1;
    }
    TextScreen screen;
    const ProgramEnd end = playGame(screen, *terminal, options);
    // The terminal gone without a signal (its reader went away: a window or tmux session
    // closed) is a hang-up all the same.
    const bool terminalLost = terminal->hangUpRequested() && stopSignal() == 0;
    speaker.close();  // before a stop signal ends the process below
    // The last page as it stands, for a screen that is to stay readable.
    terminal->present(screen);
    terminal->shutdown(end.screen == ScreenAtExit::Keep);
    // The player went away during a game: where it went. A terminal that has gone takes the
    // line with it, which is all that can be done.
    if (!end.farewell.empty()) std::fprintf(stderr, "tarnok: %s\n", end.farewell.c_str());
    // Ended by Ctrl-C, SIGTERM or SIGHUP: now that the terminal is back, die of that signal,
    // so that a shell or script running the game knows it was interrupted.
    raiseStopSignal();
    if (terminalLost) endAsHungUp();
    return end.status;
}

}  // namespace tarnok
