#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "screen/backend.h"
#include "screen/text_screen.h"

namespace tarnok {

// A headless backend for tests and the benchmark: keys come from a queue (each may wait for
// a virtual time), time is virtual and moves only when the game pauses or waits in vain, random
// numbers are the ones the test chose, and every sound and Num Lock change is recorded.
// A wait for a key lets time pass as a loop of looks at the keyboard would: one look every
// poll length (1 ms unless set), each that finds nothing counted as an empty poll.
class ScriptedBackend : public Backend {
  public:
    struct Sound {
        int hz;
        int ticks;
        std::int64_t atMicros;  // virtual time when it started
    };

    ScriptedBackend();

    // Queue a key; it becomes available once the virtual clock has reached atMicros.
    void queueKey(std::string key, std::int64_t atMicros = 0);
    // Queue each character of text as its own key.
    void queueKeys(std::string_view text);
    // Queue a value for the next random draw.
    void queueRandom(double value);
    // Queue the draw that makes floor(random * 6) + 1 come out as face.
    void queueFace(int face);
    void queueFaces(std::initializer_list<int> faces);
    // The draw that makes floor(random * sides) come out as value.
    static double drawFor(int value, int sides);

    std::size_t keysLeft() const { return keys_.size(); }
    std::size_t randomsLeft() const { return randoms_.size(); }
    std::int64_t nowMicros() const { return now_; }
    void setClockStart(int second) { clockStart_ = second; }
    // How many empty polls in a row, with no key queued, make the backend ask to stop.
    void setIdleLimit(std::int64_t polls) { idleLimit_ = polls; }
    // Time that one empty poll lets pass. A wait of length t makes at most ceil(t / poll
    // length) empty polls.
    void setPollMicros(std::int64_t micros) { pollMicros_ = micros; }
    // Pauses let no virtual time pass (the benchmark's zero-length pauses).
    void setZeroPauses(bool zero) { zeroPauses_ = zero; }
    void requestStop() { stop_ = true; }
    // The player goes away now, once the virtual clock reaches atMicros (a wait then ends
    // there), or where the game reads the key queue past the keys queued so far (once the
    // clock has reached atMicros).
    void requestHangUp();
    void hangUpAt(std::int64_t atMicros) { hangUpAt_ = atMicros; }
    void queueHangUp(std::int64_t atMicros = 0) { keys_.push_back({{}, atMicros, true}); }
    // Virtual time at which the player went away, -1 while still there.
    std::int64_t hangUpMicros() const;

    const std::vector<Sound>& sounds() const { return sounds_; }
    int beeps() const { return beeps_; }
    const std::vector<bool>& numLockChanges() const { return numLock_; }
    const std::vector<int>& seeds() const { return seeds_; }
    std::int64_t presents() const { return presents_; }
    std::int64_t emptyPolls() const { return emptyPolls_; }
    // Calls of waitKey: the times a real backend would have woken the program for the game.
    std::int64_t waits() const { return waits_; }
    // The places named by acceptKeys, each change once (the same place named again for the
    // next wait is not repeated), and the sentences told through say, in order.
    const std::vector<KeyPlace>& keyPlaces() const { return keyPlaces_; }
    const std::vector<std::string>& sentences() const { return sentences_; }
    // The marks of the hang-up save, in order: true as it begins, false once it is done.
    const std::vector<bool>& hangUpSaveMarks() const { return hangUpSaveMarks_; }
    void clearRecords();

    void present(const TextScreen& screen) override;
    std::string waitKey(std::chrono::microseconds timeout) override;
    void pause(std::chrono::microseconds length) override;
    std::chrono::microseconds timeOfDay() override;
    double random() override;
    void seedRandom(int seed) override;
    void beep() override;
    void tone(int hz, int ticks) override;
    void setNumLock(bool on) override;
    void acceptKeys(KeyPlace place) override;
    void say(std::string_view sentence) override;
    void savingOnHangUp(bool underWay) override { hangUpSaveMarks_.push_back(underWay); }
    bool stopRequested() const override { return stop_; }
    bool hangUpRequested() const override {
        return hangUp_ || (hangUpAt_ >= 0 && now_ >= hangUpAt_);
    }

  private:
    void passTime(std::int64_t micros);

    struct QueuedKey {
        std::string key;
        std::int64_t atMicros;
        bool hangUp = false;  // not a key: the player goes away here
    };
    std::deque<QueuedKey> keys_;
    std::deque<double> randoms_;
    std::mt19937 fallback_{12345};  // draws beyond the queued ones
    std::int64_t now_ = 0;
    int clockStart_ = 0;
    std::int64_t idleLimit_ = 200000;
    std::int64_t idlePolls_ = 0;
    std::int64_t pollMicros_ = 1000;
    bool zeroPauses_ = false;
    bool stop_ = false;
    bool hangUp_ = false;
    std::int64_t hangUpAt_ = -1;
    std::int64_t hungUpAt_ = -1;
    std::vector<Sound> sounds_;
    int beeps_ = 0;
    std::vector<bool> numLock_;
    std::vector<int> seeds_;
    std::int64_t presents_ = 0;
    std::int64_t emptyPolls_ = 0;
    std::int64_t waits_ = 0;
    std::vector<KeyPlace> keyPlaces_;
    std::vector<std::string> sentences_;
    std::vector<bool> hangUpSaveMarks_;
};

// The visible page as 25 lines of UTF-8 text, trailing blanks kept.
std::vector<std::string> visibleText(const TextScreen& s);
// One row of the visible page, 1-based, as UTF-8.
std::string visibleRow(const TextScreen& s, int row);
// The visible page's foregrounds as 25 lines of 80 characters, one per cell, in the colour
// numbering of setForeground: 0-9 and a-f for 0-15, g-v for the blinking 16-31.
std::vector<std::string> visibleColors(const TextScreen& s);

}  // namespace tarnok
