// The save as the player leaves in the middle of a game, which no folder may lose: the saves
// folder, then the data folder, then a folder of the player's own in the temporary folder.
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "setup/failure.h"
#include "setup/fallback_store.h"
#include "setup/file_store.h"
#include "setup/last_game.h"
#include "setup/saved_game.h"
#include "setup/saved_game_file.h"

namespace tarnok {

namespace {

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string reasonFor(const FileOutcome& outcome) {
    if (outcome.code == kErrTooManyFiles && outcome.error == EEXIST)
        return "all 99 game numbers (TARNOK1.DTA to TARNOK99.DTA) are taken";
    if (outcome.error != 0) return describeSystemError(outcome.error);
    return "not a regular file";
}

// Under the lowest free number of the folder: the player finds the game at the top of the
// list of numbers. `number` is the one taken.
FileOutcome placeInFolder(const std::string& folder, const std::string& bytes, int& number) {
    sweepStaleFiles(folder);
    std::vector<std::string> paths;
    for (int n = 1; n <= 99; ++n)
        paths.push_back(inFolder(folder, savedGameFileName(n)));
    std::size_t chosen = 0;
    const FileOutcome written = placeUnderFreeName(paths, bytes, chosen);
    number = static_cast<int>(chosen) + 1;
    return written;
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a.empty() ? "." : a, b.empty() ? "." : b, error);
}

}  // namespace

std::string saveOnHangUp(Session& session) {
    const std::string bytes = formatSavedGame(savedGameOf(session.game));
    int number = 0;
    const FileOutcome own = placeInFolder(session.savesFolder, bytes, number);
    if (own) {
        noteLastGame(session.dataFolder, {number, session.savesFolder});
        return "game saved as " +
               printableName(inFolder(session.savesFolder, savedGameFileName(number)));
    }
    const std::string why = reasonFor(own);
    const std::string shownFolder =
        session.savesFolder.empty() ? "the current folder" : printableName(session.savesFolder);
    const std::string note = " (" + shownFolder + " could not take it: " + why + ")";
    liftFileSizeLimit();
    int error = 0;
    if (!session.dataFolder.empty() && !sameFolder(session.dataFolder, session.savesFolder) &&
        makePrivateFolders(session.dataFolder, error) &&
        placeInFolder(session.dataFolder, bytes, number)) {
        noteLastGame(session.dataFolder, {number, session.dataFolder});
        return "game saved as " +
               printableName(inFolder(session.dataFolder, savedGameFileName(number))) + note;
    }
    std::string path;
    if (!session.tempFolder.empty() &&
        placeInNewPrivateFolder(session.tempFolder, savedGameFileName(1), bytes, path)) {
        noteLastGame(session.dataFolder, {1, std::filesystem::path(path).parent_path().string()});
        return "game saved as " + printableName(path) + note;
    }
    return "game not saved: " + why;
}

}  // namespace tarnok
