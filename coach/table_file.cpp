/*
 * Converts a table of winning chances to bytes and back. encodeTable writes a 24-byte header, the
 * chances as 8-byte doubles and a closing checksum over everything before it. decodeTable checks
 * these in turn and returns a table only when all of them agree; otherwise it returns nothing and
 * puts the reason in why. Numbers are stored lowest byte first by shifting, so the format does not
 * depend on the machine's byte order.
 */
#include "coach/table_file.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarnok {
std::span<const std::uint8_t> shippedOddsTable();  // generated from the data file
}

namespace tarnok::coach {

namespace {

constexpr std::array<std::uint8_t, 8> kMagic{'T', 'R', 'N', 'K', 'O', 'D', 'D', 'S'};
constexpr std::size_t kHeaderSize = 8 + 4 * 4;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The caller must make sure that four bytes are there from at onward.
std::uint32_t getU32(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return v;
}

void putDouble(std::vector<std::uint8_t>& out, double d) {
    std::uint64_t bits = 0;
    // Copying the bit pattern keeps the chance exact, with no rounding through text.
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

double getDouble(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint64_t bits = 0;
    // Each byte is widened before the shift, since a shift of up to 56 does not fit in an int.
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        // Works bit by bit: the subtraction gives a mask of all ones when the low bit is set and
        // zero otherwise, so the polynomial is applied without a branch.
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::uint8_t> encodeTable(const WinTable& table) {
    // The count comes from size and not from the vector's length, because a table still being
    // solved already has room for its goal. The vector must hold at least this many chances.
    const auto count =
        static_cast<std::uint32_t>(table.size) * static_cast<std::uint32_t>(table.size);
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    putU32(out, kTableVersion);
    putU32(out, static_cast<std::uint32_t>(table.size));
    putU32(out, static_cast<std::uint32_t>(table.size) * 50u);
    putU32(out, count);
    for (std::uint32_t i = 0; i < count; ++i)
        putDouble(out, table.chance[i]);
    putU32(out, crc32(out));
    return out;
}

std::optional<WinTable> decodeTable(std::span<const std::uint8_t> bytes, std::string& why) {
    // Must come first: the header reads below rely on these 28 bytes being present.
    if (bytes.size() < kHeaderSize + 4) {
        why = "the odds table is too short to hold its header";
        return std::nullopt;
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        why = "this is not an odds table";
        return std::nullopt;
    }
    if (getU32(bytes, 8) != kTableVersion) {
        why = "the odds table is of format " + std::to_string(getU32(bytes, 8)) +
              ", this program reads format " + std::to_string(kTableVersion);
        return std::nullopt;
    }
    const std::uint32_t size = getU32(bytes, 12);
    const std::uint32_t count = getU32(bytes, 20);
    // The limit on size is tested before the products, so size * size is at most 400,000,000 and
    // cannot wrap in 32 bits.
    if (size == 0 || size > 20000 || getU32(bytes, 16) != size * 50u || count != size * size) {
        why = "the odds table's header does not add up";
        return std::nullopt;
    }
    // The length must match exactly: size 2 has 4 chances, so 24 + 32 + 4 = 60 bytes. Only then
    // may the checksum and the chances be read at their offsets.
    if (bytes.size() != kHeaderSize + 8ull * count + 4) {
        why = "the odds table is " + std::string(bytes.size() < kHeaderSize + 8ull * count + 4
                                                     ? "cut short"
                                                     : "longer than its header says");
        return std::nullopt;
    }
    const std::size_t crcAt = bytes.size() - 4;
    if (crc32(bytes.first(crcAt)) != getU32(bytes, crcAt)) {
        why = "the odds table is damaged (its check does not match)";
        return std::nullopt;
    }
    WinTable t;
    t.size = static_cast<int>(size);
    t.chance.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const double c = getDouble(bytes, kHeaderSize + 8ull * i);
        // Written as a negated range test so that a NaN, which fails both comparisons, is rejected
        // too.
        if (!(c >= 0 && c <= 1)) {
            why = "the odds table holds a chance outside 0 to 1";
            return std::nullopt;
        }
        t.chance[i] = c;
    }
    return t;
}

std::span<const std::uint8_t> shippedTableBytes() {
    return shippedOddsTable();
}

}  // namespace tarnok::coach
