#pragma once

#include <string>
#include <string_view>

namespace tarnok {

// Checks the bytes of a saved game handed in by the player by loading them as the game
// would, from a file in the given scratch folder (which is left empty). "" when the game
// loads it; otherwise the report the game shows for it, its two lines joined (for example
// "Error  13  in line  21 ; line 3: not a saved game this program can read"), so that the
// file can be kept out of the saved games.
std::string savedGameUploadReport(std::string_view bytes, const std::string& scratchFolder);

}  // namespace tarnok
