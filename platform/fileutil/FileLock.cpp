/*
 * Takes flock locks, blocking until they are granted; a folder is locked through a descriptor
 * opened on the folder itself.
 */
#include "FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>

namespace fileutil {

bool LockExclusive(int fd)
{
    // A signal can interrupt the wait, which then starts again.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

FolderLock::FolderLock(const std::string &folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    // Closing the descriptor makes Held() false.
    if (m_fd.get() >= 0 && !LockExclusive(m_fd.get()))
        m_fd.Close();
}

} // namespace fileutil
