// Whatever the game can be saved in, the reader takes back: random games, played with
// random keys and dice, are looked at each time the menu opens (the moment a save would
// write them), and loaded games start clean.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>

#include "game/game_loop.h"
#include "screen/board.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/failure.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Keys and dice from one random stream. Whenever the game menu is up, the test is told and
// the menu is left with Esc, so play goes on where it was.
class RandomPlayer : public ScriptedBackend {
  public:
    RandomPlayer(const TextScreen& screen, unsigned seed) : screen_(screen), rng_(seed) {}

    std::function<void()> atMenu;

    // The next game: this many keys, then the game is asked to stop.
    void allowKeys(std::int64_t keys) {
        keysLeft_ = keys;
        stopped_ = false;
    }

    std::string waitKey(std::chrono::microseconds timeout) override {
        if (stopped_) return {};
        if (menuShowing()) {
            atMenu();
            return kKeyEsc;
        }
        // Now and then a timed wait runs its course with no key.
        if (timeout.count() >= 0 && rng_() % 3 == 0) return ScriptedBackend::waitKey(timeout);
        if (keysLeft_-- <= 0) {
            stopped_ = true;
            return {};
        }
        static const std::string kKeys[] = {"r", "\r", "R", "1", "1", "1",     "5",
                                            "5", "5",  "2", "3", "4", "6",     "s",
                                            "S", "y",  "n", "t", "x", kKeyEsc, kKeyEsc};
        const std::size_t pick = rng_() % (std::size(kKeys) + 2);
        if (pick == std::size(kKeys)) return kKeyUp;
        if (pick == std::size(kKeys) + 1) return kKeyDown;
        return kKeys[pick];
    }
    double random() override { return std::generate_canonical<double, 53>(rng_); }
    bool stopRequested() const override { return stopped_; }
    unsigned draw(unsigned n) { return rng_() % n; }

  private:
    bool menuShowing() const {
        const Page& page = screen_.pages[screen_.visiblePage];
        std::string row;
        for (int column = 3; column <= 13; ++column)
            row += static_cast<char>(cellAt(page, 25, column).code);
        return row == "CHOOSE ONE:";
    }

    const TextScreen& screen_;
    std::mt19937 rng_;
    std::int64_t keysLeft_ = 0;
    bool stopped_ = false;
};

// Kinds of state seen at the menu, so that the test shows it met each of them.
enum class Seen { Fresh, Rolled, SetAside, AllSetAside, Straight, FinalRound, OnePlayer, Totals };

Seen turnKind(const GameState& g) {
    if (g.dice.rollSize == 0) return Seen::Fresh;
    if (!g.turn.mayRoll) return Seen::Rolled;
    if (g.turn.diceLeft == 6) return Seen::Straight;
    return g.turn.diceLeft == 0 ? Seen::AllSetAside : Seen::SetAside;
}

struct RoundTripTest : ::testing::Test {
    TextScreen screen;
    // --gtest_random_seed=N plays other games; without it, always the same ones.
    RandomPlayer player{screen, 20261222u + static_cast<unsigned>(GTEST_FLAG_GET(random_seed))};
    Session session{screen};
    std::set<Seen> seen;
    int looks = 0;
    std::vector<SavedGame> seenSaves;

    RoundTripTest() {
        screen.backend = &player;
        player.setIdleLimit(1'000'000'000);
        player.atMenu = [this] { lookAtTheSave(); };
    }

    // The state a save would write now comes back from the reader whole, and once applied
    // gives the same file again.
    void lookAtTheSave() {
        const GameState& g = session.game;
        ++looks;
        seen.insert(turnKind(g));
        if (g.finalRound) seen.insert(Seen::FinalRound);
        if (g.onePlayerGame) seen.insert(Seen::OnePlayer);
        if (screen.visiblePage == 1) seen.insert(Seen::Totals);
        const SavedGame saved = savedGameOf(g);
        const std::string bytes = formatSavedGame(saved);
        const SavedGameRead read = parseSavedGame(bytes);
        ASSERT_EQ(0, read.error) << "line " << read.line << " of\n" << bytes;
        EXPECT_EQ(saved, read.game) << bytes;
        GameState loaded;
        applySavedGame(read.game, loaded);
        EXPECT_EQ(bytes, formatSavedGame(savedGameOf(loaded)));
        if (screen.visiblePage == 0) expectFrameIntact(bytes);
        if (seenSaves.size() < 4000) seenSaves.push_back(saved);
    }

    // Nothing the turn printed ran over the board's side frame.
    void expectFrameIntact(const std::string& bytes) {
        for (int row = 11; row <= 22; ++row)
            for (int column : {2, 78})
                ASSERT_NE(' ', cellAt(screen.pages[0], row, column).code)
                    << "row " << row << " column " << column << " with\n"
                    << bytes;
    }

    // A new game of one to five people (one: against the computer), with a low mark now and
    // then so that final rounds come often.
    void startRandomGame() {
        resetSession(session);
        GameState& g = session.game;
        const int targets[] = {50, 300, 1000, 2500, 10000};
        g.playerCount = 1 + static_cast<int>(player.draw(5));
        g.onePlayerGame = g.playerCount == 1;
        for (int seat = 1; seat <= g.playerCount; ++seat)
            g.players[seat].name = "P" + std::to_string(seat);
        g.players[0].name = "THE COMPUTER";
        g.targetScore = targets[player.draw(5)];
        g.computerToMove = player.draw(2) == 1;
        clearScreen(screen);
        drawBoard(screen, g);
    }

    void play(std::int64_t keys, const std::function<Flow()>& game) {
        player.allowKeys(keys);
        const Flow f = game();
        EXPECT_TRUE(f == Flow::Stop || f == Flow::Exit || f == Flow::Restart);
    }
};

// Random games from their first turn, each saved at random moments.
TEST_F(RoundTripTest, RandomGamesSavedAtRandomMomentsComeBack) {
    for (int game = 0; game < 300 && !HasFatalFailure(); ++game) {
        startRandomGame();
        play(600, [this] { return runGame(session); });
    }
    std::cout << "300 random games: " << looks << " saves looked at\n";
    EXPECT_EQ((std::set<Seen>{Seen::Fresh, Seen::Rolled, Seen::SetAside, Seen::AllSetAside,
                              Seen::Straight, Seen::FinalRound, Seen::OnePlayer, Seen::Totals}),
              seen)
        << looks << " looks";
}

// Played on from games at the limits: totals and turn points never pass what the reader
// takes, so every save made from them loads again.
TEST_F(RoundTripTest, GamesPlayedOnFromTheLimitsComeBack) {
    std::vector<SavedGame> starts;
    starts.push_back(parseSavedGame(testing::savedGameFixture("crafted/at_the_limit.dta")).game);
    GameState alone;
    testing::onePlayerLastTurn(alone);
    alone.targetScore = 999'999;
    alone.players[0].total = kMaxPoints;
    alone.players[1].total = kMaxPoints - 50;
    starts.push_back(savedGameOf(alone));
    GameState three;
    testing::midTurnOfThree(three);
    three.players[1].total = kMaxPoints;
    three.players[3].total = kMaxPoints - 150;
    starts.push_back(savedGameOf(three));
    for (const SavedGame& start : starts)
        ASSERT_EQ(0, parseSavedGame(formatSavedGame(start)).error);

    for (int game = 0; game < 60 && !HasFatalFailure(); ++game) {
        resetSession(session);
        applySavedGame(starts[static_cast<std::size_t>(game) % starts.size()], session.game);
        play(400, [this] { return continueLoadedGame(session); });
        for (int seat = firstSeat(session.game); seat <= session.game.playerCount; ++seat)
            EXPECT_LE(session.game.players[seat].total, kMaxPoints);
    }
    EXPECT_TRUE(seen.count(Seen::FinalRound)) << looks << " looks";
}

// One to three values of a real save changed to values near the edges of what the reader
// takes. Hand-made saves like these are either refused with error 13, or they play on, and
// every save made from them loads again.
SavedGame mutated(const SavedGame& from, RandomPlayer& random) {
    SavedGame g = from;
    const auto pick = [&random](std::initializer_list<int> values) {
        return *(values.begin() + random.draw(static_cast<unsigned>(values.size())));
    };
    const int seats = static_cast<int>(g.seats.size());
    for (int n = 1 + static_cast<int>(random.draw(3)); n > 0; --n) {
        const int total = g.seats[random.draw(static_cast<unsigned>(seats))].total;
        switch (random.draw(12)) {
            case 0:
                g.seats[random.draw(static_cast<unsigned>(seats))].total =
                    pick({0, 50, kMaxPoints - 50, kMaxPoints, kMaxPoints + 50, g.targetScore - 50,
                          g.targetScore, g.targetScore + 1, 1234});
                break;
            case 1:
                g.turnPoints = pick({0, 50, 1500, kMaxPoints, kMaxPoints - total,
                                     kMaxPoints - total + 50, 99'999'999, 25});
                break;
            case 2:
                g.targetScore = pick({1, 50, 999'999, total, total + 50});
                break;
            case 3:
                g.currentSeat = pick({0, 1, g.markBreaker, g.playerCount});
                break;
            case 4:
                g.finalRound = !g.finalRound;
                break;
            case 5:
                g.markBreaker = pick({0, 1, g.currentSeat, g.playerCount});
                break;
            case 6:
                g.mayRoll = !g.mayRoll;
                break;
            case 7:
                g.diceLeft = static_cast<int>(random.draw(7));
                break;
            case 8:
                (random.draw(2) == 0 ? g.onesTaken : g.fivesTaken) =
                    static_cast<int>(random.draw(3));
                break;
            case 9:
                g.rollSize = static_cast<int>(random.draw(7));
                g.pitch = pick({0, 11, 14, 17, 23, 35, 70});
                break;
            case 10:
                g.face[1 + random.draw(6)] = static_cast<int>(random.draw(7));
                break;
            default:
                g.keptFace[1 + random.draw(6)] = static_cast<int>(random.draw(7));
                break;
        }
    }
    return g;
}

TEST_F(RoundTripTest, CraftedSavesAreRefusedOrPlayOn) {
    for (int game = 0; game < 40; ++game) {
        startRandomGame();
        play(600, [this] { return runGame(session); });
    }
    ASSERT_FALSE(seenSaves.empty());
    const std::vector<SavedGame> real = seenSaves;
    int refused = 0;
    int playedOn = 0;
    for (int n = 0; n < 400 && !HasFatalFailure(); ++n) {
        const SavedGame crafted =
            mutated(real[player.draw(static_cast<unsigned>(real.size()))], player);
        const std::string bytes = formatSavedGame(crafted);
        const SavedGameRead read = parseSavedGame(bytes);
        if (read.error != 0) {
            EXPECT_EQ(kErrBadValue, read.error) << bytes;
            ++refused;
            continue;
        }
        EXPECT_EQ(crafted, read.game) << bytes;
        ++playedOn;
        resetSession(session);
        applySavedGame(read.game, session.game);
        play(200, [this] { return continueLoadedGame(session); });
    }
    std::cout << refused + playedOn << " crafted saves: " << refused << " refused, " << playedOn
              << " played on, " << looks << " saves looked at\n";
    EXPECT_GT(refused, 0);
    EXPECT_GT(playedOn, 0);
}

// A load right after a straight, in a run whose earlier game left every field the file does
// not hold set: the loaded game plays exactly as it does in a fresh run. Its first roll keeps
// the set-aside 1 and 5 on the board, and the computer's habits are gone too. The dice
// pictures' tilt alone is left as it was, as the rules have it; both runs have the same.
TEST(LoadStartsClean, NothingOfAnEarlierGameGoesOn) {
    testing::TempDirectory directory;
    static constexpr std::array<int, 7> kTilt{0, 2, 2, 2, 2, 2, 2};
    struct Run {
        ScriptedBackend backend;
        TextScreen screen;
        Session session{screen};
        Run() {
            screen.backend = &backend;
            backend.setIdleLimit(3000);
        }
    };
    auto loadAndRoll = [](Run& run) {
        std::ofstream("TARNOK3.DTA", std::ios::binary)
            << testing::savedGameFixture("three_mid_turn.dta");
        run.backend.queueKeys("3\r");
        ASSERT_EQ(Flow::Loaded, loadGame(run.session));
        const GameState& g = run.session.game;
        EXPECT_FALSE(g.turn.straight);
        EXPECT_FALSE(g.computerToMove);
        EXPECT_EQ("", g.players[7].name);
        EXPECT_EQ(kTilt, g.dice.tilt);
        EXPECT_FALSE(run.session.computer.mustRoll);
        EXPECT_EQ(0, run.session.computer.fivesSeen);
        run.backend.queueKeys("R");
        for (int face : {1, 3, 4, 6})
            run.backend.queueFace(face);
        for (int i = 0; i < 8; ++i)
            run.backend.queueRandom(0.5);
        EXPECT_EQ(Flow::Stop, continueLoadedGame(run.session));
    };

    Run fresh;
    fresh.session.game.dice.tilt = kTilt;
    loadAndRoll(fresh);

    Run earlier;
    GameState& g = earlier.session.game;
    testing::startAnnAndBob(g);
    g.players[7] = {"OLD", 500};
    g.computerToMove = true;
    g.turn.straight = true;
    g.turn.rollScores = true;
    g.turn.standDeclined = true;
    g.turn.selectedFace = 4;
    g.turn.matchCount = 2;
    g.turn.pairCount = 1;
    g.dice.tilt = kTilt;
    g.dice.keptCount = 6;
    earlier.session.computer.mustRoll = true;
    earlier.session.computer.fivesSeen = 2;
    loadAndRoll(earlier);

    EXPECT_EQ(visibleText(fresh.screen), visibleText(earlier.screen));
    EXPECT_EQ(savedGameOf(fresh.session.game), savedGameOf(earlier.session.game));
    // The 1 and 5 set aside before the save still stand in the set-aside area.
    EXPECT_EQ((std::array<int, 7>{0, 1, 5, 0, 0, 0, 0}), g.dice.keptFace);
    EXPECT_EQ(0xDB, charAt(earlier.screen, 14, 7));
    EXPECT_EQ(0xDB, charAt(earlier.screen, 14, 19));
}

}  // namespace
}  // namespace tarnok
