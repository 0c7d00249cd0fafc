#include "screen/scripted_backend.h"

#include <cmath>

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
    return (value + 0.5) / static_cast<double>(sides);
}

void ScriptedBackend::queueFace(int face) {
    queueRandom(drawFor(face - 1, 6));
}

void ScriptedBackend::queueFaces(std::initializer_list<int> faces) {
    for (int f : faces)
        queueFace(f);
}

void ScriptedBackend::clearRecords() {
    sounds_.clear();
    beeps_ = 0;
    numLock_.clear();
}

void ScriptedBackend::present(const TextScreen&) {
    ++presents_;
}

std::string ScriptedBackend::pollKey() {
    if (stop_) return {};
    if (!keys_.empty() && keys_.front().atMicros <= now_) {
        std::string key = std::move(keys_.front().key);
        keys_.pop_front();
        idlePolls_ = 0;
        return key;
    }
    ++emptyPolls_;
    now_ += pollMicros_;
    // A game waiting for a key the script will never send would spin for ever.
    if (keys_.empty() && ++idlePolls_ >= idleLimit_) stop_ = true;
    return {};
}

void ScriptedBackend::pause(std::chrono::microseconds length) {
    if (!zeroPauses_) now_ += length.count();
}

int ScriptedBackend::clockSeconds() {
    return static_cast<int>((clockStart_ + now_ / 1000000) % 60);
}

double ScriptedBackend::random() {
    if (!randoms_.empty()) {
        const double v = randoms_.front();
        randoms_.pop_front();
        return v;
    }
    return std::generate_canonical<double, 53>(fallback_);
}

void ScriptedBackend::seedRandom(int seed) {
    fallback_.seed(static_cast<unsigned>(seed));
}

void ScriptedBackend::beep() {
    ++beeps_;
    sounds_.push_back({800, 4, now_});
    now_ += static_cast<std::int64_t>(std::llround(4 * 1e6 / 18.2));
}

void ScriptedBackend::tone(int hz, int ticks) {
    sounds_.push_back({hz, ticks, now_});
    if (!zeroPauses_) now_ += static_cast<std::int64_t>(std::llround(ticks * 1e6 / 18.2));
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
            line += kCodes[attrForeground(a) + (attrBlink(a) ? 16 : 0)];
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace tarnok
