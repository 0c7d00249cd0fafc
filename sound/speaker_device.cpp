// The thread that keeps the speaker's sound device: it opens it in the background, lets it go
// after a silence and takes it back for the next sound, and SDL's rules for starting and
// stopping its audio. The samples themselves come from the tone queue.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "sound/speaker_state.h"

namespace tarnok {

namespace {

using Device = Speaker::State::Device;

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

// SDL's audio thread asks for the next buffer.
void renderAudio(void* userdata, Uint8* stream, int bytes) {
    auto& st = *static_cast<Speaker::State*>(userdata);
    const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    std::lock_guard lock(st.mutex);
    renderTones(st.tones, out, ToneQueue::Clock::now());
}

SDL_AudioDeviceID openDevice(Speaker::State& st) {
    if (st.keeperStartsAudio && !startSdlAudio()) return 0;
    const SdlAudio& sdl = *sdlAudio();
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
    const SDL_AudioDeviceID id = sdl.openAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        if (st.keeperStartsAudio) stopSdlAudio();
        return 0;
    }
    sdl.pauseAudioDevice(id, 0);
    return id;
}

// The audio subsystem goes with the device, when it is the keeper's: some drivers keep a
// thread of their own polling for new hardware while it is up.
void closeDevice(Speaker::State& st, SDL_AudioDeviceID id) {
    const SdlAudio& sdl = *sdlAudio();
    sdl.pauseAudioDevice(id, 1);
    QuietStderr quiet;
    sdl.closeAudioDevice(id);
    if (st.keeperStartsAudio) stopSdlAudio();
}

bool soundQueued(Speaker::State& st) {
    std::lock_guard lock(st.mutex);
    return tonesLeft(st.tones) != 0;
}

}  // namespace

// SDL's audio without signal handlers of its own, so that Ctrl-C still reaches the game's
// handler instead of becoming an SDL event nobody reads. The hints are set each time: the
// last subsystem to stop takes them with it.
bool startSdlAudio() {
    const SdlAudio* sdl = sdlAudio();
    if (sdl == nullptr) return false;
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->logSetOutputFunction(dropLogMessage, nullptr);
    QuietStderr quiet;
    if (sdl->initSubSystem(SDL_INIT_AUDIO) == 0) return true;
    releaseSdlAudio(*sdl);
    return false;
}

void stopSdlAudio() {
    if (const SdlAudio* sdl = sdlAudio()) releaseSdlAudio(*sdl);
}

// Opens the device, lets it go after a silence, opens it again when a sound wants it, closes
// it at the end. It sleeps without a time limit while the device is closed, so an idle game
// is not woken for it. The signals a user or terminal sends are left to the game's thread,
// and SDL's own threads, started from here, inherit that; a crash here still reaches the
// crash handler.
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
    if (const SdlAudio* sdl = sdlAudio()) sdl->tlsCleanup();
}

}  // namespace tarnok
