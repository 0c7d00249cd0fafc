/*
 * Carries the web frontend's calls from C++ into the page's JavaScript. Each wrapper in the
 * namespace hands its arguments to an EM_JS or EM_ASYNC_JS body. Strings and arrays cross as
 * addresses in the WebAssembly heap, and the bodies decode or view them there. Sleeping and
 * mounting the saves await a promise, which holds up the C++ caller until it settles.
 */
#include "frontends/web/web_browser.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, tarnok_browser_draw_cells, (const std::uint8_t* rgba, const int* spans, int count, int cells), {
    tarnokWeb.drawCells(rgba, HEAP32.subarray(spans >> 2, (spans >> 2) + 3 * count), cells);
});
EM_JS(void, tarnok_browser_key_place, (const char* place), {
    tarnokKeys.place(UTF8ToString(place));
});
EM_JS(void, tarnok_browser_say, (const char* sentence), {
    tarnokReader.say(UTF8ToString(sentence));
});
EM_JS(void, tarnok_browser_mirror, (const char* rows), {
    tarnokReader.mirror(UTF8ToString(rows));
});
// Page events run while the C++ stack is suspended here, so a key or a hang-up can arrive in the
// middle of sleepUntil, which checks for both on waking.
EM_ASYNC_JS(void, tarnok_browser_sleep, (double ms, int wakeOnKey), {
    await tarnokWeb.sleep(ms, wakeOnKey !== 0);
});
EM_JS(double, tarnok_browser_tone, (int hz, double seconds), {
    return tarnokWeb.tone(hz, seconds);
});
// Local time since midnight: 13:05:09.250 gives 47109250.
EM_JS(double, tarnok_browser_time_of_day, (), {
    var now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
           now.getMilliseconds();
});
// Typed heaps count elements, not bytes: address 4096 with count 4 is the view 1024 to 1028,
// filled in place.
EM_JS(void, tarnok_browser_entropy, (std::uint32_t* words, int count), {
    crypto.getRandomValues(HEAPU32.subarray(words >> 2, (words >> 2) + count));
});
EM_ASYNC_JS(void, tarnok_browser_mount_saves, (const char* path), {
    await tarnokWeb.mountSaves(UTF8ToString(path));
});
EM_JS(void, tarnok_browser_game_ended, (int status, const char* farewell), {
    tarnokWeb.gameEnded(status, UTF8ToString(farewell));
});
// clang-format on

namespace tarnok {

// count is in spans of three ints each, so 2 spans read six ints.
void browserDrawCells(const std::uint8_t* rgba, const int* spans, int count, int cells) {
    tarnok_browser_draw_cells(rgba, spans, count, cells);
}

void browserKeyPlace(const char* place) {
    tarnok_browser_key_place(place);
}

void browserSay(const char* sentence) {
    tarnok_browser_say(sentence);
}

void browserMirror(const char* rows) {
    tarnok_browser_mirror(rows);
}

void browserSleep(double ms, bool wakeOnKey) {
    tarnok_browser_sleep(ms, wakeOnKey ? 1 : 0);
}

// A negative result makes WebBackend::tone wait out the length in silence.
double browserTone(int hz, double seconds) {
    return tarnok_browser_tone(hz, seconds);
}

double browserTimeOfDayMs() {
    return tarnok_browser_time_of_day();
}

void browserEntropy(std::uint32_t* words, std::size_t count) {
    tarnok_browser_entropy(words, static_cast<int>(count));
}

void browserMountSaves(const char* path) {
    tarnok_browser_mount_saves(path);
}

void browserGameEnded(int status, const char* farewell) {
    tarnok_browser_game_ended(status, farewell);
}

}  // namespace tarnok
