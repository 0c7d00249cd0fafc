#include "frontends/web/web_upload.h"

#include "game/session.h"
#include "screen/scripted_backend.h"
#include "setup/failure.h"
#include "setup/saved_game_file.h"

namespace tarnok {

std::string savedGameUploadReport(std::string_view bytes) {
    // Longer than any saved game: the reader sees that much and says it is too long.
    if (bytes.size() > kMaxSavedGameBytes + 1) bytes = bytes.substr(0, kMaxSavedGameBytes + 1);
    const SavedGameRead read = parseSavedGame(bytes);
    if (read.error == 0) return {};
    // The game's own failure report, drawn on a screen of its own that nobody sees.
    ScriptedBackend quiet;
    TextScreen screen;
    screen.backend = &quiet;
    Session session(screen);
    failWith(session, read.error, kPlaceLoadRead);
    reportFailure(session);
    std::string line = visibleRow(screen, 1);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace tarnok
