#include "frontends/terminal/terminal_keys.h"

#include "frontends/terminal/terminal_sequences.h"

namespace tarnok {

namespace {

// Length of a UTF-8 sequence from its first byte; 0 for a byte that cannot start one.
std::size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

KeyDialect keyDialectFor(std::string_view terminalType, bool utf8) {
    KeyDialect dialect;
    dialect.utf8 = utf8;
    dialect.pfKeysOnKeypad = terminalType.substr(0, 5) == "putty";
    return dialect;
}

bool KeyDecoder::next(TerminalKey& key, bool cutOff) {
    while (!pending_.empty()) {
        TerminalKey found;
        std::size_t used = 0;
        const Scan result = scan(pending_, cutOff, found, used);
        if (result == Scan::NeedMore) return false;
        pending_.erase(0, used);
        if (result == Scan::Key) {
            key = found;
            return true;
        }
    }
    return false;
}

KeyDecoder::Scan KeyDecoder::scan(std::string_view bytes, bool cutOff, TerminalKey& key,
                                  std::size_t& used) const {
    if (bytes[0] == '\x1b') return scanEscape(bytes, cutOff, key, used);
    char32_t character = 0;
    const Scan result = scanCharacter(bytes, cutOff, character, used);
    if (result == Scan::Key) key = keyForCharacter(character);
    return result;
}

// Esc alone, Esc that starts a sequence, or Esc put before a key by Alt.
KeyDecoder::Scan KeyDecoder::scanEscape(std::string_view bytes, bool cutOff, TerminalKey& key,
                                        std::size_t& used) const {
    if (bytes.size() == 1) {
        if (!cutOff) return Scan::NeedMore;
        key = keyForCharacter(0x1B);
        used = 1;
        return Scan::Key;
    }
    // Alt with a key that sends a sequence: Esc before the sequence (rxvt, PuTTY).
    std::size_t start = 1;
    if (bytes[1] == '\x1b') {
        if (bytes.size() == 2 && !cutOff) return Scan::NeedMore;
        if (bytes.size() == 2 || (bytes[2] != '[' && bytes[2] != 'O')) {
            key = keyForCharacter(0x1B);  // Esc typed twice
            used = 1;
            return Scan::Key;
        }
        start = 2;
    }
    if (bytes[start] == '[' || bytes[start] == 'O') {
        std::size_t end = 0;
        if (scanControlSequence(bytes, start, cutOff, dialect_, key, end) == SequenceScan::NeedMore)
            return Scan::NeedMore;
        used = end;
        // Cut off after its introducer: no sequence came, only Alt with [ or O.
        const bool introducerOnly = end == start + 1 && key.key == PcKey::None;
        if (introducerOnly) key.character = static_cast<unsigned char>(bytes[start]);
        if (start == 2 || introducerOnly) key.modifiers.alt = true;
        return Scan::Key;
    }
    char32_t character = 0;
    std::size_t length = 0;
    const Scan result = scanCharacter(bytes.substr(1), cutOff, character, length);
    if (result == Scan::NeedMore) return Scan::NeedMore;
    if (result == Scan::Skip) {
        key = keyForCharacter(0x1B);  // what follows is no character: the Esc stands alone
        used = 1;
        return Scan::Key;
    }
    key = keyForCharacter(character);
    key.modifiers.alt = true;
    used = 1 + length;
    return Scan::Key;
}

KeyDecoder::Scan KeyDecoder::scanCharacter(std::string_view bytes, bool cutOff, char32_t& character,
                                           std::size_t& used) const {
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    used = 1;
    if (lead < 0x80 || !dialect_.utf8) {
        character = lead;  // ASCII, or Latin-1 whose codes are Unicode's
        return Scan::Key;
    }
    const std::size_t length = utf8Length(lead);
    if (length == 0) return Scan::Skip;
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return cutOff ? Scan::Skip : Scan::NeedMore;
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) != 0x80) return Scan::Skip;  // the lead alone goes
        value = (value << 6) | (c & 0x3F);
    }
    // Overlong forms and surrogates name no character.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF)) ||
        (value >= 0xD800 && value <= 0xDFFF))
        return Scan::Skip;
    character = value;
    used = length;
    return Scan::Key;
}

std::string keyTextFor(const TerminalKey& key, bool numLock) {
    if (key.key != PcKey::None) return pcKeyText(key.key, key.modifiers, numLock);
    const char32_t c = key.character;
    if (c == 0) return {};  // a key that types nothing, as PuTTY's Num Lock
    return characterKeyText(c, key.modifiers.alt);
}

}  // namespace tarnok
