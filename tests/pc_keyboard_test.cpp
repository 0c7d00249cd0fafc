// The PC keyboard as every frontend names it: the keypad with and without Num Lock, the
// function keys' four codes, Alt with character keys.
#include "screen/pc_keyboard.h"

#include <gtest/gtest.h>

#include "screen/keys.h"

namespace tarnok {
namespace {

struct KeyCase {
    PcKey key;
    PcModifiers modifiers;
    bool numLock;
    std::string text;
};

TEST(PcKeyboardTest, NamedKeysGiveThePcKeyTexts) {
    const PcModifiers none;
    const PcModifiers shift{true, false, false};
    const PcModifiers ctrl{false, true, false};
    const PcModifiers alt{false, false, true};
    const KeyCase cases[] = {
        // Num Lock on: the keypad types what the main keyboard types.
        {PcKey::Keypad0, none, true, "0"},
        {PcKey::Keypad1, none, true, "1"},
        {PcKey::Keypad5, none, true, "5"},
        {PcKey::Keypad9, none, true, "9"},
        {PcKey::KeypadPeriod, none, true, "."},
        {PcKey::KeypadEnter, none, true, kKeyEnter},
        {PcKey::KeypadPlus, none, true, "+"},
        {PcKey::KeypadMinus, none, false, "-"},
        {PcKey::KeypadMultiply, none, false, "*"},
        {PcKey::KeypadDivide, none, true, "/"},
        // Num Lock off: the cursor block printed on the keys.
        {PcKey::Keypad8, none, false, kKeyUp},
        {PcKey::Keypad2, none, false, kKeyDown},
        {PcKey::Keypad4, none, false, kKeyLeft},
        {PcKey::Keypad6, none, false, kKeyRight},
        {PcKey::Keypad7, none, false, kKeyHome},
        {PcKey::Keypad1, none, false, kKeyEnd},
        {PcKey::Keypad9, none, false, kKeyPageUp},
        {PcKey::Keypad3, none, false, kKeyPageDown},
        {PcKey::Keypad0, none, false, kKeyInsert},
        {PcKey::KeypadPeriod, none, false, kKeyDelete},
        {PcKey::Keypad5, none, false, extendedKey(76)},
        {PcKey::KeypadEnter, none, false, kKeyEnter},
        // Shift turns Num Lock round for the keypad's digits.
        {PcKey::Keypad8, shift, true, kKeyUp},
        {PcKey::Keypad8, shift, false, "8"},
        // The cursor block does not follow Num Lock.
        {PcKey::Up, none, true, kKeyUp},
        {PcKey::Delete, none, true, kKeyDelete},
        {PcKey::PageDown, none, true, kKeyPageDown},
        // Function keys: plain, Shift, Ctrl, Alt.
        {PcKey::F1, none, true, functionKey(1)},
        {PcKey::F10, none, true, extendedKey(68)},
        {PcKey::F11, none, true, extendedKey(static_cast<char>(133))},
        {PcKey::F12, none, true, extendedKey(static_cast<char>(134))},
        {PcKey::F1, shift, true, extendedKey(84)},
        {PcKey::F1, ctrl, true, extendedKey(94)},
        {PcKey::F1, alt, true, extendedKey(104)},
        {PcKey::F12, shift, true, extendedKey(static_cast<char>(136))},
        {PcKey::F12, ctrl, true, extendedKey(static_cast<char>(138))},
        {PcKey::F12, alt, true, extendedKey(static_cast<char>(140))},
        // The control keys.
        {PcKey::Enter, none, true, kKeyEnter},
        {PcKey::Escape, none, true, kKeyEsc},
        {PcKey::Backspace, none, true, kKeyBackspace},
        {PcKey::Tab, none, true, kKeyTab},
        {PcKey::Tab, shift, true, extendedKey(15)},
        {PcKey::None, none, true, ""},
        // The cursor block with Ctrl and Alt, the keypad's as well once Num Lock is off.
        {PcKey::Left, ctrl, true, extendedKey(115)},
        {PcKey::Up, ctrl, true, extendedKey(static_cast<char>(141))},
        {PcKey::PageUp, ctrl, true, extendedKey(static_cast<char>(132))},
        {PcKey::Keypad4, ctrl, false, extendedKey(115)},
        {PcKey::Down, alt, true, extendedKey(static_cast<char>(160))},
        {PcKey::Delete, alt, true, extendedKey(static_cast<char>(163))},
        {PcKey::Keypad5, ctrl, false, extendedKey(static_cast<char>(143))},
        // Alt with the control keys and the keypad's signs.
        {PcKey::Escape, alt, true, extendedKey(1)},
        {PcKey::Backspace, alt, true, extendedKey(14)},
        {PcKey::Enter, alt, true, extendedKey(28)},
        {PcKey::KeypadEnter, alt, true, extendedKey(static_cast<char>(166))},
        {PcKey::KeypadPlus, alt, true, extendedKey(78)},
        // A key with no PC counterpart is one extended key all the same.
        {PcKey::Unknown, none, true, kKeyUnknown},
        {PcKey::Unknown, alt, false, kKeyUnknown},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "key " << static_cast<int>(c.key) << " numLock " << c.numLock);
        EXPECT_EQ(pcKeyText(c.key, c.modifiers, c.numLock), c.text);
    }
}

TEST(PcKeyboardTest, AltWithACharacterKeyIsItsScanCode) {
    const std::pair<char, int> cases[] = {
        {'q', 16},  {'Q', 16},  {'w', 17},  {'p', 25},  {'a', 30},  {'s', 31},  {'l', 38},
        {'z', 44},  {'c', 46},  {'C', 46},  {'m', 50},  {'1', 120}, {'9', 128}, {'0', 129},
        {'-', 130}, {'=', 131}, {'!', 120}, {'+', 131}, {'[', 26},  {'}', 27},  {';', 39},
        {'\'', 40}, {'~', 41},  {'|', 43},  {',', 51},  {'>', 52},  {'/', 53},
    };
    for (const auto& [character, scanCode] : cases) {
        SCOPED_TRACE(character);
        EXPECT_EQ(altKeyText(character), extendedKey(static_cast<char>(scanCode)));
    }
    EXPECT_EQ(altKeyText('\x1b'), "");
    EXPECT_EQ(altKeyText(' '), "");
}

// What every frontend gives for a character key, typed or with Alt.
TEST(PcKeyboardTest, CharacterKeysGiveTheirTextOrTheUnknownKey) {
    const struct {
        char32_t character;
        bool alt;
        std::string text;
    } cases[] = {
        {U'a', false, "a"},
        {U'~', false, "~"},
        {U'\x01', false, "\x01"},         // Ctrl-A
        {U'\u00e4', false, "\x84"},       // a with diaeresis, code page 437
        {U'\u2591', false, "\xb0"},       // a shade block
        {U'\u20ac', false, kKeyUnknown},  // the euro sign, which the PC never had
        {U'\u65e5', false, kKeyUnknown},
        {U' ', false, " "},
        {U' ', true, " "},  // Alt-Space is a space, as on a PC
        {U'q', true, extendedKey(16)},
        {U'!', true, extendedKey(120)},
        {U'\x01', true, kKeyUnknown},    // Alt with a control code
        {U'\u00e4', true, kKeyUnknown},  // Alt with a key the US keyboard lacks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "U+" << std::hex << static_cast<int>(c.character)
                                          << (c.alt ? " with Alt" : ""));
        EXPECT_EQ(characterKeyText(c.character, c.alt), c.text);
    }
}

}  // namespace
}  // namespace tarnok
