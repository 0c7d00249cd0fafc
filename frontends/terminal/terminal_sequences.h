#pragma once

#include <cstddef>
#include <string_view>

#include "frontends/terminal/terminal_keys.h"

namespace tarnok {

// How a look at an escape sequence ended: a key, or the sequence is not complete yet.
enum class SequenceScan { Key, NeedMore };

// Reads the control sequence that starts at bytes[start] with its introducer ('[' for CSI,
// 'O' for SS3; the ESC before it is not part of bytes[start..]). On Key, `end` is the index
// just past it and key is what it names: PcKey::Unknown for a well-formed sequence that
// names no key the game knows, or for one broken off by a byte that cannot be part of it.
// With cutOff a sequence not complete yet is taken as it stands: the introducer alone is
// left to the caller (end == start + 1 and key.key == None), anything longer is unknown.
SequenceScan scanControlSequence(std::string_view bytes, std::size_t start, bool cutOff,
                                 const KeyDialect& dialect, TerminalKey& key, std::size_t& end);

// The key a character names by itself: Enter, Backspace, Tab, Esc for their control codes,
// otherwise the character.
TerminalKey keyForCharacter(char32_t character);

}  // namespace tarnok
