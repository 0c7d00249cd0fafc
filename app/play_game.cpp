// The game as the options ask for it, whichever frontend shows it.
#include "app/frontends.h"
#include "game/session.h"
#include "setup/program.h"

namespace tarnok {

ProgramEnd playGame(TextScreen& screen, Backend& backend, const ProgramOptions& options) {
    screen.backend = &backend;
    screen.pauseStep = options.pauseStep;
    Session session(screen);
    session.savesFolder = options.savesFolder;
    session.dataFolder = options.dataFolder;
    session.tempFolder = options.tempFolder;
    session.skipIntro = options.skipIntro;
    session.coachOn = options.coach;
    session.expertOpponent = options.opponent == Opponent::Expert;
    return runProgram(session);
}

}  // namespace tarnok
