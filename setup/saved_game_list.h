#pragma once

#include <string>
#include <vector>

namespace tarnok {

// The game numbers 1-99 that have a saved game in the folder ("" the current directory), in
// increasing order: those whose file is there as a regular file.
std::vector<int> savedGameNumbers(const std::string& folder);
// The line under the number prompt: "Saved games: 1-4, 7, 12" (a run of three or more
// shortened to its ends), or "No saved games.".
std::string savedGamesLine(const std::vector<int>& numbers);
// Whether game `number` has a saved game in the folder, one that a save would replace.
bool savedGameExists(const std::string& folder, int number);

}  // namespace tarnok
