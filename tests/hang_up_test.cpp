// The player going away (the terminal hanging up, the window or tab closed, the program told
// to end) at each moment it can happen: what is saved, under which name, and that the game
// gets there at once, without keys, pauses or sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"
#include "tests/saved_game_states.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kSecond = 1'000'000;
// Keys of a script come at once, a second apart from kLater, or 100 s apart from kFar (time
// for a computer's turn between two); the player goes away at kLeave when the moment is a
// key wait.
constexpr std::int64_t kLater = 100 * kSecond;
constexpr std::int64_t kLeave = 500 * kSecond;
constexpr std::int64_t kFar = 1000 * kSecond;

// Goes away at the first wait where the visible page shows `leaveOn`; counts what the game
// shows once the player has gone.
struct LeavingBackend : ScriptedBackend {
    std::string leaveOn;
    int presentsAfterLeaving = 0;
    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        if (hangUpRequested()) ++presentsAfterLeaving;
        if (leaveOn.empty()) return;
        for (int row = 1; row <= kRows; ++row)
            if (visibleRow(s, row).find(leaveOn) != std::string::npos) requestHangUp();
    }
};

void queueTimed(ScriptedBackend& backend, const std::string& keys, std::int64_t from,
                std::int64_t apart) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        backend.queueKey(std::string(1, keys[i]), from + static_cast<std::int64_t>(i) * apart);
}

// The saved games a moment starts from, put as TARNOK7.DTA.
void breakingTheMark(GameState& g) {
    testing::startAnnAndBob(g);
    g.players[2].total = 9950;  // BOB's stand of 100 breaks the mark of 10,000
}

// The draws of a roll as the game makes them: faces, row offsets, tilts.
std::vector<double> rollOf(const std::vector<int>& faces) {
    std::vector<double> draws;
    for (int face : faces)
        draws.push_back(ScriptedBackend::drawFor(face - 1, 6));
    draws.resize(3 * faces.size(), 0.0);
    return draws;
}

enum class Leave { AtKeyWait, AtTime, OnScreen };

struct Moment {
    const char* what;
    void (*game)(GameState&);  // the saved game in TARNOK7.DTA, or none
    std::string keys;          // at once
    std::string later;         // from kLater on
    Leave leave;
    std::int64_t leaveAt;            // for AtTime
    std::string leaveOn;             // for OnScreen
    std::vector<double> draws;       // the first random draws of the game, if chosen
    const char* reference;           // keys from kFar that reach the place the game is saved at
                                     // and save it there as game 50; nullptr: nothing is saved
    std::vector<std::string> files;  // the folder afterwards, besides TARNOK8.DTA
};

// Past the notice, Esc at the title, game 7 loaded and its message cut short.
const std::string kLoad =
    "n\x1b"
    "37\rx";

// clang-format off
const Moment kMoments[] = {
    // Where Save is possible: the file is what Save writes there.
    {"a turn prompt", testing::startAnnAndBob, kLoad + "1", "", Leave::AtKeyWait, 0, "", {},
     "\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the totals screen", testing::startAnnAndBob, kLoad + "1t", "", Leave::AtKeyWait, 0, "", {},
     "\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the game menu at a turn prompt", testing::startAnnAndBob, kLoad + "1\x1b", "",
     Leave::AtKeyWait, 0, "", {}, "250\r", {"TARNOK1.DTA"}},
    {"Save's game number, a digit typed", testing::startAnnAndBob, kLoad + "1\x1b" "24", "",
     Leave::AtKeyWait, 0, "", {}, "\x1b\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the report of a save that failed", testing::startAnnAndBob, kLoad + "1\x1b" "28\r", "",
     Leave::AtKeyWait, 0, "", {}, "x\x1b" "250\r", {"TARNOK1.DTA"}},
    {"\"No such game found.\"", testing::startAnnAndBob, kLoad + "1\x1b" "39\r", "",
     Leave::AtKeyWait, 0, "", {}, "\r\x1b\x1b" "250\r", {"TARNOK1.DTA"}},
    {"\"Stand with 0 points? (Yes/No)\", taken as No", testing::startAnnAndBob, kLoad + "s", "",
     Leave::AtKeyWait, 0, "", {}, "n\x1b" "250\r", {"TARNOK1.DTA"}},
    // Elsewhere in a game: on at once to the next person's turn prompt, and saved there.
    // The five dice of the roll take 0.5 s to fall; a roll with nothing sounds its tones to
    // 0.94 s and flashes its banner from 1.3 s.
    {"a roll of the dice", testing::startAnnAndBob, kLoad + "1", "r", Leave::AtTime,
     kLater + kSecond / 4, "", rollOf({5, 2, 3, 3, 6}), "\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the no-score tone", testing::startAnnAndBob, kLoad + "1", "r", Leave::AtTime,
     kLater + 7 * kSecond / 10, "", rollOf({2, 3, 4, 6, 2}), "\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the no-score banner", testing::startAnnAndBob, kLoad + "1", "r", Leave::AtTime,
     kLater + 2 * kSecond, "", rollOf({2, 3, 4, 6, 2}), "\x1b" "250\r", {"TARNOK1.DTA"}},
    {"the broken mark's announcement", breakingTheMark, kLoad + "1s", "", Leave::AtKeyWait, 0, "",
     {}, "x\x1b" "250\r", {"TARNOK1.DTA"}},
    // The computer plays first (the die shows 1); its turn starts at kLater, its first roll
    // after a pause of 2 s.
    {"the computer's turn", nullptr, "nt1\r\r\r\r", "x", Leave::AtTime, kLater + 3 * kSecond, "",
     {ScriptedBackend::drawFor(0, 6), 0.0}, "\x1b" "250\r", {"TARNOK1.DTA"}},
    // The die that chooses who plays first is thrown all the same (1: the computer).
    {"the first player's die", nullptr, "nt1\r\r\r", "", Leave::AtKeyWait, 0, "",
     {ScriptedBackend::drawFor(0, 6), 0.0}, "\rx\x1b" "250\r", {"TARNOK1.DTA"}},
    // Nothing is saved before the game is set up or once it has ended.
    {"the notice", nullptr, "", "", Leave::OnScreen, 0, "is free software", {}, nullptr, {}},
    {"the title", nullptr, "n", "", Leave::AtKeyWait, 0, "", {}, nullptr, {}},
    {"the count prompt", nullptr, "nt", "", Leave::AtKeyWait, 0, "", {}, nullptr, {}},
    {"a name prompt", nullptr, "nt2\rann\r", "", Leave::AtKeyWait, 0, "", {}, nullptr, {}},
    {"the winning score prompt", nullptr, "nt2\rann\rbob\r", "", Leave::AtKeyWait, 0, "", {},
     nullptr, {}},
    {"Load's game number at the title", testing::startAnnAndBob, "n\x1b" "3", "",
     Leave::AtKeyWait, 0, "", {}, nullptr, {"TARNOK7.DTA"}},
    // The last stand ends the game on the way: Yes at kLater + 1 s, then 3 s on the stand.
    {"the last stand's look", testing::onePlayerLastTurn, kLoad, "sy", Leave::AtTime,
     kLater + 2 * kSecond, "", {}, nullptr, {}},
    {"the winner screen", testing::onePlayerLastTurn, kLoad + "sy", "", Leave::AtKeyWait, 0, "",
     {}, nullptr, {}},
    // A loaded game goes on to its prompt and is saved again, its file being gone.
    {"\"Loading game number 7...\"", testing::startAnnAndBob, "n\x1b" "37\r", "",
     Leave::OnScreen, 0, "Loading game number 7...", {}, "x\x1b" "250\r", {"TARNOK1.DTA"}},
    // The player's own save is complete: the program starts over and ends at the notice.
    {"\"Saving game number 50...\"", testing::startAnnAndBob, kLoad + "1\x1b" "250\r", "",
     Leave::OnScreen, 0, "Saving game number 50...", {}, nullptr, {"TARNOK50.DTA"}},
};
// clang-format on

struct Outcome {
    ProgramEnd end;
    std::vector<std::string> files;
    std::string bytes;  // of the file looked for
    std::int64_t leftAt = -1;
    std::int64_t endedAt = -1;
    std::size_t keysLeft = 0;
    int presentsAfterLeaving = 0;
    std::vector<ScriptedBackend::Sound> sounds;
};

// The program from its start in a folder of its own, with the moment's saved game, a
// directory in the way of game 8, and either the player going away or the reference keys.
Outcome play(const Moment& m, bool leave, const std::string& lookFor) {
    testing::TempDirectory folder;
    if (m.game != nullptr) {
        GameState g;
        m.game(g);
        std::ofstream("TARNOK7.DTA", std::ios::binary) << formatSavedGame(savedGameOf(g));
    }
    fs::create_directory("TARNOK8.DTA");
    LeavingBackend backend;
    backend.setIdleLimit(5000);
    for (double draw : m.draws)
        backend.queueRandom(draw);
    backend.queueKeys(m.keys);
    queueTimed(backend, m.later, kLater, kSecond);
    if (leave) {
        if (m.leave == Leave::AtKeyWait) backend.queueHangUp(kLeave);
        if (m.leave == Leave::AtTime) backend.hangUpAt(m.leaveAt);
        if (m.leave == Leave::OnScreen) backend.leaveOn = m.leaveOn;
        backend.queueKey("never read", kFar);
    } else {
        queueTimed(backend, m.reference, kFar, 100 * kSecond);
    }
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    Outcome out;
    out.end = runProgram(session);
    fs::remove("TARNOK8.DTA");
    out.files = testing::directoryEntries();
    out.bytes = testing::fileBytes(lookFor);
    out.leftAt = backend.hangUpMicros();
    out.endedAt = backend.nowMicros();
    out.keysLeft = backend.keysLeft();
    out.presentsAfterLeaving = backend.presentsAfterLeaving;
    out.sounds = backend.sounds();
    return out;
}

TEST(HangUp, EachMomentSavesWhatSaveWouldAtTheNextPlaceItCan) {
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.what);
        const Outcome gone = play(m, true, "TARNOK1.DTA");
        EXPECT_EQ(0, gone.end.status);
        EXPECT_EQ(ScreenAtExit::Clear, gone.end.screen);
        EXPECT_EQ(m.files, gone.files);
        ASSERT_GE(gone.leftAt, 0) << "the moment never came";
        // At once: nothing is shown after the player has gone, no time passes, no sound is
        // made and no key read.
        EXPECT_EQ(0, gone.presentsAfterLeaving);
        EXPECT_LE(gone.endedAt - gone.leftAt, 1000);
        EXPECT_EQ(1u, gone.keysLeft);
        for (const auto& sound : gone.sounds)
            EXPECT_LT(sound.atMicros, gone.leftAt) << sound.hz;
        if (m.reference == nullptr) {
            EXPECT_EQ("", gone.end.farewell);
            continue;
        }
        EXPECT_EQ("game saved as TARNOK1.DTA", gone.end.farewell);
        const Outcome stayed = play(m, false, "TARNOK50.DTA");
        ASSERT_FALSE(stayed.bytes.empty()) << "the reference did not save";
        EXPECT_EQ(stayed.bytes, gone.bytes);
    }
}

// The game goes under the lowest free number and replaces nothing, not even a directory;
// with every number taken nothing is written and the line says so.
TEST(HangUp, TheLowestFreeNumberIsTakenAndNothingIsReplaced) {
    struct Case {
        const char* what;
        std::vector<int> files;
        std::vector<int> directories;
        std::string folder;
        std::string farewell;
    };
    std::vector<int> all;
    for (int n = 1; n <= 99; ++n)
        all.push_back(n);
    // clang-format off
    const Case cases[] = {
        {"1, 2 and 4 taken", {1, 2, 4}, {}, "", "game saved as TARNOK3.DTA"},
        {"a directory named TARNOK1.DTA", {}, {1}, "", "game saved as TARNOK2.DTA"},
        {"a folder for saved games", {1}, {}, "games", "game saved as games/TARNOK2.DTA"},
        {"all 99 taken", all, {}, "",
         "game not saved: all 99 game numbers (TARNOK1.DTA to TARNOK99.DTA) are taken"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempDirectory folder;
        const fs::path where = c.folder.empty() ? fs::path(".") : fs::path(c.folder);
        fs::create_directories(where);
        for (int n : c.files)
            std::ofstream(where / savedGameFileName(n), std::ios::binary) << "earlier " << n;
        for (int n : c.directories)
            fs::create_directory(where / savedGameFileName(n));
        ScriptedBackend backend;
        backend.setIdleLimit(100);
        TextScreen s;
        s.backend = &backend;
        Session session(s);
        session.savesFolder = c.folder;
        testing::midTurnOfThree(session.game);
        EXPECT_EQ(c.farewell, saveOnHangUp(session));
        for (int n : c.files)
            EXPECT_EQ("earlier " + std::to_string(n),
                      testing::fileBytes(where / savedGameFileName(n)));
        for (int n : c.directories)
            EXPECT_TRUE(fs::is_empty(where / savedGameFileName(n)));
        std::size_t entries = 0;
        for (const auto& entry : fs::directory_iterator(where)) {
            ++entries;
            EXPECT_EQ(std::string::npos, entry.path().string().find(".tmp")) << entry.path();
        }
        const bool saved = c.farewell.rfind("game saved", 0) == 0;
        EXPECT_EQ(c.files.size() + c.directories.size() + (saved ? 1 : 0), entries);
        if (!saved) continue;
        const std::string name = c.farewell.substr(c.farewell.rfind(' ') + 1);
        EXPECT_EQ(formatSavedGame(savedGameOf(session.game)), testing::fileBytes(name));
    }
}

}  // namespace
}  // namespace tarnok
