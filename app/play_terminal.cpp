// The game on the terminal the program was started in.
#include <clocale>
#include <cstdio>
#include <string>

#include "app/frontends.h"
#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"
#include "sound/speaker.h"

namespace tarnok {

int playInTerminal(const ProgramOptions& options) {
    std::setlocale(LC_ALL, "");  // the locale decides whether glyphs go out as UTF-8
    // The sound opens meanwhile, so that a slow or missing sound system does not hold up the
    // notice. Without a sound device the game goes on silent.
    Speaker speaker;
    if (options.sound == SoundOutput::Speaker) speaker.openInBackground();
    TerminalOptions terminalOptions;
    terminalOptions.speaker = &speaker;
    terminalOptions.bell = options.sound != SoundOutput::Off;
    terminalOptions.monochrome = options.monochrome;
    terminalOptions.diceSeed = options.diceSeed;
    terminalOptions.colors = options.colors;
    std::string error;
    auto terminal = TerminalBackend::open(terminalOptions, error);
    if (!terminal) {
        speaker.close();  // the audio system keeps stderr to itself while it opens
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return 1;
    }
    TextScreen screen;
    const ProgramEnd end = playGame(screen, *terminal, options);
    speaker.close();  // before a stop signal ends the process below
    // A page that is to stay may not have been shown yet: the failure report is drawn
    // after its beep, and no wait follows it.
    terminal->present(screen);
    terminal->shutdown(end.screen == ScreenAtExit::Keep);
    // The player went away during a game: where it went. A terminal that has gone takes the
    // line with it, which is all that can be done.
    if (!end.farewell.empty()) std::fprintf(stderr, "tarnok: %s\n", end.farewell.c_str());
    // Ended by Ctrl-C, SIGTERM or SIGHUP: now that the terminal is back, die of that signal,
    // so that a shell or script running the game knows it was interrupted.
    raiseStopSignal();
    return end.status;
}

}  // namespace tarnok
