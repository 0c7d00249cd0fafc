#pragma once

#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace tarnok {

// Display settings of the field editor that persist from one field to the next.
struct FieldEditor {
    bool foldUpper = false;
    bool brackets = false;
    bool brightText = false;
    bool insertMode = false;  // outlives a field: the next one opens in the same mode
};

struct FieldResult {
    std::string text;    // empty unless the entry ended with Enter after an edit
    std::string endKey;  // kKeyEnter or kKeyEsc; empty when the program was asked to stop
};

// Reads one line of text in a field of `length` cells right of the cursor.
FieldResult editField(TextScreen& s, FieldEditor& editor, std::string_view allowed, int length);

// The number a digit field's text stands for: blanks are skipped (the field may show them
// between digits), anything else ends the number; the empty text is 0.
int fieldValue(std::string_view text);

}  // namespace tarnok
