// Leftovers of programs that were killed in the middle of a save or a load.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "setup/file_store.h"

namespace tarnok {

namespace {

enum class Leftover { None, NewFile, Claim };

// Reads a number without sign or leading zero from the front of text; at most nine digits,
// so that it fits a process number.
bool takeNumber(std::string_view& text, long long& value) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 9 || text[0] == '0') return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i)
        value = value * 10 + (text[i] - '0');
    text.remove_prefix(digits);
    return true;
}

bool takeText(std::string_view& text, std::string_view expected) {
    if (text.substr(0, expected.size()) != expected) return false;
    text.remove_prefix(expected.size());
    return true;
}

// "TARNOK<n>.DTA.<pid>-<k>.tmp" is an unfinished save, "TARNOK<n>.DTA.<pid>.claim" a game
// being loaded; `game` is the saved game's own name and `pid` the program's.
Leftover classify(std::string_view name, std::string& game, long long& pid) {
    std::string_view rest = name;
    long long number = 0;
    if (!takeText(rest, "TARNOK") || !takeNumber(rest, number) || number > 99 ||
        !takeText(rest, ".DTA."))
        return Leftover::None;
    game = std::string(name.substr(0, name.size() - rest.size() - 1));
    if (!takeNumber(rest, pid)) return Leftover::None;
    if (rest == ".claim") return Leftover::Claim;
    // The attempt counter: 0, or a number without leading zero.
    long long attempt = 0;
    if (!takeText(rest, "-")) return Leftover::None;
    if (!takeText(rest, "0") && !takeNumber(rest, attempt)) return Leftover::None;
    return rest == ".tmp" ? Leftover::NewFile : Leftover::None;
}

// A process that no longer exists. This program's own number counts as gone: it holds no
// new file or claim between its own saves and loads, so one with its number was left by an
// earlier process that had the same number.
bool processGone(long long pid) {
    if (pid == getpid()) return true;
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void sweepStaleFiles(const std::string& folder) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = folder.empty() ? "" : folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = readdir(dir)) {
        std::string game;
        long long pid = 0;
        const Leftover kind = classify(entry->d_name, game, pid);
        if (kind == Leftover::None || !processGone(pid)) continue;
        const std::string path = prefix + entry->d_name;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (kind == Leftover::NewFile) {
            unlink(path.c_str());
        } else {
            // Offered again under its number; should a newer save have that number, it
            // waits until the number is free again.
            int error = 0;
            (void)moveIfFree(path, prefix + game, error);
        }
    }
    closedir(dir);
}

}  // namespace tarnok
