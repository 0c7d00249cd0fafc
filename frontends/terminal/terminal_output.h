#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "setup/options.h"

namespace tarnok {

// How one cell is to look: its PC colours and the attributes the terminal needs for them.
struct TerminalStyle {
    int foreground = 7;        // 0-15
    int background = 0;        // 0-7
    bool reverse = false;      // a full block drawn as a reversed blank
    bool lineDrawing = false;  // the glyph is in the terminal's line-drawing character set
    bool blink = false;        // the terminal blinks the cell itself
    bool operator==(const TerminalStyle&) const = default;
};

// Writes to the terminal through its terminfo strings and remembers where its cursor is and
// which attributes and character set it has on, so that every change costs few bytes.
// Everything goes into one buffer that flush() writes at once.
class TerminalWriter {
  public:
    TerminalWriter() = default;
    ~TerminalWriter();
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    // Reads the capabilities of the terminal that curses has set up, with the colours in the
    // depth asked for (Automatic: the best the terminal promises); a monochrome writer uses
    // none of its colours.
    void load(bool monochrome = false, ColorDepth depth = ColorDepth::Automatic,
              const char* colorTerm = nullptr);
    void setSize(int rows, int columns);

    bool hasColors() const { return colors_; }
    bool hasSixteenColors() const { return sixteen_; }
    // How many colours are sent, when any are.
    ColorDepth colorDepth() const { return depth_; }
    // Whether the terminal can blink text itself (terminfo's blink).
    bool hasBlink() const { return !blink_.empty(); }
    // The terminal's character for a VT100 line-drawing letter ('q' for a horizontal line),
    // or 0 when it has none.
    char lineDrawing(char letter) const;
    // Whether the bottom right cell can be written without scrolling the screen.
    bool lastCellWritable() const { return lastCellWritable_; }

    // Sends again what load() set up (line drawing, margins), once the shell has had the
    // terminal, and forgets what it knew of its state.
    void restart();

    // Rows and columns of the terminal, 0-based.
    void moveTo(int row, int column);
    // Bytes that moveTo would send.
    std::size_t moveCost(int row, int column) const;
    // The attributes the terminal has on, as far as the writer knows.
    struct StyleState {
        TerminalStyle style;
        bool known = false;
        bool boldOn = false;
        bool blinkOn = false;
    };
    void setStyle(const TerminalStyle& style);
    const StyleState& styleState() const { return state_; }
    // Bytes that setStyle would send from state, which becomes what it would leave.
    std::size_t styleCost(StyleState& state, const TerminalStyle& style) const;
    // Whether a blank of the given style shows the same in the style of state, so that it
    // can be written without changing the attributes.
    bool blankLooksAlike(const StyleState& state, const TerminalStyle& blank) const;
    // One cell's bytes at the cursor, which moves on.
    void put(const std::string& glyph);
    // A sequence that neither moves the cursor nor changes what the writer knows.
    void putControl(std::string_view sequence) { out_ += sequence; }
    // Blanks the whole terminal. True when the blanks are black (the terminal fills with
    // the current background); false when they still have to be painted.
    bool clearAll();
    // 0 hidden, 1 underline, 2 tall block.
    void setCursor(int state);
    // Plain attributes and an empty screen in the terminal's own colours.
    void clearPlain();
    // What puts the attributes, character set, margins and cursor back to normal.
    std::string resetSequence() const;
    // Sends it; the terminal's state is unknown afterwards.
    void reset();

    // Writes out the buffer, waiting for the terminal to take it however slowly, until
    // goneFd (when not -1) becomes readable: once the player has gone, a terminal that takes
    // no byte within a short grace gets no more, as it has stopped reading; what is left of
    // the buffer is dropped.
    void flush(int fd, int goneFd = -1);
    std::size_t pendingBytes() const { return out_.size(); }
    // Whether output was given up for that; anything still written to the terminal could
    // hold the program for ever.
    bool outputStalled() const { return stalled_; }

  private:
    // Addresses of the terminal's cells, and moves along a row, are formatted once and kept.
    const std::string& address(int row, int column) const;
    const std::string& forward(int count) const;
    // Appends the bytes of the shortest move there (none when out is null); their count.
    std::size_t appendMove(std::string* out, int row, int column) const;
    std::size_t appendStyle(std::string* out, StyleState& state, const TerminalStyle& style) const;
    bool showsReversed(const TerminalStyle& style) const;
    // Waits until fd has room for a byte (true) or goneFd becomes readable (false).
    bool waitForRoom(int fd, int goneFd);
    // Bytes the terminal took of data within the grace, or -1.
    ssize_t writeWithoutBlocking(int fd, const char* data, std::size_t size);

    mutable std::vector<std::string> addresses_;
    mutable std::vector<std::string> forwards_;
    mutable std::string scratch_;
    std::string cup_, cuf_, sgr0_, bold_, blink_, rev_, smacs_, rmacs_, clear_;
    std::string civis_, cnorm_, cvvis_, underlineCursor_, blockCursor_, se_, smam_;
    std::string setUp_;  // line drawing enabled, automatic margins off
    std::array<std::string, 16> foregrounds_;
    std::array<std::string, 8> backgrounds_;
    std::array<char, 128> lineDrawing_{};
    bool colors_ = false;
    bool sixteen_ = false;
    ColorDepth depth_ = ColorDepth::Ansi16;
    bool backgroundErase_ = false;
    bool lastCellWritable_ = true;
    bool sgr0EndsLineDrawing_ = false;
    int rows_ = 25;
    int columns_ = 80;

    int row_ = -1;  // where the terminal's cursor is; -1 unknown
    int column_ = -1;
    StyleState state_;
    int cursorState_ = -1;  // -1 unknown
    std::string out_;
    bool gone_ = false;     // the player has gone
    bool stalled_ = false;  // and the terminal has taken nothing for the grace since
    std::chrono::steady_clock::time_point lastTaken_;
    int ownOutput_ = -1;  // the non-blocking descriptor; -2 when it could not be had
};

}  // namespace tarnok
