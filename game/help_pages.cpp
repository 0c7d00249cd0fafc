// The help's two pages: the keys of the place it was opened from and the scoring table on
// the first, the turn, the mark, the final round and the winner on the second.
#include <string>
#include <string_view>
#include <vector>

#include "game/help_screen.h"

namespace tarnok {

namespace {

constexpr int kKeyColumn = 5;
// Key names have columns 5 to 18 to themselves. A meaning starting at 19 has 62 columns up to
// column 80, so a longer one needs a continuation line.
constexpr int kMeaningColumn = 19;
constexpr int kTextColumn = 5;

// An empty keys marks a line that continues the meaning above. Both views point at string
// literals; text built at run time would have to outlive the line.
struct KeyLine {
    std::string_view keys;     // bright
    std::string_view meaning;  // a line of its own below when it goes on
};

struct PlaceKeys {
    std::string_view where;
    std::vector<KeyLine> lines;
};

// clang-format off
PlaceKeys keysOf(const HelpTopics& t) {
    switch (t.place) {
        case KeyPlace::Turn: {
            PlaceKeys k{"AT YOUR TURN", {
                {"1 to 6", "set aside the dice showing that face: 1s and 5s one die a"},
                {"", "press, 2s, 3s, 4s and 6s three at a time"},
                {"R or Enter", "roll; after a roll, only once a die has been set aside"},
                {"S", "stand: your total gains the points of this turn"},
                {"T", "see every player's total"},
                {"Esc", "the game menu: quit, save or load"}}};
            // The H line goes in at index 5, after T and before Esc. The index counts the
            // continuation line under 1 to 6 as an entry, so adding or removing a line above Esc
            // means changing it.
            if (t.coach)
                k.lines.insert(k.lines.begin() + 5,
                               {"H", "the coach's best move; H again: the next two moves"});
            return k;
        }
        // One place serves three fields, and Esc acts differently in each, so its meaning names
        // them in turn and runs on to a second line.
        case KeyPlace::Number:
            return {"IN A NUMBER FIELD", {
                {"0 to 9", "type a digit"},
                {"Left, Right", "move in the field (Backspace moves left, deleting nothing)"},
                {"Insert", "switch between inserting and overwriting"},
                {"Delete", "take out the character under the cursor"},
                {"Tab", "empty the field"},
                {"Enter", "done"},
                {"Esc", "the player count: the game menu; the winning score: 10,000;"},
                {"", "a game number: back to where the menu was opened"}}};
        case KeyPlace::Name:
            return {"IN A NAME FIELD", {
                {"A to Z ...", "type the name: letters, digits, blanks and punctuation"},
                {"Left, Right", "move in the field (Backspace moves left, deleting nothing)"},
                {"Insert", "switch between inserting and overwriting"},
                {"Delete", "take out the character under the cursor"},
                {"Tab", "empty the field"},
                {"Enter", "done (an empty field takes the name offered)"},
                {"Esc", "the game menu: quit or load"}}};
        case KeyPlace::Title:
            return {"AT THE TITLE", {
                {"Any key", "begin: set up a new game"},
                {"Esc", "the game menu: quit or load a saved game"}}};
        case KeyPlace::Enter:
            // Both the throw for the first turn and a message that waits for Enter.
            return {"HERE", {
                {"Enter", "go on; at the throw for the first turn, throw the die:"},
                {"", "even, you play first; odd, the computer does"}}};
        case KeyPlace::Totals:
            return {"AT THE TOTALS", {
                {"Up, Down", "scroll through the players, when they do not all fit"},
                {"Enter", "back to the game"},
                {"Esc", "the game menu: quit, save or load"}}};
        case KeyPlace::Menu:
            return {"IN THE GAME MENU", {
                {"1", "quit"},
                {"2", "save the game"},
                {"3", "load a saved game"},
                {"Esc", "back where you were"}}};
        case KeyPlace::Winner:
            return {"AT THE END OF THE GAME", {
                {"Any key", "play again: the game starts over"},
                {"Esc", "quit"}}};
        case KeyPlace::YesNo:
            return {"AT A QUESTION", {
                {"Y", "yes"},
                {"N", "no"}}};
        case KeyPlace::Continue:
            return {"HERE", {{"Any key", "go on"}}};
        // Neither place has keys of its own to list: they leave the switch for the empty list
        // below, and the page then shows KEYS HERE with just the F1 line.
        case KeyPlace::None:
        case KeyPlace::Help:
            break;
    }
    return {"HERE", {}};
}
// clang-format on

void printAt(TextScreen& s, int row, int column, std::string_view text) {
    moveCursor(s, row, column);
    print(s, text);
}

// Leaves the cursor right behind the text with colour 7 set again, so a caller can print on in the
// same row; the SCORING heading relies on this.
void heading(TextScreen& s, int row, std::string_view text) {
    setForeground(s, 15);
    printAt(s, row, 3, text);
    setForeground(s, 7);
}

void keyLine(TextScreen& s, int row, const KeyLine& line) {
    setForeground(s, 15);
    printAt(s, row, kKeyColumn, line.keys);
    setForeground(s, 7);
    printAt(s, row, kMeaningColumn, line.meaning);
}

void rule(TextScreen& s, int row) {
    moveCursor(s, row, 2);
    print(s, std::string(78, '\xC4'));  // columns 2-79: column 80 of row 24 would scroll
}

// Title, rules above and below, and the keys that work here on row 25.
void frame(TextScreen& s, int page) {
    setColor(s, 7, 0);
    clearScreen(s);
    showCursor(s, false);
    heading(s, 1, "TARNOK HELP");
    printAt(s, 1, 68, "Page " + std::to_string(page) + " of " + std::to_string(kHelpPages));
    rule(s, 2);
    rule(s, 24);
    // With two pages the test picks one key: page 1 offers PgDn, page 2 PgUp. A middle page of a
    // longer help would offer just PgDn.
    const std::string_view turn = page < kHelpPages ? "PgDn" : "PgUp";
    const std::string_view where = page < kHelpPages ? " next page" : " previous page";
    setForeground(s, 15);
    printAt(s, 25, 3, turn);
    setForeground(s, 7);
    print(s, where);
    setForeground(s, 15);
    printAt(s, 25, 30, "Esc");
    setForeground(s, 7);
    print(s, " or ");
    setForeground(s, 15);
    print(s, "Enter");
    setForeground(s, 7);
    print(s, " back to the game");
}

void drawKeysAndScoring(TextScreen& s, const HelpTopics& topics) {
    const PlaceKeys keys = keysOf(topics);
    heading(s, 3, "KEYS " + std::string(keys.where));
    int row = 4;
    for (const KeyLine& line : keys.lines)
        keyLine(s, row++, line);
    // In a name field ? is punctuation the player may type, so only F1 is offered there. row
    // already stands one past the last key line, which puts this line directly below the list.
    keyLine(s, row, {topics.place == KeyPlace::Name ? "F1" : "F1 or ?", "this help"});

    // clang-format off
    const char* const table[] = {
        "a single 1  ....  100      three 1s  ...  1000   (the third 1 pays 800)",
        "a single 5  ....   50      three 5s  ...   500   (the third 5 pays 400)",
        "three 2s  ......  200      three 3s  ...   300",
        "three 4s  ......  400      three 6s  ...   600",
        "1 2 3 4 5 6 in one roll of six dice: a straight, 1500, set aside at once",
        "Nothing else scores. Four or five 2s, 3s, 4s or 6s score one triple and",
        "six of them two; six 1s make 2000, six 5s 1000.",
    };
    // clang-format on
    heading(s, 14, "SCORING");
    print(s, "   dice count together only when they come from the same roll");
    // The table is fixed text, so it must be kept in step with the scoring rules by hand. Its
    // bracketed notes follow from taking dice singly: 100 + 100 + 800 makes 1000 for three 1s, and
    // 50 + 50 + 400 makes 500 for three 5s.
    row = 15;
    for (const char* line : table)
        printAt(s, row++, kTextColumn, line);
}

void drawRules(TextScreen& s) {
    // clang-format off
    const char* const turn[] = {
        "A turn starts with six dice. After a roll, set aside at least one scoring",
        "die before you roll the rest again; or stand, at any moment of the turn,",
        "to bank the turn's points (right after a roll too; standing with 0 points",
        "is asked about first). A roll without a scoring die is a TARNOK: the turn's",
        "points are lost and the turn ends. Once all six dice are set aside, the",
        "next roll throws all six again and the points go on growing.",
    };
    const char* const mark[] = {
        "The first player whose stand brings the total to the game's target or",
        "beyond breaks the mark, and the final round begins: every other player",
        "has one last turn, while the panel shows the points still needed to win.",
        "The player who broke the mark does not play again.",
    };
    // The tie rule of announceWinner in words. If seat 2 broke the mark and has 10,000 while seats
    // 1 and 3 both have 10,500, seat 1 wins: seat 3 equals it but is not higher.
    const char* const winner[] = {
        "The highest total wins. On equal highest totals the player who broke the",
        "mark wins; without that player among them, the first of them in seat order.",
    };
    // clang-format on
    heading(s, 3, "THE TURN");
    // Six lines take rows 4 to 9. The headings below stand on fixed rows, so one more line would
    // use up the blank row 10 and a second would overwrite row 11.
    int row = 4;
    for (const char* line : turn)
        printAt(s, row++, kTextColumn, line);
    heading(s, 11, "THE MARK AND THE FINAL ROUND");
    row = 12;
    for (const char* line : mark)
        printAt(s, row++, kTextColumn, line);
    heading(s, 17, "THE WINNER");
    row = 18;
    for (const char* line : winner)
        printAt(s, row++, kTextColumn, line);
}

}  // namespace

// page counts from 1, and a value other than 1 draws the rules, so a further page needs its own
// branch. frame clears the screen and so has to run before either body.
void drawHelpPage(TextScreen& s, const HelpTopics& topics, int page) {
    frame(s, page);
    if (page == 1)
        drawKeysAndScoring(s, topics);
    else
        drawRules(s);
    setColor(s, 7, 0);
}

}  // namespace tarnok
