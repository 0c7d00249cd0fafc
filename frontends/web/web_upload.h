#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnok {

// The largest upload whose bytes the page reads at all; anything larger is refused on its
// size alone, before a byte of it is read or copied into the game's memory.
constexpr std::uint64_t kLargestUploadRead = 1024 * 1024;

// Checks a file the player hands in as a saved game, as loading it would check it: "" when
// the game loads it; otherwise the game's own report of it, naming the file ("GAME.DTA is
// not a saved game: too large"), so that it can be kept out of the saved games. `size` is
// the file's size; `bytes` its first bytes (all of them, or at least one more than a saved
// game can hold).
std::string savedGameUploadReport(std::string_view fileName, std::string_view bytes,
                                  std::uint64_t size);

}  // namespace tarnok
