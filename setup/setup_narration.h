#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// The sentences of the start-up, the setup, the game menu and the saved games, for a
// screen reader (see game/narration.h for the play). A prompt is told with the question its
// screen asks.

std::string noticeSentence();
std::string titleSentence();
std::string titlePrompt();
// "Press any key to continue." wherever a screen says it.
std::string anyKeyPrompt();
// A key where only Enter goes on.
std::string enterRefusedSentence(std::string_view key);

std::string playerCountQuestion();
// A player count of 0 or an out-of-range game number.
std::string numberRefusedSentence();
// The name prompt as its screen shows it ("Your name :", "Name of player # 2: "), trimmed.
std::string namePrompt(std::string_view shown);
// What the entries came to: "2 players.", "Player 2 is BOB." ("You are ANN." for seat 0,
// the one player), so that a name left empty is heard with its default.
std::string playerCountSentence(int count);
std::string nameSentence(int seat, std::string_view name);
std::string winningScoreQuestion();
std::string targetSentence(int target);

std::string firstThrowPrompt();
std::string firstThrowSentence(int face);

std::string menuSentence();
std::string menuRefusedSentence(std::string_view key);
std::string nothingToSaveSentence();
std::string gameNumberQuestion();
// "Saving game number 7." while the file is written or read.
std::string progressSentence(std::string_view what, int gameNumber);
std::string missingGameSentence();
std::string returnPrompt();
// The report of a failure: its code, its place and, when the game goes on, why in words.
std::string failureSentence(int code, int place, std::string_view reason = {});

}  // namespace tarnok
