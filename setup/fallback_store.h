#pragma once

#include <string>
#include <string_view>

#include "setup/file_store.h"

namespace tarnok {

// The places a game goes when its own folder cannot take it.

// Makes the folder at `path` and every missing folder above it, each with mode 0700 (the
// player's own); a folder already there is left as it is. False with the error number.
bool makePrivateFolders(const std::string& path, int& error);

// Puts `bytes` as `fileName` into a new folder of the player's own inside `root` (the
// system's temporary folder): "<root>/tarnok-<uid>-XXXXXX", mode 0700, made afresh so that
// nobody else can have put anything there; the file is created exclusively and never through
// a link. `path` is the file's full name.
FileOutcome placeInNewPrivateFolder(const std::string& root, const std::string& fileName,
                                    std::string_view bytes, std::string& path);

// Raises the file size limit's soft value to its hard one. A game in progress is a few
// hundred bytes; once its own folder has refused it for the limit, the last save of it takes
// the room the system allows rather than losing it.
void liftFileSizeLimit();

}  // namespace tarnok
