// TARNOK on the terminal it is started in.
#include <clocale>
#include <cstdio>
#include <string>

#include "game/session.h"
#include "frontends/terminal/terminal_backend.h"
#include "frontends/terminal/terminal_signals.h"
#include "sound/speaker.h"
#include "setup/program.h"

int main() {
    std::setlocale(LC_ALL, "");  // the locale decides whether glyphs go out as UTF-8
    // Sound first: the audio system may print while it opens, and must not do so over the
    // screen. Without a sound device the game goes on silent.
    tarnok::Speaker speaker;
    speaker.open();
    tarnok::TerminalOptions options;
    options.speaker = &speaker;
    std::string error;
    auto terminal = tarnok::TerminalBackend::open(options, error);
    if (!terminal) {
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return 1;
    }
    tarnok::TextScreen screen;
    screen.backend = terminal.get();
    tarnok::Session session(screen);
    const tarnok::ProgramEnd end = tarnok::runProgram(session);
    speaker.close();  // before a stop signal ends the process below
    // A page that is to stay may not have been shown yet: the failure report is drawn
    // after its beep, and no wait follows it.
    terminal->present(screen);
    terminal->shutdown(end.screen == tarnok::ScreenAtExit::Keep);
    // Ended by Ctrl-C, SIGTERM or SIGHUP: now that the terminal is back, die of that signal,
    // so that a shell or script running the game knows it was interrupted.
    tarnok::raiseStopSignal();
    return end.status;
}
