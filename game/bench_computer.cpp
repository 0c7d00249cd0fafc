// tarnok-bench: plays the game headless on the scripted backend with pauses of zero length
// and prints its figures as "name: value" lines.
//
//   tarnok-bench [--turns N] [--seed S]   N computer turns, each from a fresh turn
//   tarnok-bench --game [--games K]       K whole games of four people to 10000, keys
//                                         chosen by a simple policy
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "game/bench_backend.h"
#include "game/computer.h"
#include "game/game_loop.h"
#include "game/scoring.h"
#include "game/session.h"
#include "game/turn.h"
#include "screen/board.h"
#include "screen/scripted_backend.h"

namespace tarnok {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct TurnFigures {
    double turnsPerSecond = 0;
    double meanPoints = 0;
    double standardError = 0;
    double noScoreShare = 0;
};

// Computer turns with both totals at 0, target 10000, outside the final round. The points
// of a turn are what it banked; 0 only after a roll without scoring dice.
TurnFigures benchComputerTurns(std::int64_t turns, int seed) {
    TextScreen screen;
    Session session(screen);
    BenchBackend backend(&session);
    screen.backend = &backend;
    backend.seedRandom(seed);
    GameState& g = session.game;
    g.playerCount = 1;
    g.onePlayerGame = true;
    g.players[0].name = "THE COMPUTER";
    g.players[1].name = "CHALLENGER";
    g.targetScore = 10000;
    clearScreen(screen);
    drawBoard(screen, g);

    double mean = 0;
    double sumSquares = 0;  // of deviations from the running mean
    std::int64_t noScore = 0;
    const Clock::time_point start = Clock::now();
    for (std::int64_t n = 1; n <= turns; ++n) {
        g.players[0].total = 0;
        g.players[1].total = 0;
        g.finalRound = false;
        g.markBreaker = 0;
        g.currentSeat = 0;
        g.computerToMove = true;
        backend.clearRecords();
        startTurn(session);
        playComputerTurn(session);
        const double points = g.players[0].total;
        if (points == 0) ++noScore;
        const double delta = points - mean;
        mean += delta / static_cast<double>(n);
        sumSquares += delta * (points - mean);
    }
    const double elapsed = secondsSince(start);
    TurnFigures f;
    f.turnsPerSecond = static_cast<double>(turns) / elapsed;
    f.meanPoints = mean;
    const double variance = turns > 1 ? sumSquares / static_cast<double>(turns - 1) : 0;
    f.standardError = std::sqrt(variance / static_cast<double>(turns));
    f.noScoreShare = static_cast<double>(noScore) / static_cast<double>(turns);
    return f;
}

// The people's keys, read off the state: set aside every scoring face on the table, then
// stand from 350 points on, otherwise roll. Wherever a pause or a screen waits for a key,
// the same answer cuts it short; the winner screen gets one too and the game ends there.
class PolicyBackend : public ScriptedBackend {
  public:
    explicit PolicyBackend(Session* session) : session_(session) {
        setZeroPauses(true);
        setIdleLimit(std::numeric_limits<std::int64_t>::max());
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (keysLeft() == 0) queueKey(choose());
        return ScriptedBackend::waitKey(timeout);
    }
    void say(std::string_view) override {}  // as above
    std::int64_t turns = 0;

  private:
    std::string choose() {
        GameState& g = session_->game;
        const int saved = g.turn.matchCount;
        std::string key;
        for (int face = 1; face <= 6 && key.empty(); ++face) {
            const int n = countFace(g, face);
            if ((face == 1 || face == 5) ? n > 0 : n >= 3) key = std::to_string(face);
        }
        g.turn.matchCount = saved;
        if (!key.empty()) return key;
        if (g.turn.mayRoll && g.turn.turnPoints >= 350) return "S";
        if (g.turn.mayRoll && g.dice.rollSize == 0) ++turns;
        return "R";
    }
    Session* session_;
};

struct GameFigures {
    double secondsPerGame = 0;
    double turnsPerGame = 0;
};

GameFigures benchGames(int games, int seed) {
    double seconds = 0;
    std::int64_t turns = 0;
    for (int k = 0; k < games; ++k) {
        TextScreen screen;
        Session session(screen);
        PolicyBackend backend(&session);
        screen.backend = &backend;
        backend.seedRandom(seed + k);
        GameState& g = session.game;
        g.playerCount = 4;
        for (int seat = 1; seat <= 4; ++seat)
            g.players[seat].name = "PLAYER NUMBER " + std::to_string(seat);
        g.targetScore = 10000;
        const Clock::time_point start = Clock::now();
        clearScreen(screen);
        drawBoard(screen, g);
        const Flow f = runGame(session);
        seconds += secondsSince(start);
        turns += backend.turns;
        if (f != Flow::Exit && f != Flow::Restart) std::fprintf(stderr, "game %d did not end\n", k);
    }
    return {seconds / games, static_cast<double>(turns) / games};
}

}  // namespace

}  // namespace tarnok

int main(int argc, char** argv) {
    std::int64_t turns = 1000000;
    int seed = 1;
    int games = 0;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--turns") == 0 && hasValue) {
            turns = std::atoll(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            seed = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--game") == 0) {
            games = games == 0 ? 1 : games;
        } else if (std::strcmp(argv[i], "--games") == 0 && hasValue) {
            games = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: tarnok-bench [--turns N] [--seed S] | --game [--games K]\n");
            return 2;
        }
    }
    if (games > 0) {
        const tarnok::GameFigures f = tarnok::benchGames(games, seed);
        std::printf("games: %d\n", games);
        std::printf("seconds_per_game: %.6f\n", f.secondsPerGame);
        std::printf("turns_per_game: %.1f\n", f.turnsPerGame);
        return 0;
    }
    if (turns < 1) return 2;
    const tarnok::TurnFigures f = tarnok::benchComputerTurns(turns, seed);
    std::printf("turns: %lld\n", static_cast<long long>(turns));
    std::printf("turns_per_second: %.0f\n", f.turnsPerSecond);
    std::printf("mean_points_per_turn: %.2f\n", f.meanPoints);
    std::printf("standard_error: %.2f\n", f.standardError);
    std::printf("no_score_share: %.4f\n", f.noScoreShare);
    return 0;
}
