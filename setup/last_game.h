#pragma once

#include <string>

namespace tarnok {

// Where the game went when the player last left in the middle of one: a small record in the
// data folder, written by the hang-up save and read by the next start, which tells the player.
struct LastGame {
    int number = 0;      // 1-99
    std::string folder;  // the folder the file went into, as a full path
};

// The record's name in the data folder.
inline constexpr const char* kLastGameRecord = "last-game";

// Writes the record, making the data folder (mode 0700) if it is missing; a folder that
// cannot take it loses only the hint, so a failure is not reported.
void noteLastGame(const std::string& dataFolder, const LastGame& game);
// The record, when there is one that can be read and its game is still there; a missing,
// damaged or out-of-date record gives false.
bool readLastGame(const std::string& dataFolder, LastGame& game);
void forgetLastGame(const std::string& dataFolder);

// The record's text and its reading, apart for the tests.
std::string formatLastGame(const LastGame& game);
bool parseLastGame(const std::string& text, LastGame& game);

// "Your last game was saved as game 3." with " in FOLDER" before the full stop when the
// folder is not the saves folder ("" the current directory).
std::string lastGameSentence(const LastGame& game, const std::string& savesFolder);

}  // namespace tarnok
