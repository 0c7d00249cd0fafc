#include "frontends/window/window_backend.h"

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "frontends/window/window_keys.h"
#include "frontends/window/window_signals.h"
#include "frontends/window/window_x11.h"
#include "render/font_file.h"
#include "sound/sdl_share.h"
#include "sound/speaker.h"

namespace tarnok {

namespace {

// While SDL's audio is up with no sound to play, a wait looks this often whether the speaker
// has let its device go, to stop SDL's audio then (releaseIdleAudio).
constexpr auto kAudioLook = std::chrono::milliseconds(250);

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(const WindowOptions& options,
                                                   std::string& error) {
    std::unique_ptr<WindowBackend> backend(new WindowBackend());
    if (!backend->start(options, error)) return nullptr;
    return backend;
}

bool WindowBackend::start(const WindowOptions& options, std::string& error) {
    speaker_ = options.speaker;
    shape_ = options.shape;
    if (options.diceSeed) time_.setDice(GameRandom::repeatable(*options.diceSeed));
    if (!loadDefaultVgaFont(font_, error, fontNote_)) return false;
    // The game's own handlers see the stop signals, not SDL's (which would only post a quit).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Pixels go to the window as they are: no GPU renderer behind the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A desktop's screen saver may come on over a game waiting for a key, as over any window.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Without a desktop SDL would try the console's own drivers, which are no place for a
    // window; one named in SDL_VIDEODRIVER is the user's choice.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        error = "cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // SDL's audio is started here too, on the thread that runs the video, since SDL may not
    // be started from two threads at once; the device opens in the background meanwhile.
    if (speaker_ != nullptr) speaker_->openBesideVideo();
    watchX11Errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    SDL_Rect desktop{0, 0, kImageWidth, kImageHeight};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
    const ViewRect size = firstWindowSize(desktop.w, desktop.h, shape_);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("TARNOK", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                               size.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        shutdown();
        return false;
    }
    x11_ = watchX11Connection(window_);
    x11Pixels_ = startX11Pixels(window_, x11_);
    SDL_SetWindowMinimumSize(window_, kImageWidth / 4, kImageHeight / 4);
    SDL_StartTextInput();
    handleSignals_ = options.handleSignals;
    if (handleSignals_) {
        catchWindowStopSignals();
        if (x11_.display == nullptr)
            signalWatcher_ = std::thread(&WindowBackend::watchStopSignals, this);
    }
    return true;
}

// Where SDL does the sleeping (a display that is not X11's), a stop signal wakes it through
// an event of its own; the signals themselves are left to the window's thread.
void WindowBackend::watchStopSignals() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    while (waitForWindowStopSignal()) {
        if (watcherQuit_) return;
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

WindowBackend::~WindowBackend() {
    shutdown();
}

void WindowBackend::shutdown() {
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
    canvas_ = nullptr;
    // A dead connection is left as it is: closing the window or SDL's video would only talk
    // to it. The process ends soon after.
    const bool talk = !(videoStarted_ && x11ConnectionLost());
    if (window_ != nullptr) {
        ignoreX11ErrorsFromNowOn();
        stopX11Blinks(x11Pixels_, x11Blinks_);
        stopX11Pixels(x11Pixels_);
        if (talk) SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    if (signalWatcher_.joinable()) {
        watcherQuit_ = true;
        wakeWindowStopSignalWatcher();
        signalWatcher_.join();
    }
    if (speaker_ != nullptr) speaker_->close();  // lets the last beep play out
    if (videoStarted_ && talk) releaseSdlSubsystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    if (handleSignals_) releaseWindowStopSignals();
    handleSignals_ = false;
}

WindowStop WindowBackend::stopReason() const {
    if (windowStopSignal() != 0) return WindowStop::Signal;
    if (closed_) return WindowStop::Closed;
    return displayLost() ? WindowStop::DisplayLost : WindowStop::None;
}

bool WindowBackend::displayLost() const {
    return videoStarted_ && x11DisplayLost();
}

// Nothing ends the window's game without a word: closing it, or a stop signal, is the
// player going away, and the game in progress is saved on the way out.
bool WindowBackend::stopRequested() const {
    return false;
}

bool WindowBackend::hangUpRequested() const {
    return closed_ || displayLost() || (handleSignals_ && windowStopSignal() != 0);
}

void WindowBackend::savingOnHangUp(bool underWay) {
    if (handleSignals_) holdWindowEscapeForSave(underWay);
}

void WindowBackend::present(const TextScreen& screen) {
    wanted_ = screen;
    wanted_.backend = nullptr;
    wantedSet_ = true;
    wantedChanged_ = true;
    time_.setPauseStep(screen.pauseStep);
    pumpEvents();
    draw();
}

void WindowBackend::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_RESTORED)
                layoutChanged_ = true;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key);
            break;
        case SDL_TEXTINPUT:
            for (std::string& key : typedKeys(event.text.text))
                time_.keys().push(std::move(key));
            break;
        default:
            break;
    }
}

void WindowBackend::handleKeyDown(const SDL_KeyboardEvent& key) {
    const WindowKey meaning = keyFromKeyDown(key.keysym, time_.numLock());
    if (meaning.toggleFullScreen) {
        if (key.repeat == 0) toggleFullScreen();
        return;
    }
    if (!meaning.text.empty()) time_.keys().push(meaning.text);
    if (!meaning.dropFollowingText) return;
    // SDL posts a press's text right after the press itself.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT)
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
}

void WindowBackend::pumpEvents() {
    if (window_ == nullptr || displayLost()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1)
        handleEvent(event);
}

// SDL's own wait, on a display that is not X11's, has a time limit: a display going away
// during it may leave it waiting for events that never come.
constexpr auto kLongestSdlSleep = std::chrono::seconds(2);

// On X11 the window sleeps on the connection itself, beside the stop signals: an event, a
// signal, the connection breaking or the time wakes it, and nothing else.
void WindowBackend::sleepFor(Clock::time_point until) {
    if (displayLost()) return;
    const auto now = Clock::now();
    if (x11_.display != nullptr) {
        const int signals = handleSignals_ ? windowStopSignalFd() : -1;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
        if (sleepOnX11(x11_, signals, wait) == X11Wake::Other) takeWindowStopSignalWakes();
        return;
    }
    SDL_Event event;
    until = std::min(until, now + kLongestSdlSleep);
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - now);
    const auto ms = std::clamp<std::int64_t>(wait.count(), 0, std::numeric_limits<int>::max());
    if (SDL_WaitEventTimeout(&event, static_cast<int>(ms)) == 1) handleEvent(event);
}

void WindowBackend::waitUntil(Clock::time_point deadline, bool wantKey) {
    for (;;) {
        pumpEvents();
        draw();
        if (hangUpRequested() || (wantKey && time_.hasKey())) return;
        const auto now = Clock::now();
        if (now >= deadline) return;
        // Only a visible change wakes the window: a blink of what blinks, or the deadline.
        auto wake = std::min(deadline, time_.blink().nextChange(now, blinking()));
        if (speaker_ != nullptr) {
            speaker_->releaseIdleAudio();
            if (speaker_->holdsAudio()) wake = std::min(wake, now + kAudioLook);
        }
        sleepFor(wake);
    }
}

std::string WindowBackend::waitKey(std::chrono::microseconds timeout) {
    waitUntil(time_.deadline(timeout), true);
    if (!time_.hasKey() || hangUpRequested()) return {};
    return time_.takeKey();  // the next pause counts from now
}

void WindowBackend::pause(std::chrono::microseconds length) {
    waitUntil(time_.deadline(length), false);
}

std::chrono::microseconds WindowBackend::timeOfDay() {
    return localTimeOfDay();
}

double WindowBackend::random() {
    return time_.random();
}

void WindowBackend::seedRandom(int seed) {
    time_.seedRandom(seed);
}

// A window has no bell: without a sound device a beep is silent, and takes no time, as the
// terminal's bell takes none.
void WindowBackend::beep() {
    if (!hangUpRequested()) playOnSpeaker(800, 4);
}

void WindowBackend::tone(int hz, int ticks) {
    if (ticks <= 0 || hangUpRequested() || playOnSpeaker(hz, ticks)) return;
    waitUntil(time_.deadline(ticksToTime(ticks)), false);
}

// The speaker tells when the tone has all but played; the window stays alive meanwhile. A
// device still being opened is waited for a moment by the speaker itself.
bool WindowBackend::playOnSpeaker(int hz, int ticks) {
    if (speaker_ == nullptr || !speaker_->startTone(hz, ticks)) return false;
    while (speaker_->busy() && !hangUpRequested()) {
        pumpEvents();
        draw();
        sleepFor(Clock::now() + std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace tarnok
