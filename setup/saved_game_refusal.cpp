#include "setup/saved_game_refusal.h"

#include "setup/failure.h"

namespace tarnok {

namespace {

// A saved game is text: lines of printable characters ending in CR LF, up to the end byte
// 0x1A. Any other control byte before that (a NUL, an escape) is a picture, a program, an
// archive: binary data.
bool holdsBinary(std::string_view bytes) {
    for (const unsigned char c : bytes) {
        if (c == 0x1A) return false;
        if ((c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7F) return true;
    }
    return false;
}

SavedGameVerdict refused(std::string_view name, int code, std::string_view why) {
    SavedGameVerdict verdict;
    verdict.code = code;
    verdict.text = std::string(name) + std::string(why);
    return verdict;
}

}  // namespace

SavedGameVerdict judgeSavedGame(std::string_view name, std::string_view bytes, std::uint64_t size) {
    if (size > kMaxSavedGameBytes || bytes.size() > kMaxSavedGameBytes)
        return refused(name, kErrBadValue, " is not a saved game: too large");
    if (bytes.empty()) return refused(name, kErrPastEnd, " is not a saved game: empty");
    if (holdsBinary(bytes)) return refused(name, kErrBadValue, " is not a saved game: binary data");
    const SavedGameRead read = parseSavedGame(bytes);
    if (read.error == 0) {
        SavedGameVerdict verdict;
        verdict.game = read.game;
        return verdict;
    }
    const std::string line = ": line " + std::to_string(read.line) + ": ";
    if (read.error == kErrPastEnd)
        return refused(name, read.error, line + "the file ends too early");
    return refused(name, read.error, line + "not a saved game this program can read");
}

}  // namespace tarnok
