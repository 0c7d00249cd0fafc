#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"

namespace tarnok {

// The contents of a saved-game file as plain values, between the bytes on disk and the
// GameState. Only the fields the file carries are here.
struct SavedSeat {
    std::string name;
    int total = 0;

    bool operator==(const SavedSeat&) const = default;
};

struct SavedGame {
    int playerCount = 0;
    std::vector<SavedSeat> seats;  // the seats in play in increasing order, seat 0 first if used
    int targetScore = 0;
    int currentSeat = 0;
    bool finalRound = false;
    int markBreaker = 0;
    bool mayRoll = false;
    int diceLeft = 0;
    int turnPoints = 0;
    int onesTaken = 0;
    int fivesTaken = 0;
    int pitch = 0;
    int rollSize = 0;
    std::array<int, 7> keptFace{};  // index 0 unused, as in DiceSet
    std::array<int, 7> face{};
    std::array<int, 7> rowOffset{};

    bool operator==(const SavedGame&) const = default;
};

// What reading a file gave: error 0 and the game, or the failure code and the line of the
// file (1-based) where the reader gave up.
struct SavedGameRead {
    int error = 0;
    int line = 0;
    SavedGame game;
};

// Largest file the reader looks at: 107 lines of at most kMaxSavedLineLength bytes and the
// end-of-file byte. Whatever follows that byte is not read, so a longer file may pass if
// the byte comes early enough.
constexpr std::size_t kMaxSavedLineLength = 255;
constexpr std::size_t kMaxSavedGameBytes = 107 * (kMaxSavedLineLength + 2) + 1;

// "TARNOK7.DTA" for game 7; the name is made from the number alone. Empty outside 1-99.
std::string savedGameFileName(int gameNumber);

// The file's values taken from a game in progress.
SavedGame savedGameOf(const GameState& g);
// The bytes of the file: CR LF lines, quoted names (a quote inside doubled), flags as -1
// and 0, and the end-of-file byte 0x1A.
std::string formatSavedGame(const SavedGame& saved);
// Reads the bytes of a file and checks every value, and that together they are a state a
// person's turn can be saved in (saved_game_rules.h). Pure: no screen, no disk.
SavedGameRead parseSavedGame(std::string_view bytes);
// Puts a checked game into the state, which starts as a fresh game's: nothing of an
// earlier game, the picture choice of the 2s and 3s included, goes on in the loaded one.
void applySavedGame(const SavedGame& saved, GameState& g);

}  // namespace tarnok
