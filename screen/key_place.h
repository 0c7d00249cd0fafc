#pragma once

namespace tarnok {

// The kind of place the game waits at, so that a frontend without a keyboard (a touch key
// bar) can offer exactly the keys that mean something there. The core names it before every
// wait (Backend::acceptKeys); the keys the frontend sends are the key texts a keyboard sends.
enum class KeyPlace {
    None,         // a pause or an animation: no key means anything
    Continue,     // the notice, the mark screen, "Press any key": any key goes on
    Enter,        // only Enter goes on (the first player's throw)
    Title,        // any key begins, Esc opens the menu
    Number,       // a number field: digits, Backspace, Enter, Esc
    Name,         // a name field: the characters of a name, Backspace, Enter
    Turn,         // a person's turn: 1 to 6, R, S, T, Esc
    Totals,       // the totals screen: Up, Down, Esc or Enter back
    Menu,         // the game menu: 1, 2, 3, Esc
    Winner,       // the winner screen: play again or quit
    YesNo,        // a question answered Y or N (Esc, where it cancels)
    Help,         // the help screen: Esc or Enter back, PgUp and PgDn
};

}  // namespace tarnok
