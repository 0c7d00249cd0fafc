#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "coach/win_table.h"

namespace tarnok::coach {

// The table as bytes, for shipping and for saving a solve. Little-endian:
//   "TRNKODDS" (8 bytes), format version (u32, kTableVersion), size (u32, the largest
//   distance), the target it covers (u32, 50 * size), entry count (u32, size^2),
//   size^2 chances (IEEE 754 doubles, shell by shell as in WinTable), then a CRC-32 (u32,
//   the zlib polynomial) of everything before it.
constexpr std::uint32_t kTableVersion = 1;

std::vector<std::uint8_t> encodeTable(const WinTable& table);
// The table, or nothing and in `why` one line saying what is wrong: a short or long file,
// another magic or version, a count that does not match, a chance outside 0..1, a bad CRC.
std::optional<WinTable> decodeTable(std::span<const std::uint8_t> bytes, std::string& why);

// CRC-32 (zlib's) of bytes.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The table built into the program (data/coach/odds-10000.tbl); empty if the build had none.
std::span<const std::uint8_t> shippedTableBytes();

}  // namespace tarnok::coach
