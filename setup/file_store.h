#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnok {

// How a file operation ended: code 0 when it worked, else a failure code, the place, and the
// operating system's error number behind it (0 when the failure is not the system's).
struct FileOutcome {
    int code = 0;
    int place = 0;
    int error = 0;
    explicit operator bool() const { return code == 0; }
};

// Puts `bytes` under `name` (a path, relative to the current directory) so that the old
// file, if any, is replaced only by a complete one: the bytes go to a new file beside it,
// which is flushed to the disk and then renamed over the old one. On failure the old file is as it
// was and the new one is removed.
FileOutcome replaceFile(const std::string& name, std::string_view bytes);
// As replaceFile, but under the first of `names` (all in one folder) that is free at that
// moment; an existing file is never replaced, even one another program puts there meanwhile.
// `chosen` is the index of the name used. With every name taken: code 67, error EEXIST.
FileOutcome placeUnderFreeName(const std::vector<std::string>& names, std::string_view bytes,
                               std::size_t& chosen);
// Reads a regular file of at most `limit` bytes; a longer one gives its first limit + 1
// bytes, so the caller sees that it is too long. A missing file is code 53.
FileOutcome readFile(const std::string& name, std::size_t limit, std::string& bytes);
FileOutcome deleteFile(const std::string& name);

// Takes the file `name` for this program alone by renaming it to a name of its own, given
// back in `claimed`: of two programs loading the same game, one gets it and the other finds
// it missing (code 53). A claim left by a program that was killed is put back by
// sweepStaleFiles.
FileOutcome claimFile(const std::string& name, std::string& claimed);
// Puts a claimed file back under its own name, unless that name has been taken meanwhile.
void releaseClaim(const std::string& claimed, const std::string& name);

// Gives the file `from` the name `to` only when nothing has that name yet; false with the
// error number otherwise (EEXIST when `to` is taken).
bool moveIfFree(const std::string& from, const std::string& to, int& error);

// Tidies what programs that were killed left in the saves folder ("" the current
// directory): their unfinished new files are removed, and the games they had claimed to load
// are put back under their own names (a claim whose name has been taken since waits until it
// is free). Only names of this program's own pattern whose process is gone are touched.
void sweepStaleFiles(const std::string& folder);
// Whether saved games can go in the folder at path: it is there, a folder, writable, and not
// one where anyone may replace them. If not, a one-line reason for the player.
bool checkFolder(const std::string& path, std::string& error);
// The name with its control characters written as \ooo, safe to print on a terminal.
std::string printableName(const std::string& path);

// A file size limit (RLIMIT_FSIZE) then makes a write fail with "file too large", which is
// reported as a full disk, instead of ending the program. Called once, first thing.
void makeFileLimitsErrors();

// The reason behind an operating system error number, for a line the player reads.
std::string describeSystemError(int error);

}  // namespace tarnok
