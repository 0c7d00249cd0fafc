#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "frontends/shared/real_clock.h"
#include "frontends/terminal/terminal_keyboard.h"
#include "frontends/terminal/terminal_screen.h"
#include "screen/backend.h"
#include "screen/game_random.h"
#include "screen/text_screen.h"
#include "setup/options.h"

struct screen;  // curses' SCREEN; only the terminal sources see inside it

namespace tarnok {

class Speaker;

struct TerminalOptions {
    std::FILE* input = stdin;
    std::FILE* output = stdout;
    const char* terminalType = nullptr;  // nullptr: $TERM
    const char* colorTerm = nullptr;     // nullptr: $COLORTERM
    bool requireTerminal = true;         // refuse redirected input or output
    bool handleSignals = true;           // Ctrl-C, Ctrl-Z, SIGTERM, SIGHUP, resizes, crashes
    // Sounds beep and tone once open; else bell and silence. It is opened once the first
    // frame is out, so that the sound system's loading never holds up the first screen.
    Speaker* speaker = nullptr;
    bool bell = true;         // without the speaker, a beep rings the terminal's bell
    bool monochrome = false;  // colours dropped, as on a monochrome terminal
    ColorDepth colors = ColorDepth::Automatic;  // how many colours are sent, if any
    bool askToGrow = true;                      // ask a terminal smaller than the screen to grow

    // Dice that repeat from run to run; none: seeded from the system.
    std::optional<std::uint64_t> diceSeed;
};

// The game on a real terminal through curses: its screen (the page drawn centred with its
// code page 437 glyphs and PC colours, blinking done here) and its keyboard (keys decoded
// into key texts), the waits on the real clock that keep both alive, the tones, and the
// terminal taken and put back however the program ends.
class TerminalBackend : public Backend {
  public:
    // Starts curses on the terminal. On failure returns nullptr and a one-line reason.
    static std::unique_ptr<TerminalBackend> open(const TerminalOptions& options,
                                                 std::string& error);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Ends curses and gives the terminal back as it was found. With keepScreen the last
    // shown page stays readable in the terminal afterwards; otherwise it goes away.
    // Returns the signal that asked the program to end, or 0.
    int shutdown(bool keepScreen);

    void present(const TextScreen& screen) override;
    std::string waitKey(std::chrono::microseconds timeout) override;
    // One look at the keyboard as the game's pollKey makes it: waits up to kKeyLook.
    std::string pollKey() { return waitKey(kKeyLook); }
    void pause(std::chrono::microseconds length) override;
    std::chrono::microseconds timeOfDay() override;
    double random() override;
    void seedRandom(int seed) override;
    void beep() override;
    void tone(int hz, int ticks) override;
    // A terminal cannot switch its keyboard's Num Lock; the keypad's application mode lets
    // the backend tell the keypad's keys apart and give them the meaning this chooses.
    void setNumLock(bool on) override { time_.setNumLock(on); }
    // Nothing here ends the game at once: a signal or a terminal that has gone is a hang-up.
    bool stopRequested() const override { return false; }
    bool hangUpRequested() const override;
    void savingOnHangUp(bool underWay) override;

  private:
    TerminalBackend() = default;
    bool start(const TerminalOptions& options, std::string& error);

    // Signals, resizes and resumes, then blinking: what every poll and pause keeps alive.
    void keepAlive();
    void suspendToShell();
    void resumeAfterSuspend();
    void readTerminalSize();
    // The request to a small terminal to fit the screen, and its old size at the end
    // (terminal_size.cpp).
    void askToGrow();
    std::string oldSizeSequence() const;
    using Clock = std::chrono::steady_clock;
    // Sleeps in one system call until the time (max: no limit), a signal, or with watchInput
    // input to read; returns the input's poll events, 0 when it was not the input that woke.
    short sleepUntil(Clock::time_point until, bool watchInput);
    void waitOnClock(Clock::time_point deadline);
    // Plays a tone on the speaker, keeping the screen alive meanwhile; false without one.
    bool playOnSpeaker(int hz, int ticks);
    std::string resetSequence() const;
    // The keyboard (terminal_kitty.cpp): keys read, and the kitty keyboard protocol turned on
    // once the terminal has said that it speaks it, so that the keypad's keys come apart
    // from the others whatever the desktop's Num Lock; off again whenever the shell has the
    // terminal.
    void readKeys();
    void askForKittyKeys();
    void pushKittyKeys();
    void popKittyKeys();
    std::string kittyPopSequence() const;
    void letGoOfStalledOutput();

    RealTime time_;  // the type-ahead, the dice, the pace, the Num Lock, the blink
    TerminalScreen screen_;
    TerminalKeyboard keyboard_;

    struct screen* curses_ = nullptr;
    std::FILE* output_ = nullptr;
    int outputFd_ = -1;
    bool handleSignals_ = false;
    bool alternateScreen_ = false;  // the terminal switches to a screen of its own for us
    bool kittyKeys_ = false;        // the kitty keyboard protocol is on
    termios shellModes_{};          // the terminal's modes before curses took it
    bool haveShellModes_ = false;
    int grownFromRows_ = 0;  // the size before the terminal grew at our request; 0 it did not
    int grownFromColumns_ = 0;
    int grownToRows_ = 0;  // the size it grew to
    int grownToColumns_ = 0;
    bool bell_ = true;

    bool inputLost_ = false;  // the keyboard has gone and all it sent has been taken
    Speaker* speaker_ = nullptr;
};

}  // namespace tarnok
