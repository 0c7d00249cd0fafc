// Measures the speaker through SDL's disk driver: pitch and length of a beep and of the lowest
// and highest fanfare tones as found in the written samples, how long tone() holds the
// caller, and the delay from a call to the device taking the first sample.
//   tarnok_sound_bench [raw-file]   (the file is kept, mono 16-bit at Speaker::kRate)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/speaker.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sound {
    int hz;
    int ticks;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "/tmp/tarnok_speaker_bench.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const std::vector<Sound> sounds = {{800, 4}, {37, 4}, {207, 4}, {37, 1}, {207, 1}};
    std::vector<double> blockedMs;
    std::vector<double> delays;
    {
        tarnok::Speaker speaker;
        if (!speaker.open()) {
            std::fprintf(stderr, "no disk audio device\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const Sound& s : sounds) {
            const auto before = Clock::now();
            if (s.hz == 800)
                speaker.beep();
            else
                speaker.tone(s.hz, s.ticks);
            blockedMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // Start delays: one-tick tones at uneven moments against the device's 10 ms rhythm.
        for (int i = 0; i < 60; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(60000 + 1733 * i));
            speaker.tone(1000, 1);
            delays.push_back(speaker.lastStartDelayMs());
        }
    }

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> x(bytes.size() / 2);
    std::memcpy(x.data(), bytes.data(), x.size() * 2);
    const double rate = tarnok::Speaker::kRate;

    std::size_t i = 0;
    for (std::size_t k = 0; k < sounds.size(); ++k) {
        while (i < x.size() && x[i] == 0)
            ++i;
        const std::size_t start = i;
        while (i < x.size() && x[i] != 0)
            ++i;
        std::vector<std::size_t> rises;
        for (std::size_t j = start + 1; j < i; ++j)
            if (x[j - 1] < 0 && x[j] > 0) rises.push_back(j);
        const double hz = rises.size() < 2 ? 0
                                           : (rises.size() - 1) * rate /
                                                 static_cast<double>(rises.back() - rises.front());
        const double ms = 1000.0 * static_cast<double>(i - start) / rate;
        const double wantMs = 1000.0 * sounds[k].ticks / 18.2;
        std::printf(
            "%4d Hz %d ticks: measured %.3f Hz (error %+.4f%%), %.3f ms (error %+.3f ms), "
            "tone() held %.1f ms\n",
            sounds[k].hz, sounds[k].ticks, hz, 100.0 * (hz - sounds[k].hz) / sounds[k].hz, ms,
            ms - wantMs, blockedMs[k]);
    }
    std::sort(delays.begin(), delays.end());
    double sum = 0;
    for (double d : delays)
        sum += d;
    std::printf(
        "call to first sample taken, %zu tones: min %.2f, median %.2f, mean %.2f, max %.2f ms\n",
        delays.size(), delays.front(), delays[delays.size() / 2], sum / delays.size(),
        delays.back());
    return 0;
}
