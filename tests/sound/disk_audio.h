#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/speaker.h"

// Reading back what the speaker played into SDL's disk driver, which writes every sample the
// device takes to a raw file: mono, 16-bit, native order, silence as 0, in real time.

namespace tarnok::testing {

// Samples the speaker makes for a tone of so many ticks of 1/18.2 s.
inline std::int64_t framesFor(int ticks) {
    return std::llround(ticks * Speaker::kRate / 18.2);
}

inline std::vector<std::int16_t> readRawSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (samples.empty()) return samples;  // no file: nothing was played
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// A stretch of sound between silences, as positions in the file.
struct Burst {
    std::size_t start;
    std::size_t length;
};

inline std::vector<Burst> findBursts(const std::vector<std::int16_t>& samples) {
    std::vector<Burst> bursts;
    for (std::size_t i = 0; i < samples.size();) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < samples.size() && samples[j] != 0)
            ++j;
        bursts.push_back({i, j - i});
        i = j;
    }
    return bursts;
}

// Frequency from the rising zero crossings between from and from + length.
inline double measureHz(const std::vector<std::int16_t>& samples, std::size_t from,
                        std::size_t length) {
    std::vector<std::size_t> rises;
    for (std::size_t i = from + 1; i < from + length; ++i)
        if (samples[i - 1] < 0 && samples[i] > 0) rises.push_back(i);
    if (rises.size() < 2) return 0;
    return static_cast<double>(rises.size() - 1) * Speaker::kRate /
           static_cast<double>(rises.back() - rises.front());
}

}  // namespace tarnok::testing
