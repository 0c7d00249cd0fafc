#include "frontends/web/web_backend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontends/web/screen_reading.h"
#include "frontends/web/web_browser.h"
#include "screen/key_names.h"
#include "screen/scripted_backend.h"

namespace tarnok {

namespace {

// Browsers hold back timers that are set again and again from timers to about 4 ms.
constexpr auto kShortestSleep = std::chrono::milliseconds(4);

GameRandom::Entropy browserRandomWords() {
    GameRandom::Entropy words{};
    browserEntropy(words.data(), words.size());
    return words;
}

}  // namespace

WebBackend::WebBackend(const VgaFont& font) : font_(font), image_(kImageBytes) {
    time_.setDice(GameRandom(browserRandomWords()));
}

void WebBackend::present(const TextScreen& screen) {
    presented_.pages[0] = screen.pages[screen.visiblePage & 1];
    presented_.visiblePage = 0;
    presented_.row = screen.row;
    presented_.column = screen.column;
    presented_.cursorVisible = screen.cursorVisible;
    presented_.cursorFirst = screen.cursorFirst;
    presented_.cursorLast = screen.cursorLast;
    time_.setPauseStep(screen.pauseStep);
}

void WebBackend::refresh() {
    const Frame frame = frameOf(presented_, time_.blink().phaseAt(Clock::now()));
    if (shownValid_ && frame == shown_) return;
    const bool newText =
        !shownValid_ || std::memcmp(frame.page.data(), shown_.page.data(), sizeof(Page)) != 0;
    if (!shownValid_) {
        renderFrame(frame, font_, image_);
        spans_ = {0, 0, kColumns - 1};
        for (int row = 1; row < kRows; ++row)
            spans_.insert(spans_.end(), {row, 0, kColumns - 1});
        browserDrawCells(image_.data(), spans_.data(), static_cast<int>(spans_.size() / 3),
                         kRows * kColumns);
    } else {
        // Only what changed goes to the canvas: a blinking cursor is one cell.
        const int cells = renderChanges(shown_, frame, font_, image_, changed_);
        spans_.clear();
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                if (!changed_[row][column]) continue;
                int last = column;
                while (last + 1 < kColumns && changed_[row][last + 1])
                    ++last;
                spans_.insert(spans_.end(), {row, column, last});
                column = last;
            }
        }
        browserDrawCells(image_.data(), spans_.data(), static_cast<int>(spans_.size() / 3), cells);
    }
    shown_ = frame;
    shownValid_ = true;
    if (newText) {
        std::string mirror;
        for (const std::string& row : readableRows(frame.page))
            mirror += row + '\n';
        if (mirror != mirror_) {
            mirror_ = std::move(mirror);
            browserMirror(mirror_.c_str());
        }
    }
}

void WebBackend::acceptKeys(KeyPlace place) {
    const std::string name = keyPlaceName(place);
    if (name == place_) return;
    place_ = name;
    browserKeyPlace(place_.c_str());
}

void WebBackend::say(std::string_view sentence) {
    browserSay(std::string(sentence).c_str());
}

int WebBackend::thrownFaceAt(int row, int column) const {
    return tarnok::thrownFaceAt(presented_.pages[0], row, column);
}

void WebBackend::sleepUntil(Clock::time_point deadline, bool wakeOnKey) {
    for (;;) {
        if (hungUp_ || (wakeOnKey && time_.hasKey())) return;
        const auto now = Clock::now();
        if (deadline - now < kShortestSleep) return;
        refresh();
        // Only what can change on the screen wakes the sleep early: a blink or the cursor.
        const BlinkWatch watch{shown_.anyBlinking, shown_.cursorShown || presented_.cursorVisible};
        const auto wake = std::min(deadline, time_.blink().nextChange(now, watch));
        if (wake == Clock::time_point::max()) {
            browserSleep(-1, wakeOnKey);
        } else {
            const std::chrono::duration<double, std::milli> left = wake - now;
            browserSleep(std::max(left.count(), 0.0), wakeOnKey);
        }
    }
}

std::string WebBackend::waitKey(std::chrono::microseconds timeout) {
    if (!time_.hasKey()) sleepUntil(time_.deadline(timeout), true);
    if (!time_.hasKey() || hungUp_) return {};
    return time_.takeKey();  // the next timed wait counts from now
}

void WebBackend::pause(std::chrono::microseconds length) {
    sleepUntil(time_.deadline(length), false);
}

std::chrono::microseconds WebBackend::timeOfDay() {
    return std::chrono::microseconds(std::llround(browserTimeOfDayMs() * 1000.0));
}

double WebBackend::random() {
    return time_.random();
}

void WebBackend::seedRandom(int seed) {
    time_.seedRandom(seed);
}

void WebBackend::beep() {
    tone(800, 4);
}

// The page queues the tone behind any still playing and says when it has all but played,
// so that the next one joins it without a gap; without sound the tone's length passes in
// silence. Keys typed meanwhile stay queued.
void WebBackend::tone(int hz, int ticks) {
    if (hungUp_ || ticks <= 0) return;
    const double seconds = ticks / 18.2;
    const double ms = browserTone(hz, seconds);
    if (ms < 0) {
        sleepUntil(time_.deadline(ticksToTime(ticks)), false);
        return;
    }
    // The sound's own clock paces it: the wait ends where the page said, and a pause right
    // after counts from there.
    time_.restartPace();
    sleepUntil(time_.deadline(std::chrono::microseconds(std::llround(ms * 1000.0))), false);
}

bool WebBackend::takeKey(const WebKeyEvent& event) {
    std::string key = webKeyText(event, time_.numLock());
    if (key.empty()) return false;
    if (!hungUp_) time_.keys().push(std::move(key));
    return true;
}

std::string WebBackend::visibleText() const {
    std::string text;
    for (const std::string& row : tarnok::visibleText(presented_))
        text += row + '\n';
    return text;
}

}  // namespace tarnok
