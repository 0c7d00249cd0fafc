#pragma once

#include <array>
#include <cstdint>
#include <random>

namespace tarnok {

// The dice of a real game, for every frontend: seeded once from the operating system's
// entropy, so that no two runs roll alike, however soon after each other they start and
// whichever way a game begins (a new one or one loaded from the title). The game's own
// seeding with the clock is mixed into that state instead of replacing it: a clock seed
// alone would allow only 60 different games.
class GameRandom {
  public:
    static constexpr std::size_t kEntropyWords = 8;
    using Entropy = std::array<std::uint32_t, kEntropyWords>;

    // From the operating system's entropy.
    GameRandom();
    // From the given words, for a run that is to be repeated.
    explicit GameRandom(const Entropy& entropy);
    // From a number the player chose (--seed): the same number rolls the same dice on every
    // run. The game's clock seed is then ignored, or the dice would change with the second
    // the game began.
    static GameRandom repeatable(std::uint64_t seed);

    // Uniform in [0, 1).
    double next();
    // Stirs the seed into the state: the same state and seed give the same rolls after it,
    // different states give different rolls whatever the seed.
    void mix(int seed);

    static Entropy systemEntropy();

  private:
    std::mt19937_64 engine_;
    bool repeatable_ = false;  // mix() leaves the state alone
};

}  // namespace tarnok
