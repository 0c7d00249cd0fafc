// Key decoding of the terminal backend from the raw bytes a terminal sends: curses runs on
// a pipe that the test writes to, as an xterm-256color would.
#include "frontends/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screen/keys.h"
#include "tests/terminal/key_texts.h"
#include "tests/terminal/piped_terminal.h"
#include "tests/terminal/tmux_pane.h"

namespace tarnok {
namespace {

using testing::ext;
using testing::shown;

using testing::PipedTerminal;

// Each case's bytes in one write, under the Num Lock state the game has chosen. The keypad
// cases are what xterm, tmux, screen, VTE and PuTTY send in application mode (the mode the
// backend asks for) and, with the terminal's own Num Lock off, in normal mode.
TEST(TerminalKeys, RawInputBecomesKeyTexts) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    constexpr bool on = true;
    constexpr bool off = false;
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        bool numLock;
        std::vector<std::string> keys;
    } cases[] = {
        {"arrows, normal mode",
         "\x1b[A\x1b[B\x1b[D\x1b[C",
         on,
         {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
        {"arrows, application mode",
         "\x1bOA\x1bOB\x1bOD\x1bOC",
         on,
         {kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
        {"insert and delete", "\x1b[2~\x1b[3~", on, {kKeyInsert, kKeyDelete}},
        {"home and end, all forms",
         "\x1bOH\x1b[F\x1b[1~\x1b[4~\x1b[H\x1bOF\x1b[7~\x1b[8~",
         on,
         {kKeyHome, kKeyEnd, kKeyHome, kKeyEnd, kKeyHome, kKeyEnd, kKeyHome, kKeyEnd}},
        {"page up and down", "\x1b[5~\x1b[6~", on, {kKeyPageUp, kKeyPageDown}},
        {"F1 F4 F5 F10",
         "\x1bOP\x1bOS\x1b[15~\x1b[21~",
         on,
         {functionKey(1), functionKey(4), functionKey(5), functionKey(10)}},
        {"F11 and F12", "\x1b[23~\x1b[24~", on, {ext(133), ext(134)}},
        {"rxvt and Linux console F1", "\x1b[11~\x1b[[A\x1b[[E", on,
         {functionKey(1), functionKey(1), functionKey(5)}},
        {"function keys with Shift, Ctrl, Alt",
         "\x1b[1;2P\x1b[15;5~\x1b[21;3~\x1b[24;2~\x1bO2Q",
         on,
         {ext(84), ext(98), ext(113), ext(136), ext(85)}},
        {"Enter as CR, LF and keypad Enter", "\r\n\x1bOM", on, {kKeyEnter, kKeyEnter, kKeyEnter}},
        {"Backspace as DEL and BS", "\x7f\b", on, {kKeyBackspace, kKeyBackspace}},
        {"Tab and Shift-Tab", "\t\x1b[Z", on, {kKeyTab, ext(15)}},
        {"lone Esc", "\x1b", on, {kKeyEsc}},
        {"two Escs", "\x1b\x1b", on, {kKeyEsc, kKeyEsc}},
        {"printable characters", "rS5 ~", on, {"r", "S", "5", " ", "~"}},
        {"letters then an arrow", "ab\x1b[A", on, {"a", "b", kKeyUp}},
        {"a letter with an accent becomes its code page 437 code", "\xc3\xa4", on, {"\x84"}},
        {"a character code page 437 lacks is a key all the same", "\xe2\x82\xac", on,
         {kKeyUnknown}},
        {"Ctrl-Space (NUL) and Alt-Space are a space, as on a PC", std::string("\0\x1b \x1b\0", 5),
         on, {" ", " ", " "}},
        {"Alt with a key the PC has no Alt code for", "\x1b\x01\x1b\xc3\xa4", on,
         {kKeyUnknown, kKeyUnknown}},
        {"a broken UTF-8 character gives nothing", "\xc3" "a\xff", on, {"a"}},
        // The keypad in application mode, Num Lock on: what the main keyboard types.
        {"keypad digits, application mode",
         "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
         on,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {"keypad signs, application mode",
         "\x1bOn\x1bOk\x1bOm\x1bOj\x1bOo\x1bOl\x1bOM",
         on,
         {".", "+", "-", "*", "/", "+", kKeyEnter}},
        {"keypad 5000 Enter, normal mode", "5000\r", on, {"5", "0", "0", "0", kKeyEnter}},
        {"keypad 5 of a terminal whose Num Lock is off", "\x1b[E\x1bOE\x1b[G", on, {"5", "5", "5"}},
        {"Shift with a keypad digit reverses Num Lock", "\x1bO2x", on, {kKeyUp}},
        // Num Lock off: the keypad is the cursor block printed on its keys.
        {"keypad 8 and 2 without Num Lock", "\x1bOx\x1bOr", off, {kKeyUp, kKeyDown}},
        {"keypad 7 1 9 3 without Num Lock",
         "\x1bOw\x1bOq\x1bOy\x1bOs",
         off,
         {kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown}},
        {"keypad 4 6 0 . 5 without Num Lock",
         "\x1bOt\x1bOv\x1bOp\x1bOn\x1bOu\x1b[E",
         off,
         {kKeyLeft, kKeyRight, kKeyInsert, kKeyDelete, ext(76), ext(76)}},
        {"keypad signs do not follow Num Lock", "\x1bOk\x1bOM", off, {"+", kKeyEnter}},
        {"main keyboard digits do not follow Num Lock", "82", off, {"8", "2"}},
        // Alt: one extended key with the PC scan code, however the terminal says it.
        {"Alt with letters and digits", "\x1bq\x1b" "C\x1b" "1", on, {ext(16), ext(46), ext(120)}},
        {"Alt with Enter and Backspace", "\x1b\r\x1b\x7f", on, {ext(28), ext(14)}},
        {"Alt with an arrow: Esc before it, or xterm's modifier",
         "\x1b\x1b[A\x1b[1;3B\x1b[1;9D",
         on,
         {ext(152), ext(160), ext(155)}},
        {"Ctrl with arrows and Home, xterm and rxvt",
         "\x1b[1;5D\x1b[1;5C\x1bOd\x1b[1;5H",
         on,
         {ext(115), ext(116), ext(115), ext(119)}},
        {"Alt and Ctrl with characters, CSI u and modifyOtherKeys",
         "\x1b[113;3u\x1b[27;3;99~\x1b[97;5u",
         on,
         {ext(16), ext(46), "\x01"}},
        {"shifted arrows are the arrows, as on a PC", "\x1b[1;2A\x1b[a", on, {kKeyUp, kKeyUp}},
        // Sequences the game has no key for: one unknown extended key each, never Esc and
        // the sequence's letters.
        {"F13 and a paste mark are unknown keys", "\x1b[25~\x1b[200~", on, {kKeyUnknown, kKeyUnknown}},
        {"a lone ESC [ M does not swallow the next keys", "\x1b[M123", on,
         {kKeyUnknown, "1", "2", "3"}},
        {"an unknown sequence then a digit", "\x1b[99x1", on, {kKeyUnknown, "1"}},
        {"mouse and focus reports", "\x1b[<0;10;5M\x1b[I", on, {kKeyUnknown, kKeyUnknown}},
        {"a sequence broken off by a new one", "\x1b[1;\x1b[A", on, {kKeyUnknown, kKeyUp}},
        {"more parameters than any key has", "\x1b[1;;;;;;;;1111;;;;11111111111^", on,
         {kKeyUnknown}},
        // Cut off: after the Esc delay, what has come counts as it stands.
        {"Esc [ cut off is Alt-[", "\x1b[", on, {ext(26)}},
        {"Esc O cut off is Alt-O", "\x1bO", on, {ext(24)}},
        {"a longer sequence cut off is one unknown key", "\x1b[1;5", on, {kKeyUnknown}},
    };
    // clang-format on
    for (const auto& c : cases) {
        terminal.backend()->setNumLock(c.numLock);
        EXPECT_EQ(shown(c.keys), shown(terminal.keysFor(c.bytes))) << c.name;
    }
}

// The kitty keyboard protocol, as the backend turns it on (disambiguation, every key as a
// code, with its text): the keypad's own codes, whatever the desktop's Num Lock (its bit,
// 128, is in the modifiers when on, and the keys without it have codes of their own), follow
// the game's; every other key is what it typed.
TEST(TerminalKeys, TheKittyProtocolsKeypadFollowsTheGamesNumLock) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    constexpr bool on = true;
    constexpr bool off = false;
    // clang-format off
    const struct {
        const char* name;
        std::string bytes;
        bool numLock;
        std::vector<std::string> keys;
    } cases[] = {
        {"keypad digits, both Num Locks on",
         "\x1b[57399;129;48u\x1b[57400;129;49u\x1b[57404;129;53u\x1b[57408;129;57u",
         on, {"0", "1", "5", "9"}},
        {"keypad 8 and 2 with the desktop's Num Lock on, the game's off",
         "\x1b[57407;129;56u\x1b[57401;129;50u", off, {kKeyUp, kKeyDown}},
        {"keypad 8 and 2 with the desktop's Num Lock off, the game's on",
         "\x1b[57419u\x1b[57420u", on, {"8", "2"}},
        {"the keypad's cursor block, the desktop's Num Lock off, the game's on",
         "\x1b[57417u\x1b[57418u\x1b[57423u\x1b[57424u\x1b[57421u\x1b[57422u\x1b[57425u\x1b[57426u\x1b[57427u",
         on, {"4", "6", "7", "1", "9", "3", "0", ".", "5"}},
        {"the same, both off",
         "\x1b[57417u\x1b[57424u\x1b[57425u\x1b[57426u\x1b[57427u",
         off, {kKeyLeft, kKeyEnd, kKeyInsert, kKeyDelete, ext(76)}},
        {"Shift with a keypad digit reverses the game's Num Lock", "\x1b[57407;130u", on, {kKeyUp}},
        {"keypad signs and Enter, either way",
         "\x1b[57409;129;46u\x1b[57410;129;47u\x1b[57411;129;42u\x1b[57412;129;45u"
         "\x1b[57413;129;43u\x1b[57414;129u\x1b[57415;129;61u",
         off, {kKeyDelete, "/", "*", "-", "+", kKeyEnter, "="}},
        {"main keyboard digits do not follow Num Lock", "\x1b[56;;56u\x1b[50;129;50u", off, {"8", "2"}},
        {"characters as typed, Shift and Caps Lock made",
         "\x1b[97;;97u\x1b[97;2;65u\x1b[49;2;33u\x1b[97;65;65u\x1b[228;;228u",
         on, {"a", "A", "!", "A", "\x84"}},
        {"Enter, Backspace, Tab, Shift-Tab and Esc, at once",
         "\x1b[13u\x1b[127u\x1b[9u\x1b[9;2u\x1b[27u", on,
         {kKeyEnter, kKeyBackspace, kKeyTab, ext(15), kKeyEsc}},
        {"Ctrl and Alt with characters", "\x1b[97;5u\x1b[113;3u", on, {"\x01", ext(16)}},
        {"arrows and function keys keep their forms", "\x1b[A\x1b[1;5D\x1b[15~", on,
         {kKeyUp, ext(115), functionKey(5)}},
        {"modifier and lock keys alone type nothing",
         "\x1b[57441u\x1b[57442;2u\x1b[57360;129u\x1b[57358u" "x", on, {"x"}},
        {"a key the PC lacks is an unknown key", "\x1b[57376u", on, {kKeyUnknown}},
        {"the answer to the query is no key", "\x1b[?0u\x1b[?25u" "y", on, {"y"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        terminal.backend()->setNumLock(c.numLock);
        EXPECT_EQ(shown(c.keys), shown(terminal.keysFor(c.bytes))) << c.name;
    }
}

// The protocol is asked for at the start and turned on only where the terminal answers;
// whenever the program ends it is turned off again before the terminal is given back.
TEST(TerminalKeys, TheKittyProtocolIsOnOnlyWhereTheTerminalAnswers) {
    for (const bool answers : {false, true}) {
        for (const bool keepScreen : {false, true}) {
            SCOPED_TRACE(std::string(answers ? "answers" : "silent") +
                         (keepScreen ? ", kept" : ""));
            PipedTerminal terminal;
            ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
            EXPECT_NE(std::string::npos, terminal.output().find("\x1b[?u"));
            if (answers) terminal.type("\x1b[?0u");
            EXPECT_EQ(shown({"z"}), shown(terminal.keysFor("z")));
            const std::string before = terminal.output();
            EXPECT_EQ(answers, before.find("\x1b[>25u") != std::string::npos);
            terminal.backend()->shutdown(keepScreen);
            const std::string atExit = terminal.output().substr(before.size());
            EXPECT_EQ(answers, atExit.find("\x1b[<u") != std::string::npos)
                << testing::shellQuote(atExit);
            EXPECT_EQ(std::string::npos, atExit.find("\x1b[>25u"));
        }
    }
}

// What the decoder alone makes of bytes where terminals disagree: PuTTY's keypad, whose
// Num Lock / * - send what other terminals send for F1-F4, and input that is not UTF-8.
TEST(TerminalKeys, DialectsOfThePuttyKeypadAndLatin1) {
    // clang-format off
    const struct {
        const char* name;
        KeyDialect dialect;
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"PuTTY keypad Num Lock / * - +", keyDialectFor("putty-256color", true),
         "\x1bOP\x1bOQ\x1bOR\x1bOS\x1bOl", {"/", "*", "-", "+"}},
        {"PuTTY keypad digits and 5 without Num Lock", keyDialectFor("putty", true),
         "\x1bOq\x1bOy\x1b[G", {"1", "9", "5"}},
        {"PuTTY function keys", keyDialectFor("putty", true), "\x1b[11~\x1b[14~\x1b[23~",
         {functionKey(1), functionKey(4), ext(133)}},
        {"elsewhere ESC O P..S are F1-F4", keyDialectFor("xterm", true), "\x1bOP\x1bOS",
         {functionKey(1), functionKey(4)}},
        {"Latin-1 input", keyDialectFor("xterm", false), "\xe4\x1b" "a", {"\x84", ext(30)}},
    };
    // clang-format on
    for (const auto& c : cases) {
        KeyDecoder decoder(c.dialect);
        decoder.feed(c.bytes);
        std::vector<std::string> keys;
        TerminalKey key;
        while (decoder.next(key, true)) {
            std::string text = keyTextFor(key, true);
            if (!text.empty()) keys.push_back(text);
        }
        EXPECT_EQ(shown(c.keys), shown(keys)) << c.name;
        EXPECT_FALSE(decoder.holding()) << c.name;
    }
}

// A sequence that has begun waits for the rest, however slowly it comes, within the delay;
// fed byte by byte it is still one key.
TEST(TerminalKeys, SequencesSplitAcrossReadsStayWhole) {
    KeyDecoder decoder;
    TerminalKey key;
    for (char byte : std::string("\x1b[24;5~")) {
        EXPECT_FALSE(decoder.next(key)) << byte;
        decoder.feed(std::string(1, byte));
    }
    ASSERT_TRUE(decoder.next(key));
    EXPECT_EQ(shown({ext(138)}), shown({keyTextFor(key, true)}));
    decoder.feed("\xe2\x82");
    EXPECT_FALSE(decoder.next(key));
    decoder.feed("\xac");
    ASSERT_TRUE(decoder.next(key));
    EXPECT_EQ(U'\u20ac', key.character);
}

// The backend wakes for the end of the Esc delay (the game menu opens on Esc): a wait without
// limit ends with a lone Esc long before the key that would end it otherwise, typed ten
// seconds on; and a wait of 900 ms begun once the Esc has been read ends with it too, which
// curses' default delay of a second would not. That wait's deadline lies after the Esc's
// cut-off however late it begins, so load can only shorten the wait, never make it miss the
// Esc. Where the delay ends exactly is the keyboard's own test (terminal_esc_delay_test).
TEST(TerminalKeys, LoneEscArrivesWithinTheEscDelay) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    TerminalBackend& backend = *terminal.backend();

    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::thread backstop([&] {
        std::unique_lock lock(mutex);
        if (!answered.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            terminal.type("x");
    });
    const auto typed = std::chrono::steady_clock::now();
    ASSERT_TRUE(terminal.type("\x1b"));
    const std::string first = backend.waitKey(kNoTimeLimit);
    const auto took = std::chrono::steady_clock::now() - typed;
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    answered.notify_one();
    backstop.join();
    EXPECT_EQ(shown({kKeyEsc}), shown({first}));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ(shown({}), shown(terminal.keys()));

    ASSERT_TRUE(terminal.type("\x1b"));
    // A look that reads it; on a machine slow enough it may already find the delay over.
    std::string key = backend.waitKey(std::chrono::microseconds::zero());
    if (key.empty()) key = backend.waitKey(std::chrono::milliseconds(900));
    EXPECT_EQ(shown({kKeyEsc}), shown({key}));
}

// Esc and a key are Alt with that key only when they come together, as a terminal sends
// them for Alt; a key typed after the Esc delay is a key of its own, also while the game
// pauses and reads no keys: the pause reads each as it comes, so it is known by when it came.
// The key is typed only once the Esc has been read, and then a second later, far beyond the
// delay however loaded the machine; the pause lasts well beyond that.
TEST(TerminalKeys, EscThenAKeyIsAltOnlyWithinTheEscDelay) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    EXPECT_EQ(shown({ext(16)}), shown(terminal.keysFor("\x1bq")));
    ASSERT_TRUE(terminal.type("\x1b"));
    std::thread typist([&] {
        // A pause that never read would leave the Esc in the pipe: the key then comes with it.
        terminal.waitUntilRead(std::chrono::seconds(2));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        terminal.type("q");
    });
    terminal.backend()->pause(std::chrono::milliseconds(2500));
    typist.join();
    EXPECT_EQ(shown({kKeyEsc, "q"}), shown(terminal.keys()));
}

// The PC's keyboard buffer held 15 keys and lost what was typed beyond them, so a burst of
// refused keys costs at most 15 beeps. Keys typed once there is room again are taken.
TEST(TerminalKeys, TypeAheadHoldsFifteenKeys) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    EXPECT_EQ(shown(std::vector<std::string>(15, "x")),
              shown(terminal.keysFor(std::string(200, 'x'))));
    std::string burst;
    for (int i = 0; i < 20; ++i)
        burst += "\x1bOq";
    EXPECT_EQ(shown(std::vector<std::string>(15, "1")), shown(terminal.keysFor(burst)));
    EXPECT_EQ(shown({"y"}), shown(terminal.keysFor("y")));
}

// While the terminal is too small to show the game, the player cannot see what keys would do:
// none of them reaches the game. (That they are not kept for when it has grown again needs a
// terminal that grows: the end-to-end test of the small terminal shows it.)
TEST(TerminalKeys, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
    PipedTerminal terminal(20);
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    EXPECT_EQ(shown({}), shown(terminal.keysFor(" \x1b"
                                                "1")));
    EXPECT_FALSE(terminal.backend()->hangUpRequested());
}

// A keyboard that has gone (the terminal closed) is a hang-up: it must end the game's key
// waits, not leave them polling an input that answers at once forever.
TEST(TerminalKeys, ClosedKeyboardIsAHangUp) {
    PipedTerminal terminal;
    ASSERT_NE(nullptr, terminal.backend()) << terminal.error();
    ASSERT_TRUE(terminal.type("a"));
    terminal.closeKeyboard();
    EXPECT_EQ("a", terminal.backend()->pollKey());  // what was typed still comes
    EXPECT_FALSE(terminal.backend()->hangUpRequested());
    for (int i = 0; i < 10 && !terminal.backend()->hangUpRequested(); ++i)
        EXPECT_EQ("", terminal.backend()->pollKey());
    EXPECT_TRUE(terminal.backend()->hangUpRequested());
    EXPECT_FALSE(terminal.backend()->stopRequested());
}

}  // namespace
}  // namespace tarnok
