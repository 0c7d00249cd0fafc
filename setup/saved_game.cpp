#include "setup/saved_game.h"

#include "game/game_loop.h"
#include "game/narration.h"
#include "screen/keys.h"
#include "setup/failure.h"
#include "setup/file_store.h"
#include "setup/saved_game_file.h"
#include "setup/saved_game_list.h"
#include "setup/saved_game_refusal.h"
#include "setup/setup_narration.h"

namespace tarnok {

namespace {

// How long "Saving game number 7..." stays up unless a key is pressed: time to read it,
// whatever the game's speed.
constexpr std::chrono::seconds kMessageTime{1};

// The number typed: its digits, blanks left by the cursor keys ignored, empty counts 0.
int numberTyped(const std::string& text) {
    int value = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
    return value;
}

// The message goes out before the file is read or written, so that a slow disk shows it too.
void showProgress(TextScreen& s, const char* what, int gameNumber) {
    clearScreen(s);
    moveCursor(s, 13, 30);
    printLine(s, what + numberText(gameNumber) + "...");
    setKeyPlace(s, KeyPlace::None);
    say(s, progressSentence(what, gameNumber));
    presentScreen(s);
}

// Keeps the message up long enough to read; a key cuts it short and is used up.
void holdProgress(TextScreen& s) {
    setKeyPlace(s, KeyPlace::None);
    waitKeyFor(s, kMessageTime);
}

// The list of saved games under the prompt, from the prompt's column, wrapped after a comma
// where it would pass the screen's edge.
constexpr int kListRow = 15;
constexpr int kListColumn = 26;

std::string showSavedGames(Session& session) {
    TextScreen& s = session.screen;
    const std::string line = savedGamesLine(savedGameNumbers(session.savesFolder));
    const std::size_t width = kColumns - kListColumn;
    setColor(s, 7, 0);
    int row = kListRow;
    std::size_t from = 0;
    while (from < line.size()) {
        std::size_t end = line.size();
        if (end - from > width) end = line.rfind(' ', from + width) + 1;
        moveCursor(s, row++, kListColumn);
        print(s, std::string_view(line).substr(from, end - from));
        from = end;
    }
    return line;
}

enum class Answer { Yes, No, Cancel };

// "Game 4 is saved already. Replace it? (Y/N)" in place of the list. Esc cancels the save,
// as it does at the number prompt; so does the player going away.
Answer askReplace(Session& session, int gameNumber, Flow& gone) {
    TextScreen& s = session.screen;
    blankWindow(s, kListRow, 1, kRows - 1, kColumns);
    setColor(s, 7, 0);
    moveCursor(s, kListRow, kListColumn);
    const std::string question =
        "Game " + std::to_string(gameNumber) + " is saved already. Replace it? (Y/N)";
    print(s, question);
    setKeyPlace(s, KeyPlace::YesNo);
    say(s, question);
    for (;;) {
        std::string key;
        if (!waitForKey(s, key)) {
            gone = hangingUp(s) ? Flow::Continue : Flow::Stop;
            return Answer::Cancel;
        }
        if (key == "Y" || key == "y") return Answer::Yes;
        if (key == "N" || key == "n") return Answer::No;
        if (key == kKeyEsc) return Answer::Cancel;
        beep(s);
    }
}

// Why a file operation failed, in words.
std::string reasonFor(const FileOutcome& outcome) {
    if (outcome.error != 0) return describeSystemError(outcome.error);
    switch (outcome.code) {
        case kErrPathAccess:
            return "not a regular file";
        default:
            return "not a saved game this program can read";
    }
}

// The report, and back to where the menu was opened.
Flow reportProblem(Session& session, const FileOutcome& outcome, const std::string& reason) {
    return reportFileFailure(session, Failure{outcome.code, outcome.place}, reason);
}

}  // namespace

std::string savedGamePath(const Session& session, int gameNumber) {
    const std::string name = savedGameFileName(gameNumber);
    if (session.savesFolder.empty()) return name;
    if (session.savesFolder.back() == '/') return session.savesFolder + name;
    return session.savesFolder + "/" + name;
}

// "Enter game number (1 - 99):" with "1" and "99" bright, asked again after a beep until
// the number is in range.
Flow askGameNumber(Session& session, int& gameNumber) {
    TextScreen& s = session.screen;
    gameNumber = 0;
    clearScreen(s);
    // Told once, after the question, which a refused number asks again.
    std::string savedList = showSavedGames(session);
    for (;;) {
        setColor(s, 7, 0);
        moveCursor(s, 13, 26);
        print(s, "Enter game number (");
        setColor(s, 15, 0);
        print(s, "1   99");
        setColor(s, 7, 0);
        moveCursor(s, 13, 47);
        print(s, "-");
        moveCursor(s, 13, 51);
        print(s, "):");
        setKeyPlace(s, KeyPlace::Number);
        say(s, gameNumberQuestion());
        if (!savedList.empty()) say(s, savedList);
        savedList.clear();
        const FieldResult entry = editField(s, session.editor, "0987654321", 2);
        // Gone: as with Esc, back to the place that opened the menu.
        if (entry.endKey.empty()) return hangingUp(s) ? Flow::Continue : Flow::Stop;
        if (entry.endKey == kKeyEsc) return Flow::Continue;
        const int number = numberTyped(entry.text);
        if (number >= 1 && number <= 99) {
            gameNumber = number;
            return Flow::Continue;
        }
        beep(s);
        say(s, numberRefusedSentence());
    }
}

// Writes the game and starts over. The file is put in place only once it is complete, so a
// failing save leaves an earlier save of the same number as it was, and the game goes on.
Flow saveGame(Session& session) {
    int gameNumber = 0;
    for (;;) {
        const Flow f = askGameNumber(session, gameNumber);
        if (f != Flow::Continue || gameNumber == 0) return f;
        if (!savedGameExists(session.savesFolder, gameNumber)) break;
        Flow gone = Flow::Continue;
        const Answer answer = askReplace(session, gameNumber, gone);
        if (answer == Answer::Yes) break;
        if (answer == Answer::Cancel) return gone;
    }
    showProgress(session.screen, "Saving game number", gameNumber);
    const std::string name = savedGameFileName(gameNumber);
    sweepStaleFiles(session.savesFolder);
    const FileOutcome written =
        replaceFile(savedGamePath(session, gameNumber), formatSavedGame(savedGameOf(session.game)));
    if (!written) return reportProblem(session, written, name + ": " + reasonFor(written));
    holdProgress(session.screen);
    return Flow::Restart;
}

// Claims the file, reads and checks all of it, deletes it and only then puts the game into
// the session. A missing file asks for the number again, and "Loading game number 7..." is
// shown only once the file is found; a bad one is reported and put back.
// The claim makes the load one step: of two programs loading the same game, one gets it and
// the other finds no such game; a program killed meanwhile leaves a claim that the next
// sweep puts back.
Flow loadGame(Session& session) {
    TextScreen& s = session.screen;
    for (;;) {
        int gameNumber = 0;
        Flow f = askGameNumber(session, gameNumber);
        if (f != Flow::Continue || gameNumber == 0) return f;
        const std::string name = savedGameFileName(gameNumber);
        const std::string path = savedGamePath(session, gameNumber);
        sweepStaleFiles(session.savesFolder);
        std::string claimed;
        const FileOutcome claim = claimFile(path, claimed);
        if (claim.code == kErrFileNotFound) {
            f = reportMissingGame(session);
            if (f != Flow::Continue || hangingUp(s)) return f;
            continue;
        }
        if (!claim) return reportProblem(session, claim, name + ": " + reasonFor(claim));
        showProgress(s, "Loading game number", gameNumber);
        // Whatever goes wrong from here, the file goes back under its name.
        const auto giveBack = [&](const FileOutcome& outcome, const std::string& reason) {
            releaseClaim(claimed, path);
            return reportProblem(session, outcome, name + ": " + reason);
        };
        std::string bytes;
        const FileOutcome read = readFile(claimed, kMaxSavedGameBytes, bytes);
        if (!read) return giveBack(read, reasonFor(read));
        const SavedGameVerdict saved = judgeSavedGame(name, bytes, bytes.size());
        if (!saved) {
            releaseClaim(claimed, path);
            return reportProblem(session, FileOutcome{saved.code, kPlaceLoadRead, 0}, saved.text);
        }
        const FileOutcome deleted = deleteFile(claimed);
        if (!deleted) return giveBack(deleted, reasonFor(deleted));
        // The dice pictures' tilt is not in the file: the loaded game is drawn with the tilt
        // the screen had, as the rules keep it.
        const auto tilt = session.game.dice.tilt;
        applySavedGame(saved.game, session.game);
        session.game.dice.tilt = tilt;
        // The computer's habits of an earlier game do not carry into this one either.
        session.computer = ComputerPlayer{};
        holdProgress(s);
        return Flow::Loaded;
    }
}

// The loaded game on page 0 (the menu may have been opened over the totals page), drawn
// whole from the state, and the saved seat's turn going on where it was.
Flow continueLoadedGame(Session& session) {
    setPages(session.screen, 0, 0);
    session.game.dice.keptCount = 0;
    redrawGameScreen(session);
    say(session.screen, turnResumedSentence(session.game));
    return resumeTurn(session);
}

}  // namespace tarnok
