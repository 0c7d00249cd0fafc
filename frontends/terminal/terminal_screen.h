#pragma once

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "frontends/shared/blink_clock.h"
#include "frontends/terminal/terminal_glyphs.h"
#include "frontends/terminal/terminal_output.h"
#include "screen/text_screen.h"

namespace tarnok {

// The terminal's cells: the page the game wants shown, the page the terminal shows, and the
// writer that brings the one in line with the other in few bytes, blinking included, centred
// in a terminal of any size (terminal_render.cpp). It writes and never reads.
class TerminalScreen {
  public:
    using Clock = std::chrono::steady_clock;

    // Takes the capabilities of the terminal curses has set up. Output goes to fd (file for
    // the text left behind); a write waiting for room gives up once goneFd (when not -1)
    // becomes readable.
    struct Colors {
        bool monochrome = false;
        ColorDepth depth = ColorDepth::Automatic;
        const char* colorTerm = nullptr;  // $COLORTERM's value
    };
    void open(std::FILE* file, int fd, int goneFd, const Colors& colors, bool slowLine);
    // The blink clock the text blinks by (the cursor is the terminal's to blink): the
    // backend's; a clock of the screen's own until it is given.
    void followBlink(const BlinkClock& blink) { blink_ = &blink; }

    // What the game wants shown: its visible page and cursor.
    void want(const TextScreen& screen);
    // Brings the terminal in line with what is wanted, the blink as it stands at the time;
    // returns at once when nothing changed.
    void render(Clock::time_point now = Clock::now());
    // Half of the PC's text blink cycle (about 2.2 a second): on, then off as long. The blink
    // counts from the epoch.
    static constexpr std::chrono::nanoseconds kBlinkHalf = kTextBlinkHalf;
    Clock::time_point blinkEpoch() const { return blink_->start(); }
    // When the even blink next changes; never while nothing blinks or the terminal blinks.
    Clock::time_point nextBlinkChange() const;

    // The terminal's size in cells; everything shown is forgotten and drawn again.
    void resize(int rows, int columns);
    int rows() const { return terminalRows_; }
    int columns() const { return terminalColumns_; }
    // Smaller than the game's screen: a request to enlarge it is shown instead.
    bool tooSmall() const { return tooSmall_; }

    // After the shell has had the terminal: nothing of what it shows is known.
    void restart() { writer_.restart(); }
    // Plain attributes, the cursor in its own shape, written out at once.
    void writeReset();
    // A sequence for the terminal that changes nothing on the screen, written out at once.
    void send(std::string_view sequence);
    // What puts the attributes, character set, margins and cursor back to normal.
    std::string resetSequence() const { return writer_.resetSequence(); }
    // Before the end on the terminal's only screen: the page wiped, or kept with the cursor
    // put below it.
    void leave(bool keepScreen);
    // The last page on the normal screen once the program has given the terminal back.
    void redrawAfterEnd();
    // Output was given up on a terminal that stopped reading once the player had gone.
    bool outputStalled() const { return writer_.outputStalled(); }

  private:
    // What the terminal is asked to show.
    struct Frame {
        Page page{};
        int row = 1;
        int column = 1;
        bool cursorVisible = false;
        bool tallCursor = false;
    };

    void flushOutput();
    void repaintAll();
    void drawCell(int row, int column, Cell cell);
    void drawResizeRequest();
    bool blinkOnAt(Clock::time_point now) const;
    std::size_t cellCost(TerminalWriter::StyleState& state, Cell cell) const;
    // After a frame was written: output that backs up hands the blinking to the terminal.
    void noteOutputPace(Clock::duration writeTook);
    std::string pageAsText(const Page& page) const;

    std::FILE* file_ = nullptr;
    int fd_ = -1;
    int goneFd_ = -1;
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
    BlinkClock ownBlink_;
    const BlinkClock* blink_ = &ownBlink_;
};

}  // namespace tarnok
