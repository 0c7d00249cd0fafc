// Every place where the game waits for a key sleeps in the backend until it comes: a player
// who thinks for a minute costs a handful of waits, where a loop of one-poll looks would make
// sixty thousand. The whole program runs on the scripted backend, each marked key a minute
// after the game began to wait for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

constexpr std::int64_t kThought = 60'000'000;  // a minute, in microseconds

// Hands the game one key at a time from the first wait after the key before: at once, or a
// minute later for a key the player thinks over. For each of those it notes what the game
// did meanwhile and whether the place was on the screen.
struct ThinkingPlayer : ScriptedBackend {
    struct Typed {
        std::string key;
        const char* place = nullptr;  // a text the place shows; nullptr: typed at once
    };
    struct Thought {
        const char* place;
        bool shown;           // the place's text was on the screen when the key came
        std::int64_t waits;   // calls of waitKey since the key before
        std::int64_t micros;  // virtual time since the key before
    };
    std::deque<Typed> typed;
    std::vector<Thought> thoughts;

    void type(std::string_view keys) {
        for (char c : keys)
            typed.push_back({std::string(1, c)});
    }
    void thinkThenType(const char* place, std::string key) {
        typed.push_back({std::move(key), place});
    }

    void present(const TextScreen& screen) override {
        ScriptedBackend::present(screen);
        shown_.clear();
        for (const std::string& line : visibleText(screen))
            shown_ += line + "\n";
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (keysLeft() == 0 && !typed.empty() && !queued_) {
            queueKey(typed.front().key, nowMicros() + (typed.front().place ? kThought : 0));
            queued_ = true;
        }
        std::string key = ScriptedBackend::waitKey(timeout);
        if (!key.empty()) {
            if (const char* place = typed.front().place)
                thoughts.push_back({place, shown_.find(place) != std::string::npos,
                                    waits() - waitsAtKey_, nowMicros() - microsAtKey_});
            typed.pop_front();
            queued_ = false;
            waitsAtKey_ = waits();
            microsAtKey_ = nowMicros();
        }
        return key;
    }

  private:
    std::string shown_;
    bool queued_ = false;
    std::int64_t waitsAtKey_ = 0;
    std::int64_t microsAtKey_ = 0;
};

struct KeyWaitsTest : ::testing::Test {
    testing::TempDirectory directory;  // no saved games here
    ThinkingPlayer player;
    TextScreen s;
    Session session{s};
    KeyWaitsTest() {
        s.backend = &player;
        player.setIdleLimit(1000);  // the script run dry ends the program after a second
    }
    // A roll of six dice as the game draws it: the faces, the row offsets, the tilts.
    void queueRoll(std::initializer_list<int> faces) {
        player.queueFaces(faces);
        for (std::size_t i = 0; i < 2 * faces.size(); ++i)
            player.queueRandom(0.0);
    }
    void runAndCheck(const std::vector<const char*>& places) {
        runProgram(session);
        EXPECT_TRUE(player.typed.empty()) << player.typed.size() << " keys not taken";
        std::vector<const char*> thoughtAt;
        for (const auto& t : player.thoughts) {
            thoughtAt.push_back(t.place);
            EXPECT_TRUE(t.shown) << t.place << " was not on the screen";
            EXPECT_GE(t.micros, kThought) << t.place;
            EXPECT_LE(t.waits, 10) << t.place;
        }
        EXPECT_EQ(places, thoughtAt);
    }
};

// A one-player game through its setup, the first-player throw, the turn prompt, the totals
// and the menu opened from there.
TEST_F(KeyWaitsTest, FromTheTitleToTheMenuOfAOnePlayerGame) {
    player.type("n");
    player.thinkThenType("to begin", "t");
    player.thinkThenType("How many players?", "1");
    player.type("\r");
    player.thinkThenType("Your name : ", "A");
    player.type("nn\r");
    player.thinkThenType("Enter the winning score", "\r");
    player.thinkThenType("to roll.", kKeyEnter);
    player.queueFace(4);  // even: the person plays first
    player.queueRandom(0.0);
    player.thinkThenType("You play first.", " ");
    player.thinkThenType("GAME IS PLAYED TO", "t");
    player.thinkThenType("T O T A L S", kKeyEsc);
    player.thinkThenType("CHOOSE ONE:", kKeyEsc);
    runAndCheck({"to begin", "How many players?", "Your name : ", "Enter the winning score",
                 "to roll.", "You play first.", "GAME IS PLAYED TO", "T O T A L S", "CHOOSE ONE:"});
}

// A two-player game to the winner screen: the first stand breaks a target of 1 and the second
// player's last turn ends it.
TEST_F(KeyWaitsTest, ToTheWinnerScreen) {
    player.type("nt2\rann\rbob\r1\r");
    player.type("r1s.k");
    player.type("r1s.");
    for (int turn = 0; turn < 2; ++turn)
        queueRoll({1, 2, 2, 3, 4, 6});
    player.thinkThenType("WINS THE GAME WITH", kKeyEsc);
    runAndCheck({"WINS THE GAME WITH"});
}

// A load of a game that is not there, from the menu opened at the title.
TEST_F(KeyWaitsTest, AtTheReportOfAMissingGame) {
    player.type("n");
    player.thinkThenType("to begin", kKeyEsc);
    player.thinkThenType("CHOOSE ONE:", "3");
    player.type("7\r");
    player.thinkThenType("No such game found.", kKeyEnter);
    runAndCheck({"to begin", "CHOOSE ONE:", "No such game found."});
}

}  // namespace
}  // namespace tarnok
