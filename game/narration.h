#pragma once

#include <string>
#include <string_view>

#include "game/game_state.h"

namespace tarnok {

// The game told in words, for a screen reader: one short sentence per event, numbers in
// digits. Every frontend hands on the same sentences (TextScreen's say); the wording of the
// play itself lives here, that of the setup, the menu and the saved games in
// setup/setup_narration.h.

// Whose turn: "ANN's turn: 1250 points of 10000." In the final round "ANN's last turn: 8000
// points, 2350 more to win." (what the score panel shows).
std::string turnSentence(const GameState& g);
// Back at a turn that was going on (after the menu, the totals or a load): the seat, its
// total, and the turn's points and the dice on the table when there are any.
std::string turnResumedSentence(const GameState& g);
// The dice just thrown, lowest first: "Rolled 1, 3, 3, 4, 5, 6."
std::string rollSentence(const GameState& g);
// After dice have gone to the set-aside area, worth `points`: "Set aside three 4s: 400.
// Turn points 650, 3 dice left." The third 1 or 5 of a roll says the triple it makes.
std::string setAsideSentence(const GameState& g, int face, int count, int points);
std::string straightSentence(const GameState& g);
// The roll with nothing to score; lostPoints are the turn's points it throws away.
std::string noScoreSentence(int lostPoints);
std::string standQuestion();
std::string standDeclinedSentence();
// The seat's stand of `points`, with its new total.
std::string standSentence(const GameState& g, int points);
std::string markSentence(const GameState& g);
std::string winnerSentence(const GameState& g);
std::string winnerPrompt();
// A key the turn prompt or the stand question will not take, and why.
std::string rollRefusedSentence(std::string_view key);
std::string faceRefusedSentence(const GameState& g, int face);
std::string turnKeyRefusedSentence(std::string_view key);
std::string answerRefusedSentence(std::string_view key);

// The totals screen: a heading, one sentence per seat row, and the way back.
std::string totalsHeading(const GameState& g);
std::string totalsRowSentence(const GameState& g, int seat, int leader);
std::string totalsPrompt();

}  // namespace tarnok
