// The game in review on the winner screen: how often each seat chose the coach's best move,
// how much chance to win its other moves gave away, and how lucky its dice were.
#include "game/coach_review.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/coach_play.h"
#include "game/coach_text.h"

namespace tarnok {

namespace {

using coach::Then;

// The review takes rows 15 to 23: the title, the headings on the row below it, then seven rows for
// seats.
constexpr int kTitleRow = 15;
constexpr int kFirstSeatRow = 17;
constexpr int kLastSeatRow = 23;
constexpr int kNameColumn = 3;
constexpr int kMatchedColumn = 28;
constexpr int kGivenColumn = 46;
constexpr int kLuckColumn = 65;
// Names start in column 3, so 23 characters end in column 25 and leave two blank columns before
// the figures at 28.
constexpr std::size_t kNameWidth = 23;

// The pointer leads into the vector, so it holds only while no seat is added. Null for a seat
// without an entry.
SeatReview* reviewOf(std::vector<SeatReview>& reviews, int seat) {
    for (SeatReview& r : reviews)
        if (r.seat == seat) return &r;
    return nullptr;
}

void printAt(TextScreen& s, int row, int column, const std::string& text) {
    moveCursor(s, row, column);
    print(s, text);
}

// How long each look at the keyboard waits between two bursts of the solve.
constexpr std::chrono::milliseconds kLook{10};

// Draws on the winner screen and leaves its cursor and colours as they were.
template <typename Draw>
void drawKeeping(TextScreen& s, Draw draw) {
    const int row = cursorRow(s);
    const int column = cursorColumn(s);
    const int foreground = s.foreground;
    const int background = s.background;
    draw();
    setColor(s, foreground, background);
    moveCursor(s, row, column);
}

// The whole row is blanked first, so a shorter line leaves nothing of a longer one behind; an
// empty line just clears the row.
void showThinking(TextScreen& s, const std::string& line) {
    drawKeeping(s, [&] {
        setColor(s, 7, 0);
        moveCursor(s, kTitleRow, 1);
        printSpaces(s, kColumns);
        printAt(s, kTitleRow, 41 - static_cast<int>(line.size()) / 2, line);
    });
}

}  // namespace

std::vector<SeatReview> reviewGame(Session& session) {
    const GameState& g = session.game;
    std::vector<SeatReview> reviews;
    for (int seat = firstSeat(g); seat <= g.playerCount; ++seat)
        reviews.push_back({seat});
    // This may solve to the end without a look at the keyboard, which is why waitForKeyWithReview
    // draws the review only once its own bursts are done.
    coach::Coach& odds = readyOdds(session);
    for (const Decision& d : session.coaching.decisions) {
        // Rolling at the start of a turn is no choice worth counting.
        if (d.faces.empty() && d.at.turnPoints == 0 && d.then == Then::Roll) continue;
        SeatReview* r = reviewOf(reviews, d.seat);
        if (r == nullptr) continue;
        // Nothing is passed as already kept, because the record holds all that was set aside from
        // the roll. The match below compares the lists in order, so both must be ascending.
        const std::vector<RankedMove> ranked = rankedMoves(odds, d.at, d.faces, {});
        const auto chosen = std::find_if(ranked.begin(), ranked.end(), [&](const RankedMove& m) {
            return m.keep == d.keep && m.move.then == d.then;
        });
        // A choice that the ranking does not hold counts neither as a decision nor as a loss.
        if (chosen == ranked.end()) continue;
        const double lost = std::max(0.0, ranked.front().move.chance - chosen->move.chance);
        ++r->decisions;
        // Moves that are equally good may differ by rounding, so a loss up to 1e-9 still matches.
        // With a best of 0.60, a chosen 0.55 does not match and adds 0.05 to what was given away.
        if (lost <= 1e-9) ++r->matched;
        r->givenAway += lost;
    }
    for (const Throw& t : session.coaching.throws) {
        SeatReview* r = reviewOf(reviews, t.seat);
        if (r == nullptr) continue;
        const coach::RollAdvice advice = adviseRoll(odds, t.from, t.faces);
        // The chance with this roll answered at its best, less the chance that rolling promised
        // beforehand: 0.55 after 0.50 adds 0.05, 0.42 after 0.50 takes 0.08 away.
        r->luck += advice.chance - chanceIf(odds, t.from, Then::Roll);
    }
    return reviews;
}

bool waitForKeyWithReview(Session& session, std::string& key) {
    TextScreen& s = session.screen;
    coach::Coach& odds = oddsOfTheTarget(session);
    if (!coachReady(odds)) {
        std::string shown = thinkingLine(coachProgress(odds));
        showThinking(s, shown);
        say(s, "The coach is reviewing the game.");
        for (;;) {
            key = waitKeyFor(s, kLook);
            if (!key.empty()) {
                // A help key is dealt with here and the wait goes on; another key returns at once,
                // before the review is drawn.
                if (!opensHelp(s, key)) return true;
                openHelp(s);
                continue;
            }
            if (stopRequested(s) || hangingUp(s)) return false;
            if (thinkABurst(session)) break;
            // The row is redrawn only when the whole percentage has changed, not after each burst.
            const std::string line = thinkingLine(coachProgress(odds));
            if (line != shown) showThinking(s, line);
            shown = line;
        }
        // The title is shorter than the thinking line and does not blank its row, so the ends of
        // the old line would stay beside it.
        showThinking(s, "");
    }
    drawKeeping(s, [&] { drawReview(session); });
    return waitForKey(s, key);
}

// A seat may have no counted decision, and the share would then divide by zero.
std::string reviewMatched(const SeatReview& r) {
    if (r.decisions == 0) return "no choices";
    return std::to_string(r.matched) + " of " + std::to_string(r.decisions) + " (" +
           percentText(static_cast<double>(r.matched) / r.decisions, 0) + "%)";
}

// The sign is put on by hand because percentText raises negative chances to zero: -0.041 becomes
// "4.1%", then "-4.1%".
std::string reviewPoints(double chance, bool sign) {
    const std::string text = percentText(std::abs(chance)) + "%";
    if (!sign) return text;
    // A loss too small to show in one decimal gets a plus, so that "-0.0%" does not appear.
    return (chance < -0.0005 ? "-" : "+") + text;
}

void drawReview(Session& session) {
    TextScreen& s = session.screen;
    const GameState& g = session.game;
    const std::vector<SeatReview> reviews = reviewGame(session);
    const bool approximate = approximateOdds(session);
    const std::string title =
        approximate ? "THE COACH'S REVIEW (APPROXIMATE)" : "THE COACH'S REVIEW";
    setColor(s, 15, 0);
    printAt(s, kTitleRow, 41 - static_cast<int>(title.size()) / 2, title);
    setColor(s, 7, 0);
    printAt(s, kTitleRow + 1, kMatchedColumn, "BEST MOVES");
    printAt(s, kTitleRow + 1, kGivenColumn, "CHANCE GIVEN AWAY");
    printAt(s, kTitleRow + 1, kLuckColumn, "LUCK OF DICE");
    // Seven seats fit. With nine, six are shown and the last row says "... and 3 more players".
    const int rows = kLastSeatRow - kFirstSeatRow + 1;
    const bool cut = static_cast<int>(reviews.size()) > rows;
    const int shown = cut ? rows - 1 : static_cast<int>(reviews.size());
    for (int i = 0; i < shown; ++i) {
        const SeatReview& r = reviews[static_cast<std::size_t>(i)];
        const int row = kFirstSeatRow + i;
        printAt(s, row, kNameColumn, g.players[r.seat].name.substr(0, kNameWidth));
        printAt(s, row, kMatchedColumn, reviewMatched(r));
        printAt(s, row, kGivenColumn, reviewPoints(r.givenAway, false));
        printAt(s, row, kLuckColumn, reviewPoints(r.luck, true));
    }
    if (cut)
        printAt(s, kLastSeatRow, kNameColumn,
                "... and " + std::to_string(reviews.size() - static_cast<std::size_t>(shown)) +
                    " more players");
    std::string sentence =
        std::string("The coach's review") + (approximate ? ", approximate" : "") + ".";
    // The spoken text has no rows to run out of, so it covers the seats cut from the screen too.
    for (const SeatReview& r : reviews)
        sentence += " " + g.players[r.seat].name + ": the best move " + std::to_string(r.matched) +
                    " times of " + std::to_string(r.decisions) + ", " + percentText(r.givenAway) +
                    " percent given away, luck of the dice " +
                    (r.luck < -0.0005 ? "minus " : "plus ") + percentText(std::abs(r.luck)) +
                    " percent.";
    say(s, sentence);
}

}  // namespace tarnok
