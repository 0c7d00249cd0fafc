#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/shared/real_time.h"
#include "frontends/web/web_keys.h"
#include "render/pixel_renderer.h"
#include "render/vga_font.h"
#include "screen/backend.h"
#include "screen/text_screen.h"

namespace tarnok {

// The game in a browser page: the cells of the visible page that changed (a blink, the
// cursor, new text) drawn on the canvas through the pixel renderer, and the page's text
// mirror kept in step; keys from the page's keydown listener, its key bar and its name
// field; the key place named to the key bar and the game's sentences to the live region;
// waits that sleep in the browser (never a busy loop); Web Audio tones; the local clock; the
// browser's cryptographic random numbers.
class WebBackend : public Backend {
  public:
    explicit WebBackend(const VgaFont& font);

    void present(const TextScreen& screen) override;
    std::string waitKey(std::chrono::microseconds timeout) override;
    void pause(std::chrono::microseconds length) override;
    std::chrono::microseconds timeOfDay() override;
    double random() override;
    void seedRandom(int seed) override;
    void beep() override;
    void tone(int hz, int ticks) override;
    void setNumLock(bool on) override { time_.setNumLock(on); }
    // The player can only leave, never stop the game without keeping it.
    bool stopRequested() const override { return false; }
    bool hangUpRequested() const override { return hungUp_; }
    void acceptKeys(KeyPlace place) override;
    void say(std::string_view sentence) override;

    // From the page: a keydown. True when it is a key of the game, so that the browser's own
    // action for it is to be prevented (even when the full type-ahead drops it).
    bool takeKey(const WebKeyEvent& event);
    // From the page: the tab is being closed or reloaded. The wait ends at once and the game
    // runs on to where it is saved, as when a terminal hangs up.
    void hangUp() { hungUp_ = true; }
    // The visible page as 25 lines of UTF-8, for the page's test hook.
    std::string visibleText() const;
    // The face of the thrown die shown at the cell (1-based), or 0: a tap on the roll area.
    int thrownFaceAt(int row, int column) const;
    // Draws the presented screen when its frame differs from the one on the canvas: done
    // before every sleep, and once more for the page the game ends on.
    void refresh();

  private:
    using Clock = std::chrono::steady_clock;

    // Lets the browser run until the deadline or, with wakeOnKey, a key for the game; wakes
    // only to redraw at blink changes. A deadline nearer than the browser's timers can wait
    // is not slept for: the game runs on and a later wait sleeps for both.
    void sleepUntil(Clock::time_point deadline, bool wakeOnKey);

    const VgaFont& font_;
    TextScreen presented_;  // the game's last present; only its pages and cursor are used
    Frame shown_;           // what the canvas shows
    bool shownValid_ = false;
    std::vector<std::uint8_t> image_;
    CellMask changed_{};
    std::vector<int> spans_;  // row, first and last column of each run of changed cells
    std::string mirror_;      // the rows last sent to the text mirror
    std::string place_;       // the key place last named to the page
    RealTime time_;           // the type-ahead, the dice, the pace, the Num Lock, the blink
    bool hungUp_ = false;
};

}  // namespace tarnok
