// The escape sequences that terminals send for keys that are not characters: xterm and its
// followers (tmux, screen, VTE, PuTTY) in both cursor and keypad modes, rxvt's own modifier
// forms, the Linux console's function keys, and the CSI u form of newer terminals.
#include "frontends/terminal/terminal_sequences.h"

#include <array>

namespace tarnok {

namespace {

// A sequence longer than this is no key any terminal sends; it is cut there.
constexpr std::size_t kLongestSequence = 32;
constexpr int kMissing = -1;

struct Sequence {
    char introducer = 0;         // '[' or 'O'
    bool privateMarker = false;  // '<' '=' '>' '?': reports and private forms, no keys
    bool intermediate = false;   // a byte 0x20-0x2F before the final
    std::array<int, 4> params{kMissing, kMissing, kMissing, kMissing};
    std::size_t count = 0;  // parameters given
    bool tooMany = false;
    char final = 0;
};

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8 (taken as Alt).
PcModifiers modifiersFrom(int parameter) {
    if (parameter < 2) return {};
    const int bits = parameter - 1;
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

TerminalKey named(PcKey key, PcModifiers modifiers = {}) {
    return {key, modifiers, 0};
}

// The key of a character code with modifiers, as CSI u and xterm's modifyOtherKeys give it.
TerminalKey characterWithModifiers(int code, PcModifiers modifiers) {
    if (code <= 0 || code > 0x10FFFF) return named(PcKey::Unknown);
    char32_t character = static_cast<char32_t>(code);
    if (modifiers.shift && character >= 'a' && character <= 'z') character -= 'a' - 'A';
    if (modifiers.ctrl && character >= '@' && character <= 0x7F)
        character &= 0x1F;  // Ctrl with a letter or @ [ \ ] ^ _: its control code
    TerminalKey key = keyForCharacter(character);
    if (key.key != PcKey::None) {
        key.modifiers = modifiers;
    } else {
        key.modifiers.alt = modifiers.alt;
    }
    return key;
}

// The keys of the VT220 editing block and function keys, CSI number ~.
PcKey tildeKey(int number) {
    switch (number) {
        case 1:
        case 7:  // rxvt
            return PcKey::Home;
        case 2:
            return PcKey::Insert;
        case 3:
            return PcKey::Delete;
        case 4:
        case 8:  // rxvt
            return PcKey::End;
        case 5:
            return PcKey::PageUp;
        case 6:
            return PcKey::PageDown;
        case 23:
            return PcKey::F11;
        case 24:
            return PcKey::F12;
        default:
            break;
    }
    // F1-F5 at 11-15, F6-F10 at 17-21: the gap is the VT220's.
    if (number >= 11 && number <= 15)
        return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 11);
    if (number >= 17 && number <= 21)
        return static_cast<PcKey>(static_cast<int>(PcKey::F6) + number - 17);
    return PcKey::Unknown;  // F13 and beyond, paste marks and the like
}

// The keys named by a final letter alone, in CSI and SS3 alike.
PcKey letterKey(char final) {
    switch (final) {
        case 'A':
            return PcKey::Up;
        case 'B':
            return PcKey::Down;
        case 'C':
            return PcKey::Right;
        case 'D':
            return PcKey::Left;
        case 'H':
            return PcKey::Home;
        case 'F':
            return PcKey::End;
        case 'E':  // the keypad's 5 without Num Lock, xterm and VTE
            return PcKey::Keypad5;
        case 'P':
            return PcKey::F1;
        case 'Q':
            return PcKey::F2;
        case 'R':
            return PcKey::F3;
        case 'S':
            return PcKey::F4;
        default:
            return PcKey::Unknown;
    }
}

// rxvt's shifted arrows (CSI a-d) and Ctrl arrows (SS3 a-d).
PcKey rxvtArrow(char final) {
    return letterKey(static_cast<char>(final - 'a' + 'A'));
}

TerminalKey csiKey(const Sequence& s, const KeyDialect&) {
    if (s.privateMarker) return named(PcKey::Unknown);
    const int first = s.params[0];
    const PcModifiers modifiers = modifiersFrom(s.params[1]);
    switch (s.final) {
        case '~':
            if (s.intermediate) break;
            if (first == 27 && s.count == 3) return characterWithModifiers(s.params[2], modifiers);
            return named(tildeKey(first), modifiers);
        case '$':  // rxvt: Shift
        case '^':  // rxvt: Ctrl
        case '@':  // rxvt: Ctrl and Shift
            return named(tildeKey(first), {s.final != '^', s.final != '$', false});
        case 'u':
            return characterWithModifiers(first, modifiers);
        case 'Z':
            return named(PcKey::Tab, {true, false, false});
        case 'G':  // the keypad's 5 without Num Lock, Linux console and PuTTY
            return named(PcKey::Keypad5, modifiers);
        case 'a':
        case 'b':
        case 'c':
        case 'd':
            return named(rxvtArrow(s.final), {true, false, false});
        default:
            break;
    }
    if (s.intermediate) return named(PcKey::Unknown);
    return named(letterKey(s.final), modifiers);
}

// The keypad in application mode and the keys that share SS3 with it.
PcKey keypadKey(char final, const KeyDialect& dialect) {
    if (final >= 'p' && final <= 'y')
        return static_cast<PcKey>(static_cast<int>(PcKey::Keypad0) + (final - 'p'));
    switch (final) {
        case 'M':
            return PcKey::KeypadEnter;
        case 'j':
            return PcKey::KeypadMultiply;
        case 'k':
        case 'l':  // the VT220's keypad comma, where PuTTY and xterm put the PC's +
            return PcKey::KeypadPlus;
        case 'm':
            return PcKey::KeypadMinus;
        case 'n':
            return PcKey::KeypadPeriod;
        case 'o':
            return PcKey::KeypadDivide;
        case 'I':
            return PcKey::Tab;
        default:
            break;
    }
    if (dialect.pfKeysOnKeypad) {
        switch (final) {
            case 'P':
                return PcKey::None;  // Num Lock itself: it types nothing
            case 'Q':
                return PcKey::KeypadDivide;
            case 'R':
                return PcKey::KeypadMultiply;
            case 'S':
                return PcKey::KeypadMinus;
            default:
                break;
        }
    }
    return PcKey::Unknown;
}

TerminalKey ss3Key(const Sequence& s, const KeyDialect& dialect) {
    if (s.privateMarker || s.intermediate) return named(PcKey::Unknown);
    // xterm puts the modifier as the last parameter: SS3 2 P, or SS3 1 ; 5 P.
    const PcModifiers modifiers = modifiersFrom(s.count ? s.params[s.count - 1] : kMissing);
    if (s.final == ' ') return characterWithModifiers(' ', modifiers);
    if (s.final == 'X') return characterWithModifiers('=', modifiers);  // the keypad's =
    if (s.final >= 'a' && s.final <= 'd') return named(rxvtArrow(s.final), {false, true, false});
    const PcKey keypad = keypadKey(s.final, dialect);
    if (keypad != PcKey::Unknown) return named(keypad, modifiers);
    return named(letterKey(s.final), modifiers);
}

}  // namespace

TerminalKey keyForCharacter(char32_t character) {
    switch (character) {
        case '\r':
        case '\n':
            return named(PcKey::Enter);
        case 8:
        case 127:
            return named(PcKey::Backspace);
        case '\t':
            return named(PcKey::Tab);
        case 0x1B:
            return named(PcKey::Escape);
        case 0:  // what terminals send for Ctrl-Space (and Ctrl-@), a space on the PC
            return {PcKey::None, {false, true, false}, U' '};
        default:
            return {PcKey::None, {}, character};
    }
}

SequenceScan scanControlSequence(std::string_view bytes, std::size_t start, bool cutOff,
                                 const KeyDialect& dialect, TerminalKey& key, std::size_t& end) {
    Sequence s;
    s.introducer = bytes[start];
    std::size_t i = start + 1;
    // The Linux console's F1-F5: CSI [ A..E.
    if (s.introducer == '[' && i < bytes.size() && bytes[i] == '[') {
        if (i + 1 >= bytes.size()) {
            if (!cutOff) return SequenceScan::NeedMore;
            key = named(PcKey::Unknown);
            end = i + 1;
            return SequenceScan::Key;
        }
        const char f = bytes[i + 1];
        key =
            named(f >= 'A' && f <= 'E' ? static_cast<PcKey>(static_cast<int>(PcKey::F1) + (f - 'A'))
                                       : PcKey::Unknown);
        end = i + 2;
        return SequenceScan::Key;
    }
    bool inNumber = false;
    for (; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (i - start > kLongestSequence || c < 0x20 || c > 0x7E) {
            // Broken off by a byte that no sequence holds (or far too long): what came is
            // one unknown key, and the byte starts the next.
            key = named(PcKey::Unknown);
            end = i;
            return SequenceScan::Key;
        }
        const bool rxvtModifier = s.introducer == '[' && c == '$' && inNumber;
        if (c >= '0' && c <= '9' && !s.intermediate) {
            if (!inNumber) {
                // A parameter beyond the ones any key has makes the sequence no key.
                if (s.count < s.params.size())
                    s.params[s.count++] = 0;
                else
                    s.tooMany = true;
            }
            inNumber = true;
            int& p = s.params[s.count - 1];
            if (!s.tooMany && p < 100000) p = p * 10 + (c - '0');
        } else if (c == ';' || c == ':') {
            if (!inNumber) {
                if (s.count < s.params.size())
                    s.params[s.count++] = kMissing;
                else
                    s.tooMany = true;
            }
            inNumber = false;
        } else if (c >= 0x3C && c <= 0x3F) {
            s.privateMarker = true;
        } else if (c >= 0x20 && c <= 0x2F && !rxvtModifier && !(s.introducer == 'O' && c == ' ')) {
            s.intermediate = true;
        } else {
            s.final = static_cast<char>(c);
            end = i + 1;
            key = s.tooMany             ? named(PcKey::Unknown)
                  : s.introducer == '[' ? csiKey(s, dialect)
                                        : ss3Key(s, dialect);
            return SequenceScan::Key;
        }
    }
    if (!cutOff) return SequenceScan::NeedMore;
    end = bytes.size();
    key = end == start + 1 ? named(PcKey::None) : named(PcKey::Unknown);
    return SequenceScan::Key;
}

}  // namespace tarnok
