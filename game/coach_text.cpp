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

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string moveText(const CoachMove& m, Form form) {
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
    return last.substr(0, kCoachColumns);
}

std::string percent(double chance, int decimals) {
    return percentText(chance, decimals) + "%";
}

std::string diceWords(const CoachMove& m) {
    if (m.then == Then::Stand) return "stand";
    return "roll " + std::to_string(m.diceToThrow) + (m.diceToThrow == 1 ? " die" : " dice");
}

std::string moveWords(const CoachMove& m) {
    if (m.setAside.empty()) return diceWords(m);
    std::string faces;
    for (std::size_t i = 0; i < m.setAside.size(); ++i) {
        if (i > 0) faces += i + 1 == m.setAside.size() ? " and " : ", ";
        faces += std::to_string(m.setAside[i]);
    }
    return "set aside " + faces + ", then " + diceWords(m);
}

std::string chanceWords(double chance, bool approximate) {
    return (approximate ? "about " : "") + percentText(chance) + " percent" +
           (approximate ? ", approximate" : "");
}

}  // namespace

std::string percentText(double chance, int decimals) {
    char text[16];
    std::snprintf(text, sizeof text, "%.*f", decimals, std::clamp(chance, 0.0, 1.0) * 100.0);
    return text;
}

std::string hintLine(const CoachMove& best, bool approximate) {
    const std::string full = moveText(best, Form::Full);
    const std::string compact = moveText(best, Form::Compact);
    if (approximate)
        return firstThatFits({full + ": " + percent(best.chance, 1) + " approximate",
                              full + ": " + percent(best.chance, 1) + " approx.",
                              compact + ": " + percent(best.chance, 1) + " approx.",
                              compact + ": " + percent(best.chance, 0) + " approx.",
                              compact + ": ~" + percent(best.chance, 0)});
    return firstThatFits(
        {full + ": " + percent(best.chance, 1) + " to win", full + ": " + percent(best.chance, 1),
         compact + ": " + percent(best.chance, 1), compact + ": " + percent(best.chance, 0)});
}

std::vector<std::string> alternativesLines(const std::vector<CoachMove>& alternatives,
                                           bool approximate) {
    if (alternatives.empty()) return {"No other move"};
    if (alternatives.size() == 1) return {hintLine(alternatives[0], approximate)};
    const CoachMove& a = alternatives[0];
    const CoachMove& b = alternatives[1];
    const std::string mark = approximate ? "~" : "";
    for (const Form form : {Form::Full, Form::Compact, Form::Tight}) {
        for (const int decimals : {1, 0}) {
            const std::string line = moveText(a, form) + ": " + mark + percent(a.chance, decimals) +
                                     "; " + lowered(moveText(b, form)) + ": " + mark +
                                     percent(b.chance, decimals);
            if (fits(line)) return {line};
        }
    }
    // Too long for one line together: one after the other.
    return {hintLine(a, approximate), hintLine(b, approximate)};
}

std::string noteLine(Then chosen, double givenAway, const CoachMove& best, bool approximate) {
    const std::string mark = approximate ? "~" : "";
    const std::string lost = mark + percent(givenAway, 1);
    const std::string doing = chosen == Then::Stand ? "Standing" : "Rolling";
    const std::string did = chosen == Then::Stand ? "Stand" : "Roll";
    for (const Form form : {Form::Full, Form::Compact, Form::Tight}) {
        const std::string move = lowered(moveText(best, form));
        for (const int decimals : {1, 0}) {
            const std::string better = move + ": " + mark + percent(best.chance, decimals);
            for (const std::string& line : {doing + " gave away " + lost + "; " + better,
                                            did + " gave away " + lost + "; " + better,
                                            did + " cost " + lost + "; " + better})
                if (fits(line)) return line;
        }
    }
    return doing + " gave away " + lost;
}

std::string thinkingLine(double progress) {
    return "The coach is thinking: " + percent(progress, 0);
}

std::string expertThinkingLine(double progress) {
    return "The expert is thinking: " + percent(progress, 0);
}

std::string hintSentence(const CoachMove& best, bool approximate) {
    return "Best move: " + moveWords(best) + ", " + chanceWords(best.chance, approximate) +
           " to win.";
}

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

std::string noteSentence(Then chosen, double givenAway, const CoachMove& best, bool approximate) {
    return std::string(chosen == Then::Stand ? "Standing" : "Rolling") + " gave away " +
           chanceWords(givenAway, approximate) + " of the chance to win; the best move, " +
           moveWords(best) + ", had " + chanceWords(best.chance, approximate) + ".";
}

}  // namespace tarnok
