/*
 * Turns the environment and the player's request into folder paths; nothing here touches the disk,
 * so checking or making the folders is left to main.
 */
#include "app/saves_folder.h"

namespace tarnok {

namespace {

// Set, not empty, and a full path.
const char* fullPath(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && value[0] == '/' ? value : nullptr;
}

std::string under(std::string folder, const char* more) {
    // "/data//" becomes "/data/tarnok", while the root keeps its one slash and gives "/tarnok".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder == "/" ? folder + more : folder + "/" + more;
}

}  // namespace

std::string dataFolderOf(const EnvironmentLookup& environment) {
    if (const char* data = fullPath(environment, "XDG_DATA_HOME")) return under(data, "tarnok");
    if (const char* home = fullPath(environment, "HOME")) return under(home, ".local/share/tarnok");
    return {};
}

SaveFolders chooseSaveFolders(const std::string& asked, bool fromTerminal,
                              const EnvironmentLookup& environment) {
    SaveFolders folders;
    folders.data = dataFolderOf(environment);
    const char* temp = fullPath(environment, "TMPDIR");
    folders.temp = temp != nullptr ? temp : "/tmp";
    folders.savesAsked = !asked.empty();
    if (folders.savesAsked) {
        folders.saves = asked;
    } else if (!fromTerminal) {
        // Empty when neither variable holds a full path, and then the games go to the current
        // folder.
        folders.saves = folders.data;
    }
    return folders;
}

}  // namespace tarnok
