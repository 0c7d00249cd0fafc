#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "frontends/shared/real_time.h"
#include "frontends/terminal/terminal_keys.h"

namespace tarnok {

// How long bytes that began a key wait for the rest before they count as they stand (a lone
// Esc as Esc): $ESCDELAY in milliseconds when it holds a sensible one, as curses takes it.
std::chrono::milliseconds escapeDelayFrom(const char* setting);

// The terminal's input: every byte the terminal sends, read without curses, goes into the
// decoder and every whole key into the backend's type-ahead, as the PC's keyboard buffer took
// them, the keypad's keys by the game's Num Lock (terminal_input.cpp). It reads and never
// writes.
class TerminalKeyboard {
  public:
    using Clock = std::chrono::steady_clock;

    // The keys go into time's type-ahead, the keypad's by time's Num Lock.
    void open(int fd, KeyDialect dialect, std::chrono::milliseconds escapeDelay, RealTime& time);
    int fd() const { return fd_; }

    // Reads what the terminal has sent. With dropKeys (nothing may act on the game) the keys
    // are decoded and thrown away.
    void read(bool dropKeys);
    // What read does with the bytes, given the moment they came: held bytes whose cut-off
    // time has passed are taken as they stand first, for these begin another key.
    void arrive(std::string_view bytes, Clock::time_point at, bool dropKeys);
    // Whole keys into the type-ahead; held bytes too once now is past their cut-off time.
    void settle(Clock::time_point now, bool dropKeys);
    bool hasKey() const { return time_->hasKey(); }
    // The next key; the next timed wait counts from now.
    std::string takeKey() { return time_->takeKey(); }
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
    RealTime* time_ = nullptr;
    KeyDecoder decoder_;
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
