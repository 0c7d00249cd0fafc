#include "frontends/terminal/terminal_keys.h"

#include <curses.h>

#include "screen/cp437.h"
#include "screen/keys.h"

namespace tarnok {

namespace {

struct ExtraSequence {
    const char* bytes;
    int key;
};

// Normal cursor mode, VT220 editing keys, rxvt and Linux console function keys, keypad Enter.
constexpr ExtraSequence kExtraSequences[] = {
    {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},   {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},   {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},    {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},  {"\x1b[4~", KEY_END},    {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE},  {"\x1b[6~", KEY_NPAGE},
    {"\x1bOM", KEY_ENTER},  {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},    {"\x1bOR", KEY_F(3)},
    {"\x1bOS", KEY_F(4)},   {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)},  {"\x1b[13~", KEY_F(3)},
    {"\x1b[14~", KEY_F(4)}, {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)},  {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)}, {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)}, {"\x1b[[A", KEY_F(1)},
    {"\x1b[[B", KEY_F(2)},  {"\x1b[[C", KEY_F(3)},  {"\x1b[[D", KEY_F(4)},   {"\x1b[[E", KEY_F(5)},
};

// Scan code of the PC key that a curses key code stands for; 0 for none.
char scanCodeFor(unsigned key) {
    if (key >= static_cast<unsigned>(KEY_F(1)) && key <= static_cast<unsigned>(KEY_F(10)))
        return static_cast<char>(59 + (key - KEY_F(1)));
    switch (key) {
        case KEY_UP:
            return 'H';
        case KEY_DOWN:
            return 'P';
        case KEY_LEFT:
            return 'K';
        case KEY_RIGHT:
            return 'M';
        case KEY_IC:
            return 'R';
        case KEY_DC:
            return 'S';
        case KEY_HOME:
        case KEY_A1:    // keypad 7 without Num Lock
        case KEY_FIND:  // where a VT220 has Home
            return 'G';
        case KEY_END:
        case KEY_C1:      // keypad 1
        case KEY_SELECT:  // where a VT220 has End
            return 'O';
        case KEY_PPAGE:
        case KEY_A3:  // keypad 9
            return 'I';
        case KEY_NPAGE:
        case KEY_C3:  // keypad 3
            return 'Q';
        case KEY_BTAB:
            return 15;  // Shift-Tab
        default:
            return 0;
    }
}

// The code page 437 code of a character typed outside ASCII, or 0 when it has none.
int cp437CodeFor(unsigned character) {
    for (int code = 128; code < 255; ++code)
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == character) return code;
    return 0;
}

}  // namespace

void defineExtraKeySequences() {
    for (const ExtraSequence& extra : kExtraSequences)
        if (key_defined(extra.bytes) == 0) define_key(extra.bytes, extra.key);
}

std::string keyTextFor(bool isKeyCode, unsigned value) {
    if (isKeyCode) {
        if (value == static_cast<unsigned>(KEY_ENTER)) return kKeyEnter;
        if (value == static_cast<unsigned>(KEY_BACKSPACE)) return kKeyBackspace;
        const char scanCode = scanCodeFor(value);
        return scanCode ? extendedKey(scanCode) : std::string{};
    }
    switch (value) {
        case '\r':
        case '\n':
            return kKeyEnter;
        case 8:
        case 127:
            return kKeyBackspace;
        case 0:
            return {};  // Ctrl-Space: no PC key text
        default:
            break;
    }
    if (value < 127) return std::string(1, static_cast<char>(value));
    const int code = cp437CodeFor(value);
    return code ? std::string(1, static_cast<char>(code)) : std::string{};
}

}  // namespace tarnok
