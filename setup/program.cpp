#include "setup/program.h"

#include "game/game_loop.h"
#include "game/help_screen.h"
#include "setup/failure.h"
#include "setup/file_store.h"
#include "setup/saved_game.h"
#include "setup/start_up.h"

namespace tarnok {

namespace {

constexpr int kExitOk = 0;

// Every operation that does not come back hands its outcome up to here: a finished setup
// enters the game, a loaded game continues, a restart starts over from the notice with
// everything but the files forgotten, and the rest end the program.
ProgramEnd runFlows(Session& session) {
    TextScreen& s = session.screen;
    sweepStaleFiles(session.savesFolder);
    Flow flow = startProgram(session);
    for (;;) {
        switch (flow) {
            case Flow::Continue:  // the setup is done and the board drawn
                flow = runGame(session);
                // The game only ends through one of the outcomes below; a plain return
                // would otherwise start the same game again and again.
                if (flow == Flow::Continue) flow = Flow::Quit;
                break;
            case Flow::Loaded:
                flow = continueLoadedGame(session);
                if (flow == Flow::Continue) flow = Flow::Quit;
                break;
            case Flow::Restart:
                resetSession(session);
                flow = startProgram(session);
                break;
            case Flow::Quit:
                setColor(s, 7, 0);
                clearScreen(s);
                return {kExitOk, ScreenAtExit::Clear, {}};
            case Flow::Exit:  // the winner screen stays
                return {kExitOk, ScreenAtExit::Keep, {}};
            case Flow::Stop:
                return {kExitOk, ScreenAtExit::Clear, {}};
            case Flow::HangUp: {  // at a person's turn prompt or the totals screen
                markHangUpSave(s, true);
                std::string farewell = saveOnHangUp(session);
                markHangUpSave(s, false);
                return {kExitOk, ScreenAtExit::Clear, std::move(farewell)};
            }
        }
    }
}

}  // namespace

ProgramEnd runProgram(Session& session) {
    // F1 and ? open the help at every wait for a key from here on, and not beyond the
    // session, which the help reads.
    installHelp(session);
    const ProgramEnd end = runFlows(session);
    session.screen.help = nullptr;
    session.screen.idleWork = nullptr;
    return end;
}

}  // namespace tarnok
