/*
 * Drives editField with scripted keys and checks what it leaves behind: the cells on the screen,
 * the returned text and end key, the beeps and the cursor. A test puts any old text under the
 * field, queues its keys, sets the cursor on the opening bracket's column and makes the call. The
 * screen and the editor settings live in the fixture, so within one test colours and insert mode
 * carry from one call into the next. Enter or Esc ends a call; a script without either ends it by
 * running dry.
 */
#include "screen/field_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/keys.h"
#include "screen/scripted_backend.h"

namespace tarnok {
namespace {

const std::string kDigits = "0987654321";
// There are no small letters and no braces here: with foldUpper on, "a" is taken as "A", with it
// off it is refused with a beep.
const std::string kNames =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-=!@#$%^&*()_+][`';~:/.<>?\\|      ,\"";

// A field opened with the cursor on row 5, column 10: "[" at 10, the text from 11.
struct FieldEditorTest : ::testing::Test {
    ScriptedBackend backend;
    TextScreen s;
    FieldEditor editor;
    static constexpr int kRow = 5;
    static constexpr int kStart = 11;

    FieldEditorTest() {
        s.backend = &backend;
        editor.brackets = true;
        editor.brightText = true;
    }
    // Cells shown before the call, from the field's first cell.
    void preset(const std::string& text) {
        moveCursor(s, kRow, kStart);
        print(s, text);
    }
    // All keys are queued before the call because editField reads on until one of them ends the
    // field. The cursor is moved last, since preset leaves it after its text and editField opens
    // the field at the cursor: the bracket goes to column 10, the first cell to 11.
    FieldResult edit(std::string_view allowed, int length, const std::vector<std::string>& keys) {
        for (const auto& k : keys)
            backend.queueKey(k);
        moveCursor(s, kRow, kStart - 1);
        return editField(s, editor, allowed, length);
    }
    // The field's cells as they stand on the screen.
    std::string cells(int length) const {
        // Blanks at the end are kept, so an expected string is padded to the field's length, while
        // the text in FieldResult has them cut: "AB   " in the cells is "AB" as the result.
        std::string text;
        for (int c = kStart; c < kStart + length; ++c)
            text += static_cast<char>(charAt(s, kRow, c));
        return text;
    }
};

// Gives one key for each character, so "AB\r" becomes A, B and Enter. Cursor keys have to be added
// as strings of their own with the operator below.
std::vector<std::string> chars(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text)
        keys.emplace_back(1, c);
    return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One run of the editor: start state, keys and outcome. The cells and the text are separate
// because they can differ: Esc after AB leaves "AB   " on the screen but returns an empty text. A
// parked cursor stands just past the closing bracket, at 11 + length + 1, so at 15 for a field of
// 3.
struct Case {
    const char* what;
    std::string allowed;
    int length;
    bool fold;
    bool insert;         // insert mode at the call
    std::string before;  // cells under the field before the call
    std::vector<std::string> keys;
    std::string cells;  // field cells afterwards
    std::string text;
    std::string endKey;
    int beeps;
    int cursorColumn;  // afterwards
};

TEST_F(FieldEditorTest, KeySequencesGiveFieldAndResult) {
    const std::string E = kKeyEnter;
    // Enter returns the cells only after a key that counts as an edit. Over "OLDISH" a lone Enter
    // gives an empty text; Right and Left before it are enough to read the old cells. Delete alone
    // is not: "ABC" becomes "BC" on the screen, but that text is returned only once Right follows.
    // While the cursor is parked, a further character is dropped without a beep, Delete does
    // nothing, and Left goes back to the last cell.
    const std::vector<Case> cases = {
        {"typed name", kNames, 5, true, false, "", chars("AB\r"), "AB   ", "AB", E, 0, 13},
        {"folded name", kNames, 5, true, false, "", chars("ab\r"), "AB   ", "AB", E, 0, 13},
        {"unfolded small letters refused", kNames, 5, false, false, "", chars("aB\r"), "B    ", "B",
         E, 1, 12},
        {"braces and high codes refused", kNames, 5, true, false, "",
         chars("{}\x01") + std::vector<std::string>{"\xE9", E}, "     ", "", E, 4, 11},
        {"name punctuation and blanks", kNames, 8, true, false, "", chars("a, \"b\" \r"),
         "A, \"B\"  ", "A, \"B\"", E, 0, 18},
        {"letter in digits field beeps", kDigits, 2, false, false, "", chars("x1\r"), "1 ", "1", E,
         1, 12},
        {"letter in insert mode beeps", kDigits, 2, false, true, "", chars("x\r"), "  ", "", E, 1,
         11},
        {"full field parks, extra ignored, Left", kDigits, 2, false, false, "",
         chars("123") + std::vector<std::string>{kKeyLeft, E}, "12", "12", E, 0, 12},
        {"Right from the last cell parks",
         kDigits,
         3,
         false,
         false,
         "",
         {kKeyRight, kKeyRight, kKeyRight, kKeyRight, E},
         "   ",
         "",
         E,
         0,
         15},
        {"Left alone reads the old cells",
         kNames,
         6,
         true,
         false,
         "OLD X ",
         {kKeyRight, kKeyLeft, E},
         "OLD X ",
         "OLD X",
         E,
         0,
         11},
        {"untouched Enter over text",
         kNames,
         6,
         true,
         false,
         "OLDISH",
         {E},
         "OLDISH",
         "",
         E,
         0,
         11},
        {"insert at first cell", kNames, 5, true, true, "ABC", chars("X\r"), "XABC ", "XABC", E, 0,
         12},
        {"insert in a full field drops the last", kNames, 3, true, true, "ABC", chars("X\r"), "XAB",
         "XAB", E, 0, 12},
        {"insert at the last cell parks",
         kNames,
         3,
         true,
         true,
         "ABC",
         {kKeyRight, kKeyRight, kKeyInsert, "x", "y", E},
         "ABX",
         "ABX",
         E,
         0,
         15},
        {"Delete at the first cell",
         kNames,
         5,
         true,
         false,
         "ABC",
         {kKeyDelete, E},
         "BC   ",
         "",
         E,
         0,
         11},
        {"Delete then edit",
         kNames,
         5,
         true,
         false,
         "ABC",
         {kKeyDelete, kKeyRight, E},
         "BC   ",
         "BC",
         E,
         0,
         12},
        {"Delete in the middle of a full field",
         kNames,
         4,
         true,
         false,
         "ABCD",
         {kKeyRight, kKeyDelete, kKeyRight, E},
         "ACD ",
         "ACD",
         E,
         0,
         13},
        {"Delete ends insert mode: the next key overwrites",
         kNames,
         5,
         true,
         true,
         "ABC",
         {kKeyDelete, "X", E},
         "XC   ",
         "XC",
         E,
         0,
         12},
        {"Delete while parked leaves the field", kDigits, 2, false, false, "",
         chars("12") + std::vector<std::string>{kKeyDelete, E}, "12", "12", E, 0, 14},
        {"Backspace moves left, deletes nothing", kNames, 5, true, false, "", chars("AB\bC\r"),
         "AC   ", "AC", E, 0, 13},
        {"Backspace at the first cell", kNames, 5, true, false, "", chars("\bA\r"), "A    ", "A", E,
         0, 12},
        {"Tab blanks, Enter after it",
         kNames,
         5,
         true,
         false,
         "ABC",
         {kKeyTab, E},
         "     ",
         "",
         E,
         0,
         11},
        {"typing, Tab, Enter", kNames, 5, true, false, "", chars("AB\t\r"), "     ", "", E, 0, 11},
        {"Tab, then typing", kNames, 5, true, false, "ZZZZZ", chars("\tQ\r"), "Q    ", "Q", E, 0,
         12},
        {"Esc after typing", kNames, 5, true, false, "", chars("AB\x1b"), "AB   ", "", kKeyEsc, 0,
         13},
        {"Up and Down ignored",
         kNames,
         5,
         true,
         false,
         "",
         {"A", kKeyUp, kKeyDown, "B", E},
         "AB   ",
         "AB",
         E,
         0,
         13},
        {"other extended keys ignored",
         kNames,
         5,
         true,
         false,
         "",
         {kKeyHome, kKeyEnd, functionKey(1), "A", E},
         "A    ",
         "A",
         E,
         0,
         12},
        {"leading and inner blanks stay", kNames, 6, true, false, "", chars(" A B  \r"), " A B  ",
         " A B", E, 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRecords();
        clearScreen(s);
        // Both switches are set anew for each case, because the editor is shared and keys such as
        // Insert and Delete change insertMode.
        editor.foldUpper = c.fold;
        editor.insertMode = c.insert;
        // This has to follow clearScreen, which would wipe the old text, and come before edit,
        // which puts the cursor back on the bracket's column.
        preset(c.before);
        const FieldResult r = edit(c.allowed, c.length, c.keys);
        EXPECT_EQ(c.cells, cells(c.length));
        EXPECT_EQ(']', charAt(s, kRow, kStart + c.length));  // nothing runs over the frame
        EXPECT_EQ(c.text, r.text);
        EXPECT_EQ(c.endKey, r.endKey);
        EXPECT_EQ(c.beeps, backend.beeps());
        EXPECT_EQ(c.cursorColumn, cursorColumn(s));
        EXPECT_EQ(kRow, cursorRow(s));
        // The end key must be the last one read: a key left over would mean the field ended early,
        // and would be fed to the next case.
        EXPECT_EQ(0u, backend.keysLeft());
    }
}

// Brackets, colours and the cursor: the frame in 7, typed text in 15, foreground 7 after an
// edited Enter; with brackets and bright text off, blanks and 7.
TEST_F(FieldEditorTest, BracketsAndColoursFollowTheSettings) {
    clearScreen(s);
    const FieldResult r = edit(kNames, 3, chars("AB\r"));
    EXPECT_EQ("AB", r.text);
    EXPECT_EQ('[', charAt(s, kRow, kStart - 1));
    EXPECT_EQ(']', charAt(s, kRow, kStart + 3));
    EXPECT_EQ(7, attrForeground(cellAt(s.pages[0], kRow, kStart - 1).attr));
    EXPECT_EQ(7, attrForeground(cellAt(s.pages[0], kRow, kStart + 3).attr));
    EXPECT_EQ(15, attrForeground(cellAt(s.pages[0], kRow, kStart).attr));
    EXPECT_EQ(7, s.foreground);
    EXPECT_FALSE(s.cursorVisible);

    editor.brackets = false;
    editor.brightText = false;
    clearScreen(s);
    moveCursor(s, kRow, kStart - 1);
    // Five x cover columns 10 to 14, both bracket places included, so the blanks found at 10 and
    // 14 must have been written by the editor.
    print(s, "xxxxx");
    edit(kNames, 3, chars("A\r"));
    EXPECT_EQ(' ', charAt(s, kRow, kStart - 1));
    EXPECT_EQ(' ', charAt(s, kRow, kStart + 3));
    EXPECT_EQ(7, attrForeground(cellAt(s.pages[0], kRow, kStart).attr));
}

// Untouched Enter keeps the typing colour; Esc sets 7 on 0 and leaves the cursor shown.
TEST_F(FieldEditorTest, EndWithoutEditAndEscLeaveColoursAsRuled) {
    clearScreen(s);
    edit(kDigits, 2, {kKeyEnter});
    EXPECT_EQ(15, s.foreground);
    EXPECT_FALSE(s.cursorVisible);

    // Neither colour is one that Esc should leave, so the 7 on 0 found below cannot be left over
    // from before the call.
    setColor(s, 3, 2);
    const FieldResult r = edit(kDigits, 2, chars("5\x1b"));
    EXPECT_EQ(kKeyEsc, r.endKey);
    EXPECT_EQ(7, s.foreground);
    EXPECT_EQ(0, s.background);
    EXPECT_TRUE(s.cursorVisible);
}

// Insert mode outlives a field, but the next field shows the underline until the first of
// the cursor keys Left, Right, Insert, Delete, Up, Down; a letter or Home does not change it.
TEST_F(FieldEditorTest, InsertModeCarriesIntoTheNextFieldWithUnderlineCursor) {
    clearScreen(s);
    editor.foldUpper = true;
    edit(kNames, 5, {kKeyInsert, "A", kKeyEnter});
    EXPECT_TRUE(editor.insertMode);
    EXPECT_EQ(1, s.cursorFirst);

    struct Shape {
        std::string key;
        int first;
        int last;
    };
    // Up and Down bring out the block, 1 to 8, while Insert, Delete and Left end with the
    // underline, 6 to 7.
    for (const Shape& k : {Shape{kKeyUp, 1, 8}, Shape{kKeyDown, 1, 8}, Shape{kKeyInsert, 6, 7},
                           Shape{kKeyDelete, 6, 7}, Shape{kKeyLeft, 6, 7}}) {
        SCOPED_TRACE(k.key.substr(1));
        ScriptedBackend script;  // each runs dry and stops, so each needs its own
        s.backend = &script;
        script.setIdleLimit(10);
        // Set again on each pass, since Insert and Delete in an earlier pass switch it off.
        editor.insertMode = true;
        clearScreen(s);
        preset("BC");
        script.queueKey("z");
        script.queueKey(kKeyHome);
        script.queueKey(k.key);
        // The helper edit cannot be used here: it queues keys on the fixture's backend, while the
        // screen now reads from the local script.
        moveCursor(s, kRow, kStart - 1);
        // The shape is looked at when the script has run out after the key.
        const FieldResult r = editField(s, editor, kNames, 5);
        EXPECT_EQ("", r.endKey);  // the script ran out: the editor gave up with Stop
        EXPECT_EQ(k.first, s.cursorFirst);
        EXPECT_EQ(k.last, s.cursorLast);
        EXPECT_EQ('Z', charAt(s, kRow, kStart));  // inserted before "BC"
        // The z makes "ZBC" and leaves the cursor on the B in column 12. Home is ignored, so
        // Delete removes that B and the C moves into column 12; the other keys leave the B in
        // place.
        EXPECT_EQ(k.key == kKeyDelete ? 'C' : 'B', charAt(s, kRow, kStart + 1));
    }

    // Before any cursor key the carried insert mode still shows the underline.
    ScriptedBackend script;
    s.backend = &script;
    script.setIdleLimit(10);
    editor.insertMode = true;
    clearScreen(s);
    script.queueKey("q");
    moveCursor(s, kRow, kStart - 1);
    editField(s, editor, kNames, 5);
    EXPECT_EQ(6, s.cursorFirst);
    EXPECT_EQ(7, s.cursorLast);
    // The shape alone does not tell the mode: insert is still on although the underline shows.
    EXPECT_TRUE(editor.insertMode);
}

}  // namespace
}  // namespace tarnok
