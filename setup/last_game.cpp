/*
 * Keeps a small text record of the last saved game: a fixed first line, the game's number, then
 * its folder. Writing goes from full path to text to replaceFile; reading goes back through the
 * parser and then looks for the game file itself. With an empty data folder nothing is written,
 * read or removed.
 */
#include "setup/last_game.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "setup/fallback_store.h"
#include "setup/file_store.h"
#include "setup/saved_game_file.h"

namespace tarnok {

namespace {

constexpr std::string_view kFirstLine = "TARNOK last game\n";
constexpr std::size_t kLongestRecord = 4096;

std::string recordPath(const std::string& dataFolder) {
    return (std::filesystem::path(dataFolder) / kLastGameRecord).string();
}

// The folder as a full path without "." or "..", for comparing two names of one folder.
std::string fullFolder(const std::string& folder) {
    // weakly_canonical follows symbolic links and accepts a path whose tail does not exist. If it
    // fails, the path is only made absolute and tidied as text, so links stay unresolved.
    std::error_code error;
    const std::filesystem::path base = folder.empty() ? std::string(".") : folder;
    std::filesystem::path full = std::filesystem::weakly_canonical(base, error);
    if (error) full = std::filesystem::absolute(base, error).lexically_normal();
    std::string text = full.string();
    // "/games/" and "/games" must compare equal; the size test keeps the root "/" from becoming
    // empty.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

std::string formatLastGame(const LastGame& game) {
    return std::string(kFirstLine) + std::to_string(game.number) + "\n" + game.folder + "\n";
}

bool parseLastGame(const std::string& text, LastGame& game) {
    if (!text.starts_with(kFirstLine)) return false;
    const std::size_t numberEnd = text.find('\n', kFirstLine.size());
    if (numberEnd == std::string::npos) return false;
    const std::string number = text.substr(kFirstLine.size(), numberEnd - kFirstLine.size());
    // One or two digits without a leading zero leave just 1 to 99, so std::stoi below cannot
    // throw.
    if (number.empty() || number.size() > 2 || number[0] == '0') return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    const std::size_t folderEnd = text.find('\n', numberEnd + 1);
    // The folder's newline must be the last byte, so a record cut short or with extra lines is
    // refused. In "TARNOK last game\n7\n/tmp\n" the number is at 17, the folder starts at 19, and
    // its newline at 23 is followed by size 24.
    if (folderEnd == std::string::npos || folderEnd + 1 != text.size()) return false;
    const std::string folder = text.substr(numberEnd + 1, folderEnd - numberEnd - 1);
    if (folder.empty() || folder[0] != '/') return false;
    // Unsigned, so that bytes of 0x80 and up, as in UTF-8 names, are not taken for negative values
    // below 0x20.
    for (const unsigned char c : folder)
        if (c < 0x20 || c == 0x7F) return false;
    // Set only after the last check: a refused text leaves `game` untouched.
    game.number = std::stoi(number);
    game.folder = folder;
    return true;
}

void noteLastGame(const std::string& dataFolder, const LastGame& game) {
    if (dataFolder.empty()) return;
    int error = 0;
    if (!makePrivateFolders(dataFolder, error)) return;
    LastGame full = game;
    // The next start may have another current directory, and parseLastGame refuses a folder
    // without a leading '/'.
    full.folder = fullFolder(game.folder);
    (void)replaceFile(recordPath(dataFolder), formatLastGame(full));
}

bool readLastGame(const std::string& dataFolder, LastGame& game) {
    if (dataFolder.empty()) return false;
    std::string text;
    if (!readFile(recordPath(dataFolder), kLongestRecord, text) || !parseLastGame(text, game))
        return false;
    // With an error_code the test does not throw; a folder that cannot be looked into counts as a
    // game that is gone.
    std::error_code error;
    return std::filesystem::is_regular_file(
        std::filesystem::path(game.folder) / savedGameFileName(game.number), error);
}

void forgetLastGame(const std::string& dataFolder) {
    if (!dataFolder.empty()) unlink(recordPath(dataFolder).c_str());
}

std::string lastGameSentence(const LastGame& game, const std::string& savesFolder) {
    std::string sentence = "Your last game was saved as game " + std::to_string(game.number);
    if (fullFolder(game.folder) != fullFolder(savesFolder))
        sentence += " in " + printableName(game.folder);
    return sentence + ".";
}

}  // namespace tarnok
