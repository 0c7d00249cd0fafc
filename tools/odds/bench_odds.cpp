// tarnok-odds-bench: the coach's figures. Solve times of the table for 5000, 10000 and 20000
// on one core and on all of them, the table's memory, the shipped data's size, the first
// player's chance, the time of a hint in a turn not looked at yet, and the solver's best
// play against itself. Build it in a Release build for figures worth quoting.
//   tarnok-odds-bench [GAMES]   (self-play games at 10000; 20000 unless given)
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "coach/coach.h"
#include "coach/solve.h"
#include "coach/table_file.h"
#include "tests/coach/self_play.h"

#ifdef TARNOK_BENCH_ZLIB
#include <zlib.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using namespace tarnok::coach;

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The whole table on `threads` threads: the pairs of one distance sum are independent, so
// each sum is shared out and the threads meet before the next.
WinTable solveOnThreads(int size, int threads) {
    WinTable t;
    t.chance.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    std::barrier meet(threads);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int w = 0; w < threads; ++w)
        pool.emplace_back([&, w] {
            LastTurnTable last;
            TurnCache scratch;
            for (int sum = 2; sum <= 2 * size; ++sum) {
                // Pairs (m, k) with k <= m, m + k = sum, both within size.
                const int lowK = std::max(1, sum - size);
                const int highK = sum / 2;
                for (;;) {
                    const int i = next.fetch_add(1);
                    const int k = lowK + i;
                    if (k > highK) break;
                    solvePair(t, last, scratch, sum - k, k);
                }
                meet.arrive_and_wait();
                if (w == 0) next = 0;
                meet.arrive_and_wait();
            }
        });
    for (auto& th : pool)
        th.join();
    t.size = size;
    return t;
}

std::size_t compressedSize(const std::vector<std::uint8_t>& bytes) {
#ifdef TARNOK_BENCH_ZLIB
    uLongf out = compressBound(bytes.size());
    std::vector<Bytef> buf(out);
    if (compress2(buf.data(), &out, bytes.data(), bytes.size(), 9) != Z_OK) return 0;
    return out;
#else
    (void)bytes;
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::stoi(argv[1]) : 20000;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    std::printf("solve of the start-of-turn table (exact, two seats)\n");
    for (int target : {5000, 10000, 20000}) {
        const int size = distanceToTarget(0, target);
        // On a busy machine the processor time of the one thread says more than the clock.
        const std::clock_t c0 = std::clock();
        auto t0 = Clock::now();
        const WinTable one = solveTable(size);
        const double oneCore = secondsSince(t0);
        const double oneCpu = static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        t0 = Clock::now();
        const WinTable all = solveOnThreads(size, cores);
        const double allCores = secondsSince(t0);
        double most = 0;
        for (std::size_t i = 0; i < one.chance.size(); ++i)
            most = std::max(most, std::fabs(one.chance[i] - all.chance[i]));
        std::printf(
            "  target %6d: %3d x %3d pairs, 1 core %7.3f s (cpu %7.3f s), %2d cores %7.3f s "
            "(tables agree within %.1e), table %8zu bytes\n",
            target, size, size, oneCore, oneCpu, cores, allCores, most,
            one.chance.size() * sizeof(double));
    }

    const auto shipped = shippedTableBytes();
    const std::vector<std::uint8_t> bytes(shipped.begin(), shipped.end());
    std::printf("shipped table: %zu bytes, %zu compressed (zlib level 9)\n", bytes.size(),
                compressedSize(bytes));

    for (int target : {5000, 10000}) {
        Coach c = coachFor(target);
        std::printf("first player's chance at 0-0, target %d: %.6f\n", target,
                    winChance(c, Position{0, 0, 0, 6, false}));
    }

    // The first hint of a game: the coach made (the shipped table read and checked), the
    // first turn worked out and the last turn's table grown.
    for (int target : {5000, 10000}) {
        const auto t0 = Clock::now();
        Coach c = coachFor(target);
        const std::vector<int> faces{1, 5, 5, 2, 3, 3};
        (void)adviseRoll(c, Position{0, 0, 0, 6, false}, faces);
        std::printf("first hint of a game to %d, coach made: %.3f ms\n", target,
                    1000 * secondsSince(t0));
    }

    // A hint in a turn the coach has not looked at: the turn's values are worked out anew.
    {
        Coach c = coachFor(10000);
        double worst = 0;
        double sum = 0;
        int asked = 0;
        for (int own = 0; own < 10000; own += 650)
            for (int other = 0; other < 10000; other += 700) {
                const auto t0 = Clock::now();
                const std::vector<int> faces{1, 5, 5, 2, 3, 3};
                (void)adviseRoll(c, Position{own, other, 0, 6, false}, faces);
                const double s = secondsSince(t0);
                worst = std::max(worst, s);
                sum += s;
                ++asked;
            }
        std::printf("hint in a new turn, target 10000: mean %.3f ms, worst %.3f ms (%d asked)\n",
                    1000 * sum / asked, 1000 * worst, asked);
    }

    // The best play against itself from 0-0 at 10000, on all cores. Each game has its own
    // seed (its number), so the figures do not depend on how the threads share the games.
    {
        std::atomic<int> played{0};
        std::atomic<int> firstWins{0};
        const auto t0 = Clock::now();
        std::vector<std::thread> pool;
        for (int w = 0; w < cores; ++w)
            pool.emplace_back([&] {
                Coach c = coachFor(10000);
                for (int game = played.fetch_add(1); game < games; game = played.fetch_add(1)) {
                    std::mt19937_64 rng(static_cast<std::uint64_t>(game));
                    if (tarnok::coach::testing::playSelf(c, rng) == 0) ++firstWins;
                }
            });
        for (auto& th : pool)
            th.join();
        Coach c = coachFor(10000);
        const double predicted = winChance(c, Position{0, 0, 0, 6, false});
        const double share = static_cast<double>(firstWins) / games;
        const double error = std::sqrt(share * (1 - share) / games);
        std::printf(
            "self-play at 10000: first seat won %d of %d = %.4f +- %.4f (standard error); "
            "solver %.4f; off by %.2f standard errors (%.1f s)\n",
            firstWins.load(), games, share, error, predicted, (share - predicted) / error,
            secondsSince(t0));
    }
    return 0;
}
