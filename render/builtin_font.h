#pragma once

#include <cstdint>
#include <span>

namespace tarnok {

// The bytes of the PC console font the program was built with, already decompressed, for a
// machine that lacks the system's copy. Empty when the building machine had none.
std::span<const std::uint8_t> builtInFont();

}  // namespace tarnok
