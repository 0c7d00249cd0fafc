// tarnok-expert-bench: the expert computer (--opponent expert) against the classic one, whole
// games headless on the scripted backend with pauses of zero length; prints its figures as
// "name: value" lines.
//
//   tarnok-expert-bench [--games N] [--seed S] [--target T]
//
// The classic computer keeps its seat 0, the expert plays seat 1 (it reads the seat to move
// from the game), and the two take the first turn in turn, game after game.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "game/bench_backend.h"
#include "game/coach_play.h"
#include "game/computer.h"
#include "game/expert.h"
#include "game/game_loop.h"
#include "game/session.h"
#include "game/turn.h"
#include "screen/board.h"
#include "screen/scripted_backend.h"

namespace tarnok {

namespace {

using Clock = std::chrono::steady_clock;

// The winner as the winner screen finds it: the highest total, the breaker keeping a tie.
int winnerOf(const GameState& g) {
    int winner = g.markBreaker;
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        if (g.players[seat].total > g.players[winner].total) winner = seat;
    return winner;
}

// One game to its end; true when the expert (seat 1) wins.
bool expertWins(Session& session, bool expertFirst, int target) {
    GameState& g = session.game;
    const std::string names[2] = {"THE COMPUTER", "EXPERT"};
    g = GameState{};
    session.computer = ComputerPlayer{};
    g.playerCount = 1;
    g.onePlayerGame = true;
    g.players[0].name = names[0];
    g.players[1].name = names[1];
    g.targetScore = target;
    g.computerToMove = expertFirst;  // the first nextSeat turns it over
    for (;;) {
        nextSeat(g);
        if (g.finalRound && g.currentSeat == g.markBreaker) return winnerOf(g) == 1;
        startTurn(session);
        if (g.computerToMove)
            playComputerTurn(session);
        else
            playExpertTurn(session);
    }
}

struct Share {
    std::int64_t games = 0;
    std::int64_t wins = 0;
    double rate() const { return games ? static_cast<double>(wins) / games : 0; }
    double standardError() const {
        return games ? std::sqrt(rate() * (1 - rate()) / static_cast<double>(games)) : 0;
    }
};

void print(const char* name, const Share& s) {
    std::printf("%s: %.4f\n%s_standard_error: %.4f\n%s_games: %lld\n", name, s.rate(), name,
                s.standardError(), name, static_cast<long long>(s.games));
}

}  // namespace

}  // namespace tarnok

int main(int argc, char** argv) {
    using namespace tarnok;
    std::int64_t games = 2000;
    int seed = 1;
    int target = 10000;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--games") == 0 && hasValue) {
            games = std::atoll(argv[++i]);
        } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
            seed = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--target") == 0 && hasValue) {
            target = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr,
                         "usage: tarnok-expert-bench [--games N] [--seed S] [--target T]\n");
            return 2;
        }
    }
    // The first hint of a game: the odds made for the target and the first turn's moves
    // ranked, as H at the first prompt asks for them, and the answer to its first roll.
    for (const int hintTarget : {5000, 10000}) {
        const Clock::time_point asked = Clock::now();
        coach::Coach odds = coach::coachFor(hintTarget);
        const coach::Position first{0, 0, 0, 6, false};
        const std::vector<RankedMove> moves = rankedMoves(odds, first, {}, {});
        const std::vector<RankedMove> answers = rankedMoves(odds, first, {1, 1, 2, 3, 5, 6}, {});
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
        std::printf("first_hint_ms_%d: %.2f (%zu and %zu moves)\n", hintTarget, ms, moves.size(),
                    answers.size());
    }
    TextScreen screen;
    Session session(screen);
    BenchBackend backend(&session);
    screen.backend = &backend;
    backend.seedRandom(seed);
    session.expertOpponent = true;
    session.game.targetScore = target;
    readyOdds(session);
    clearScreen(screen);
    drawBoard(screen, session.game);

    Share all, expertFirst, classicFirst;
    const Clock::time_point start = Clock::now();
    for (std::int64_t k = 0; k < games; ++k) {
        const bool first = k % 2 == 0;
        const bool won = expertWins(session, first, target);
        Share& side = first ? expertFirst : classicFirst;
        ++all.games;
        ++side.games;
        all.wins += won;
        side.wins += won;
        backend.clearRecords();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("target: %d\n", target);
    print("expert_win_rate", all);
    print("expert_win_rate_moving_first", expertFirst);
    print("expert_win_rate_moving_second", classicFirst);
    std::printf("seconds_per_game: %.4f\n", seconds / static_cast<double>(games));
    return 0;
}
