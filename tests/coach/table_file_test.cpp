// The table's file format: what is written reads back, and a damaged or foreign file is
// refused with a reason.
#include "coach/table_file.h"

#include <gtest/gtest.h>

namespace tarnok::coach {
namespace {

WinTable smallTable() {
    WinTable t;
    t.size = 3;
    for (int i = 0; i < 9; ++i)
        t.chance.push_back(0.1 * i + 0.05);
    return t;
}

TEST(CoachTableFile, RoundTripAndLayout) {
    const std::vector<std::uint8_t> bytes = encodeTable(smallTable());
    ASSERT_EQ(8u + 16u + 9u * 8u + 4u, bytes.size());
    EXPECT_EQ("TRNKODDS", std::string(bytes.begin(), bytes.begin() + 8));
    EXPECT_EQ(1, bytes[8]);     // version
    EXPECT_EQ(3, bytes[12]);    // size
    EXPECT_EQ(150, bytes[16]);  // target covered
    EXPECT_EQ(9, bytes[20]);    // entries
    std::string why;
    const auto back = decodeTable(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(3, back->size);
    EXPECT_EQ(smallTable().chance, back->chance);
}

TEST(CoachTableFile, CheckOfZlib) {
    const std::string text = "123456789";
    EXPECT_EQ(0xCBF43926u,
              crc32(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

// Rewrites the check after a change, so that the fault behind it is the one seen.
void reseal(std::vector<std::uint8_t>& bytes) {
    const std::uint32_t crc = crc32(std::span(bytes).first(bytes.size() - 4));
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

TEST(CoachTableFile, DamagedTablesAreRefused) {
    const std::vector<std::uint8_t> good = encodeTable(smallTable());
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
        const char* reason;
    };
    // clang-format off
    const Case cases[] = {
        {"a flipped bit", [](auto& b) { b[40] ^= 0x10; }, "damaged"},
        {"the check itself", [](auto& b) { b.back() ^= 1; }, "damaged"},
        {"cut short", [](auto& b) { b.resize(b.size() - 9); }, "cut short"},
        {"too long", [](auto& b) { b.insert(b.end() - 4, 8, 0); reseal(b); }, "longer"},
        {"header only", [](auto& b) { b.resize(10); }, "too short"},
        {"another magic", [](auto& b) { b[0] = 'X'; reseal(b); }, "not an odds table"},
        {"a later version", [](auto& b) { b[8] = 2; reseal(b); }, "format 2"},
        {"a count that does not fit", [](auto& b) { b[20] = 8; reseal(b); }, "does not add up"},
        {"a chance above 1", [](auto& b) { b[24 + 7] = 0x40; reseal(b); }, "outside 0 to 1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        std::string why;
        EXPECT_FALSE(decodeTable(bytes, why)) << c.what;
        EXPECT_NE(std::string::npos, why.find(c.reason)) << c.what << ": " << why;
    }
}

// The table built into the program is sound and covers the targets up to 10000.
TEST(CoachTableFile, ShippedTableReads) {
    std::string why;
    const auto t = decodeTable(shippedTableBytes(), why);
    ASSERT_TRUE(t) << why;
    EXPECT_EQ(200, t->size);
}

}  // namespace
}  // namespace tarnok::coach
