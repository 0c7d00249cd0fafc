// The computer's judgements on a roll: which dice score, and whether to roll on.
#include "game/computer.h"
#include "game/scoring.h"

namespace tarnok {

// Faces counted over the dice thrown. The first face to reach three has its count started
// again, so that six of a kind shows up as a second triple of the same face.
void findTriples(Session& session) {
    ComputerPlayer& c = session.computer;
    const GameState& g = session.game;
    c.firstTripleFace = 0;
    c.secondTripleFace = 0;
    c.faceCount.fill(0);
    if (g.turn.diceLeft < 3) return;
    for (int i = 1; i <= g.turn.diceLeft; ++i) {
        const int f = g.dice.face[i];
        if (++c.faceCount[f] != 3) continue;
        if (c.firstTripleFace != 0) {
            c.secondTripleFace = f;
        } else {
            c.firstTripleFace = f;
            c.faceCount[f] = 0;
        }
    }
}

// Marks every die that would score: each 1 and 5, and three dice of each triple face.
// A fourth 2, 3, 4 or 6 stays unmarked, so four 3s never count as all scoring.
void allDiceScore(Session& session) {
    ComputerPlayer& c = session.computer;
    const GameState& g = session.game;
    const int n = g.turn.diceLeft;
    c.allScore = false;
    for (int i = 1; i <= n; ++i)
        c.scoringMark[i] = g.dice.face[i] == 1 || g.dice.face[i] == 5;
    findTriples(session);
    if (c.firstTripleFace != 0) c.faceCount[c.firstTripleFace] = 3;
    for (int f = 1; f <= 6; ++f) {
        if (c.faceCount[f] < 3) continue;
        int marked = 0;
        for (int i = 1; i <= n && marked < 3; ++i) {
            if (g.dice.face[i] != f) continue;
            c.scoringMark[i] = true;
            ++marked;
        }
    }
    for (int i = 1; i <= n; ++i)
        if (!c.scoringMark[i]) return;
    c.allScore = true;
}

namespace {

void takeOne(Session& session) {
    session.game.turn.selectedFace = 1;
    takeSingleOne(session);
}

void takeFive(Session& session) {
    session.game.turn.selectedFace = 5;
    takeSingleFive(session);
}

}  // namespace

// Every 1 left in the roll, and every 5 unless the computer must keep rolling, when it
// leaves them in play to throw more dice.
void takeOnesAndFives(Session& session) {
    const auto& face = session.game.dice.face;
    for (int i = 1; i <= 6; ++i) {
        if (face[i] == 1)
            takeOne(session);
        else if (face[i] == 5 && !session.computer.mustRoll)
            takeFive(session);
    }
}

// Before standing every 1 and 5 still lying in the roll is banked too.
void takeAllOnesAndFives(Session& session) {
    const auto& face = session.game.dice.face;
    for (int i = 1; i <= 6; ++i) {
        if (face[i] == 1)
            takeOne(session);
        else if (face[i] == 5)
            takeFive(session);
    }
}

void countFivesInPlay(Session& session) {
    int fives = 0;
    for (int i = 1; i <= 6; ++i)
        if (session.game.dice.face[i] == 5) ++fives;
    session.computer.fivesSeen = fives;
}

// Rolls on with many dice and few points, stands with few dice or many points. In the
// final round, while not ahead of the person, it may not stand at all. The borderline of
// three dice and 250-300 points goes to a coin, drawn only when that point is reached.
void decideRollAgain(Session& session) {
    ComputerPlayer& c = session.computer;
    const GameState& g = session.game;
    const int points = g.turn.turnPoints;
    const int dice = g.turn.diceLeft;
    const int computer = g.players[0].total;
    const int human = g.players[1].total;
    c.mustRoll = g.finalRound && computer + points <= human;
    c.rollAgain = c.mustRoll;
    if (dice < 3) return;
    if (dice == 5 && points < 700) c.rollAgain = true;
    if (dice == 4 && points < 450) c.rollAgain = true;
    if (dice != 3) return;
    if (points > 300) return;
    if (points < 250) c.rollAgain = true;
    if (points == 250 && c.fivesSeen == 2) return;
    // More than 85 % of the target, in whole numbers so that the boundary is exact.
    const bool humanNearMark = 100LL * human > 85LL * g.targetScore;
    if (points < 251 && human > computer && humanNearMark) c.rollAgain = true;
    if (static_cast<int>(random(session.screen) * 2) != 0) c.rollAgain = true;
}

}  // namespace tarnok
