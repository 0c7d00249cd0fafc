// The Esc delay of the terminal's keyboard, decided by when the bytes came: the keyboard is
// fed bytes with chosen arrival times and looked at chosen moments, as its reads would do, so
// that no clock and no sleep is involved and a loaded machine cannot move the line.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "frontends/shared/real_time.h"
#include "frontends/terminal/terminal_keyboard.h"
#include "screen/keys.h"
#include "tests/terminal/key_texts.h"

namespace tarnok {
namespace {

using testing::ext;
using testing::shown;

using std::chrono::milliseconds;
using Clock = TerminalKeyboard::Clock;

struct Arrival {
    int atMs;  // from the start
    std::string bytes;
};

// The keys out of the bytes, each read at its moment (and the keyboard looked at then, as a
// read ends), with a last look at lookAtMs.
std::vector<std::string> keysOf(const std::vector<Arrival>& arrivals, int lookAtMs,
                                milliseconds delay) {
    RealTime time;
    TerminalKeyboard keyboard;
    keyboard.open(-1, KeyDialect{}, delay, time);
    const Clock::time_point start = Clock::now();
    for (const Arrival& arrival : arrivals) {
        keyboard.arrive(arrival.bytes, start + milliseconds(arrival.atMs), false);
        keyboard.settle(start + milliseconds(arrival.atMs), false);
    }
    keyboard.settle(start + milliseconds(lookAtMs), false);
    std::vector<std::string> keys;
    while (keyboard.hasKey())
        keys.push_back(keyboard.takeKey());
    return keys;
}

// Esc must come through at once (the game menu opens on it), 25 ms after it came, well
// before curses' default of a second, without splitting the keys that begin with it; Esc and
// a key are Alt with that key only when they come together, as a terminal sends Alt.
TEST(TerminalEscDelay, BytesThatBeganAKeyWaitForTheRestUntilTheDelayIsOver) {
    const milliseconds delay = escapeDelayFrom(nullptr);
    EXPECT_EQ(25, delay.count());
    // clang-format off
    const struct {
        const char* name;
        std::vector<Arrival> arrivals;
        int lookAtMs;
        std::vector<std::string> keys;
    } cases[] = {
        {"a lone Esc is held while the delay runs",     {{0, "\x1b"}},              24,   {}},
        {"and is Esc once it is over",                  {{0, "\x1b"}},              25,   {kKeyEsc}},
        {"Esc and a key within the delay are Alt",      {{0, "\x1b"}, {24, "q"}},   1000, {ext(16)}},
        {"a key after the delay is a key of its own",   {{0, "\x1b"}, {25, "q"}},   1000, {kKeyEsc, "q"}},
        {"as is one long after",                        {{0, "\x1b"}, {900, "q"}},  1000, {kKeyEsc, "q"}},
        {"a sequence split within the delay is whole",  {{0, "\x1b["}, {24, "A"}},  1000, {kKeyUp}},
        {"a sequence cut off by it is Alt-[ and a key", {{0, "\x1b["}, {25, "A"}},  1000, {ext(26), "A"}},
        {"each piece starts the delay again",
         {{0, "\x1b"}, {20, "["}, {40, "2"}, {60, "4"}, {80, "~"}},                 1000, {ext(134)}},
        {"so the rest is held until the last piece's delay is over",
         {{0, "\x1b"}, {20, "["}, {40, "1"}},                                       64,   {}},
        {"and then counts as it stands",
         {{0, "\x1b"}, {20, "["}, {40, "1"}},                                       65,   {kKeyUnknown}},
        {"a whole key is never held",                   {{0, "\x1b[A" "q"}},        0,    {kKeyUp, "q"}},
        {"two Escs together are Esc twice after it",    {{0, "\x1b\x1b"}},          25,   {kKeyEsc, kKeyEsc}},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.keys), shown(keysOf(c.arrivals, c.lookAtMs, delay))) << c.name;
}

// $ESCDELAY sets the delay, as it does for curses, when it holds a sensible number of
// milliseconds; anything else leaves it at its 25 ms. The delay given is the one kept.
TEST(TerminalEscDelay, EscDelayFromTheEnvironment) {
    // clang-format off
    const struct {
        const char* setting;
        long ms;
    } cases[] = {
        {nullptr, 25}, {"", 25}, {"100", 100}, {"0", 0}, {"2000", 2000},
        {"2001", 25}, {"-1", 25}, {"10ms", 25}, {"ten", 25},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(c.ms, escapeDelayFrom(c.setting).count()) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(shown({}), shown(keysOf({{0, "\x1b"}}, 99, milliseconds(100))));
    EXPECT_EQ(shown({kKeyEsc}), shown(keysOf({{0, "\x1b"}}, 100, milliseconds(100))));
    EXPECT_EQ(shown({kKeyEsc, "q"}), shown(keysOf({{0, "\x1b"}, {0, "q"}}, 0, milliseconds(0))));
}

}  // namespace
}  // namespace tarnok
