#include "sound/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "sound/sdl_share.h"

namespace tarnok {

namespace {

constexpr double kTicksPerSecond = 18.2;
constexpr Sint16 kAmplitude = 8000;  // about a quarter of full scale: clear, not harsh
// Tone samples left unplayed when tone() returns: three device buffers, so the next tone of
// a run is queued before the device could reach the end of this one.
constexpr std::int64_t kLeadFrames = 3 * Speaker::kBufferFrames;
// How long the device is given to sound its last buffers before it is closed.
constexpr std::chrono::milliseconds kDrain{20};
// How far past its nominal end a tone() may wait for a device that has stopped taking samples.
constexpr double kStallSeconds = 0.25;

// The speaker's own clock, not SDL's: the game's thread and SDL's audio thread read it while
// the speaker's thread may be starting or stopping SDL.
using SteadyClock = std::chrono::steady_clock;

// One queued tone.
struct Segment {
    double step;                       // fraction of a period per sample: hz / rate
    std::int64_t left;                 // samples still to play
    SteadyClock::time_point calledAt;  // when tone() queued it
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
    using Clock = std::chrono::steady_clock;
    // Where the device stands. Opening: the first opening is under way; Idle: let go while
    // silent, opened again for the next sound; Missing: there is none; Closed: close() ran.
    enum class Device { Unopened, Opening, Open, Idle, Missing, Closed };

    std::mutex mutex;  // guards the samples below against the audio thread
    std::deque<Segment> pending;
    double phase = 0;                    // position in the square wave's period, 0 to 1
    bool silent = true;                  // the last sample rendered was silence
    std::int64_t queued = 0;             // tone samples ever queued
    std::int64_t rendered = 0;           // tone samples ever handed to the device
    SteadyClock::time_point giveUpAt{};  // past which busy() stops waiting
    double lastStartDelayMs = -1;

    std::mutex keeperMutex;  // guards the device's standing below, never held over SDL calls
    std::condition_variable changed;  // the keeper has opened or let go of the device
    std::condition_variable wake;     // the keeper has something to do
    Device device = Device::Unopened;
    bool wanted = false;  // a sound waits for the device to be opened again
    bool quit = false;
    Clock::time_point soundEnds{};  // when the sounds queued so far will have played
    int openings = 0;
    std::thread keeper;
    SDL_AudioDeviceID id = 0;  // the keeper's alone while it runs
    // The keeper starts and stops SDL's audio with the device; false when the thread that
    // runs SDL's video holds it (set before the keeper starts).
    bool keeperStartsAudio = true;
    bool audioStartedHere = false;  // by openBesideVideo, for close() to stop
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
            st.lastStartDelayMs =
                std::chrono::duration<double, std::milli>(SteadyClock::now() - seg.calledAt)
                    .count();
        }
        out[i] = st.phase < 0.5 ? kAmplitude : static_cast<Sint16>(-kAmplitude);
        st.phase += seg.step;
        if (st.phase >= 1) st.phase -= 1;
        --seg.left;
        ++st.rendered;
    }
}

}  // namespace

namespace {

using Device = Speaker::State::Device;

// SDL's audio without signal handlers of its own, so that Ctrl-C still reaches the game's
// handler instead of becoming an SDL event nobody reads. The hints are set each time: the
// last subsystem to stop takes them with it.
bool startSdlAudio() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(dropLogMessage, nullptr);
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    releaseSdlSubsystem(SDL_INIT_AUDIO);
    return false;
}

SDL_AudioDeviceID openDevice(Speaker::State& st) {
    if (st.keeperStartsAudio && !startSdlAudio()) return 0;
    QuietStderr quiet;
    SDL_AudioSpec want{};
    want.freq = Speaker::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = Speaker::kBufferFrames;
    want.callback = renderAudio;
    want.userdata = &st;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, so the callback always
    // renders mono 16-bit at kRate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (st.keeperStartsAudio) releaseSdlSubsystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
}

// The audio subsystem goes with the device, when it is the keeper's: some drivers keep a
// thread of their own polling for new hardware while it is up.
void closeDevice(Speaker::State& st, SDL_AudioDeviceID id) {
    SDL_PauseAudioDevice(id, 1);
    QuietStderr quiet;
    SDL_CloseAudioDevice(id);
    if (st.keeperStartsAudio) releaseSdlSubsystem(SDL_INIT_AUDIO);
}

bool soundQueued(Speaker::State& st) {
    std::lock_guard lock(st.mutex);
    return st.queued != st.rendered;
}

// The keeper thread: opens the device, lets it go after a silence, opens it again when a
// sound wants it, closes it at the end. It sleeps without a time limit while the device is
// closed, so an idle game is not woken for it. The signals a user or terminal sends are left
// to the game's thread, and SDL's own threads, started from here, inherit that; a crash here
// still reaches the crash handler.
void keepDevice(Speaker::State& st) {
    sigset_t sent;
    sigemptyset(&sent);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH,
                    SIGCHLD, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE})
        sigaddset(&sent, sig);
    pthread_sigmask(SIG_BLOCK, &sent, nullptr);
    std::unique_lock lock(st.keeperMutex);
    for (;;) {
        if (st.quit) break;
        if (st.device == Device::Opening || (st.device == Device::Idle && st.wanted)) {
            lock.unlock();
            const SDL_AudioDeviceID id = openDevice(st);
            lock.lock();
            st.id = id;
            if (id != 0) ++st.openings;
            st.soundEnds = std::max(st.soundEnds, Speaker::State::Clock::now());
            st.device = id != 0 ? Device::Open : Device::Missing;
            st.wanted = false;
            st.changed.notify_all();
            continue;
        }
        if (st.device == Device::Open) {
            const auto idleAt = st.soundEnds + Speaker::kIdleClose;
            if (Speaker::State::Clock::now() < idleAt) {
                st.wake.wait_until(lock, idleAt);
                continue;
            }
            lock.unlock();
            const bool playing = soundQueued(st);
            if (!playing) closeDevice(st, st.id);
            lock.lock();
            if (playing) {
                st.soundEnds = Speaker::State::Clock::now();  // a stalled device: look again later
                continue;
            }
            st.id = 0;
            st.device = Device::Idle;
            st.changed.notify_all();
            continue;
        }
        st.wake.wait(lock);
    }
    if (st.device == Device::Open) {
        lock.unlock();
        closeDevice(st, st.id);
        lock.lock();
        st.id = 0;
    }
    st.device = Device::Closed;
    st.changed.notify_all();
    // What SDL keeps for this thread (its last error message): SDL frees it by itself only
    // for threads it started.
    SDL_TLSCleanup();
}

}  // namespace

Speaker::Speaker() : state_(std::make_unique<State>()) {}

Speaker::~Speaker() {
    close();
}

void Speaker::openInBackground() {
    std::lock_guard lock(state_->keeperMutex);
    if (state_->device != Device::Unopened) return;
    state_->device = Device::Opening;
    state_->keeper = std::thread(keepDevice, std::ref(*state_));
}

void Speaker::openBesideVideo() {
    State& st = *state_;
    {
        std::lock_guard lock(st.keeperMutex);
        if (st.device != Device::Unopened) return;
        st.device = Device::Opening;
        st.keeperStartsAudio = false;
    }
    // No other thread of the speaker's runs yet: SDL is started here alone.
    const bool started = startSdlAudio();
    std::lock_guard lock(st.keeperMutex);
    if (!started) {
        st.device = Device::Missing;
        st.changed.notify_all();
        return;
    }
    st.audioStartedHere = true;
    st.keeper = std::thread(keepDevice, std::ref(st));
}

void Speaker::releaseIdleAudio() {
    State& st = *state_;
    {
        std::lock_guard lock(st.keeperMutex);
        // Let go and not wanted back, or never found: the keeper makes no SDL call until a
        // sound asks for the device, and that sound starts SDL's audio first.
        const bool unused =
            (st.device == Device::Idle && !st.wanted) || st.device == Device::Missing;
        if (!st.audioStartedHere || !unused) return;
        st.audioStartedHere = false;
    }
    releaseSdlSubsystem(SDL_INIT_AUDIO);
}

bool Speaker::open() {
    openInBackground();
    std::unique_lock lock(state_->keeperMutex);
    state_->changed.wait(lock, [&] { return state_->device != Device::Opening; });
    return state_->device == Device::Open || state_->device == Device::Idle;
}

bool Speaker::isOpen() const {
    std::lock_guard lock(state_->keeperMutex);
    return state_->device == Device::Open || state_->device == Device::Idle;
}

// Queues the tone behind whatever is still playing; the callback picks it up without a break.
// A device let go is asked back; the tone plays once it is there.
bool Speaker::startTone(int hz, int ticks) {
    const auto frames = static_cast<std::int64_t>(std::llround(ticks * kRate / kTicksPerSecond));
    State& st = *state_;
    {
        std::unique_lock lock(st.keeperMutex);
        st.changed.wait_for(lock, kFirstOpenWait, [&] { return st.device != Device::Opening; });
        if (st.device != Device::Open && st.device != Device::Idle) return false;
        if (frames <= 0 || hz <= 0) return true;
        if (st.device == Device::Idle && !st.keeperStartsAudio && !st.audioStartedHere) {
            // SDL's audio was stopped with the device (releaseIdleAudio): started again here,
            // on the video's thread, while the keeper sleeps.
            lock.unlock();
            const bool started = startSdlAudio();
            lock.lock();
            if (!started) return false;
            st.audioStartedHere = true;
        }
        const auto now = Speaker::State::Clock::now();
        st.soundEnds =
            std::max(st.soundEnds, now) + std::chrono::microseconds(frames * 1000000 / kRate);
        if (st.device == Device::Idle) {
            st.wanted = true;
            st.wake.notify_one();
        }
    }
    const auto now = SteadyClock::now();
    std::lock_guard lock(st.mutex);
    const std::int64_t ahead = st.queued - st.rendered;
    st.pending.push_back({static_cast<double>(hz) / kRate, frames, now});
    st.queued += frames;
    const double wait = static_cast<double>(ahead + frames) / kRate + kStallSeconds;
    st.giveUpAt = now + std::chrono::duration_cast<SteadyClock::duration>(
                            std::chrono::duration<double>(wait));
    return true;
}

// Follows the device's own consumption rather than a separate clock, so a run of short tones
// neither drifts nor leaves gaps; a device that stalls is given up on a little past the end.
bool Speaker::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->queued - state_->rendered > kLeadFrames && SteadyClock::now() < state_->giveUpAt;
}

std::chrono::microseconds Speaker::busyFor() const {
    std::lock_guard lock(state_->mutex);
    const std::int64_t frames = state_->queued - state_->rendered - kLeadFrames;
    if (frames <= 0) return std::chrono::microseconds(0);
    return std::chrono::microseconds(frames * 1000000 / kRate);
}

bool Speaker::tone(int hz, int ticks) {
    if (!startTone(hz, ticks)) return false;
    while (busy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool Speaker::beep() {
    return tone(800, 4);
}

// The last few milliseconds of a tone that tone() has already returned from are let play, so
// the program's last beep is whole; anything longer still queued is cut off at once.
void Speaker::close() {
    State& st = *state_;
    {
        std::unique_lock lock(st.keeperMutex);
        if (!st.keeper.joinable()) return;
        st.changed.wait(lock, [&] { return st.device != Device::Opening; });
    }
    const auto drainStart = SteadyClock::now();
    bool drained = false;
    for (;;) {
        std::int64_t left = 0;
        {
            std::lock_guard lock(st.mutex);
            left = st.queued - st.rendered;
        }
        if (left == 0 || left > kLeadFrames || !isOpen()) break;
        if (SteadyClock::now() - drainStart > std::chrono::milliseconds(100)) break;
        drained = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Give the device time to sound its last buffers; closing may discard them.
    if (drained) std::this_thread::sleep_for(kDrain);
    {
        std::lock_guard lock(st.mutex);
        st.pending.clear();
        st.queued = st.rendered;
        st.silent = true;
    }
    {
        std::lock_guard lock(st.keeperMutex);
        st.quit = true;
        st.wake.notify_one();
    }
    st.keeper.join();
    // The device is gone with the keeper; SDL's audio, when started by openBesideVideo, is
    // stopped on the same thread that started it.
    if (st.audioStartedHere) releaseSdlSubsystem(SDL_INIT_AUDIO);
    st.audioStartedHere = false;
}

double Speaker::lastStartDelayMs() const {
    std::lock_guard lock(state_->mutex);
    return state_->lastStartDelayMs;
}

int Speaker::deviceOpenings() const {
    std::lock_guard lock(state_->keeperMutex);
    return state_->openings;
}

}  // namespace tarnok
