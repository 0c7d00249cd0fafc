// The dice of the real frontends: seeded from the system's entropy, the game's clock seed
// mixed in rather than put in its place, and fair.
#include "screen/game_random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace tarnok {
namespace {

std::vector<int> faces(GameRandom& random, int count) {
    std::vector<int> rolled;
    for (int i = 0; i < count; ++i)
        rolled.push_back(static_cast<int>(random.next() * 6) + 1);
    return rolled;
}

constexpr GameRandom::Entropy kEntropyA{1, 2, 3, 4, 5, 6, 7, 8};
constexpr GameRandom::Entropy kEntropyB{1, 2, 3, 4, 5, 6, 7, 9};

TEST(GameRandomTest, RunsStartedAtTheSameSecondRollDifferently) {
    // Two runs of the program: each takes the system's entropy, then the same clock seed.
    GameRandom first;
    GameRandom second;
    first.mix(17);
    second.mix(17);
    EXPECT_NE(faces(first, 40), faces(second, 40));
    EXPECT_NE(GameRandom::systemEntropy(), GameRandom::systemEntropy());
    // The same from given entropy: the seed does not wipe out what came before it.
    GameRandom a(kEntropyA);
    GameRandom b(kEntropyB);
    a.mix(17);
    b.mix(17);
    EXPECT_NE(faces(a, 40), faces(b, 40));
}

TEST(GameRandomTest, TheSameStateAndSeedRollTheSame) {
    GameRandom a(kEntropyA);
    GameRandom b(kEntropyA);
    EXPECT_EQ(faces(a, 20), faces(b, 20));
    a.mix(5);
    b.mix(5);
    EXPECT_EQ(faces(a, 20), faces(b, 20));
    // A different seed into the same state changes what follows.
    GameRandom c(kEntropyA);
    GameRandom d(kEntropyA);
    c.mix(5);
    d.mix(6);
    EXPECT_NE(faces(c, 40), faces(d, 40));
}

// A seed the player gives rolls the same dice on every run, whatever second the game seeds
// itself at; different seeds roll differently.
TEST(GameRandomTest, AGivenSeedRepeatsWhateverTheClock) {
    GameRandom a = GameRandom::repeatable(7);
    GameRandom b = GameRandom::repeatable(7);
    a.mix(3);
    b.mix(59);
    EXPECT_EQ(faces(a, 40), faces(b, 40));
    GameRandom c = GameRandom::repeatable(7);
    GameRandom d = GameRandom::repeatable(8);
    EXPECT_NE(faces(c, 40), faces(d, 40));
    GameRandom high = GameRandom::repeatable(7 + (std::uint64_t{1} << 32));
    GameRandom low = GameRandom::repeatable(7);
    EXPECT_NE(faces(high, 40), faces(low, 40));
}

// 60,000 throws: every face within a wide margin of its share (the chance of a fair die
// falling outside it is far below one in a million), and every draw in [0, 1).
TEST(GameRandomTest, TheDiceAreFair) {
    GameRandom random(kEntropyB);
    random.mix(42);
    std::array<int, 6> counts{};
    for (int i = 0; i < 60000; ++i) {
        const double draw = random.next();
        ASSERT_GE(draw, 0.0);
        ASSERT_LT(draw, 1.0);
        ++counts[static_cast<int>(draw * 6)];
    }
    for (int face = 0; face < 6; ++face) {
        SCOPED_TRACE(face + 1);
        EXPECT_GT(counts[face], 9550);
        EXPECT_LT(counts[face], 10450);
    }
}

}  // namespace
}  // namespace tarnok
