#pragma once

#include <string>

#include "screen/text_screen.h"

namespace tarnok::testing {

// Compares the visible page with tests/fixtures/<name>.txt cell by cell: 25 rows of glyphs,
// then 25 rows of foreground codes (0-f, g-v blinking). With TARNOK_UPDATE_FIXTURES=1 in the
// environment the fixture is written instead. Returns "" when they match, else the first
// differences.
std::string compareWithFixture(const TextScreen& s, const std::string& name);

}  // namespace tarnok::testing

#define EXPECT_SCREEN(screen, name) \
    EXPECT_EQ("", ::tarnok::testing::compareWithFixture((screen), (name)))
