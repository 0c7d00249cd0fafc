#pragma once

#include <array>
#include <memory>
#include <string>

#include "coach/coach.h"
#include "game/coach_record.h"
#include "game/game_state.h"
#include "screen/field_editor.h"
#include "screen/text_screen.h"

namespace tarnok {

// The computer's own bookkeeping; every field keeps its value from one step to the next.
struct ComputerPlayer {
    int firstTripleFace = 0;
    int secondTripleFace = 0;
    std::array<int, 7> faceCount{};
    std::array<bool, 7> scoringMark{};
    bool allScore = false;
    bool mustRoll = false;  // survives turns and loads; reset only by a new program start
    bool rollAgain = false;
    int fivesSeen = 0;
    int onesThisStep = 0;
};

// Everything one run of the program works on, passed explicitly to every operation.
// A restart replaces all of it except the screen.
struct Session {
    explicit Session(TextScreen& s) : screen(s) {}

    TextScreen& screen;
    GameState game;
    ComputerPlayer computer;
    FieldEditor editor;
    int computerPause = 2000;  // pause steps before each step of the computer's turn
    std::string eventBanner = std::string(6, '\xAE') + "  TARNOK  " + std::string(6, '\xAF');
    // How the player started the program; a restart keeps them.
    std::string savesFolder;      // where saved games go; "" the current directory
    bool skipIntro = false;       // no notice, the title drawn at once
    bool coachOn = false;         // the hint, the notes on costly moves and the review
    bool expertOpponent = false;  // the computer plays the coach's best action
    // The odds of the game's target, kept across restarts while the target stays.
    std::unique_ptr<coach::Coach> odds;
    CoachRecord coaching;
    // Where a game goes that the saves folder cannot take as the player leaves: the data
    // folder (also home of the record of where it went), then a folder of the player's own
    // in the temporary folder. "" for none.
    std::string dataFolder;
    std::string tempFolder;
};

// Back to the state of a fresh start; the screen and its backend stay, and so do the
// player's choices from the command line.
inline void resetSession(Session& session) {
    const Session fresh(session.screen);
    session.game = fresh.game;
    session.computer = fresh.computer;
    session.editor = fresh.editor;
    session.computerPause = fresh.computerPause;
    session.eventBanner = fresh.eventBanner;
    session.coaching = fresh.coaching;
}

}  // namespace tarnok
