#include "screen/game_random.h"

namespace tarnok {

namespace {

std::mt19937_64 engineFrom(const std::uint32_t* words, std::size_t count) {
    std::seed_seq sequence(words, words + count);
    return std::mt19937_64(sequence);
}

}  // namespace

GameRandom::GameRandom() : GameRandom(systemEntropy()) {}

GameRandom::GameRandom(const Entropy& entropy)
    : engine_(engineFrom(entropy.data(), entropy.size())) {}

GameRandom GameRandom::repeatable(std::uint64_t seed) {
    const Entropy words{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    GameRandom random(words);
    random.repeatable_ = true;
    return random;
}

GameRandom::Entropy GameRandom::systemEntropy() {
    std::random_device device;  // getrandom() on Linux, the browser's crypto on the web
    Entropy entropy{};
    for (std::uint32_t& word : entropy)
        word = device();
    return entropy;
}

double GameRandom::next() {
    // The top 53 bits: every double this gives is equally likely, and 1.0 never comes.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void GameRandom::mix(int seed) {
    if (repeatable_) return;
    // 256 bits drawn from the state carry it over into the new one.
    std::uint32_t words[kEntropyWords + 1];
    for (std::size_t i = 0; i < kEntropyWords; i += 2) {
        const std::uint64_t drawn = engine_();
        words[i] = static_cast<std::uint32_t>(drawn);
        words[i + 1] = static_cast<std::uint32_t>(drawn >> 32);
    }
    words[kEntropyWords] = static_cast<std::uint32_t>(seed);
    engine_ = engineFrom(words, kEntropyWords + 1);
}

}  // namespace tarnok
