#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "game/game_state.h"

namespace tarnok::testing {

// Bytes of a file in tests/fixtures/saved_games.
inline std::string savedGameFixture(const std::string& name) {
    std::ifstream in(std::string(TARNOK_FIXTURE_DIR) + "/saved_games/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ann_bob.dta: ANN 1250 and BOB 800, BOB to move right after a first roll of 1, 3, 4, 4, 6, 2.
inline void startAnnAndBob(GameState& g) {
    g.playerCount = 2;
    g.players[1] = {"ANN", 1250};
    g.players[2] = {"BOB", 800};
    g.targetScore = 10000;
    g.currentSeat = 2;
    g.turn.diceLeft = 6;
    g.dice.pitch = 11;
    g.dice.rollSize = 6;
    g.dice.face = {0, 1, 3, 4, 4, 6, 2};
    g.dice.rowOffset = {0, 3, 0, 5, 2, 1, 4};
}

// three_mid_turn.dta: three people, names with a comma, blanks and a quote, in the final
// round, seat 3 having set aside a 1 and a 5 from a roll of 1 5 2 6 2 4, four dice still
// showing.
inline void midTurnOfThree(GameState& g) {
    g.playerCount = 3;
    g.players[1] = {"SMITH, JOHN", 10400};
    g.players[2] = {"O\"NEIL  ", 9350};
    g.players[3] = {"CY", 7200};
    g.targetScore = 10000;
    g.currentSeat = 3;
    g.finalRound = true;
    g.markBreaker = 1;
    g.turn.turnPoints = 150;
    g.turn.diceLeft = 4;
    g.turn.mayRoll = true;
    g.turn.onesTaken = 1;
    g.turn.fivesTaken = 1;
    g.dice.rollSize = 6;
    g.dice.pitch = 11;
    g.dice.face = {0, 0, 2, 0, 6, 2, 4};
    g.dice.rowOffset = {0, 1, 2, 3, 4, 5, 0};
    g.dice.keptFace = {0, 1, 5, 0, 0, 0, 0};
    g.dice.keptCount = 2;
}

// one_player.dta: the computer broke a mark of 5000; the person has a fresh turn.
inline void onePlayerLastTurn(GameState& g) {
    g.playerCount = 1;
    g.onePlayerGame = true;
    g.players[0] = {"THE COMPUTER", 5150};
    g.players[1] = {"CHALLENGER", 3000};
    g.targetScore = 5000;
    g.currentSeat = 1;
    g.finalRound = true;
    g.markBreaker = 0;
    g.turn.mayRoll = true;
    g.turn.diceLeft = 6;
}

}  // namespace tarnok::testing
