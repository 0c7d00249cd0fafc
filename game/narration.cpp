/*
 * Turns the game state into the sentences a screen reader speaks, returning each as a string that
 * the caller hands to say; nothing here draws or changes the state. The sentences read the state
 * as it stands at the call, so the order in the callers matters: a take must already have raised
 * turnPoints and lowered diceLeft, and a stand must already have raised the total but not yet
 * cleared the turn's points. The small helpers return pieces without a full stop, and the sentence
 * that joins them adds it.
 */
#include "game/narration.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "screen/key_names.h"

namespace tarnok {

namespace {

std::string digits(int value) {
    return std::to_string(value);
}

// "1, 3, 3, 4": the faces of the roll area, lowest first, so that pairs and triples stand
// next to each other.
std::string facesOnTable(const GameState& g) {
    std::vector<int> faces;
    // Slots count from 1, and 0 marks an empty one: a die not thrown in this roll or already set
    // aside.
    for (int i = 1; i <= 6; ++i)
        if (g.dice.face[i] != 0) faces.push_back(g.dice.face[i]);
    std::sort(faces.begin(), faces.end());
    std::string text;
    for (int face : faces)
        text += (text.empty() ? "" : ", ") + digits(face);
    // Empty when no dice lie there, which turnResumedSentence uses to drop the whole clause.
    return text;
}

const std::string& seatName(const GameState& g) {
    return g.players[g.currentSeat].name;
}

// What the score panel says in the final round: ", 2350 more to win" while the seat is
// behind the leader with the turn's points, nothing otherwise.
std::string moreToWin(const GameState& g) {
    if (!g.finalRound) return {};
    const int total = g.players[g.currentSeat].total + g.turn.turnPoints;
    // The turn's points are not in the seat's total until it stands, so both are added before
    // comparing. With a leader at 10300 and a seat at 8000 with no turn points, the gap is 2300
    // and the text says 2350.
    const int leader = leaderTotal(g);
    if (total >= leader) return {};
    return ", " + digits(leader - total + 50) + " more to win";
}

std::string turnOf(const GameState& g) {
    return seatName(g) + (g.finalRound ? "'s last turn" : "'s turn");
}

std::string diceLeft(int left) {
    // Zero is reached when the sixth die is taken; the next roll then throws all six again.
    if (left <= 0) return "all 6 dice set aside";
    return digits(left) + (left == 1 ? " die left" : " dice left");
}

}  // namespace

std::string turnSentence(const GameState& g) {
    const int total = g.players[g.currentSeat].total;
    if (g.finalRound) return turnOf(g) + ": " + digits(total) + " points" + moreToWin(g) + ".";
    return turnOf(g) + ": " + digits(total) + " points of " + digits(g.targetScore) + ".";
}

std::string turnResumedSentence(const GameState& g) {
    std::string text = turnOf(g) + ": " + digits(g.players[g.currentSeat].total) + " points";
    if (g.turn.turnPoints != 0) text += ", " + digits(g.turn.turnPoints) + " this turn";
    const std::string faces = facesOnTable(g);
    if (!faces.empty()) text += "; on the table " + faces;
    return text + moreToWin(g) + ".";
}

std::string rollSentence(const GameState& g) {
    return "Rolled " + facesOnTable(g) + ".";
}

std::string setAsideSentence(const GameState& g, int face, int count, int points) {
    const std::string d = digits(face);
    std::string text = "Set aside ";
    // A count other than 1 is worded as a triple; takeTriple passes 3.
    if (count != 1)
        text += "three " + d + "s: " + digits(points) + ".";
    else if ((face == 1 && points == 800) || (face == 5 && points == 400))
        text += "a third " + d + ": three " + d + "s make " + (face == 1 ? "1000." : "500.");
    else
        text += "a " + d + ": " + digits(points) + ".";
    // The turn's points only when earlier dice added to them.
    std::string left = diceLeft(g.turn.diceLeft);
    // After a first 1 both values are 100, giving "Set aside a 1: 100. 5 dice left." A 5 taken
    // next makes them 150 and 50, so "Turn points 150, 4 dice left." follows.
    if (g.turn.turnPoints != points) {
        text += " Turn points " + digits(g.turn.turnPoints) + ", " + left;
    } else {
        // Here the dice count opens a sentence and needs a capital; a leading digit passes through
        // unchanged. The cast keeps a negative char out of toupper, where it would be undefined.
        left[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(left[0])));
        text += " " + left;
    }
    return text + moreToWin(g) + ".";
}

std::string straightSentence(const GameState& g) {
    std::string text = "Straight: 1500 points, roll again.";
    // awardStraight has added the 1500 by now, so any other value means points from earlier in the
    // turn.
    if (g.turn.turnPoints != 1500)
        text += " Turn points " + digits(g.turn.turnPoints) + moreToWin(g) + ".";
    return text;
}

std::string noScoreSentence(int lostPoints) {
    if (lostPoints == 0) return "TARNOK! Nothing scores: the turn ends.";
    return "TARNOK! Nothing scores: the turn's " + digits(lostPoints) + " points are lost.";
}

std::string standQuestion() {
    return "Stand with 0 points? Yes or No.";
}

std::string standDeclinedSentence() {
    return "No: the turn goes on.";
}

std::string standSentence(const GameState& g, int points) {
    return seatName(g) + " stands with " + digits(points) +
           " points: " + digits(g.players[g.currentSeat].total) + " in all.";
}

std::string markSentence(const GameState& g) {
    return seatName(g) + " has broken the " + digits(g.targetScore) + " mark with a score of " +
           digits(g.players[g.currentSeat].total) + ". Beginning final round of play!";
}

std::string winnerSentence(const GameState& g) {
    // Read from markBreaker, not from the seat to play, so it must hold the winning seat at the
    // call.
    const Player& winner = g.players[g.markBreaker];
    return winner.name + " wins the game with a final score of " + digits(winner.total) +
           " points.";
}

std::string winnerPrompt() {
    return "Press any key to play again, or Esc to quit.";
}

std::string rollRefusedSentence(std::string_view key) {
    return keyName(key) + " refused: set aside a scoring die first.";
}

std::string faceRefusedSentence(const GameState& g, int face) {
    const std::string d = digits(face);
    // Relies on countFace having just run for this same face, as setAsideFace does; a count left
    // from another face would give the wrong reason. With two 4s on the table, 4 is refused
    // because it takes three.
    if (g.turn.matchCount == 0) return d + " refused: no " + d + " on the table.";
    return d + " refused: it takes three " + d + "s.";
}

std::string turnKeyRefusedSentence(std::string_view key) {
    return keyName(key) + " refused: 1 to 6 set aside, R rolls, S stands, T totals, Esc menu.";
}

std::string answerRefusedSentence(std::string_view key) {
    return keyName(key) + " refused: answer Y or N.";
}

std::string totalsHeading(const GameState& g) {
    constexpr int kShown = 12;
    // Twelve seats or fewer get the short heading; with 13 it names the first twelve and the
    // scroll keys.
    if (g.playerCount <= kShown) return "Totals.";
    return "Totals, seats 1 to 12 of " + digits(g.playerCount) + "; Up and Down scroll.";
}

std::string totalsRowSentence(const GameState& g, int seat, int leader) {
    const Player& player = g.players[seat];
    std::string text = g.onePlayerGame ? "" : digits(seat) + ". ";
    text += player.name + ": " + digits(player.total) + " points";
    // While the leader's total is 0 nobody is called leading, and a seat level with it gets no
    // remark. Seats tied at the top are each leading; at 3200 against 4000 a seat is "800 behind".
    if (leader != 0 && player.total == leader)
        text += ", leading";
    else if (player.total != leader)
        text += ", " + digits(leader - player.total) + " behind";
    if (seat == g.currentSeat) text += ", to play";
    return text + ".";
}

std::string totalsPrompt() {
    return "Press Return to continue.";
}

}  // namespace tarnok
