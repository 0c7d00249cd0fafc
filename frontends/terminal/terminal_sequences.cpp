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
    char marker = 0;             // which of them came first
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

// The keys that the kitty keyboard protocol gives codes of their own in the Private Use Area.
TerminalKey kittyFunctionalKey(int code, PcModifiers modifiers) {
    // clang-format off
    // The keypad from 57399 on: 0-9 . / * - + Enter = , then its keys without Num Lock.
    static constexpr PcKey kKeypad[] = {
        PcKey::Keypad0, PcKey::Keypad1, PcKey::Keypad2, PcKey::Keypad3, PcKey::Keypad4,
        PcKey::Keypad5, PcKey::Keypad6, PcKey::Keypad7, PcKey::Keypad8, PcKey::Keypad9,
        PcKey::KeypadPeriod, PcKey::KeypadDivide, PcKey::KeypadMultiply, PcKey::KeypadMinus,
        PcKey::KeypadPlus, PcKey::KeypadEnter, PcKey::None /* = */, PcKey::KeypadPlus /* , */,
        PcKey::Keypad4, PcKey::Keypad6, PcKey::Keypad8, PcKey::Keypad2, PcKey::Keypad9,
        PcKey::Keypad3, PcKey::Keypad7, PcKey::Keypad1, PcKey::Keypad0, PcKey::KeypadPeriod,
        PcKey::Keypad5,
    };
    // clang-format on
    constexpr int kKeypadFirst = 57399;
    constexpr int kKeypadEqual = 57415;
    constexpr int kKeypadLast = 57427;
    if (code == kKeypadEqual) return characterWithModifiers('=', modifiers);
    if (code >= kKeypadFirst && code <= kKeypadLast)
        return named(kKeypad[code - kKeypadFirst], modifiers);
    // Caps Lock, Scroll Lock, Num Lock and the modifier keys themselves (57358-57360 and
    // 57441-57454), reported alone as keys: they type nothing.
    if ((code >= 57358 && code <= 57360) || (code >= 57441 && code <= 57454)) return {};
    return named(PcKey::Unknown);  // F13 and beyond, media keys and the like
}

// One decimal number of a CSI u field, or kMissing when it has none.
int fieldNumber(std::string_view field) {
    if (field.empty() || field.size() > 7) return kMissing;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return kMissing;
        value = value * 10 + (c - '0');
    }
    return value;
}

// CSI u: the kitty keyboard protocol's key code[:shifted[:base]] ; modifiers[:event] ; text
// (code points separated by ':'), of which older forms (fixterms, xterm's formatOtherKeys)
// give the first two; and with '?' the protocol's answer to its query.
TerminalKey csiUKey(std::string_view body, char marker) {
    if (marker == '?') {
        TerminalKey answer;
        answer.kittyAnswer = true;
        return answer;
    }
    if (marker != 0) return named(PcKey::Unknown);
    std::string_view fields[3];
    std::size_t count = 0;
    for (std::size_t from = 0; count < 3;) {
        const std::size_t semicolon = body.find(';', from);
        fields[count++] =
            body.substr(from, semicolon == std::string_view::npos ? semicolon : semicolon - from);
        if (semicolon == std::string_view::npos) break;
        from = semicolon + 1;
    }
    const auto first = [](std::string_view field) { return field.substr(0, field.find(':')); };
    const int code = fieldNumber(first(fields[0]));
    const int modifierField = count > 1 ? fieldNumber(first(fields[1])) : kMissing;
    // Bits beyond Shift, Alt, Ctrl and Super (Caps Lock 64, Num Lock 128) say nothing of the key.
    const PcModifiers modifiers =
        modifiersFrom(modifierField < 2 ? modifierField : ((modifierField - 1) & 15) + 1);
    if (code >= 57344 && code <= 63743) return kittyFunctionalKey(code, modifiers);
    // The text the key typed, where the terminal gives it, is what the layout and Shift made.
    const int text = count > 2 ? fieldNumber(first(fields[2])) : kMissing;
    TerminalKey key;
    if (text > 0 && !modifiers.ctrl) {
        key = keyForCharacter(static_cast<char32_t>(text));
        if (key.key == PcKey::None) key.modifiers.alt = modifiers.alt;
    } else {
        key = characterWithModifiers(code, modifiers);
    }
    key.byCode = true;
    return key;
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
            if (!s.privateMarker) s.marker = static_cast<char>(c);
            s.privateMarker = true;
        } else if (c >= 0x20 && c <= 0x2F && !rxvtModifier && !(s.introducer == 'O' && c == ' ')) {
            s.intermediate = true;
        } else {
            s.final = static_cast<char>(c);
            end = i + 1;
            const std::string_view body = bytes.substr(start + 1, i - start - 1);
            if (s.introducer == '[' && s.final == 'u' && !s.intermediate)
                key = csiUKey(body, s.privateMarker ? s.marker : 0);
            else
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
