#pragma once

#include <chrono>
#include <string>

namespace tarnok {

struct TextScreen;

// The platform seam: everything the text screen needs from the outside world. The terminal
// backend talks to a real terminal, speaker and clock; the scripted backend replays keys,
// random numbers and time chosen by a test. Game code only ever sees TextScreen.
class Backend {
  public:
    virtual ~Backend() = default;

    // Make the terminal show the visible page and the cursor. Called before every wait.
    virtual void present(const TextScreen& screen) = 0;
    // Next key as a key text, or "" when none is waiting. May wait about a millisecond.
    virtual std::string pollKey() = 0;
    // Let the given time pass (real or virtual) without reading keys.
    virtual void pause(std::chrono::microseconds length) = 0;
    // Seconds field 0-59 of the time of day.
    virtual int clockSeconds() = 0;
    // Uniform in [0, 1).
    virtual double random() = 0;
    virtual void seedRandom(int seed) = 0;
    virtual void beep() = 0;
    // Blocks for the tone's length, as the speaker did.
    virtual void tone(int hz, int ticks) = 0;
    virtual void setNumLock(bool on) = 0;
    // True once the program has been asked to end (a signal, or a test script run dry);
    // every key wait gives up and the game unwinds to the top.
    virtual bool stopRequested() const = 0;
};

}  // namespace tarnok
