#pragma once

namespace tarnok {

// The kind of place the game is at, so that a frontend without a keyboard (a touch key bar)
// can offer exactly the keys that mean something there. The core names it after every
// present (Backend::acceptKeys). The keys a frontend sends are the key texts a keyboard
// sends (screen/keys.h): "\r" Enter, "\x1b" Esc, "\b" Backspace, "\0H" Up, "\0P" Down, and
// one character for an ordinary key. Each value lists the keys worth offering; a physical
// keyboard may still send any key, and the place refuses what it does not take.
enum class KeyPlace {
    // A pause or an animation (a roll, the no-score banner, a stand or straight message, the
    // computer's turn, "Saving game number 7..."): no key to offer. A key typed meanwhile may
    // cut the pause short and is then used up.
    None,
    // Any key goes on; offer one key ("\r"). The notice, the mark screen, "Press any key to
    // continue..." after the first player's throw and after a file error.
    Continue,
    // Only Enter goes on ("\r"): "Press Enter to roll." before the first player's throw, and
    // "No such game found. Press Return to continue...".
    Enter,
    // The title: any key begins ("\r"), Esc ("\x1b") opens the menu. Named from the start of
    // the title's animation, where a key acts the same.
    Title,
    // A number field (the player count, the winning score, the game number): the digits
    // "0" to "9", a delete key, Enter "\r", Esc "\x1b" (the menu at the player count, back
    // at the game number, the suggested score at the winning score). In a field Backspace
    // "\b" only moves left, as on the PC; a delete key that takes back the last character
    // sends Backspace then Delete ("\b", "\0S").
    Number,
    // A name field: the characters of a name (blank to "~" without "{" and "}", small letters
    // taken as capitals, up to 40), the delete key as above, Enter "\r" (an empty name takes
    // its default), Esc "\x1b" (the menu). A frontend may offer its own text field.
    Name,
    // A person's turn: "1" to "6" set aside that face, "r" (or "\r") rolls, "s" stands, "t"
    // shows the totals, Esc "\x1b" opens the menu.
    Turn,
    // The totals screen: Up "\0H" and Down "\0P" (with more than twelve seats), Enter "\r"
    // back to the game, Esc "\x1b" the menu.
    Totals,
    // The game menu on the bottom row: "1" Quit, "2" Save game, "3" Load game, Esc "\x1b"
    // back.
    Menu,
    // The winner screen: any key plays again ("\r"), Esc "\x1b" quits.
    Winner,
    // "Stand with 0 points? (Yes/No)": "y" or "n"; nothing else answers.
    YesNo,
    // The help screen: Esc "\x1b" or Enter "\r" back, PgUp "\0I" and PgDn "\0Q".
    Help,
};

}  // namespace tarnok
