// A browser's keydown events as the game's key texts: the physical key decides for the
// keypad, Alt and the named keys; the typed character for the rest.
#include "frontends/web/web_keys.h"

#include <gtest/gtest.h>

#include "screen/keys.h"

namespace tarnok {
namespace {

struct WebKeyCase {
    const char* code;
    const char* key;
    bool shift, ctrl, alt, meta;
    bool numLock;
    std::string text;
};

TEST(WebKeysTest, KeydownsGiveTheKeyTextsOfAPc) {
    const WebKeyCase cases[] = {
        // Characters as typed, whatever the layout puts on the key.
        {"KeyA", "a", false, false, false, false, true, "a"},
        {"KeyA", "A", true, false, false, false, true, "A"},
        {"KeyQ", "a", false, false, false, false, true, "a"},  // AZERTY
        {"Digit1", "!", true, false, false, false, true, "!"},
        {"Space", " ", false, false, false, false, true, " "},
        {"Semicolon", "\xC3\xB6", false, false, false, false, true, "\x94"},  // ö, code page 437
        // A character the PC cannot type is a key all the same: the turn prompt beeps.
        {"KeyE", "\xE2\x82\xAC", false, true, true, false, true, kKeyUnknown},  // AltGr: €
        {"Digit2", "@", false, true, true, false, true, "@"},  // AltGr on a German desk
        {"IntlBackslash", "\xE2\x80\x94", false, false, false, false, true, kKeyUnknown},  // —
        // Ctrl-Space and Alt-Space are a space, as on a PC.
        {"Space", " ", false, true, false, false, true, " "},
        {"Space", " ", false, false, true, false, true, " "},
        {"Space", " ", true, true, false, false, true, " "},
        // Named keys by the key, not by what the desk's Num Lock made of it.
        {"Numpad4", "ArrowLeft", false, false, false, false, true, "4"},
        {"Numpad4", "4", false, false, false, false, false, kKeyLeft},
        {"Numpad5", "5", false, false, false, false, false, extendedKey(76)},
        {"NumpadEnter", "Enter", false, false, false, false, false, kKeyEnter},
        {"NumpadAdd", "+", false, false, false, false, false, "+"},
        {"Enter", "Enter", false, false, false, false, true, kKeyEnter},
        {"Escape", "Escape", false, false, false, false, true, kKeyEsc},
        {"Backspace", "Backspace", false, false, false, false, true, kKeyBackspace},
        {"Tab", "Tab", false, false, false, false, true, kKeyTab},
        {"Tab", "Tab", true, false, false, false, true, ""},  // leaves the screen for the links
        {"ArrowUp", "ArrowUp", false, false, false, false, true, kKeyUp},
        {"Delete", "Delete", false, false, false, false, true, kKeyDelete},
        {"F1", "F1", false, false, false, false, true, functionKey(1)},
        {"F10", "F10", true, false, false, false, true, extendedKey(93)},
        {"F12", "F12", false, false, false, false, true, extendedKey(static_cast<char>(134))},
        {"F3", "F3", false, false, true, false, true, extendedKey(106)},
        // Alt with a character key: its scan code, by the key, in any case and layout.
        {"KeyQ", "q", false, false, true, false, true, extendedKey(16)},
        {"KeyQ", "Q", true, false, true, false, true, extendedKey(16)},
        {"KeyC", "\xC3\xA7", false, false, true, false, true, extendedKey(46)},  // ç on a Mac
        {"Digit1", "1", false, false, true, false, true, extendedKey(120)},
        {"Minus", "-", false, false, true, false, true, extendedKey(static_cast<char>(130))},
        {"IntlBackslash", "<", false, false, true, false, true, kKeyUnknown},  // no Alt code
        // Keys with no PC meaning are one unknown key, Alt or not.
        {"F13", "F13", false, false, false, false, true, kKeyUnknown},
        {"F24", "F24", true, false, false, false, true, kKeyUnknown},
        {"F13", "F13", false, false, true, false, true, kKeyUnknown},
        {"ContextMenu", "ContextMenu", false, false, false, false, true, kKeyUnknown},
        {"MediaPlayPause", "MediaPlayPause", false, false, false, false, true, kKeyUnknown},
        {"AudioVolumeUp", "AudioVolumeUp", false, false, false, false, true, kKeyUnknown},
        // The browser keeps its own shortcuts, and keys that are no key of the game.
        {"KeyR", "r", false, true, false, false, true, ""},
        {"KeyC", "c", false, false, false, true, true, ""},
        {"ShiftLeft", "Shift", true, false, false, false, true, ""},
        {"AltLeft", "Alt", false, false, true, false, true, ""},
        {"ShiftLeft", "Shift", true, false, true, false, true, ""},  // Shift with Alt held
        {"MetaLeft", "Meta", false, false, false, true, true, ""},   // the Windows key
        {"Space", " ", false, false, false, true, true, ""},         // Cmd-Space
        {"CapsLock", "CapsLock", false, false, false, false, true, ""},
        {"BrowserBack", "BrowserBack", false, false, false, false, true, ""},
        {"KeyA", "Process", false, false, false, false, true, ""},  // an input method's
        {"Quote", "Dead", false, false, false, false, true, ""},
        {"", "Unidentified", false, false, false, false, true, ""},
    };
    for (const WebKeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.key);
        const WebKeyEvent event{c.code, c.key, c.shift, c.ctrl, c.alt, c.meta};
        EXPECT_EQ(c.text, webKeyText(event, c.numLock));
    }
}

}  // namespace
}  // namespace tarnok
