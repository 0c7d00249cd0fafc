#include "screen/field_editor.h"

#include "screen/key_names.h"
#include "screen/keys.h"

namespace tarnok {

namespace {

// Cursor shapes in scan lines: the underline of overwriting and the tall block of inserting.
void showShape(TextScreen& s, bool insertMode) {
    if (insertMode) {
        setCursorShape(s, 1, 8);
    } else {
        setCursorShape(s, 6, 7);
    }
}

// The columns of one open field, fixed when it opens.
struct FieldPlace {
    int start;   // first cell of the text
    int length;  // cells of text
    int lastCell() const { return start + length - 1; }
    int parking() const { return start + length + 1; }  // one right of the closing bracket
};

void printCode(TextScreen& s, int code) {
    print(s, std::string(1, static_cast<char>(code)));
}

// Delete: the text right of the cursor closes up by one cell and the last cell is blanked.
// Parked, the loop is empty and only the parking cell (outside the field) is blanked.
void deleteAtCursor(TextScreen& s, const FieldPlace& f) {
    const int c = cursorColumn(s);
    const int row = cursorRow(s);
    showCursor(s, false);
    for (int col = c; col <= f.lastCell() - 1; ++col) {
        moveCursorColumn(s, col);
        printCode(s, charAt(s, row, col + 1));
    }
    print(s, " ");
    moveCursorColumn(s, c);
    showCursor(s, true);
}

// Insert: the cells from the cursor on move one right, the last one falling off, and the
// character goes in at the cursor. Filling the last cell parks the cursor.
void insertAtCursor(TextScreen& s, const FieldPlace& f, char typed) {
    const int c = cursorColumn(s);
    const int row = cursorRow(s);
    showCursor(s, false);
    for (int col = f.lastCell(); col >= c + 1; --col) {
        moveCursorColumn(s, col);
        printCode(s, charAt(s, row, col - 1));
    }
    moveCursorColumn(s, c);
    print(s, std::string(1, typed));
    moveCursorColumn(s, c == f.lastCell() ? f.parking() : c + 1);
    showCursor(s, true);
}

// The field's cells as text, trailing blanks removed.
std::string readBack(TextScreen& s, const FieldPlace& f) {
    std::string text;
    showCursor(s, false);
    for (int col = f.start; col <= f.lastCell(); ++col)
        text += static_cast<char>(charAt(s, cursorRow(s), col));
    showCursor(s, true);
    const auto end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

bool isAllowed(std::string_view allowed, const std::string& key) {
    return key.size() == 1 && allowed.find(key[0]) != std::string_view::npos;
}

}  // namespace

// Draws the brackets, then edits the cells on the screen itself until Enter or Esc. The
// text is read back from the cells only when something was typed or the cursor moved, so
// an untouched field gives the empty text whatever the cells show.
FieldResult editField(TextScreen& s, FieldEditor& editor, std::string_view allowed, int length) {
    const FieldPlace f{cursorColumn(s) + 1, length};
    bool edited = false;

    setForeground(s, 7);
    print(s, editor.brackets ? "[" : " ");
    showCursor(s, false);
    setCursorShape(s, 6, 7);  // whatever the mode: the block returns with the first cursor key
    moveCursorColumn(s, f.start + length);
    print(s, editor.brackets ? "]" : " ");
    moveCursorColumn(s, f.start);
    showCursor(s, true);
    setForeground(s, editor.brightText ? 15 : 7);

    std::string key;
    while (waitForKey(s, key, allowed)) {
        if (editor.foldUpper && key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
            key[0] = static_cast<char>(key[0] - 'a' + 'A');
        if (key == kKeyBackspace) key = kKeyLeft;  // moves only; nothing is deleted

        if (key == kKeyEsc) {
            setColor(s, 7, 0);
            return {"", kKeyEsc};
        }
        if (key == kKeyTab) {
            showCursor(s, false);
            moveCursorColumn(s, f.start);
            tabTo(s, f.start + length);
            moveCursorColumn(s, f.start);
            showCursor(s, true);
            continue;
        }
        bool moveLeft = false;
        bool moveRight = false;
        if (isExtendedKey(key)) {
            const char scan = key[1];
            if (std::string_view("KMRSHP").find(scan) == std::string_view::npos) continue;
            if (scan == 'K' || scan == 'M') {
                editor.insertMode = false;
                moveLeft = scan == 'K';
                moveRight = scan == 'M';
            } else if (scan == 'R') {
                editor.insertMode = !editor.insertMode;
            }
            showShape(s, editor.insertMode);
            if (scan == 'S') {
                editor.insertMode = false;
                setCursorShape(s, 6, 7);
                deleteAtCursor(s, f);
            }
            if (!moveLeft && !moveRight) continue;
        } else if (key.size() != 1) {
            continue;
        }

        if (key == kKeyEnter) {
            std::string text;
            if (edited) {
                text = readBack(s, f);
                setForeground(s, 7);
            }
            showCursor(s, false);
            return {text, kKeyEnter};
        }
        const int column = cursorColumn(s);
        if (moveLeft && column == f.start) continue;
        if (column > f.start + length) {
            if (moveLeft) {
                moveCursorColumn(s, column - 2);
                edited = true;
            }
            continue;
        }
        if (editor.insertMode) {
            if (!isAllowed(allowed, key)) {
                beep(s);
                say(s, keyRefusedSentence(key));
                continue;
            }
            insertAtCursor(s, f, key[0]);
            edited = true;
            continue;
        }
        if (moveLeft) {
            cursorLeft(s);
        } else if (moveRight) {
            cursorRight(s);
        } else if (isAllowed(allowed, key)) {
            print(s, key);
        } else {
            beep(s);
            say(s, keyRefusedSentence(key));
            continue;
        }
        edited = true;
        if (cursorColumn(s) == f.start + length) moveCursorColumn(s, f.parking());
    }
    return {"", ""};
}

int fieldValue(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        if (value > 99999999) break;  // the longest digit field has six cells
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace tarnok
