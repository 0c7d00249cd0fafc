/*
 * Creates folders closed to other users, writes bytes through to the disk in a freshly made one,
 * and raises the process's file size limit. The functions share no state, and the limit has to be
 * lifted before the write it is meant to help. A failed placement removes its file and folder
 * again, while makePrivateFolders leaves the folders it had already made.
 */
#include "setup/fallback_store.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "setup/failure.h"

namespace tarnok {

bool makePrivateFolders(const std::string& path, int& error) {
    if (path.empty()) {
        error = ENOENT;
        return false;
    }
    // For "/a/b" the parts are "/a", then the whole path once no slash is left; starting at 1
    // skips the root.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // EEXIST also comes for a plain file, so the last name still has to prove to be a folder.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    return true;
}

FileOutcome placeInNewPrivateFolder(const std::string& root, const std::string& fileName,
                                    std::string_view bytes, std::string& path) {
    std::string folder = (root.empty() ? std::string("/tmp") : root);
    if (folder.back() != '/') folder += '/';
    folder += "tarnok-" + std::to_string(getuid()) + "-XXXXXX";
    // Writes the chosen name over the X's, so folder is the real path from here on.
    if (mkdtemp(folder.data()) == nullptr)
        return {failureCodeForErrno(errno), kPlaceSaveCreate, errno};
    path = folder + "/" + fileName;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const FileOutcome outcome{failureCodeForErrno(errno), kPlaceSaveCreate, errno};
        rmdir(folder.c_str());
        return outcome;
    }
    // Copies errno before the cleanup calls can change it; rmdir needs the folder emptied first.
    auto abandon = [&](int place) {
        const FileOutcome outcome{failureCodeForErrno(errno), place, errno};
        close(fd);
        unlink(path.c_str());
        rmdir(folder.c_str());
        return outcome;
    };
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so abandon would report a stale one.
            if (n == 0) errno = EIO;
            return abandon(kPlaceSaveWrite);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (fsync(fd) != 0) return abandon(kPlaceSaveFlush);
    // Not through abandon, which would close fd a second time.
    if (close(fd) != 0) {
        const FileOutcome outcome{failureCodeForErrno(errno), kPlaceSaveClose, errno};
        unlink(path.c_str());
        rmdir(folder.c_str());
        return outcome;
    }
    return {};
}

void liftFileSizeLimit() {
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    (void)setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace tarnok
