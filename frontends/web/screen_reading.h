#pragma once

#include <string>
#include <vector>

#include "screen/text_screen.h"

namespace tarnok {

// The screen told in words, for the page's text mirror and its taps on the dice: no browser
// in here, so that it is tested natively.

// A die picture found on a page: its top-left cell (1-based) and the face it shows.
struct DieSpot {
    int row = 0;
    int column = 0;
    int face = 0;
};
constexpr int kDieRows = 4;
constexpr int kDieColumns = 9;
// The last row of the roll area: a die whose picture starts here or above was thrown.
constexpr int kRollAreaLastRow = 9;

// Every die picture on the page, in reading order (row, then column).
std::vector<DieSpot> diceOnPage(const Page& page);

// The face of the thrown die whose picture covers the cell (1-based), or 0: what a tap on
// the roll area means.
int thrownFaceAt(const Page& page, int row, int column);

// The rows a reader would read, top to bottom: each row's text without the pictures' blocks
// and the frame's lines, spaces run together, empty rows left out. The thrown dice come as
// one row of their faces left to right ("Dice thrown: 1 5 2") where the first of them stands,
// the others (set aside) likewise in slot order ("Set aside: 1 5").
std::vector<std::string> readableRows(const Page& page);

}  // namespace tarnok
