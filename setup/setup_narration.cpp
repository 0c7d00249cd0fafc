/*
 * Returns finished sentences as new strings, some fixed, some filled in with a number, a name or a
 * key. Nothing here speaks or keeps state: the setup steps hand the result to say() themselves.
 * The screens print their own wording, so a prompt changed there must be changed here too.
 */
#include "setup/setup_narration.h"

#include "screen/key_names.h"

namespace tarnok {

std::string noticeSentence() {
    return "TARNOK is free software, and comes without any warranty.";
}

std::string titleSentence() {
    return "TARNOK, game and program by Bram Quillfen, 2026.";
}

std::string titlePrompt() {
    return "Press any key to begin, or Esc for the menu.";
}

std::string anyKeyPrompt() {
    return "Press any key to continue.";
}

std::string enterRefusedSentence(std::string_view key) {
    return keyName(key) + " refused: press Enter.";
}

std::string playerCountQuestion() {
    return "How many players? (1 - 99)";
}

std::string numberRefusedSentence() {
    return "Refused: enter a number from 1 to 99.";
}

std::string namePrompt(std::string_view shown) {
    // Only trailing spaces go: in "Your name : " the last other character is at 10, so 11
    // characters stay. An empty or all-space prompt finds none and gives the empty text.
    const auto end = shown.find_last_not_of(' ');
    return std::string(shown.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

std::string playerCountSentence(int count) {
    if (count == 1) return "1 player, against the computer.";
    return std::to_string(count) + " players.";
}

std::string nameSentence(int seat, std::string_view name) {
    // The one player is told as seat 0, though askNames keeps that name in players[1].
    if (seat == 0) return "You are " + std::string(name) + ".";
    return "Player " + std::to_string(seat) + " is " + std::string(name) + ".";
}

std::string winningScoreQuestion() {
    return "Enter the winning score: (10,000 is suggested)";
}

std::string targetSentence(int target) {
    return "Playing to " + std::to_string(target) + " points.";
}

std::string firstThrowPrompt() {
    return "Press Enter to roll. Even - You play first; Odd - I play first.";
}

std::string firstThrowSentence(int face) {
    // Both endings begin with the full stop that closes the number: a 4 gives "Rolled 4. Even -
    // You play first."
    return "Rolled " + std::to_string(face) +
           (face % 2 == 0 ? ". Even - You play first." : ". Odd - I play first.");
}

std::string menuSentence() {
    return "Choose one: 1 Quit, 2 Save game, 3 Load game, or Esc to go back.";
}

std::string menuRefusedSentence(std::string_view key) {
    return keyName(key) + " refused: choose 1, 2 or 3, or Esc.";
}

std::string nothingToSaveSentence() {
    return "No game to save yet.";
}

std::string gameNumberQuestion() {
    return "Enter game number (1 - 99):";
}

std::string progressSentence(std::string_view what, int gameNumber) {
    return std::string(what) + " " + std::to_string(gameNumber) + ".";
}

std::string missingGameSentence() {
    return "No such game found.";
}

std::string returnPrompt() {
    return "Press Return to continue.";
}

std::string failureSentence(int code, int place, std::string_view reason) {
    std::string text = "Error " + std::to_string(code) + " in line " + std::to_string(place);
    if (!reason.empty()) text += ": " + std::string(reason);
    return text + ".";
}

}  // namespace tarnok
