#pragma once

// What a forked child of a test does to meet the limits a player's machine can set: the
// permission bits that root writes past, and a cap on the size of a file.
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>

namespace tarnok::testing {

constexpr uid_t kNobody = 65534;

// Root reads and writes past permission bits, so a child that is to meet them becomes
// nobody, who then owns the test's folder and everything in it (links themselves, not what
// they point at).
inline void becomeNobody() {
    if (geteuid() != 0) return;
    (void)!chown(".", kNobody, kNobody);
    for (const auto& entry : std::filesystem::recursive_directory_iterator("."))
        (void)!lchown(entry.path().c_str(), kNobody, kNobody);
    (void)!setgid(kNobody);
    (void)!setuid(kNobody);
}

inline void limitFileSize(rlim_t bytes) {
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace tarnok::testing
