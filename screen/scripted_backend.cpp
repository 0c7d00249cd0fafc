/*
 * Drives a game from queued keys and random draws on a virtual clock, now_, which moves only in
 * waitKey, pause, beep and tone. Once a hang-up holds, waits come back empty and the clock stands
 * still, so the recorded times stay fixed. Sounds, sentences and key places go into lists to be
 * read afterwards, and the free functions at the end turn the visible page into strings.
 */
#include "screen/scripted_backend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "screen/cp437.h"

namespace tarnok {

ScriptedBackend::ScriptedBackend() = default;

void ScriptedBackend::queueKey(std::string key, std::int64_t atMicros) {
    keys_.push_back({std::move(key), atMicros});
}

void ScriptedBackend::queueKeys(std::string_view text) {
    for (char c : text)
        queueKey(std::string(1, c));
}

void ScriptedBackend::queueRandom(double value) {
    randoms_.push_back(value);
}

double ScriptedBackend::drawFor(int value, int sides) {
    // The half puts the draw in the middle of its interval, so rounding cannot tip it into a
    // neighbour: face 6 gives 5.5 / 6, about 0.917, and times 6 that floors to 5.
    return (value + 0.5) / static_cast<double>(sides);
}

void ScriptedBackend::queueFace(int face) {
    queueRandom(drawFor(face - 1, 6));
}

void ScriptedBackend::queueFaces(std::initializer_list<int> faces) {
    for (int f : faces)
        queueFace(f);
}

// Queues, clock, seeds, hang-up save marks and the present, poll and wait counts stay as they are.
void ScriptedBackend::clearRecords() {
    sounds_.clear();
    beeps_ = 0;
    numLock_.clear();
    keyPlaces_.clear();
    sentences_.clear();
}

void ScriptedBackend::acceptKeys(KeyPlace place) {
    if (keyPlaces_.empty() || keyPlaces_.back() != place) keyPlaces_.push_back(place);
}

void ScriptedBackend::say(std::string_view sentence) {
    sentences_.emplace_back(sentence);
}

void ScriptedBackend::present(const TextScreen&) {
    ++presents_;
}

// Looks at the keyboard every poll length until a key is due, the polls allowed by the
// timeout are spent, or the idle limit stops the script; the time between looks passes in
// one step, since nothing else can happen meanwhile.
std::string ScriptedBackend::waitKey(std::chrono::microseconds timeout) {
    ++waits_;
    constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();
    // Rounded up to whole polls: 2500 µs at 1000 µs a poll allows 3. A zero timeout allows none,
    // so it takes a key already due or returns without moving the clock.
    const std::int64_t allowed =
        timeout.count() < 0 ? kUnlimited : (timeout.count() + pollMicros_ - 1) / pollMicros_;
    std::int64_t polls = 0;
    for (;;) {
        if (stop_ || hangUpRequested()) return {};
        if (!keys_.empty() && keys_.front().atMicros <= now_) {
            const bool hangUp = keys_.front().hangUp;
            std::string key = std::move(keys_.front().key);
            keys_.pop_front();
            idlePolls_ = 0;
            if (hangUp) {
                requestHangUp();
                return {};
            }
            return key;
        }
        if (polls >= allowed) return {};
        // The step is the shortest way to the next event: timeout, front key, idle limit or
        // hang-up. A key due at 2500 is 3 polls away from 0, so it is taken at 3000.
        std::int64_t n = allowed - polls;
        if (!keys_.empty())
            n = std::min(n, (keys_.front().atMicros - now_ + pollMicros_ - 1) / pollMicros_);
        else
            n = std::min(n, std::max<std::int64_t>(idleLimit_ - idlePolls_, 1));
        // A hang-up at a set time ends the wait then.
        if (hangUpAt_ > now_) n = std::min(n, (hangUpAt_ - now_ + pollMicros_ - 1) / pollMicros_);
        polls += n;
        emptyPolls_ += n;
        now_ += n * pollMicros_;
        // A game waiting for a key the script will never send would wait for ever.
        if (keys_.empty() && (idlePolls_ += n) >= idleLimit_) stop_ = true;
        // A key that falls due on the last allowed poll is left in the queue for the next wait.
        if (polls >= allowed) return {};
    }
}

void ScriptedBackend::requestHangUp() {
    // Tested before the flag is set, so a repeated call keeps the first time, and a set time
    // already reached is still the one hangUpMicros reports.
    if (!hangUpRequested()) hungUpAt_ = now_;
    hangUp_ = true;
}

std::int64_t ScriptedBackend::hangUpMicros() const {
    if (hungUpAt_ >= 0) return hungUpAt_;
    return hangUpAt_ >= 0 && now_ >= hangUpAt_ ? hangUpAt_ : -1;
}

// Time passes as asked, but a hang-up at a set time ends the wait there, as a signal wakes
// a real backend.
void ScriptedBackend::passTime(std::int64_t micros) {
    if (hangUpRequested()) return;
    now_ += micros;
    if (hangUpAt_ >= 0 && now_ > hangUpAt_ && hungUpAt_ < 0) now_ = hangUpAt_;
}

void ScriptedBackend::pause(std::chrono::microseconds length) {
    if (!zeroPauses_) passTime(length.count());
}

std::chrono::microseconds ScriptedBackend::timeOfDay() {
    // Not wrapped at midnight; the value keeps growing past 24 hours.
    return std::chrono::seconds(clockStart_) + std::chrono::microseconds(now_);
}

double ScriptedBackend::random() {
    if (!randoms_.empty()) {
        const double v = randoms_.front();
        randoms_.pop_front();
        return v;
    }
    // The generator starts from a fixed seed, so unqueued draws repeat from run to run. seedRandom
    // restarts only this generator; queued values still come first.
    return std::generate_canonical<double, 53>(fallback_);
}

void ScriptedBackend::seedRandom(int seed) {
    seeds_.push_back(seed);
    fallback_.seed(static_cast<unsigned>(seed));
}

void ScriptedBackend::beep() {
    if (hangUpRequested()) return;
    ++beeps_;
    sounds_.push_back({800, 4, now_});
    // Four ticks at 18.2 a second are 219780 µs, which pass even when zeroPauses_ is set.
    passTime(std::llround(4 * 1e6 / 18.2));
}

void ScriptedBackend::tone(int hz, int ticks) {
    if (hangUpRequested()) return;
    sounds_.push_back({hz, ticks, now_});
    if (!zeroPauses_) passTime(std::llround(ticks * 1e6 / 18.2));
}

void ScriptedBackend::setNumLock(bool on) {
    numLock_.push_back(on);
}

std::string visibleRow(const TextScreen& s, int row) {
    std::string line;
    for (int c = 1; c <= kColumns; ++c)
        line += cp437ToUtf8(cellAt(s.pages[s.visiblePage], row, c).code);
    return line;
}

std::vector<std::string> visibleText(const TextScreen& s) {
    std::vector<std::string> lines;
    for (int r = 1; r <= kRows; ++r)
        lines.push_back(visibleRow(s, r));
    return lines;
}

std::vector<std::string> visibleColors(const TextScreen& s) {
    static const char* kCodes = "0123456789abcdefghijklmnopqrstuv";
    std::vector<std::string> lines;
    for (int r = 1; r <= kRows; ++r) {
        std::string line;
        for (int c = 1; c <= kColumns; ++c) {
            const std::uint8_t a = cellAt(s.pages[s.visiblePage], r, c).attr;
            // Blinking moves the index up by 16: foreground 14 is 'e', and blinking it is 30, 'u'.
            line += kCodes[attrForeground(a) + (attrBlink(a) ? 16 : 0)];
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tarnok
