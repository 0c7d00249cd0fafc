#include "sound/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>

namespace tarnok {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr Sint16 kAmplitude = 8000;  // about a quarter of full scale: clear, not harsh
// Tone samples left unplayed when tone() returns: three device buffers, so the next tone of
// a run is queued before the device could reach the end of this one.
constexpr std::int64_t kLeadFrames = 3 * Speaker::kBufferFrames;
// How long the device is given to sound its last buffers before it is closed.
constexpr Uint32 kDrainMs = 20;
// How far past its nominal end a tone() may wait for a device that has stopped taking samples.
constexpr double kStallSeconds = 0.25;

// One queued tone.
struct Segment {
    double step;        // fraction of a period per sample: hz / rate
    std::int64_t left;  // samples still to play
    Uint64 calledAt;    // performance counter when tone() queued it
};

// While alive, file descriptor 2 points at /dev/null: ALSA and PulseAudio print straight to
// stderr when a device is missing or being set up, which would scribble over the screen.
class QuietStderr {
  public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

// SDL's own log messages (the disk driver announces itself, for one) go nowhere.
void dropLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

struct Speaker::State {
    SDL_AudioDeviceID device = 0;
    std::mutex mutex;  // guards everything below against the audio thread
    std::deque<Segment> pending;
    double phase = 0;           // position in the square wave's period, 0 to 1
    bool silent = true;         // the last sample rendered was silence
    std::int64_t queued = 0;    // tone samples ever queued
    std::int64_t rendered = 0;  // tone samples ever handed to the device
    Uint64 giveUpAt = 0;        // performance counter past which busy() stops waiting
    double lastStartDelayMs = -1;
};

namespace {

// SDL's audio thread asks for the next buffer: the pending tones, one after the other with
// the wave's phase carried across, then silence. A tone that follows silence starts on a
// fresh period.
void renderAudio(void* userdata, Uint8* stream, int bytes) {
    auto& st = *static_cast<Speaker::State*>(userdata);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(Sint16));
    std::lock_guard lock(st.mutex);
    for (int i = 0; i < frames; ++i) {
        while (!st.pending.empty() && st.pending.front().left <= 0)
            st.pending.pop_front();
        if (st.pending.empty()) {
            out[i] = 0;
            st.silent = true;
            continue;
        }
        Segment& seg = st.pending.front();
        if (st.silent) {
            st.phase = 0;
            st.silent = false;
            st.lastStartDelayMs = 1000.0 *
                                  static_cast<double>(SDL_GetPerformanceCounter() - seg.calledAt) /
                                  static_cast<double>(SDL_GetPerformanceFrequency());
        }
        out[i] = st.phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
        st.phase += seg.step;
        if (st.phase >= 1) st.phase -= 1;
        --seg.left;
        ++st.rendered;
    }
}

}  // namespace

Speaker::Speaker() : state_(std::make_unique<State>()) {}

Speaker::~Speaker() {
    close();
}

// SDL is set up for audio alone: no window, and no signal handlers of its own, so that
// Ctrl-C still reaches the game's handler instead of becoming an SDL event nobody reads.
bool Speaker::open() {
    if (isOpen()) return true;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(dropLogMessage, nullptr);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Quit();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = renderAudio;
    want.userdata = state_.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the callback always
    // renders mono 16-bit at kRate.
    state_->device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (state_->device == 0) {
        SDL_Quit();
        return false;
    }
    SDL_PauseAudioDevice(state_->device, 0);
    return true;
}

bool Speaker::isOpen() const {
    return state_->device != 0;
}

// Queues the tone behind whatever is still playing; the callback picks it up without a break.
bool Speaker::startTone(int hz, int ticks) {
    if (!isOpen()) return false;
    const auto frames = static_cast<std::int64_t>(std::llround(ticks * kRate / kTicksPerSecond));
    if (frames <= 0 || hz <= 0) return true;
    const Uint64 now = SDL_GetPerformanceCounter();
    std::lock_guard lock(state_->mutex);
    const std::int64_t ahead = state_->queued - state_->rendered;
    state_->pending.push_back({static_cast<double>(hz) / kRate, frames, now});
    state_->queued += frames;
    const double wait = static_cast<double>(ahead + frames) / kRate + kStallSeconds;
    state_->giveUpAt =
        now + static_cast<Uint64>(wait * static_cast<double>(SDL_GetPerformanceFrequency()));
    return true;
}

// Follows the device's own consumption rather than a separate clock, so a run of short tones
// neither drifts nor leaves gaps; a device that stalls is given up on a little past the end.
bool Speaker::busy() const {
    if (!isOpen()) return false;
    std::lock_guard lock(state_->mutex);
    return state_->queued - state_->rendered > kLeadFrames &&
           SDL_GetPerformanceCounter() < state_->giveUpAt;
}

bool Speaker::tone(int hz, int ticks) {
    if (!startTone(hz, ticks)) return false;
    while (busy())
        SDL_Delay(1);
    return true;
}

bool Speaker::beep() {
    return tone(800, 4);
}

// The last few milliseconds of a tone that tone() has already returned from are let play, so
// the program's last beep is whole; anything longer still queued is cut off at once.
void Speaker::close() {
    if (!isOpen()) return;
    const Uint64 drainStart = SDL_GetPerformanceCounter();
    bool drained = false;
    for (;;) {
        std::int64_t left = 0;
        {
            std::lock_guard lock(state_->mutex);
            left = state_->queued - state_->rendered;
        }
        if (left == 0 || left > kLeadFrames) break;
        if (SDL_GetPerformanceCounter() - drainStart > SDL_GetPerformanceFrequency() / 10) break;
        drained = true;
        SDL_Delay(1);
    }
    // Give the device time to sound its last buffers; closing may discard them.
    if (drained) SDL_Delay(kDrainMs);
    {
        std::lock_guard lock(state_->mutex);
        state_->pending.clear();
        state_->queued = state_->rendered;
        state_->silent = true;
    }
    SDL_PauseAudioDevice(state_->device, 1);
    QuietStderr quiet;
    SDL_CloseAudioDevice(state_->device);
    state_->device = 0;
    SDL_Quit();
}

double Speaker::lastStartDelayMs() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastStartDelayMs;
}

}  // namespace tarnok
