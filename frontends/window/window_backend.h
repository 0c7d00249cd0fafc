#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/shared/real_time.h"
#include "frontends/window/window_view.h"
#include "frontends/window/window_x11.h"
#include "frontends/window/window_x11_blinks.h"
#include "frontends/window/window_x11_pixels.h"
#include "render/pixel_renderer.h"
#include "render/vga_font.h"
#include "screen/backend.h"
#include "screen/text_screen.h"

namespace tarnok {

class Speaker;

struct WindowOptions {
    PixelShape shape = PixelShape::Monitor;
    bool fullScreen = false;
    // Opened beside the window's video and closed with it (on the window's thread, as SDL
    // wants); beeps and tones when it has a device, silence otherwise.
    Speaker* speaker = nullptr;
    bool handleSignals = true;              // Ctrl-C, SIGTERM and SIGHUP end the game
    std::optional<std::uint64_t> diceSeed;  // repeatable dice; none: from the system
};

// Why the window's game was asked to end.
enum class WindowStop {
    None,
    Closed,       // the player closed the window: the game's hang-up
    Signal,       // Ctrl-C, SIGTERM or SIGHUP
    DisplayLost,  // the X server or the window gone under it: a hang-up, too
};

// The game in a window of its own: the VGA text screen drawn pixel for pixel by the
// renderer, scaled to the window, blinking at the PC's rates; SDL's key events turned into the
// PC's key texts; waits that sleep in SDL until a key, the next blink change or their end.
class WindowBackend : public Backend {
  public:
    // Opens the window (SDL's video, the console font). On failure returns nullptr and a
    // one-line reason: no display, no font.
    static std::unique_ptr<WindowBackend> open(const WindowOptions& options, std::string& error);
    ~WindowBackend() override;
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Closes the window, the speaker and SDL.
    void shutdown();
    // What the font loading had to say (the built-in copy was taken), or "".
    const std::string& fontNote() const { return fontNote_; }
    WindowStop stopReason() const;
    // The display went away under the window (window_x11.h); the game counts it as the
    // player gone, and the window is closed without a word to it.
    bool displayLost() const;

    void present(const TextScreen& screen) override;
    std::string waitKey(std::chrono::microseconds timeout) override;
    void pause(std::chrono::microseconds length) override;
    std::chrono::microseconds timeOfDay() override;
    double random() override;
    void seedRandom(int seed) override;
    void beep() override;
    void tone(int hz, int ticks) override;
    void setNumLock(bool on) override { time_.setNumLock(on); }
    bool stopRequested() const override;
    bool hangUpRequested() const override;
    void savingOnHangUp(bool underWay) override;

  private:
    using Clock = std::chrono::steady_clock;
    WindowBackend() = default;
    bool start(const WindowOptions& options, std::string& error);

    // Events (window_backend.cpp).
    void handleEvent(const SDL_Event& event);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void pumpEvents();
    // Sleeps until the deadline, a key (when wantKey) or a stop, keeping the window alive.
    void waitUntil(Clock::time_point deadline, bool wantKey);
    // Sleeps until an event, a stop signal or the time.
    void sleepFor(Clock::time_point until);
    void watchStopSignals();
    // Plays a tone on the speaker, keeping the window alive; false without a device.
    bool playOnSpeaker(int hz, int ticks);

    // Drawing (window_display.cpp).
    void draw();
    // What of the presented screen blinks: its cells, its cursor, neither.
    BlinkWatch blinking() const;
    bool prepareCanvas(SDL_Surface* surface);
    void drawWhole(SDL_Surface* surface);
    // A blink of the same screen comes with its look (X11Blinks), anything else with -1.
    void drawCells(SDL_Surface* surface, const CellMask& changed, int look);
    void toggleFullScreen();

    SDL_Window* window_ = nullptr;
    X11Connection x11_;    // the window's connection, where SDL's video is X11's
    X11Pixels x11Pixels_;  // small changes straight to the window, where its visual allows
    X11Blinks x11Blinks_;  // and the large blinks from the server's own copies
    bool videoStarted_ = false;
    bool handleSignals_ = false;
    PixelShape shape_ = PixelShape::Monitor;
    VgaFont font_;
    std::string fontNote_;

    TextScreen wanted_;  // what the game presented last
    bool wantedSet_ = false;
    bool wantedChanged_ = false;  // presented since the last drawing
    BlinkPhase drawnPhase_;
    Frame shown_;  // what the image holds
    std::vector<std::uint8_t> image_ = std::vector<std::uint8_t>(kImageBytes);
    bool layoutChanged_ = true;      // the window's size or surface changed: draw it all
    SDL_Surface* canvas_ = nullptr;  // the window's pixels in 0x00RRGGBB, scaled
    ImageScaler scaler_;
    int surfaceWidth_ = 0;  // the size the scaler was made for
    int surfaceHeight_ = 0;

    RealTime time_;  // the type-ahead, the dice, the pace, the Num Lock, the blink
    bool closed_ = false;
    Speaker* speaker_ = nullptr;
    // Where SDL does the sleeping: sleeps until a stop signal comes and then wakes the
    // window's wait, which otherwise sleeps as long as nothing on the screen changes.
    std::thread signalWatcher_;
    std::atomic<bool> watcherQuit_{false};
};

}  // namespace tarnok
