#pragma once

#include <sys/types.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sound/speaker.h"

// Reading back what the speaker played into SDL's disk driver, which writes every sample the
// device takes to a raw file: mono, 16-bit, native order, silence as 0, in real time.

namespace tarnok::testing {

// Samples the speaker makes for a tone of so many ticks of 1/18.2 s.
inline std::int64_t framesFor(int ticks) {
    return std::llround(ticks * Speaker::kRate / 18.2);
}

// Whether the process holds the file open: the disk driver keeps its file open exactly as
// long as the device is open.
inline bool holdsFile(pid_t pid, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted = fs::weakly_canonical(path, error);
    const fs::path fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& fd : fs::directory_iterator(fds, error)) {
        std::error_code unreadable;
        if (fs::read_symlink(fd.path(), unreadable) == wanted) return true;
    }
    return false;
}

// Waits until the process has let its sound device go, however long a loaded machine takes
// over it; false if it still holds it after the timeout, which no idle time explains.
inline bool waitUntilDeviceLetGo(pid_t pid, const std::string& file,
                                 std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (holdsFile(pid, file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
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
