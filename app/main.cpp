// TARNOK: reads the command line and the environment, then shows the game in the terminal
// or in a window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frontend_choice.h"
#include "app/frontends.h"
#include "app/saves_folder.h"
#include "setup/fallback_store.h"
#include "setup/file_store.h"
#include "setup/options.h"

namespace {

// Help and version on standard output; a mistake, with the usage, on standard error.
// Returns the exit status, or -1 when the game is to run.
int answerWithoutPlaying(const tarnok::ParsedOptions& parsed) {
    switch (parsed.outcome) {
        case tarnok::OptionsOutcome::Run:
            return -1;
        case tarnok::OptionsOutcome::Help:
            std::fputs(tarnok::usageText().c_str(), stdout);
            return 0;
        case tarnok::OptionsOutcome::Version:
            std::printf("%s\n", tarnok::versionText().c_str());
            return 0;
        case tarnok::OptionsOutcome::Invalid:
            std::fprintf(stderr, "tarnok: %s\n%s", parsed.error.c_str(),
                         tarnok::usageText().c_str());
            return tarnok::kExitUsage;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything writes a file (the sound library may, as it opens): past a file size
    // limit a write then fails and is reported, instead of killing the program.
    tarnok::makeFileLimitsErrors();
    const tarnok::EnvironmentLookup environment = [](const char* name) {
        return std::getenv(name);
    };
    const tarnok::ParsedOptions parsed =
        tarnok::parseOptions(std::vector<std::string>(argv + 1, argv + argc), environment);
    if (const int status = answerWithoutPlaying(parsed); status >= 0) return status;
    tarnok::ProgramOptions options = parsed.options;
    tarnok::StartPlace place;
    place.fromTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    const tarnok::SaveFolders folders =
        tarnok::chooseSaveFolders(options.savesFolder, place.fromTerminal, environment);
    options.savesFolder = folders.saves;
    options.dataFolder = folders.data;
    options.tempFolder = folders.temp;
    // A folder that cannot hold the saved games is a mistake on the command line, told
    // before the screen starts rather than at the first save.
    std::string error;
    if (folders.savesAsked && !tarnok::checkFolder(options.savesFolder, error)) {
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return tarnok::kExitUsage;
    }
    // The data folder is made when it is first needed; one that cannot be made leaves the
    // games in the current folder, as before.
    int makeError = 0;
    if (!folders.savesAsked && !options.savesFolder.empty() &&
        !tarnok::makePrivateFolders(options.savesFolder, makeError))
        options.savesFolder.clear();
    place.display = tarnok::displayNamed(environment);
    place.windowBuilt = tarnok::haveWindow();
    if (tarnok::chooseFrontend(options.frontend, place) == tarnok::Frontend::Window)
        return tarnok::playInWindow(options);
    return tarnok::playInTerminal(options);
}
