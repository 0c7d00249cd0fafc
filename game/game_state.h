#pragma once

#include <array>
#include <string>

namespace tarnok {

constexpr int kMaxPlayers = 99;
constexpr int kMaxNameLength = 40;
// The most a total, or a total with the turn's points, may reach. In the final round the
// message line shows the points still needed (the gap and 50), which has room for seven
// digits; points come in steps of 50.
constexpr int kMaxPoints = 9'999'900;

struct Player {
    std::string name;  // up to 40 characters
    int total = 0;     // banked points; changes only when the seat stands
};

// Points and rule flags of the turn in progress.
struct TurnState {
    int turnPoints = 0;       // collected, not yet banked
    int diceLeft = 0;         // dice the next roll throws; 0 or 6 both mean all six
    bool mayRoll = false;     // at least one die set aside since the last roll
    int onesTaken = 0;        // single 1s taken from this roll, modulo 3
    int fivesTaken = 0;       // single 5s taken from this roll, modulo 3
    bool straight = false;    // the latest roll was 1-6
    bool rollScores = false;  // the latest roll holds a scoring die
    bool standDeclined = false;
    int selectedFace = 0;  // face being set aside
    int matchCount = 0;    // dice of the roll showing the face last counted
    int pairCount = 0;     // private to the three-of-a-kind test
};

// The dice of the turn in progress. Index 0 of every array is unused: positions are 1-6.
struct DiceSet {
    std::array<int, 7> face{};       // current roll, 0 = no die there
    std::array<int, 7> rowOffset{};  // 0-5, picture rows offset+1 to offset+4
    std::array<int, 7> tilt{};       // 1-2, looked up by face value 2 and 3
    std::array<int, 7> keptFace{};   // set aside since the last throw of six, in order
    int keptCount = 0;
    int rollSize = 0;  // dice thrown by the latest roll
    int pitch = 0;     // 70 \ rollSize: column pitch of the roll area
};

// The one record of a game.
struct GameState {
    int playerCount = 0;
    bool onePlayerGame = false;                     // derived from playerCount; never stored
    std::array<Player, kMaxPlayers + 1> players{};  // seat 0 is the computer's
    int targetScore = 0;
    int currentSeat = 0;
    bool computerToMove = false;
    bool finalRound = false;
    int markBreaker = 0;  // the breaker, and at the end the winner
    TurnState turn;
    DiceSet dice;
};

// Seats in play run from firstSeat to playerCount.
inline int firstSeat(const GameState& g) {
    return g.onePlayerGame ? 0 : 1;
}

// Highest total among the seats in play; 0 when all are 0.
int leaderTotal(const GameState& g);

// Adds scored points to the turn, but never beyond what the seat's total can hold once they
// are banked. No game comes near it; only a hand-made saved game could.
void addTurnPoints(GameState& g, int points);

// Left column of roll position i for a roll laid out with the given pitch.
inline int rollColumn(int pitch, int position) {
    return pitch / 2 + pitch * (position - 1) + 1;
}

}  // namespace tarnok
