// The POSIX locks this process holds on a file, as the kernel lists them in
// /proc/locks (by device and inode, so a file renamed or linked elsewhere is
// still found). A lock of the database engine that a stray close of another
// descriptor of the file dropped is gone from this list.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace process_locks {

struct HeldLock {
    std::string kind; // "READ" or "WRITE"
    uint64_t start = 0;
};

inline std::vector<HeldLock> PosixLocksOn(const std::string &path)
{
    std::vector<HeldLock> held;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return held;
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    const std::string pid = std::to_string(::getpid());
    std::ifstream in("/proc/locks");
    // "1: POSIX  ADVISORY  READ 5128 fe:00:10954727 1073741826 1073742335";
    // a waiter's line has "->" after the number and holds nothing.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string number, type, mode, kind, owner, file;
        uint64_t start = 0;
        if (!(fields >> number >> type) || type != "POSIX")
            continue;
        if (!(fields >> mode >> kind >> owner >> file >> start))
            continue;
        if (owner == pid && file == id)
            held.push_back({kind, start});
    }
    return held;
}

// Whether this process holds a lock on path that begins at byte start.
inline bool HoldsLockFrom(const std::string &path, uint64_t start)
{
    for (const HeldLock &lock : PosixLocksOn(path))
        if (lock.start == start)
            return true;
    return false;
}

// The engine's shared lock on a database file: a read lock over the bytes
// from 2 past its pending byte (1073741824). A connection in write-ahead-log
// mode holds it as long as it is open.
inline constexpr uint64_t kEngineSharedLockStart = 1073741826;
// The engine's lock on a "-shm" file that says the file is in use (its
// first byte past the eight lock slots).
inline constexpr uint64_t kEngineShmInUseLockStart = 128;

} // namespace process_locks
