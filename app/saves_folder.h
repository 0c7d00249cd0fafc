#pragma once

#include <string>

#include "setup/options.h"

namespace tarnok {

// The folders a run keeps its games in.
struct SaveFolders {
    std::string saves;  // the saved games; "" the current folder
    std::string data;   // $XDG_DATA_HOME/tarnok (~/.local/share/tarnok); "" when neither is set
    std::string temp;   // the system's temporary folder: $TMPDIR, else /tmp
    bool savesAsked = false;  // named by --saves or TARNOK_SAVES
};

// The data folder of the environment: $XDG_DATA_HOME/tarnok when that is a full path (a
// relative one is not to be used), else $HOME/.local/share/tarnok, else "".
std::string dataFolderOf(const EnvironmentLookup& environment);

// Where the saved games go. Named by --saves or TARNOK_SAVES (`asked`), that folder. Else,
// from a terminal, the current folder, as the game has always done; started without one (a
// desktop's menu, a file manager), whose current folder the player neither chose nor sees,
// the data folder.
SaveFolders chooseSaveFolders(const std::string& asked, bool fromTerminal,
                              const EnvironmentLookup& environment);

}  // namespace tarnok
