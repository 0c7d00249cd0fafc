// The help screen: F1, and ? where it is not being typed, open it at every wait for a key;
// Esc or Enter close it, and the place it was opened from comes back exactly as it was, the
// game going on as if nothing had happened.
#include "game/help_screen.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/program.h"
#include "tests/screen_fixture.h"
#include "tests/temp_directory.h"

namespace tarnok {
namespace {

// Everything of the screen a player could tell apart, and the place of the wait.
struct Shown {
    std::array<Page, 2> pages;
    int activePage, visiblePage, foreground, background, row, column;
    bool cursorVisible;
    int cursorFirst, cursorLast;
    KeyPlace place;
    bool operator==(const Shown& o) const {
        const auto samePages = [](const Page& a, const Page& b) {
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kColumns; ++c)
                    if (a[r][c].code != b[r][c].code || a[r][c].attr != b[r][c].attr) return false;
            return true;
        };
        return samePages(pages[0], o.pages[0]) && samePages(pages[1], o.pages[1]) &&
               activePage == o.activePage && visiblePage == o.visiblePage &&
               foreground == o.foreground && background == o.background && row == o.row &&
               column == o.column && cursorVisible == o.cursorVisible &&
               cursorFirst == o.cursorFirst && cursorLast == o.cursorLast && place == o.place;
    }
};

Shown shownOf(const TextScreen& s) {
    return {s.pages,  s.activePage,    s.visiblePage, s.foreground, s.background, s.row,
            s.column, s.cursorVisible, s.cursorFirst, s.cursorLast, s.keyPlace};
}

// In a script: the player goes away here.
const std::string kGone = "gone";

// A player who types only where the game waits without a time limit, one key per such wait,
// as a person reading the screen does; timed waits run out. Every screen the game shows is
// noted, those of the help apart.
struct PromptPlayer : ScriptedBackend {
    std::deque<std::string> script;
    std::vector<Shown> game;       // the screens outside the help, each change once
    std::vector<Shown> help;       // the help's screens
    std::vector<KeyPlace> opened;  // the place each help was opened from

    void present(const TextScreen& s) override {
        ScriptedBackend::present(s);
        const Shown now = shownOf(s);
        if (s.keyPlace == KeyPlace::Help) {
            if (inHelp_ == false) opened.push_back(last_);
            inHelp_ = true;
            help.push_back(now);
            return;
        }
        inHelp_ = false;
        last_ = s.keyPlace;
        if (game.empty() || !(game.back() == now)) game.push_back(now);
    }
    std::string waitKey(std::chrono::microseconds timeout) override {
        if (timeout == kNoTimeLimit && keysLeft() == 0) {
            if (script.empty()) {
                requestStop();
                return {};
            }
            if (script.front() == kGone)
                queueHangUp(nowMicros());
            else
                queueKey(script.front(), nowMicros());
            script.pop_front();
        }
        return ScriptedBackend::waitKey(timeout);
    }

  private:
    bool inHelp_ = false;
    KeyPlace last_ = KeyPlace::None;
};

// A one-player game to a target of 50 that passes every kind of place: the title, the
// three setup fields, the throw for the first turn, its result, the turn prompt, the
// question before standing with nothing, the totals, the menu, the number of a game to load,
// the mark screen and the winner screen.
// clang-format off
const std::vector<std::string> kGame = {
    "x",                  // the title
    "1", "\r",            // how many players
    "a", "n", "n", "\r",  // the name
    "5", "0", "\r",       // the winning score
    "\r",                 // the throw for the first turn
    " ",                  // "You play first."
    "s", "n",             // stand with 0 points? no
    "t", "\r",            // the totals and back
    kKeyEsc, "3", kKeyEsc,  // the menu, load, no number
    "r", "1", "s",        // 100 points: the mark is broken
    " ",                  // the mark screen; the computer's last turn follows
    kKeyEsc,              // the winner screen: quit
};
// The place each key of kGame is typed at.
const std::vector<KeyPlace> kPlaces = {
    KeyPlace::Title,
    KeyPlace::Number, KeyPlace::Number,
    KeyPlace::Name, KeyPlace::Name, KeyPlace::Name, KeyPlace::Name,
    KeyPlace::Number, KeyPlace::Number, KeyPlace::Number,
    KeyPlace::Enter,
    KeyPlace::Continue,
    KeyPlace::Turn, KeyPlace::YesNo,
    KeyPlace::Turn, KeyPlace::Totals,
    KeyPlace::Turn, KeyPlace::Menu, KeyPlace::Number,
    KeyPlace::Turn, KeyPlace::Turn, KeyPlace::Turn,
    KeyPlace::Continue,
    KeyPlace::Winner,
};
// clang-format on

struct Played {
    std::vector<Shown> game;
    std::vector<Shown> help;
    std::vector<KeyPlace> opened;
    int beeps;
    std::array<int, 2> totals;
    std::vector<std::string> text;
    std::string farewell;
    std::string saved;  // the saved game's file, if one was written
};

Played play(const std::vector<std::string>& keys) {
    testing::TempDirectory directory;
    PromptPlayer player;
    player.setIdleLimit(1'000'000);
    player.script.assign(keys.begin(), keys.end());
    player.queueFace(4);  // even: the person plays first
    player.queueRandom(0.0);
    for (int face : {1, 2, 2, 3, 4, 6})
        player.queueFace(face);
    for (int i = 0; i < 12; ++i)
        player.queueRandom(0.0);
    TextScreen s;
    s.backend = &player;
    Session session(s);
    session.skipIntro = true;
    const ProgramEnd end = runProgram(session);
    EXPECT_TRUE(player.script.empty()) << player.script.size() << " keys not taken";
    std::ifstream file("TARNOK1.DTA", std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return {player.game,
            player.help,
            player.opened,
            player.beeps(),
            {session.game.players[0].total, session.game.players[1].total},
            visibleText(s),
            end.farewell,
            saved};
}

// One row of the page a noted screen showed.
std::string rowOf(const Shown& shown, int row) {
    TextScreen s;
    s.pages = shown.pages;
    s.visiblePage = shown.visiblePage;
    return visibleRow(s, row);
}

std::vector<std::string> withHelpAt(std::size_t at, const std::string& open,
                                    const std::string& close) {
    std::vector<std::string> keys = kGame;
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), {open, close});
    return keys;
}

// Help opened before each key of the game in turn, with F1 and closed with Esc, and with ?
// and closed with Enter: the game shows exactly the same screens, cell by cell with cursor,
// colours and pages, and ends exactly as without it.
TEST(HelpScreen, EveryPlaceComesBackAsItWas) {
    ASSERT_EQ(kGame.size(), kPlaces.size());
    const Played plain = play(kGame);
    ASSERT_TRUE(plain.help.empty());
    ASSERT_GT(plain.totals[1], 0);
    ASSERT_NE(std::string::npos, plain.text[11].find("WINS THE GAME WITH"));
    for (std::size_t at = 0; at < kGame.size(); ++at) {
        for (const auto& [open, close] :
             {std::pair{functionKey(1), kKeyEsc}, std::pair{std::string("?"), kKeyEnter}}) {
            // The name field types a ?: there only F1 opens the help.
            if (open == "?" && at >= 3 && at <= 6) continue;
            SCOPED_TRACE("help before key " + std::to_string(at) + " with " +
                         (open == "?" ? "?" : "F1"));
            const Played helped = play(withHelpAt(at, open, close));
            ASSERT_EQ(1u, helped.opened.size());
            EXPECT_EQ(kPlaces[at], helped.opened[0]);
            ASSERT_FALSE(helped.help.empty());
            EXPECT_EQ("  TARNOK HELP", rowOf(helped.help.front(), 1).substr(0, 13));
            EXPECT_EQ(plain.game.size(), helped.game.size());
            EXPECT_TRUE(plain.game == helped.game);
            EXPECT_EQ(plain.beeps, helped.beeps);
            EXPECT_EQ(plain.totals, helped.totals);
            EXPECT_EQ(plain.text, helped.text);
        }
    }
}

// A player who goes away while the help is open at a turn prompt leaves the game saved as
// it would have been saved at that prompt.
TEST(HelpScreen, GoingAwayInTheHelpSavesTheTurnAsItStands) {
    std::vector<std::string> keys(kGame.begin(), kGame.begin() + 20);  // one die set aside
    keys.push_back("1");
    std::vector<std::string> helped = keys;
    keys.push_back(kGone);
    helped.insert(helped.end(), {functionKey(1), kKeyPageDown, kGone});
    const Played plain = play(keys);
    const Played inHelp = play(helped);
    ASSERT_FALSE(plain.saved.empty());
    EXPECT_EQ("game saved as TARNOK1.DTA", plain.farewell);
    EXPECT_EQ(plain.farewell, inHelp.farewell);
    EXPECT_EQ(plain.saved, inHelp.saved);
}

// The help drawn for a place, as a player sees it.
struct HelpPages : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    Session session{s};
    HelpPages() {
        s.backend = &backend;
        backend.setIdleLimit(1000);
    }
};

TEST_F(HelpPages, TheKeysOfATurnWithTheCoachAndTheScoring) {
    drawHelpPage(s, {KeyPlace::Turn, true}, 1);
    EXPECT_SCREEN(s, "help_turn_coach");
}

TEST_F(HelpPages, TheTurnTheMarkAndTheFinalRound) {
    drawHelpPage(s, {KeyPlace::Turn, false}, 2);
    EXPECT_SCREEN(s, "help_rules");
}

// Each place lists its own keys; without the coach a turn has no H, and a name field, where
// ? is typed, offers only F1.
TEST_F(HelpPages, EachPlaceListsItsKeys) {
    struct Case {
        KeyPlace place;
        bool coach;
        const char* heading;
        const char* line;  // a line of its keys, from column 5
    };
    // clang-format off
    const Case cases[] = {
        {KeyPlace::Turn,     false, "KEYS AT YOUR TURN",      "S             stand: your total gains the points of this turn"},
        {KeyPlace::Number,   false, "KEYS IN A NUMBER FIELD", "Tab           empty the field"},
        {KeyPlace::Name,     false, "KEYS IN A NAME FIELD",   "F1            this help"},
        {KeyPlace::Title,    false, "KEYS AT THE TITLE",      "Esc           the game menu: quit or load a saved game"},
        {KeyPlace::Totals,   false, "KEYS AT THE TOTALS",     "Enter         back to the game"},
        {KeyPlace::Menu,     false, "KEYS IN THE GAME MENU",  "2             save the game"},
        {KeyPlace::Winner,   false, "KEYS AT THE END OF THE GAME", "Esc           quit"},
        {KeyPlace::YesNo,    false, "KEYS AT A QUESTION",     "N             no"},
        {KeyPlace::Continue, false, "KEYS HERE",              "Any key       go on"},
        // Enter is both the throw for the first turn and "No such game found.".
        {KeyPlace::Enter,    false, "KEYS HERE",              "Enter         go on; at the throw for the first turn"},
        {KeyPlace::Number,   false, "KEYS IN A NUMBER FIELD", "              a game number: back to where the menu was opened"},
        {KeyPlace::Winner,   false, "KEYS AT THE END OF THE GAME", "Any key       play again: the game starts over"},
    };
    // clang-format on
    for (const Case& c : cases) {
        drawHelpPage(s, {c.place, c.coach}, 1);
        const std::vector<std::string> text = visibleText(s);
        EXPECT_EQ(c.heading, text[2].substr(2, std::string(c.heading).size()));
        bool found = false;
        for (int row = 3; row < 13; ++row)
            found = found || text[row].substr(4).starts_with(c.line);
        EXPECT_TRUE(found) << c.line;
        bool hint = false;
        for (int row = 3; row < 13; ++row)
            hint = hint || text[row].substr(4).starts_with("H ");
        EXPECT_FALSE(hint) << "H without the coach";
    }
}

// However many keys a place has, they stay on their rows: a text too long for the rest of its
// row would start again at the next row's first column, so the first columns stay blank, as
// do the last one and the row before the scoring.
TEST_F(HelpPages, EveryPlacesKeysFitTheirRows) {
    for (const KeyPlace place :
         {KeyPlace::Continue, KeyPlace::Enter, KeyPlace::Title, KeyPlace::Number, KeyPlace::Name,
          KeyPlace::Turn, KeyPlace::Totals, KeyPlace::Menu, KeyPlace::Winner, KeyPlace::YesNo}) {
        for (const bool coach : {false, true}) {
            SCOPED_TRACE(static_cast<int>(place));
            drawHelpPage(s, {place, coach}, 1);
            const Page& page = s.pages[s.visiblePage];
            for (int row = 3; row <= 12; ++row)
                for (const int column : {1, 2, 80})
                    EXPECT_EQ(' ', cellAt(page, row, column).code) << visibleRow(s, row);
            EXPECT_EQ(std::string(80, ' '), visibleRow(s, 13));
        }
    }
}

// A ? typed into a name is part of the name; F1 there opens the help and leaves the field
// as it was.
TEST(HelpKeys, ANameFieldTypesTheQuestionMark) {
    ScriptedBackend backend;
    backend.setIdleLimit(1000);
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    installHelp(session);
    setKeyPlace(s, KeyPlace::Name);
    for (const std::string& key :
         {std::string("A"), std::string("?"), functionKey(1), kKeyEsc, std::string("B"), kKeyEnter})
        backend.queueKey(key);
    moveCursor(s, 12, 10);
    session.editor.foldUpper = true;
    const FieldResult entry = editField(s, session.editor, "AB?", 10);
    EXPECT_EQ("A?B", entry.text);
    EXPECT_EQ(kKeyEnter, entry.endKey);
    const std::vector<KeyPlace> places = {KeyPlace::Name, KeyPlace::Help, KeyPlace::Name};
    EXPECT_EQ(places, backend.keyPlaces());
    EXPECT_EQ(0, backend.beeps());
}

// In the help PgDn and PgUp (or Down and Up) turn the pages, Esc and Enter leave and every
// other key beeps; a timed wait is no place for it, so there F1 is only a key.
TEST(HelpKeys, PagesLeavingAndTimedWaits) {
    ScriptedBackend backend;
    backend.setIdleLimit(1000);
    TextScreen s;
    s.backend = &backend;
    Session session(s);
    installHelp(session);
    std::vector<std::string> shownFirstRows;
    s.help = [&](TextScreen& screen) {
        runHelp(screen, {KeyPlace::Turn, false});
        shownFirstRows.push_back(visibleRow(screen, 3));
    };
    for (const std::string& key : {functionKey(1), kKeyPageDown, kKeyPageDown, std::string("x"),
                                   kKeyUp, kKeyDown, kKeyEnter, std::string("y")})
        backend.queueKey(key);
    std::string key;
    ASSERT_TRUE(waitForKey(s, key));
    EXPECT_EQ("y", key);
    EXPECT_EQ(2, backend.beeps());  // PgDn on the last page, and x
    ASSERT_EQ(1u, shownFirstRows.size());
    EXPECT_EQ("  THE TURN", shownFirstRows[0].substr(0, 10));

    backend.queueKey(functionKey(1));
    waitSecondsOrKey(s, 3);
    EXPECT_EQ(0u, backend.keysLeft());
    EXPECT_EQ(1u, shownFirstRows.size());
}

}  // namespace
}  // namespace tarnok
