// Exclusive flock(2) locks, taken so that writers in several threads or
// processes take turns instead of losing each other's change.
#pragma once

#include "UniqueFd.h"

#include <string>

namespace fileutil {

// Waits for an exclusive lock on fd, which lasts until the descriptor is
// closed. False when the lock cannot be had.
bool LockExclusive(int fd);

// An exclusive lock on a folder for the life of the object.
class FolderLock {
public:
    explicit FolderLock(const std::string &folder);
    bool Held() const { return m_fd.get() >= 0; }

private:
    UniqueFd m_fd; // closing it releases the lock
};

} // namespace fileutil
