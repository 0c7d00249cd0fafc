#pragma once

#include <string>
#include <vector>

#include "game/session.h"

namespace tarnok {

// How one seat played, by the coach's reckoning.
struct SeatReview {
    int seat = 0;
    int decisions = 0;     // answers to a roll, and stands at the start of a turn
    int matched = 0;       // of them, the coach's best (or as good)
    double givenAway = 0;  // the chance to win the others gave away, in all
    double luck = 0;       // what its dice gave (or took) against the average roll
};

// Every seat in play, in seat order, from the record of the game.
std::vector<SeatReview> reviewGame(Session& session);
// The review below the winner screen's lines (rows 15 to 23) and, for a screen reader, its
// sentences.
void drawReview(Session& session);
// The winner screen's wait for a key with the review below it. When the odds are ready the
// review is drawn at once; otherwise a thinking line stands in its place while the solve
// goes on in bursts between short looks at the keyboard, and the review replaces it once it
// is ready. A key acts at once whether the review has come or not. As waitForKey: false,
// with key empty, on a stop or when the player has gone.
bool waitForKeyWithReview(Session& session, std::string& key);
// One seat's line of it, without the name: "21 of 30 (70%)", "12.3%", "+4.1%".
std::string reviewMatched(const SeatReview& r);
std::string reviewPoints(double chance, bool sign);

}  // namespace tarnok
