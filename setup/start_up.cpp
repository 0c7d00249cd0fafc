#include "setup/start_up.h"

#include <string>

#include "screen/board.h"
#include "screen/field_editor.h"
#include "screen/keys.h"
#include "setup/first_player.h"
#include "setup/game_menu.h"
#include "setup/notice.h"
#include "setup/setup_narration.h"
#include "setup/title.h"

namespace tarnok {

const std::string_view kNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-=!@#$%^&*()_+][`';~:/.<>?\\|      ,\"";

namespace {

constexpr std::string_view kDigits = "0987654321";
constexpr int kDefaultTarget = 10000;

// One name prompt: the prompt text at its place, then the field. Esc opens the menu and,
// when it returns, the same prompt comes again from a cleared screen. Stores the entry or
// the default in `name`.
Flow askName(Session& session, int column, const std::string& prompt, const std::string& fallback,
             std::string& name) {
    TextScreen& s = session.screen;
    for (;;) {
        clearScreen(s);
        moveCursor(s, 12, column);
        print(s, prompt);
        session.editor.foldUpper = true;
        setKeyPlace(s, KeyPlace::Name);
        say(s, namePrompt(prompt));
        const FieldResult entry = editField(s, session.editor, kNameCharacters, kMaxNameLength);
        setColor(s, 7, 0);
        if (entry.endKey.empty()) return Flow::Stop;
        if (entry.endKey == kKeyEsc) {
            const Flow flow = openGameMenu(session);
            if (flow != Flow::Continue) return flow;
            continue;
        }
        name = entry.text.empty() ? fallback : entry.text;
        return Flow::Continue;
    }
}

}  // namespace

// The prompt is written again in the same place after the menu or a refused count; the
// field keeps what it showed, as fields do.
Flow askPlayerCount(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    for (;;) {
        moveCursor(s, 12, 24);
        setColor(s, 7, 0);
        print(s, "How many players?  (");
        setForeground(s, 15);
        print(s, "1");
        setForeground(s, 7);
        print(s, " - ");
        setForeground(s, 15);
        print(s, "99");
        setForeground(s, 7);
        print(s, "): ");
        showCursor(s, true);
        session.editor.brightText = true;
        session.editor.brackets = true;
        setKeyPlace(s, KeyPlace::Number);
        say(s, playerCountQuestion());
        const FieldResult entry = editField(s, session.editor, kDigits, 2);
        if (entry.endKey.empty()) return Flow::Stop;
        if (entry.endKey == kKeyEsc) {
            const Flow flow = openGameMenu(session);
            if (flow != Flow::Continue) return flow;
            continue;
        }
        g.playerCount = fieldValue(entry.text);
        if (g.playerCount == 0) {
            beep(s);
            say(s, numberRefusedSentence());
            continue;
        }
        g.onePlayerGame = g.playerCount == 1;
        say(s, playerCountSentence(g.playerCount));
        return Flow::Continue;
    }
}

Flow askNames(Session& session) {
    GameState& g = session.game;
    if (g.onePlayerGame) {
        const Flow flow = askName(session, 16, "Your name : ", "CHALLENGER", g.players[1].name);
        if (flow != Flow::Continue) return flow;
        say(session.screen, nameSentence(0, g.players[1].name));
        g.players[0].name = "THE COMPUTER";
        return Flow::Continue;
    }
    for (int p = 1; p <= g.playerCount; ++p) {
        const Flow flow = askName(session, 15, "Name of player #" + numberText(p) + ": ",
                                  "PLAYER NUMBER" + numberText(p), g.players[p].name);
        if (flow != Flow::Continue) return flow;
        say(session.screen, nameSentence(p, g.players[p].name));
    }
    return Flow::Continue;
}

// Esc here opens no menu: it leaves the empty text, which gives the suggested target.
Flow askWinningScore(Session& session) {
    TextScreen& s = session.screen;
    GameState& g = session.game;
    clearScreen(s);
    g.finalRound = false;
    setNumLock(s, true);  // so that the keypad types digits
    moveCursor(s, 12, 25);
    printLine(s, "Enter the winning score: ");
    moveCursor(s, 13, 30);
    printLine(s, "(10,000 is suggested)");
    moveCursor(s, 12, 50);
    setKeyPlace(s, KeyPlace::Number);
    say(s, winningScoreQuestion());
    const FieldResult entry = editField(s, session.editor, kDigits, 6);
    setColor(s, 7, 0);
    if (entry.endKey.empty()) return Flow::Stop;
    g.targetScore = fieldValue(entry.text);
    if (g.targetScore == 0) g.targetScore = kDefaultTarget;
    say(s, targetSentence(g.targetScore));
    return Flow::Continue;
}

Flow startProgram(Session& session) {
    TextScreen& s = session.screen;
    // A save or load that fails is reported where it happens and the game goes on from
    // there, so no failure handler needs setting up here.
    showCursor(s, false);
    Flow flow = Flow::Continue;
    if (session.skipIntro) {
        // What the notice leaves behind: page 0 shown and worked on, plain colours, blank.
        setPages(s, 0, 0);
        setColor(s, 7, 0);
    } else {
        flow = showNotice(session);
        if (flow != Flow::Continue) return flow;
    }
    clearScreen(s);

    flow = playTitle(session);
    if (flow != Flow::Continue) return flow;
    clearScreen(s);
    seedRandom(s, clockSeconds(s));

    for (auto step : {askPlayerCount, askNames, askWinningScore}) {
        flow = step(session);
        if (flow != Flow::Continue) return flow;
    }
    if (session.game.onePlayerGame) {
        flow = chooseFirstPlayer(session);
        if (flow != Flow::Continue) return flow;
    }
    clearScreen(s);
    drawBoard(s, session.game);
    return Flow::Continue;
}

}  // namespace tarnok
