#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "screen/key_place.h"

namespace tarnok {

struct TextScreen;

// A wait for a key with no time limit.
constexpr std::chrono::microseconds kNoTimeLimit{-1};

// The platform seam: everything the text screen needs from the outside world. The terminal
// backend talks to a real terminal, speaker and clock; the scripted backend replays keys,
// random numbers and time chosen by a test. Game code only ever sees TextScreen.
//
// Every wait is one call that sleeps: a backend never needs the game to call it again just
// to keep the screen alive, and an idle game costs no processor time. The text screen calls
// present() before every wait (waitKey, pause, beep, tone).
//
// Timed waits keep their proportions: a timed waitKey, pause or tone that starts soon after
// the end of the one before counts its length from that end, not from now, so that the time
// spent drawing between them, and a wake-up that came late, do not add up. "Soon" is a few
// milliseconds (the terminal allows 10 ms, or one pause step, TextScreen::pauseStep of the
// screen last presented, if that is longer); a program that fell further behind starts
// afresh from now, and so does the first wait after a key.
class Backend {
  public:
    virtual ~Backend() = default;

    // Make the output show the visible page and the cursor. Called before every wait; the
    // page does not change again until the wait returns.
    virtual void present(const TextScreen& screen) = 0;
    // The next key as a key text, consumed. Sleeps until a key arrives, the timeout has
    // passed (kNoTimeLimit: none) or the program is asked to stop; meanwhile it keeps the
    // presented page alive itself (blinking, resizes, signals), waking only for that.
    // Returns "" only when the time is up or stopRequested() or hangUpRequested() is true. A
    // zero timeout only looks for a key that is already waiting.
    virtual std::string waitKey(std::chrono::microseconds timeout) = 0;
    // Let the given time pass (real or virtual) without reading keys; keys typed meanwhile
    // stay for the next waitKey.
    virtual void pause(std::chrono::microseconds length) = 0;
    // Local time of day, to the microsecond (its seconds field is what the game shows).
    virtual std::chrono::microseconds timeOfDay() = 0;
    // Uniform in [0, 1).
    virtual double random() = 0;
    virtual void seedRandom(int seed) = 0;
    virtual void beep() = 0;
    // Blocks for the tone's length, as the speaker did.
    virtual void tone(int hz, int ticks) = 0;
    virtual void setNumLock(bool on) = 0;
    // True once the program must end at once, keeping nothing (a test script run dry);
    // every wait gives up and the game unwinds to the top.
    virtual bool stopRequested() const = 0;

    // The hang-up save. True once the player has gone: the terminal hung up, the window or
    // the browser tab was closed, or the program was told to end (SIGTERM, Ctrl-C). It must
    // stay true from then on, and every wait in progress must return at once when it turns
    // true (waitKey with "", pause, tone), as for a stop; a signal handler may only set a
    // flag that this reads.
    //
    // The core then calls the backend no more for keys, pauses, sounds or presents. At a
    // person's turn prompt or the totals screen the game is saved as Save would save it
    // there; anywhere else in a game it runs on at once to the next person's turn prompt and
    // is saved there, unless the game ends on the way. The file goes, complete or not at all,
    // under the lowest free number TARNOK1.DTA .. TARNOK99.DTA (none is ever replaced). Before
    // a game is set up, and after the winner is shown, nothing is saved. runProgram then
    // returns, with ProgramEnd::farewell saying where the game went ("game saved as
    // TARNOK3.DTA"), for the frontend to tell the player once its screen is gone (the
    // terminal prints it on stderr). A frontend whose player can leave at any moment
    // (closing a window or a tab) answers true here, lets the wait it is in return, and
    // keeps the process alive until runProgram has returned.
    virtual bool hangUpRequested() const { return false; }

    // The kind of place the game is at (KeyPlace), called after every present(), so before
    // every wait for a key and also through pauses and animations (KeyPlace::None while no
    // key means anything). The same place usually comes many times in a row. A frontend with
    // on-screen keys offers that place's keys; the others ignore it.
    virtual void acceptKeys(KeyPlace /*place*/) {}
    // The hang-up save is being written (true), or is done (false). A frontend that lets a
    // program that no longer answers go at a later signal holds that back meanwhile: a save
    // under way completes.
    virtual void savingOnHangUp(bool /*underWay*/) {}
    // What the game just showed or asks, told as one plain sentence, for a screen reader.
    // Every frontend is handed the same sentences; one that cannot speak ignores them.
    virtual void say(std::string_view /*sentence*/) {}
};

}  // namespace tarnok
