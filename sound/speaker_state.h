#pragma once

// What the speaker's halves share: the game's thread (speaker.cpp), the thread that keeps the
// device and SDL's audio thread (speaker_device.cpp). Only those two files see it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sound/sdl_audio.h"
#include "sound/speaker.h"
#include "sound/tone_queue.h"

namespace tarnok {

struct Speaker::State {
    using Clock = std::chrono::steady_clock;
    // Where the device stands. Opening: the first opening is under way; Idle: let go while
    // silent, opened again for the next sound; Missing: there is none; Closed: close() ran.
    enum class Device { Unopened, Opening, Open, Idle, Missing, Closed };

    std::mutex mutex;  // guards the tones against the audio thread
    ToneQueue tones;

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

// SDL's audio started for the speaker, its signal handlers and log kept out of the game's way;
// false when SDL cannot be loaded or has no audio.
bool startSdlAudio();
// Lets SDL's audio go again (and SDL, when nothing else of it runs).
void stopSdlAudio();
// The keeper thread's body.
void keepDevice(Speaker::State& st);

}  // namespace tarnok
