#include "setup/file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "setup/failure.h"

namespace tarnok {

namespace {

FileOutcome failed(int place) {
    return {failureCodeForErrno(errno), place, errno};
}

// A new file next to `name`, created exclusively so that it can never be someone else's.
// The permissions are those of any new file (0666 less the umask), as the old file had.
int createBeside(const std::string& name, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is still EEXIST
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself last through a power cut. Not every file system can do this for
// a directory, and the save is complete without it, so its failure is not reported.
void syncDirectoryOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : name.substr(0, slash);
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

// The complete new file beside `name`, flushed to the disk, under a name of its own given
// back in tempName. Each step that fails removes the new file, keeping errno for the report.
FileOutcome writeNewFile(const std::string& name, std::string_view bytes, std::string& tempName) {
    const int fd = createBeside(name, tempName);
    if (fd < 0) return failed(kPlaceSaveCreate);
    auto abandon = [&tempName](int place, int openFd) {
        const FileOutcome outcome = failed(place);
        if (openFd >= 0) close(openFd);
        unlink(tempName.c_str());
        return outcome;
    };
    if (!writeAll(fd, bytes)) return abandon(kPlaceSaveWrite, fd);
    if (fsync(fd) != 0) return abandon(kPlaceSaveFlush, fd);
    if (close(fd) != 0) return abandon(kPlaceSaveClose, -1);
    return {};
}

}  // namespace

// A hard link gives the name in one step, so that a file another program puts there
// meanwhile is never replaced. On a file system without hard links, a look first, then a
// rename, which leaves a moment for a race.
bool moveIfFree(const std::string& from, const std::string& to, int& error) {
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    error = errno;
    if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EXDEV &&
        error != EMLINK)
        return false;
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0 || errno != ENOENT) {
        error = EEXIST;
        return false;
    }
    if (rename(from.c_str(), to.c_str()) == 0) return true;
    error = errno;
    return false;
}

FileOutcome replaceFile(const std::string& name, std::string_view bytes) {
    std::string tempName;
    const FileOutcome written = writeNewFile(name, bytes, tempName);
    if (!written) return written;
    if (rename(tempName.c_str(), name.c_str()) != 0) {
        const FileOutcome outcome = failed(kPlaceSaveReplace);
        unlink(tempName.c_str());
        return outcome;
    }
    syncDirectoryOf(name);
    return {};
}

FileOutcome placeUnderFreeName(const std::vector<std::string>& names, std::string_view bytes,
                               std::size_t& chosen) {
    if (names.empty()) return {kErrTooManyFiles, kPlaceSaveReplace, EEXIST};
    std::string tempName;
    const FileOutcome written = writeNewFile(names[0], bytes, tempName);
    if (!written) return written;
    for (std::size_t i = 0; i < names.size(); ++i) {
        int error = 0;
        if (moveIfFree(tempName, names[i], error)) {
            syncDirectoryOf(names[i]);
            chosen = i;
            return {};
        }
        if (error == EEXIST) continue;
        unlink(tempName.c_str());
        return {failureCodeForErrno(error), kPlaceSaveReplace, error};
    }
    unlink(tempName.c_str());
    return {kErrTooManyFiles, kPlaceSaveReplace, EEXIST};
}

FileOutcome readFile(const std::string& name, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that a pipe or device under the name cannot hang the game.
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return failed(kPlaceLoadOpen);
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const FileOutcome outcome = failed(kPlaceLoadOpen);
        close(fd);
        return outcome;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return {kErrPathAccess, kPlaceLoadOpen, S_ISDIR(info.st_mode) ? EISDIR : 0};
    }
    char buffer[4096];
    while (bytes.size() <= limit) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const FileOutcome outcome = failed(kPlaceLoadRead);
            close(fd);
            return outcome;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (bytes.size() > limit + 1) bytes.resize(limit + 1);
    if (close(fd) != 0) return failed(kPlaceLoadClose);
    return {};
}

// The folder's name as it may be printed: a name from the environment or the command line
// could hold control characters that a terminal would take as commands.
std::string printableName(const std::string& path) {
    std::string shown;
    for (const unsigned char c : path) {
        if (c < 0x20 || c == 0x7F) {
            const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)),
                                   static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            shown.append(digits, sizeof digits);
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

bool checkFolder(const std::string& path, std::string& error) {
    const std::string refused = "cannot keep saved games in " + printableName(path) + ": ";
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = refused + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = refused + "it is not a folder";
        return false;
    }
    // Where anyone may rename and delete files, anyone may swap a saved game for another;
    // the sticky bit (as on /tmp) keeps each file to its owner.
    if ((info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0) {
        error = refused + "anyone may replace the files there";
        return false;
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        error = refused + std::strerror(errno);
        return false;
    }
    return true;
}

FileOutcome claimFile(const std::string& name, std::string& claimed) {
    claimed = name + "." + std::to_string(getpid()) + ".claim";
    // Failing to take the file away is failing to delete it; a missing one is code 53.
    if (rename(name.c_str(), claimed.c_str()) != 0) return failed(kPlaceLoadDelete);
    return {};
}

void releaseClaim(const std::string& claimed, const std::string& name) {
    int error = 0;
    (void)moveIfFree(claimed, name, error);
}

FileOutcome deleteFile(const std::string& name) {
    if (unlink(name.c_str()) != 0) return failed(kPlaceLoadDelete);
    return {};
}

void makeFileLimitsErrors() {
    signal(SIGXFSZ, SIG_IGN);
}

// strerror's text with a lower-case first letter, to follow "TARNOK7.DTA: "; a word in
// capitals (an abbreviation) stays as it is.
std::string describeSystemError(int error) {
    std::string text = std::strerror(error);
    if (text.size() >= 2 && text[0] >= 'A' && text[0] <= 'Z' && (text[1] < 'A' || text[1] > 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

}  // namespace tarnok
