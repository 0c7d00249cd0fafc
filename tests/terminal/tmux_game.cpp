#include "tests/terminal/tmux_game.h"

#include <thread>

namespace tarnok::testing {

namespace {

constexpr auto kStepTimeout = std::chrono::seconds(15);
// How long the screen must stand still before a roll counts as settled. A roll that scores
// nothing shows its banner and sounds 0.71 s of tones before the banner flashes; a shorter
// quiet takes that for the end, and the next key then only cuts the flashing short.
constexpr auto kAfterRoll = std::chrono::milliseconds(1200);

// Types text and Enter once the prompt is on the screen.
bool answer(TmuxPane& pane, const std::string& prompt, const std::string& text) {
    if (!pane.waitForText(prompt, kStepTimeout)) return false;
    if (!text.empty()) pane.type(text);
    pane.sendKeys({"Enter"});
    return true;
}

}  // namespace

bool showsBoard(const PaneCapture& capture, int originRow, int originColumn) {
    return capture.at(originRow + 9, originColumn + 1).glyph == "\u250c" &&
           capture.at(originRow + 22, originColumn + 77).glyph == "\u2518" &&
           capture.rowText(originRow + 21).find("GAME IS PLAYED TO") != std::string::npos;
}

bool showsRoll(const PaneCapture& capture, int originRow, int originColumn) {
    // Each die has at least 21 full blocks (reversed blanks where the locale has no such
    // glyph); six dice, at least 126.
    int blocks = 0;
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const PaneCell& cell = capture.at(originRow + row - 1, originColumn + column - 1);
            blocks += cell.glyph == "\u2588" || (cell.reverse && cell.glyph == " ");
        }
    }
    return blocks >= 6 * 21;
}

bool reachPlayerCount(TmuxPane& pane) {
    // The notice ends on a key; the title on a key that comes after one of its passes, so
    // keep pressing one until the setup asks (the player-count field refuses the letter).
    if (!pane.waitForText("is free software", kStepTimeout)) return false;
    pane.type("x");
    const auto deadline = std::chrono::steady_clock::now() + kStepTimeout;
    while (!pane.waitForText("How many players?", std::chrono::milliseconds(700))) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pane.type("x");
    }
    return true;
}

bool reachBoard(TmuxPane& pane, int originRow, int originColumn) {
    if (!reachPlayerCount(pane)) return false;
    if (!answer(pane, "How many players?", "2") || !answer(pane, "Name of player # 1", "ANN") ||
        !answer(pane, "Name of player # 2", "BOB") ||
        !answer(pane, "Enter the winning score", "")) {
        return false;
    }
    if (!pane.waitUntil(
            [&](const PaneCapture& c) { return showsBoard(c, originRow, originColumn); }))
        return false;
    return rollUntilItStands(pane, originRow, originColumn);
}

bool rollUntilItStands(TmuxPane& pane, int originRow, int originColumn) {
    // Roll, and let the dice settle. A roll that scores nothing shows its banner (silent
    // for its tones first, so the screen may look settled), flashes it, passes the turn and
    // clears the dice away; a straight shows its message through a long run of tones. A roll
    // stands only with the message line blank. A key while a message shows would cut it
    // short, so R is pressed only once the line is blank again; another R while a scoring
    // roll stands would be refused with a beep.
    const auto rolled = [&](const PaneCapture& c) { return showsRoll(c, originRow, originColumn); };
    const auto noMessage = [&](const PaneCapture& c) {
        for (int column = 46; column <= 77; ++column)
            if (c.at(originRow + 16, originColumn + column - 1).glyph != " ") return false;
        return true;
    };
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (!pane.waitUntil(noMessage, kStepTimeout)) return false;
        pane.type("r");
        if (!pane.waitUntil(rolled)) return false;
        if (!pane.waitForQuiet(std::chrono::milliseconds(500))) return false;
        if (rolled(pane.last()) && noMessage(pane.last())) return true;
    }
    return false;
}

std::vector<std::string> boardLook(const PaneCapture& c) {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) {
        std::string line;
        for (int column = 1; column <= 80; ++column) {
            const PaneCell& cell = c.at(row, column);
            const bool block =
                cell.glyph == "\u2588" || cell.glyph == "\u2580" || cell.glyph == "\u2584";
            line += (block ? std::string("#") : cell.glyph) + "/" + std::to_string(cell.fg) + "/" +
                    std::to_string(cell.bg) + " ";
        }
        rows.push_back(line);
    }
    return rows;
}

bool breakTheMark(TmuxPane& pane) {
    const auto turnLabel = [&] { return pane.last().rowText(11); };
    for (int attempt = 0; attempt < 12; ++attempt) {
        if (!pane.waitForQuiet(std::chrono::milliseconds(400), kStepTimeout)) return false;
        const std::string label = turnLabel();
        if (label.find("'S TURN") == std::string::npos) return false;
        pane.type("r");
        if (!pane.waitForQuiet(kAfterRoll, std::chrono::seconds(20))) return false;
        if (turnLabel() != label) continue;  // nothing scored: the other player's turn
        // Each digit sets aside its face when that scores and beeps otherwise.
        for (const char* face : {"1", "5", "2", "3", "4", "6"})
            pane.type(face);
        pane.type("s");
        return pane.waitForText("HAS BROKEN THE", kStepTimeout);
    }
    return false;  // no roll scored in twelve tries
}

bool playTheLastTurn(TmuxPane& pane) {
    pane.type("k");
    if (!pane.waitUntil([](const PaneCapture& c) {
            return c.rowText(11).find("'S LAST TURN") != std::string::npos;
        }))
        return false;
    if (!pane.waitForQuiet(std::chrono::milliseconds(300))) return false;
    pane.type("s");
    if (!pane.waitForText("(Yes/No)")) return false;
    pane.type("y");
    return pane.waitForText("WINS THE GAME WITH", kStepTimeout);
}

void endFromBoard(TmuxPane& pane) {
    // Esc opens the game menu; a pause that a key cuts short may swallow one Esc. A menu that
    // is only late gets seconds to show, since a second Esc would close it again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        pane.sendKeys({"Escape"});
        if (pane.waitForText("CHOOSE ONE:", std::chrono::seconds(5))) break;
    }
    pane.type("1");
}

std::string recordedRun(const std::string& program) {
    // What the program reads from the environment is left out unless the test sets it. Its
    // data and temporary folders are where nothing can be made: a game a test leaves running
    // is not saved into the home or the system's temporary folder when the test ends.
    return "sh -c " + shellQuote(
                          "unset NO_COLOR COLORTERM SSH_CONNECTION SSH_TTY TARNOK_SAVES; "
                          "export XDG_DATA_HOME=" +
                          std::string(kNoFolder) + " TMPDIR=" + std::string(kNoFolder) +
                          "; "
                          "trap : INT TERM HUP; stty -g > before; " +
                          program + "; st=$?; stty -g > after; echo $st > status; exec sleep 600");
}

}  // namespace tarnok::testing
