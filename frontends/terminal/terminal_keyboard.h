#pragma once

#include <chrono>
#include <string>

#include "frontends/terminal/terminal_keys.h"
#include "screen/type_ahead.h"

namespace tarnok {

// The terminal's input: every byte the terminal sends, read without curses, goes into the
// decoder and every whole key into a type-ahead of the PC's size, as the PC's keyboard buffer
// took them (terminal_input.cpp). It reads and never writes.
class TerminalKeyboard {
  public:
    using Clock = std::chrono::steady_clock;

    void open(int fd, KeyDialect dialect, std::chrono::milliseconds escapeDelay);
    int fd() const { return fd_; }
    // The meaning the keypad's keys are given from now on.
    void setNumLock(bool on) { numLock_ = on; }

    // Reads what the terminal has sent. With dropKeys (nothing may act on the game) the keys
    // are decoded and thrown away.
    void read(bool dropKeys);
    bool hasKey() const { return !typeAhead_.empty(); }
    std::string takeKey() { return typeAhead_.pop(); }
    // Bytes that began a key are held until the rest comes or the cut-off time.
    bool holding() const { return decoder_.holding(); }
    // When the bytes held by the decoder count as cut off and are taken as they stand.
    Clock::time_point cutOffTime() const { return lastInput_ + escapeDelay_; }
    // The input has ended; what was typed before still counts.
    bool gone() const { return gone_; }
    // The terminal has answered the kitty keyboard protocol's query.
    bool kittyAnswered() const { return kittyAnswered_; }

  private:
    // The whole keys the decoder holds into the type-ahead; with cutOff the unfinished too.
    void takeKeys(bool cutOff, bool dropKeys);
    // A key named by its code that the line discipline would have made a signal: raised as
    // that signal.
    bool raisedAsSignal(const TerminalKey& key) const;

    int fd_ = -1;
    bool numLock_ = true;
    KeyDecoder decoder_;
    TypeAhead typeAhead_;
    std::chrono::milliseconds escapeDelay_{25};
    Clock::time_point lastInput_{};  // when the last bytes came
    // The characters the terminal's line discipline makes Ctrl-C, Ctrl-Z and Ctrl-\ signals
    // of; 0 where it makes none.
    char32_t interrupt_ = 0;
    char32_t suspend_ = 0;
    char32_t quit_ = 0;
    bool gone_ = false;
    bool kittyAnswered_ = false;
};

}  // namespace tarnok
