#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tarnok {

// Unicode code point of each code page 437 glyph, the control codes included, so that a
// cell holding 16 shows as the arrow the PC would show and not as a control character.
char32_t cp437ToUnicode(std::uint8_t code);

// UTF-8 bytes of one code page 437 glyph.
const char* cp437ToUtf8(std::uint8_t code);

// The code page 437 code (128-254) of a character typed outside ASCII, or 0 when the PC
// had no such character.
int typedCp437Code(char32_t character);

// Decodes one UTF-8 character at bytes[at] into character; returns its length in bytes, or
// 0 when it is malformed or cut short.
std::size_t decodeUtf8(std::span<const std::uint8_t> bytes, std::size_t at, char32_t& character);

}  // namespace tarnok
