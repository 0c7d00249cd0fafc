#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "setup/saved_game_file.h"

namespace tarnok {

// What loading a file would say of its bytes, as the player reads it. The wording lives here
// once, for every frontend: the terminal's and the window's load and the page's upload.
struct SavedGameVerdict {
    int code = 0;      // 0 when the bytes are a saved game this program loads; else the failure
    std::string text;  // for a refusal: the sentence, which starts with the file's name
    SavedGame game;    // for a saved game: its values
    explicit operator bool() const { return code == 0; }
};

// `size` is the whole file's size; `bytes` its first bytes, at least kMaxSavedGameBytes + 1
// of them when there are more. A file larger than any saved game, or one with bytes a text
// never holds, is named for what it is ("TARNOK2.DTA is not a saved game: too large")
// without reading further; a text the reader gives up on names the line.
SavedGameVerdict judgeSavedGame(std::string_view name, std::string_view bytes, std::uint64_t size);

}  // namespace tarnok
