// The game in a window of its own: the entry of the window's module (window_module.cpp loads
// it).
#include <cstdio>
#include <string>

#include "app/frontends.h"
#include "frontends/shared/ending_signals.h"
#include "frontends/window/window_backend.h"
#include "frontends/window/window_signals.h"
#include "frontends/window/window_x11.h"
#include "sound/speaker.h"

namespace tarnok {

namespace {

int playWindowGame(const ProgramOptions& options) {
    // The window opens the speaker beside its video and closes it with the window.
    Speaker speaker;
    WindowOptions windowOptions;
    if (options.sound == SoundOutput::Speaker) windowOptions.speaker = &speaker;
    windowOptions.shape = options.squarePixels ? PixelShape::Square : PixelShape::Monitor;
    windowOptions.diceSeed = options.diceSeed;
    std::string error;
    auto window = WindowBackend::open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return 1;
    }
    if (!window->fontNote().empty())
        std::fprintf(stderr, "tarnok: %s\n", window->fontNote().c_str());
    TextScreen screen;
    const ProgramEnd end = playGame(screen, *window, options);
    // The winner screen, the one page that stays, is left with Esc, so the player has seen
    // it: the window just closes.
    const bool displayLost = window->stopReason() == WindowStop::DisplayLost;
    window->shutdown();
    if (displayLost)
        std::fprintf(stderr, "tarnok: lost the display: %s\n", x11LossReason().c_str());
    // The player closed the window during a game: where it went, for whoever started it.
    if (!end.farewell.empty()) std::fprintf(stderr, "tarnok: %s\n", end.farewell.c_str());
    // Ended by Ctrl-C, SIGTERM or SIGHUP: die of that signal, as the terminal game does.
    raiseWindowStopSignal();
    // The display gone is the player gone, as a terminal's hang-up is.
    if (displayLost) endAsHungUp();
    return end.status;
}

}  // namespace

}  // namespace tarnok

extern "C" __attribute__((visibility("default"))) int tarnok_play_window(
    const tarnok::ProgramOptions* options) {
    return tarnok::playWindowGame(*options);
}
