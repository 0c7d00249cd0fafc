// TARNOK: reads the command line and the environment, then shows the game in the terminal
// or in a window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frontends.h"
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

// Without a choice: the terminal when started from one (as the game always was), else the
// window when this build has one.
tarnok::Frontend chosenFrontend(tarnok::Frontend asked) {
    if (asked != tarnok::Frontend::Automatic) return asked;
    const bool fromTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
    return fromTerminal || !tarnok::haveWindow() ? tarnok::Frontend::Terminal
                                                 : tarnok::Frontend::Window;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything writes a file (the sound library may, as it opens): past a file size
    // limit a write then fails and is reported, instead of killing the program.
    tarnok::makeFileLimitsErrors();
    const tarnok::ParsedOptions parsed =
        tarnok::parseOptions(std::vector<std::string>(argv + 1, argv + argc),
                             [](const char* name) { return std::getenv(name); });
    if (const int status = answerWithoutPlaying(parsed); status >= 0) return status;
    const tarnok::ProgramOptions& options = parsed.options;
    // A folder that cannot hold the saved games is a mistake on the command line, told
    // before the screen starts rather than at the first save.
    std::string error;
    if (!options.savesFolder.empty() && !tarnok::checkFolder(options.savesFolder, error)) {
        std::fprintf(stderr, "tarnok: %s\n", error.c_str());
        return tarnok::kExitUsage;
    }
    if (chosenFrontend(options.frontend) == tarnok::Frontend::Window)
        return tarnok::playInWindow(options);
    return tarnok::playInTerminal(options);
}
