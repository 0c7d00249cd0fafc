// The kind of place the core names to the frontend (for an on-screen key bar), at every place
// the game waits: the whole program on the scripted backend, driven to each place by the keys
// a player would press there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/key_names.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Notes the place named last and the screen shown when the game first waits with the
// script spent, and stops the program there.
struct PlaceProbe : ScriptedBackend {
    KeyPlace named = KeyPlace::None;
    bool reached = false;
    KeyPlace placeAtWait = KeyPlace::None;
    std::string screenAtWait;

    void acceptKeys(KeyPlace place) override {
        ScriptedBackend::acceptKeys(place);
        named = place;
    }
    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        shown_.clear();
        for (const std::string& line : visibleText(s))
            shown_ += line + "\n";
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (keysLeft() == 0 && !reached) {
            reached = true;
            placeAtWait = named;
            screenAtWait = shown_;
            requestStop();
        }
        return ScriptedBackend::waitKey(timeout);
    }

  private:
    std::string shown_;
};

// The random draws, in the order the game makes them.
using Draws = std::vector<double>;

Draws operator+(Draws a, const Draws& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first player's throw: the face, then the row the die drops to.
Draws firstThrow(int face) {
    return {ScriptedBackend::drawFor(face - 1, 6), ScriptedBackend::drawFor(0, 12)};
}

// A roll: the faces, a row offset for each, a tilt for each.
Draws roll(std::initializer_list<int> faces) {
    Draws d;
    for (int f : faces)
        d.push_back(ScriptedBackend::drawFor(f - 1, 6));
    for (std::size_t i = 0; i < 2 * faces.size(); ++i)
        d.push_back(0.0);
    return d;
}

const Draws kNoScore = roll({2, 2, 3, 4, 6, 6});
const Draws kOneScores = roll({1, 2, 3, 4, 6, 6});
const Draws kStraight = roll({1, 2, 3, 4, 5, 6});
const Draws kThreeOnes = roll({1, 1, 1, 2, 3, 4});

// Past the notice and the title: "n" ends the notice, "t" the title's animation.
const std::string kSetup = "nt";
// ANN alone against the computer, her turn first (an even throw), at her first prompt.
const std::string kAnnsTurn = kSetup + "1\rann\r\r\rx";
const Draws kAnnFirst = firstThrow(2);
// ANN and BOB playing to 250, at ANN's first prompt.
const std::string kAnnAndBob = kSetup + "2\rann\rbob\r250\r";

struct Case {
    const char* place;       // where the game waits
    std::string keys;        // what the player pressed to get there, from the start
    Draws draws;             // the dice on the way
    KeyPlace expected;       // the place named to the frontend there
    const char* shownThere;  // a text on the screen there
};

// clang-format off
const std::vector<Case> kCases = {
    {"notice", "", {}, KeyPlace::Continue, "Press any key to continue."},
    {"title's animation", "n", {}, KeyPlace::Title, "to begin"},
    {"menu at the title", "n\x1b", {}, KeyPlace::Menu, "CHOOSE ONE:"},
    {"title after the menu", "n\x1b\x1b", {}, KeyPlace::Title, "to begin"},
    {"player count", kSetup, {}, KeyPlace::Number, "How many players?"},
    {"player count after the menu", kSetup + "\x1b\x1b", {}, KeyPlace::Number, "How many players?"},
    {"one player's name", kSetup + "1\r", {}, KeyPlace::Name, "Your name :"},
    {"menu at a name", kSetup + "1\r\x1b", {}, KeyPlace::Menu, "CHOOSE ONE:"},
    {"second player's name", kSetup + "2\rann\r", {}, KeyPlace::Name, "Name of player # 2:"},
    {"winning score", kSetup + "1\rann\r", {}, KeyPlace::Number, "Enter the winning score:"},
    {"first player's throw", kSetup + "1\rann\r\r", {}, KeyPlace::Enter, "Press Enter to roll."},
    {"after the throw", kSetup + "1\rann\r\r\r", kAnnFirst, KeyPlace::Continue,
     "Press any key to continue..."},
    {"turn prompt", kAnnsTurn, kAnnFirst, KeyPlace::Turn, "ANN'S TURN"},
    {"after a scoring roll", kAnnsTurn + "r", kAnnFirst + kOneScores, KeyPlace::Turn,
     "ANN'S TURN"},
    {"no-score banner", kAnnsTurn + "r", kAnnFirst + kNoScore, KeyPlace::None, "TARNOK"},
    {"straight message", kAnnsTurn + "r", kAnnFirst + kStraight, KeyPlace::None, "STRAIGHT ="},
    {"stand message", kAnnsTurn + "r1s", kAnnFirst + kOneScores, KeyPlace::None,
     "Stand with 100 points."},
    {"stand with 0 points", kAnnsTurn + "s", kAnnFirst, KeyPlace::YesNo,
     "Stand with 0 points? (Yes/No)"},
    {"turn after No", kAnnsTurn + "sn", kAnnFirst, KeyPlace::Turn, "ANN'S TURN"},
    {"computer's turn", kAnnsTurn + "rx", kAnnFirst + kNoScore + kOneScores, KeyPlace::None,
     "THE COMPUTER'S TURN"},
    {"totals", kAnnsTurn + "t", kAnnFirst, KeyPlace::Totals, "T O T A L S"},
    {"menu at the totals", kAnnsTurn + "t\x1b", kAnnFirst, KeyPlace::Menu, "CHOOSE ONE:"},
    {"totals after the menu", kAnnsTurn + "t\x1b\x1b", kAnnFirst, KeyPlace::Totals,
     "Press Return to continue"},
    {"menu at the turn", kAnnsTurn + "\x1b", kAnnFirst, KeyPlace::Menu, "CHOOSE ONE:"},
    {"turn after the menu", kAnnsTurn + "\x1b\x1b", kAnnFirst, KeyPlace::Turn, "ANN'S TURN"},
    {"save's game number", kAnnsTurn + "\x1b" "2", kAnnFirst, KeyPlace::Number,
     "Enter game number (1 - 99):"},
    {"saving message", kAnnsTurn + "\x1b" "25\r", kAnnFirst, KeyPlace::None,
     "Saving game number 5..."},
    {"load's game number at the title", "n\x1b" "3", {}, KeyPlace::Number,
     "Enter game number (1 - 99):"},
    {"no such game", "n\x1b" "39\r", {}, KeyPlace::Enter, "No such game found."},
    {"file error", "n\x1b" "38\r", {}, KeyPlace::Continue, "Press any key to continue..."},
    {"mark screen", kAnnAndBob + "r111sx", kThreeOnes, KeyPlace::Continue,
     "BEGINNING FINAL ROUND OF PLAY!"},
    {"last turn", kAnnAndBob + "r111sxx", kThreeOnes, KeyPlace::Turn, "BOB'S LAST TURN"},
    {"winner screen", kAnnAndBob + "r111sxxrx", kThreeOnes + kNoScore, KeyPlace::Winner,
     "WINS THE GAME WITH"},
    {"notice after play again", kAnnAndBob + "r111sxxrxx", kThreeOnes + kNoScore,
     KeyPlace::Continue, "Press any key to continue."},
};
// clang-format on

TEST(KeyPlaces, EveryPlaceNamesItsKeys) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.place);
        testing::TempDirectory directory;
        // Game 8 cannot be read: a folder stands where its file would be.
        std::filesystem::create_directory("TARNOK8.DTA");
        PlaceProbe backend;
        TextScreen s;
        s.backend = &backend;
        Session session(s);
        backend.queueKeys(c.keys);
        for (double d : c.draws)
            backend.queueRandom(d);
        runProgram(session);
        ASSERT_TRUE(backend.reached);
        EXPECT_STREQ(keyPlaceName(c.expected), keyPlaceName(backend.placeAtWait));
        EXPECT_NE(std::string::npos, backend.screenAtWait.find(c.shownThere))
            << backend.screenAtWait;
    }
}

// The place follows the screen through an animation as well: a roll at the turn prompt
// takes the keys away while the dice fall and gives them back at the prompt.
TEST(KeyPlaces, ARollNamesNoKeysWhileTheDiceFall) {
    PlaceProbe backend;
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    backend.queueKeys(kAnnsTurn + "r1");
    for (double d : kAnnFirst + kOneScores)
        backend.queueRandom(d);
    runProgram(session);
    std::vector<std::string> places;
    for (KeyPlace place : backend.keyPlaces())
        places.emplace_back(keyPlaceName(place));
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"Turn", "None", "Turn"}),
              std::vector<std::string>(places.end() - 3, places.end()));
}

}  // namespace
}  // namespace tarnok
