#pragma once

#include <memory>

namespace tarnok {

// The PC speaker recreated on the computer's sound output: square waves generated here and
// fed to one SDL audio device (mono, 16-bit) that stays open for the whole run. Only this
// file pair knows about SDL; the terminal backend asks it for sounds.
class Speaker {
  public:
    // Samples per second asked of the device, and samples per device buffer (10 ms).
    static constexpr int kRate = 48000;
    static constexpr int kBufferFrames = 480;

    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    // Opens the default sound output. False when there is none; the speaker then stays
    // silent. Whatever the audio system prints meanwhile is kept off the terminal, so call
    // it before the terminal screen is set up.
    bool open();
    bool isOpen() const;
    // A square wave of hz hertz for ticks clock ticks of 1/18.2 s. Blocks until the tone has
    // all but played, so consecutive tones join without a gap and without a phase jump.
    // False, at once, when the speaker is not open.
    bool tone(int hz, int ticks);
    // The two halves of tone(), for a caller that keeps other things going while it waits:
    // startTone queues the tone and returns at once; busy stays true until the tone has all
    // but played (a few milliseconds are left for queuing the next one).
    bool startTone(int hz, int ticks);
    bool busy() const;
    // 800 Hz for 4 ticks.
    bool beep();
    // Releases the device. The few milliseconds that tone() leaves queued are let play first,
    // so the last beep is whole; anything longer still queued is cut off. Safe to call twice.
    void close();

    // Milliseconds from the last tone() that began after silence to the device taking its
    // first sample; negative before any tone. For the benchmark.
    double lastStartDelayMs() const;

    struct State;  // shared with SDL's audio thread

  private:
    std::unique_ptr<State> state_;
};

}  // namespace tarnok
