#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "screen/pc_keyboard.h"

namespace tarnok {

// One key press as the terminal's bytes name it, before Num Lock makes it a key text.
struct TerminalKey {
    PcKey key = PcKey::None;  // None: a character key, given in character
    PcModifiers modifiers;
    char32_t character = 0;
    // No key: the terminal's answer to the query of the kitty keyboard protocol (CSI ? u),
    // which says that it speaks it.
    bool kittyAnswer = false;
    // Named by its key code (CSI u) rather than sent as the character: a Ctrl-C so named has
    // not been through the terminal's line discipline, which would have made it a signal.
    bool byCode = false;
};

// How the terminal's keypad and function keys are to be read where terminals disagree.
struct KeyDialect {
    bool utf8 = true;  // characters beyond ASCII come as UTF-8, else as Latin-1 bytes
    // PuTTY's keypad in application mode sends Num Lock / * - as ESC O P..S, which other
    // terminals send for F1-F4.
    bool pfKeysOnKeypad = false;
};

// The dialect that a terminal type speaks.
KeyDialect keyDialectFor(std::string_view terminalType, bool utf8);

// Turns the bytes a terminal sends into key presses: plain characters, the escape sequences
// of xterm, tmux, screen, VTE, PuTTY, rxvt and the Linux console (cursor and keypad keys in
// both modes, function keys, modifiers), and Esc followed by a key as Alt with that key.
// A sequence it does not know is one unknown key, never Esc and loose characters; a sequence
// cut off is held until more bytes come or its wait (the Esc delay) is over.
class KeyDecoder {
  public:
    explicit KeyDecoder(KeyDialect dialect = {}) : dialect_(dialect) {}

    void feed(std::string_view bytes) { pending_.append(bytes); }
    // Takes the next whole key press from what was fed; false when there is none. With
    // cutOff the bytes held are taken as they stand, however incomplete.
    bool next(TerminalKey& key, bool cutOff = false);
    // Bytes of a key press not yet whole are held.
    bool holding() const { return !pending_.empty(); }
    std::size_t held() const { return pending_.size(); }
    void clear() { pending_.clear(); }

  private:
    // How a look at the bytes ended: a key of `used` bytes, more bytes needed, or bytes that
    // make no key at all (skipped).
    enum class Scan { Key, NeedMore, Skip };
    Scan scan(std::string_view bytes, bool cutOff, TerminalKey& key, std::size_t& used) const;
    Scan scanEscape(std::string_view bytes, bool cutOff, TerminalKey& key, std::size_t& used) const;
    Scan scanCharacter(std::string_view bytes, bool cutOff, char32_t& character,
                       std::size_t& used) const;

    KeyDialect dialect_;
    std::string pending_;
};

// The game's key text for a key press under the given Num Lock state: a key the PC has no
// text for (a character code page 437 lacks, Alt with one) is the unknown extended key; ""
// only for a key that types nothing (PuTTY's Num Lock).
std::string keyTextFor(const TerminalKey& key, bool numLock);

}  // namespace tarnok
