/*
 * Turns moves, chances and costly mistakes into short lines for the message line and into full
 * sentences for a screen reader. The short lines are found by trial: wordings are built from the
 * fullest to the tightest, and the first one within kCoachColumns is taken. The sentences have no
 * such limit and are put together once from word helpers. Both sides get their figures from
 * percentText, so screen and speech round alike. Nothing here keeps state or touches the screen;
 * the results depend on the arguments alone.
 */
#include "game/coach_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace tarnok {

namespace {

using coach::Then;

// How a move is written, from the fullest form to the tightest.
enum class Form {
    Full,     // "Keep 1 1, roll 4"
    Compact,  // "Keep 11, roll 4"
    Tight,    // "11+roll 4"
};

// Each face becomes one character, so this works for single digits only. {1, 1, 5} gives "1 1 5"
// spaced and "115" otherwise.
std::string facesText(const std::vector<int>& faces, bool spaced) {
    std::string text;
    for (int face : faces) {
        if (spaced && !text.empty()) text += ' ';
        text += static_cast<char>('0' + face);
    }
    return text;
}

std::string thenText(const CoachMove& m) {
    return m.then == Then::Roll ? "roll " + std::to_string(m.diceToThrow) : "stand";
}

// Only the letters a to z are changed, by their distance of 32 in ASCII; text that starts with a
// digit, such as "11+roll 4", stays as it is.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string moveText(const CoachMove& m, Form form) {
    // With nothing to set aside the three forms are the same, "Roll 4" or "Stand", so trying a
    // tighter form gains no room.
    if (m.setAside.empty()) return capitalised(thenText(m));
    if (form == Form::Tight) return facesText(m.setAside, false) + "+" + thenText(m);
    return "Keep " + facesText(m.setAside, form == Form::Full) + ", " + thenText(m);
}

bool fits(const std::string& text) {
    return static_cast<int>(text.size()) <= kCoachColumns;
}

std::string lowered(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] + 32);
    return text;
}

// The first text that fits the message line, else the last cut to fit.
std::string firstThatFits(std::initializer_list<std::string> texts) {
    std::string last;
    for (const std::string& text : texts) {
        if (static_cast<int>(text.size()) <= kCoachColumns) return text;
        last = text;
    }
    // The callers list their tightest wording last, so the cut falls on the text that loses least
    // by it.
    return last.substr(0, kCoachColumns);
}

std::string percent(double chance, int decimals) {
    return percentText(chance, decimals) + "%";
}

std::string diceWords(const CoachMove& m) {
    if (m.then == Then::Stand) return "stand";
    return "roll " + std::to_string(m.diceToThrow) + (m.diceToThrow == 1 ? " die" : " dice");
}

// The last face is joined by "and", the others by commas: "1 and 5", "1, 1 and 5".
std::string facesWords(const std::vector<int>& faces) {
    std::string text;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (i > 0) text += i + 1 == faces.size() ? " and " : ", ";
        text += std::to_string(faces[i]);
    }
    return text;
}

std::string moveWords(const CoachMove& m) {
    if (m.setAside.empty()) return diceWords(m);
    return "set aside " + facesWords(m.setAside) + ", then " + diceWords(m);
}

// An approximate chance is marked on both sides, "about 62.4 percent, approximate", so a caller's
// words can follow it directly.
std::string chanceWords(double chance, bool approximate) {
    return (approximate ? "about " : "") + percentText(chance) + " percent" +
           (approximate ? ", approximate" : "");
}

// The part of a move that gave the chance away, from the fullest form to the tightest:
// "Standing", "Keeping 1 5", "Keep 1 5, stand".
std::vector<std::string> faultTexts(const CoachNote& note) {
    // The order matters to noteLine, which tries the texts from the front and takes the last one
    // as the shortest when little room is left.
    const CoachMove& m = note.chosen;
    const bool stand = m.then == Then::Stand;
    switch (note.fault) {
        case coach::Fault::Keep:
            return {"Keeping " + facesText(m.setAside, true), "Keep " + facesText(m.setAside, true),
                    "Keep " + facesText(m.setAside, false)};
        case coach::Fault::Both:
            return {moveText(m, Form::Full), moveText(m, Form::Compact), moveText(m, Form::Tight)};
        default:
            return {stand ? "Standing" : "Rolling", stand ? "Stand" : "Roll"};
    }
}

std::string faultWords(const CoachNote& note) {
    const CoachMove& m = note.chosen;
    switch (note.fault) {
        case coach::Fault::Keep:
            return "setting aside " + facesWords(m.setAside);
        case coach::Fault::Both:
            return "setting aside " + facesWords(m.setAside) + ", then " +
                   (m.then == Then::Stand ? "standing" : "rolling");
        default:
            return m.then == Then::Stand ? "standing" : "rolling";
    }
}

}  // namespace

std::string percentText(double chance, int decimals) {
    char text[16];
    // The clamp keeps the text between 0 and 100 percent, so it fits the buffer at the decimals
    // used here. Callers with a signed figure must pass its size and write the sign themselves.
    std::snprintf(text, sizeof text, "%.*f", decimals, std::clamp(chance, 0.0, 1.0) * 100.0);
    return text;
}

std::string hintLine(const CoachMove& best, bool approximate) {
    const std::string full = moveText(best, Form::Full);
    const std::string compact = moveText(best, Form::Compact);
    const std::string tight = moveText(best, Form::Tight);
    // "approximate" is shortened before the move, and the move before the decimals. "Keep 1 1,
    // roll 4: 62.4% approx." has 31 characters, one too many, so "Keep 11, roll 4: 62.4% approx."
    // with 30 is taken.
    if (approximate)
        return firstThatFits({full + ": " + percent(best.chance, 1) + " approximate",
                              full + ": " + percent(best.chance, 1) + " approx.",
                              compact + ": " + percent(best.chance, 1) + " approx.",
                              compact + ": " + percent(best.chance, 0) + " approx.",
                              tight + ": " + percent(best.chance, 1) + " approx.",
                              tight + ": " + percent(best.chance, 0) + " approx.",
                              compact + ": ~" + percent(best.chance, 0)});
    // "Keep 1 1, roll 4: 62.4% to win" fills the 30 columns exactly; with one more die set aside,
    // "to win" is the first thing to go.
    return firstThatFits(
        {full + ": " + percent(best.chance, 1) + " to win", full + ": " + percent(best.chance, 1),
         compact + ": " + percent(best.chance, 1), compact + ": " + percent(best.chance, 0)});
}

std::vector<std::string> alternativesLines(const std::vector<CoachMove>& alternatives,
                                           bool approximate) {
    if (alternatives.empty()) return {"No other move"};
    if (alternatives.size() == 1) return {hintLine(alternatives[0], approximate)};
    // Only the first two are told, however many are passed; the list must come best first.
    const CoachMove& a = alternatives[0];
    const CoachMove& b = alternatives[1];
    const std::string mark = approximate ? "~" : "";
    // One decimal always: rounded to whole points, a move just below the best would show a
    // chance above it ("52%" beside the best's 51.7%).
    for (const Form form : {Form::Full, Form::Compact, Form::Tight}) {
        // Both moves take the same form. "11+roll 4: 58.3%; stand: 51.0%" just fits with 30
        // characters, but two "~" marks make it 32, and the moves then get a line each.
        const std::string line = moveText(a, form) + ": " + mark + percent(a.chance, 1) + "; " +
                                 lowered(moveText(b, form)) + ": " + mark + percent(b.chance, 1);
        if (fits(line)) return {line};
    }
    // Too long for one line together: one after the other.
    return {hintLine(a, approximate), hintLine(b, approximate)};
}

std::string noteLine(const CoachNote& note) {
    const std::vector<std::string> subjects = faultTexts(note);
    const std::vector<std::string> betters = {lowered(moveText(note.better, Form::Full)),
                                              lowered(moveText(note.better, Form::Compact)),
                                              lowered(moveText(note.better, Form::Tight))};
    // The loss, the better move and its chance, then the better move alone (the loss as
    // "-6%" at the tightest), then the loss alone: the figures as precise as they fit, the
    // words as full. "approx." stays to the end.
    const std::vector<std::string> ends = note.approximate
                                              ? std::vector<std::string>{" approximate", " approx."}
                                              : std::vector<std::string>{""};
    const std::pair<int, int> decimals[] = {{1, 1}, {1, 0}, {0, 0}};
    // The innermost loop gives way first: the better move is tightened, then the subject, then the
    // decimals, and "approximate" last. "Standing cost 6.1%; roll 4: 58.3%" has 33 characters, so
    // "Stand cost 6.1%; roll 4: 58.3%" with 30 is taken.
    for (const std::string& end : ends)
        for (const auto& [lostDecimals, chanceDecimals] : decimals)
            for (const std::string& subject : subjects)
                for (const std::string& better : betters) {
                    const std::string line =
                        subject + " cost " + percent(note.givenAway, lostDecimals) + "; " + better +
                        ": " + percent(note.better.chance, chanceDecimals) + end;
                    if (fits(line)) return line;
                }
    const std::string mark = note.approximate ? " approx." : "";
    // Here the mark follows the loss, the only figure left. An approximate stand ends up as "Stand
    // cost 6% approx.; roll 4", 29 characters, since one more decimal would make it 31. Empty when
    // nothing fits.
    const auto withoutItsChance = [&](const std::vector<std::string>& named) -> std::string {
        for (const std::string& cost :
             {std::string(" cost "), std::string(": -"), std::string(" -")})
            for (const int lostDecimals : {1, 0})
                for (const std::string& subject : named)
                    for (const std::string& better : betters) {
                        const std::string line = subject + cost +
                                                 percent(note.givenAway, lostDecimals) + mark +
                                                 "; " + better;
                        if (fits(line)) return line;
                    }
        return "";
    };
    std::string line = withoutItsChance(subjects);
    // Keep and stand both at fault, too long to say with the better move: the keep alone
    // (the better move shows the rest).
    if (line.empty() && note.fault == coach::Fault::Both) {
        // The change is made on a copy, as the note belongs to the caller; faultTexts then names
        // the dice without the stand or roll.
        CoachNote keep = note;
        keep.fault = coach::Fault::Keep;
        line = withoutItsChance(faultTexts(keep));
    }
    if (!line.empty()) return line;
    return firstThatFits({subjects.back() + " cost " + percent(note.givenAway, 1) + mark,
                          subjects.back() + " cost " + percent(note.givenAway, 0) + mark});
}

std::string thinkingLine(double progress) {
    // Not checked for length: even at 100% this line has 27 characters and the expert's has 28.
    return "The coach is thinking: " + percent(progress, 0);
}

std::string expertThinkingLine(double progress) {
    return "The expert is thinking: " + percent(progress, 0);
}

std::string hintSentence(const CoachMove& best, bool approximate) {
    return "Best move: " + moveWords(best) + ", " + chanceWords(best.chance, approximate) +
           " to win.";
}

// Unlike alternativesLines, this tells every move it is given, in the order given.
std::string alternativesSentence(const std::vector<CoachMove>& alternatives, bool approximate) {
    if (alternatives.empty()) return "There is no other move.";
    std::string text = "Next best: ";
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        if (i > 0) text += "; then ";
        text +=
            moveWords(alternatives[i]) + ", " + chanceWords(alternatives[i].chance, approximate);
    }
    return text + ".";
}

std::string noteSentence(const CoachNote& note) {
    // faultWords starts in lower case, hence the capital here: "Standing gave away 6.1 percent of
    // the chance to win; the best move, roll 4 dice, had 58.3 percent."
    return capitalised(faultWords(note)) + " gave away " +
           chanceWords(note.givenAway, note.approximate) +
           " of the chance to win; the best move, " + moveWords(note.better) + ", had " +
           chanceWords(note.better.chance, note.approximate) + ".";
}

}  // namespace tarnok
