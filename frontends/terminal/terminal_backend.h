#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "frontends/shared/real_clock.h"
#include "frontends/terminal/terminal_glyphs.h"
#include "frontends/terminal/terminal_keys.h"
#include "frontends/terminal/terminal_output.h"
#include "screen/backend.h"
#include "screen/game_random.h"
#include "screen/text_screen.h"
#include "screen/type_ahead.h"

struct screen;  // curses' SCREEN; only the terminal sources see inside it

namespace tarnok {

class Speaker;

struct TerminalOptions {
    std::FILE* input = stdin;
    std::FILE* output = stdout;
    const char* terminalType = nullptr;  // nullptr: $TERM
    bool requireTerminal = true;         // refuse redirected input or output
    bool handleSignals = true;           // Ctrl-C, Ctrl-Z, SIGTERM, SIGHUP, resizes, crashes
    Speaker* speaker = nullptr;          // sounds beep and tone when open; else bell and silence
    bool bell = true;                    // without the speaker, a beep rings the terminal's bell
    bool monochrome = false;             // colours dropped, as on a monochrome terminal
    bool askToGrow = true;               // ask a terminal smaller than the screen to grow
};

// The game on a real terminal through curses: the visible page drawn centred with its
// code page 437 glyphs and PC colours, blinking done here, keys decoded into key texts,
// pauses and tones on the real clock, the terminal put back however the program ends.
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
    void setNumLock(bool on) override { numLock_ = on; }
    // Nothing here ends the game at once: a signal or a terminal that has gone is a hang-up.
    bool stopRequested() const override { return false; }
    bool hangUpRequested() const override;

  private:
    // What the terminal is asked to show.
    struct Frame {
        Page page{};
        int row = 1;
        int column = 1;
        bool cursorVisible = false;
        bool tallCursor = false;
    };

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
    void writeReset();
    // Writes out what the writer holds, giving up on a terminal that has stopped reading
    // once the player has gone.
    void flushOutput();
    void letGoOfStalledOutput();

    // The keyboard (terminal_input.cpp): every byte the terminal has sent goes into the
    // decoder and every whole key into the type-ahead, as the PC's keyboard buffer took them.
    void readInput();
    // The whole keys the decoder holds into the type-ahead; with cutOff the unfinished too.
    void takeKeys(bool cutOff);
    // When the bytes held by the decoder count as cut off and are taken as they stand.
    std::chrono::steady_clock::time_point cutOffTime() const;

    // Drawing (terminal_render.cpp).
    void render();
    void repaintAll();
    void drawCell(int row, int column, Cell cell);
    void drawResizeRequest();
    bool blinkOnNow() const;
    // When the even blink next changes; never while nothing blinks or the terminal blinks.
    std::chrono::steady_clock::time_point nextBlinkChange() const;
    // After a frame was written: output that backs up hands the blinking to the terminal.
    void noteOutputPace(std::chrono::steady_clock::duration writeTook);
    std::string pageAsText(const Page& page) const;
    // The last page on the normal screen once the program has given the terminal back.
    void redrawAfterEnd();

    struct screen* curses_ = nullptr;
    std::FILE* output_ = nullptr;
    int inputFd_ = -1;
    int outputFd_ = -1;
    bool handleSignals_ = false;
    bool alternateScreen_ = false;  // the terminal switches to a screen of its own for us
    termios shellModes_{};          // the terminal's modes before curses took it
    bool haveShellModes_ = false;

    TerminalWriter writer_;
    std::array<TerminalGlyph, 256> glyphs_{};

    Frame wanted_;  // what the game last presented
    bool wantedBlinks_ = false;
    bool wantedChanged_ = true;
    Page shown_{};  // what the terminal shows: blink phase applied, blanks alike
    bool shownValid_ = false;
    bool shownBlinkOn_ = true;
    // Blinking cells go out with the terminal's own blink attribute instead of being redrawn at
    // every change: on a slow line, or once the output backs up, where terminfo has blink.
    bool terminalBlink_ = false;
    int shownCursorState_ = -1;  // 0 hidden, 1 underline, 2 tall block, -1 unknown
    int shownCursorRow_ = 0;
    int shownCursorColumn_ = 0;
    int originRow_ = 0;  // terminal cell of row 1, column 1 (0-based)
    int originColumn_ = 0;
    bool tooSmall_ = false;
    bool requestShown_ = false;
    int terminalRows_ = 0;
    int terminalColumns_ = 0;
    int grownFromRows_ = 0;  // the size before the terminal grew at our request; 0 it did not
    int grownFromColumns_ = 0;
    int grownToRows_ = 0;  // the size it grew to
    int grownToColumns_ = 0;
    bool bell_ = true;

    std::chrono::steady_clock::time_point blinkEpoch_ = std::chrono::steady_clock::now();
    GameRandom random_;
    bool numLock_ = true;
    KeyDecoder decoder_;
    TypeAhead typeAhead_;
    std::chrono::milliseconds escapeDelay_{25};
    std::chrono::steady_clock::time_point lastInput_{};  // when the last bytes came
    bool keyboardGone_ = false;  // the input has ended; what was typed before still counts
    bool inputLost_ = false;     // ... and all of it has been taken
    std::chrono::microseconds pauseStep_ = kPauseStep;  // the game's, taken at each present
    WaitPace pace_;  // timed waits and pauses keep their proportions
    Speaker* speaker_ = nullptr;
};

}  // namespace tarnok
