#pragma once

#include <cstdint>

namespace tarnok {

// Unicode code point of each code page 437 glyph, the control codes included, so that a
// cell holding 16 shows as the arrow the PC would show and not as a control character.
char32_t cp437ToUnicode(std::uint8_t code);

// UTF-8 bytes of one code page 437 glyph.
const char* cp437ToUtf8(std::uint8_t code);

}  // namespace tarnok
