#pragma once

#include <chrono>
#include <memory>

#include "sound/tone_queue.h"

namespace tarnok {

// The PC speaker recreated on the computer's sound output: the tone queue's square waves fed
// to one SDL audio device (mono, 16-bit). Only the speaker knows about SDL, which it loads at
// run time the first time it opens; the terminal and the window ask it for sounds.
//
// The device is opened by a thread of the speaker's own, so that a slow or missing sound
// system does not hold up the start, and it is closed again after a few seconds of silence,
// since an open device wakes the program a hundred times a second even when it plays nothing.
// A sound that comes while it is closed opens it again; the sound waits for that.
class Speaker {
  public:
    // Samples per second asked of the device, and samples per device buffer (10 ms).
    static constexpr int kRate = kToneRate;
    static constexpr int kBufferFrames = kToneBufferFrames;
    // Silence after which the device is let go.
    static constexpr std::chrono::milliseconds kIdleClose{3000};
    // How long a sound waits for the first opening of the device to come out before it is
    // given up as silent.
    static constexpr std::chrono::milliseconds kFirstOpenWait{30};

    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Starts opening the default sound output and returns at once. Whatever the audio system
    // prints meanwhile is kept off the terminal. SDL's audio is then started and stopped on the
    // speaker's own thread, so nothing else in the program may use SDL.
    void openInBackground();
    // For a program that also runs SDL's video. SDL may be started and stopped from one
    // thread only, so SDL's audio is started here, on the calling thread (the one that runs
    // the video), and stopped by close() on that thread again; the speaker's own thread only
    // opens and lets go of the device, in the background as above.
    void openBesideVideo();
    // After openBesideVideo, on its thread, from time to time: stops SDL's audio while there is
    // no device to play on (none was found, or it was let go in a silence), since some drivers
    // poll for new hardware as long as it is up. The next sound starts it again.
    void releaseIdleAudio();
    // After openBesideVideo: SDL's audio is up on the video's thread, for releaseIdleAudio to
    // stop once the device has been let go.
    bool holdsAudio() const;
    // Opens it and waits for the outcome: false when there is none; the speaker then stays
    // silent.
    bool open();
    // A device was found (it may be let go while silent; the next sound takes it again).
    // False while the first opening is still under way.
    bool isOpen() const;
    // A square wave of hz hertz for ticks clock ticks of 1/18.2 s. Blocks until the tone has
    // all but played, so consecutive tones join without a gap and without a phase jump.
    // False, at once, when the speaker has no device.
    bool tone(int hz, int ticks);
    // The two halves of tone(), for a caller that keeps other things going while it waits:
    // startTone queues the tone and returns at once (waiting at most kFirstOpenWait for the
    // first opening); busy stays true until the tone has all but played (a few milliseconds
    // are left for queuing the next one), and busyFor is about how long that still takes.
    bool startTone(int hz, int ticks);
    bool busy() const;
    std::chrono::microseconds busyFor() const;
    // 800 Hz for 4 ticks.
    bool beep();
    // Releases the device. The few milliseconds that tone() leaves queued are let play first,
    // so the last beep is whole; anything longer still queued is cut off. Safe to call twice.
    // After openBesideVideo, on the thread that called it.
    void close();

    // Milliseconds from the last tone() that began after silence to the device taking its
    // first sample; negative before any tone. For the benchmark.
    double lastStartDelayMs() const;
    // Times the device has been opened. For the tests and the benchmark.
    int deviceOpenings() const;

    struct State;  // shared with the device's thread and SDL's audio thread

  private:
    std::unique_ptr<State> state_;
};

}  // namespace tarnok
