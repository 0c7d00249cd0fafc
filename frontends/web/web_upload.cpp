#include "frontends/web/web_upload.h"

#include <cstdio>
#include <fstream>

#include "game/session.h"
#include "screen/keys.h"
#include "screen/scripted_backend.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"

namespace tarnok {

namespace {

std::string trimmed(std::string line) {
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

}  // namespace

std::string savedGameUploadReport(std::string_view bytes, const std::string& scratchFolder) {
    // The game loads it as game 1 of the scratch folder, on a screen nobody sees; a file it
    // takes is deleted by the load itself, a refused one here.
    const std::string name = savedGameFileName(1);
    const std::string path = scratchFolder + "/" + name;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return "the file could not be looked at";
    }
    ScriptedBackend quiet;
    quiet.setIdleLimit(1);  // the report's wait for a key ends at once
    quiet.queueKeys("1");
    quiet.queueKey(kKeyEnter);
    TextScreen screen;
    screen.backend = &quiet;
    Session session(screen);
    session.savesFolder = scratchFolder;
    const Flow flow = loadGame(session);
    std::remove(path.c_str());
    if (flow == Flow::Loaded) return {};
    // "Error ... in line ..." above the reason, which starts with the scratch file's name.
    std::string reason = trimmed(visibleRow(screen, 2));
    if (reason.starts_with(name + ": ")) reason.erase(0, name.size() + 2);
    return trimmed(visibleRow(screen, 1)) + "; " + reason;
}

}  // namespace tarnok
