#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// Checks the bytes of a saved game handed in by the player, as loading it would. "" when the
// game would load it; otherwise the report the game itself shows for such a file (for
// example "Error  13 in line  21"), so that the file can be kept out of the saved games.
std::string savedGameUploadReport(std::string_view bytes);

}  // namespace tarnok
