/*
 * Tests the disk for saved games by number and words the numbers found as one line. Nothing is
 * kept between calls, so an answer is only as fresh as its call. Runs are found only in increasing
 * numbers.
 */
#include "setup/saved_game_list.h"

#include <filesystem>
#include <system_error>

#include "setup/saved_game_file.h"

namespace tarnok {

namespace {

std::filesystem::path pathOf(const std::string& folder, int number) {
    const std::filesystem::path name = savedGameFileName(number);
    return folder.empty() ? name : std::filesystem::path(folder) / name;
}

}  // namespace

std::vector<int> savedGameNumbers(const std::string& folder) {
    std::vector<int> numbers;
    for (int number = 1; number <= 99; ++number) {
        // With an error code passed in, a missing file or folder counts as false instead of
        // throwing.
        std::error_code error;
        // A link is looked through: a saved game may be kept elsewhere under its name.
        if (std::filesystem::is_regular_file(pathOf(folder, number), error))
            numbers.push_back(number);
    }
    return numbers;
}

std::string savedGamesLine(const std::vector<int>& numbers) {
    if (numbers.empty()) return "No saved games.";
    std::string line = "Saved games: ";
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t end = i;
        while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1)
            ++end;
        if (i > 0) line += ", ";
        // A run of two is not shortened: 7, 8 stops at end == i + 1, so 7 is written alone and the
        // next pass writes 8.
        if (end >= i + 2) {
            line += std::to_string(numbers[i]) + "-" + std::to_string(numbers[end]);
            i = end + 1;
        } else {
            line += std::to_string(numbers[i]);
            ++i;
        }
    }
    return line;
}

bool savedGameExists(const std::string& folder, int number) {
    std::error_code error;
    return std::filesystem::is_regular_file(pathOf(folder, number), error);
}

}  // namespace tarnok
