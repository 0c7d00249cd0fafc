// The speaker as the game's thread sees it: tones queued for the device, the wait for their
// playing, the opening and the closing. The device itself is kept by a thread of its own
// (speaker_device.cpp); the samples come from the tone queue.
#include "sound/speaker.h"

#include <algorithm>

#include "sound/speaker_state.h"

namespace tarnok {

namespace {

using Device = Speaker::State::Device;
using SteadyClock = std::chrono::steady_clock;

// How long the device is given to sound its last buffers before it is closed.
constexpr std::chrono::milliseconds kDrain{20};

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
    stopSdlAudio();
}

bool Speaker::holdsAudio() const {
    std::lock_guard lock(state_->keeperMutex);
    return state_->audioStartedHere;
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

// Queues the tone behind whatever is still playing; the device picks it up without a break.
// A device let go is asked back; the tone plays once it is there.
bool Speaker::startTone(int hz, int ticks) {
    const std::int64_t frames = toneFrames(ticks);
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
        const auto now = State::Clock::now();
        st.soundEnds =
            std::max(st.soundEnds, now) + std::chrono::microseconds(frames * 1000000 / kRate);
        if (st.device == Device::Idle) {
            st.wanted = true;
            st.wake.notify_one();
        }
    }
    std::lock_guard lock(st.mutex);
    queueTone(st.tones, hz, frames, SteadyClock::now());
    return true;
}

// Follows the device's own consumption rather than a separate clock, so a run of short tones
// neither drifts nor leaves gaps; a device that stalls is given up on a little past the end.
bool Speaker::busy() const {
    std::lock_guard lock(state_->mutex);
    return tonesBusy(state_->tones, SteadyClock::now());
}

std::chrono::microseconds Speaker::busyFor() const {
    std::lock_guard lock(state_->mutex);
    return tonesBusyFor(state_->tones);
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
            left = tonesLeft(st.tones);
        }
        if (left == 0 || left > kToneLeadFrames || !isOpen()) break;
        if (SteadyClock::now() - drainStart > std::chrono::milliseconds(100)) break;
        drained = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Give the device time to sound its last buffers; closing may discard them.
    if (drained) std::this_thread::sleep_for(kDrain);
    {
        std::lock_guard lock(st.mutex);
        dropTones(st.tones);
    }
    {
        std::lock_guard lock(st.keeperMutex);
        st.quit = true;
        st.wake.notify_one();
    }
    st.keeper.join();
    // The device is gone with the keeper; SDL's audio, when started by openBesideVideo, is
    // stopped on the same thread that started it.
    if (st.audioStartedHere) stopSdlAudio();
    st.audioStartedHere = false;
}

double Speaker::lastStartDelayMs() const {
    std::lock_guard lock(state_->mutex);
    return state_->tones.lastStartDelayMs;
}

int Speaker::deviceOpenings() const {
    std::lock_guard lock(state_->keeperMutex);
    return state_->openings;
}

}  // namespace tarnok
