/*
 * Reads, replaces and removes whole files and locks a folder, using POSIX calls directly.
 * ReplaceFile makes the parent folders, writes and flushes a temporary file, and only then renames
 * it over the target, while guard objects clean up on the early returns. A missing file is
 * reported apart from one that could not be read or removed. ReplaceFile takes no lock itself, so
 * a caller that reads, changes and replaces a file must hold a FolderLock across all three steps.
 */
#include "RegistryFiles.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_files {
namespace {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, reporting the error that a close after write can carry.
    bool Close()
    {
        const int fd = m_fd;
        // Cleared before closing so that the destructor does not close the same number again; by
        // then it may belong to another open file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Removes the temporary file unless it was renamed into place.
class TempFileGuard {
public:
    explicit TempFileGuard(std::string path) : m_path(std::move(path)) {}
    TempFileGuard(const TempFileGuard &) = delete;
    TempFileGuard &operator=(const TempFileGuard &) = delete;
    ~TempFileGuard()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    void Release() { m_path.clear(); }

private:
    std::string m_path;
};

// "/a/b" gives "/a", "/a" gives "/", and a bare "b" gives ".".
std::string ParentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, const char *data, size_t size)
{
    // write may take only part of the data, so the loop goes on from where the last call stopped.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool CreatePrivateFolders(const std::string &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    const std::string parent = ParentFolder(folder);
    // "/" and "." are their own parents, which is where the recursion has to stop.
    if (parent != folder && !CreatePrivateFolders(parent))
        return false;
    // EEXIST means that another process made the folder after the stat above, which serves just as
    // well.
    if (::mkdir(folder.c_str(), 0700) != 0)
        return errno == EEXIST;
    // The umask may have taken bits away; the folder must still be usable by us.
    return ::chmod(folder.c_str(), 0700) == 0;
}

ReadResult ReadWholeFile(const std::string &path, std::string &contents)
{
    contents.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            contents.clear();
            return ReadResult::Failed;
        }
        if (n == 0)
            return ReadResult::Read;
        contents.append(buffer, static_cast<size_t>(n));
    }
}

bool ReplaceFile(const std::string &path, const std::string &contents)
{
    const std::string folder = ParentFolder(path);
    if (!CreatePrivateFolders(folder))
        return false;
    std::string tempName = path + ".tmp.XXXXXX";
    UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return false;
    // Built only after mkostemp has put the real name in place of the X's; a copy taken earlier
    // would unlink the wrong path.
    TempFileGuard guard(tempName);
    // The order matters: the mode is set before any content goes in, and the data is on disk
    // before the rename can make it visible.
    if (::fchmod(fd.get(), 0600) != 0 || !WriteAll(fd.get(), contents.data(), contents.size()) ||
        ::fsync(fd.get()) != 0 || !fd.Close())
        return false;
    if (::rename(tempName.c_str(), path.c_str()) != 0)
        return false;
    guard.Release();
    // Makes the rename itself durable; the new file is already complete.
    UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFd.get() >= 0)
        ::fsync(folderFd.get());
    return true;
}

RemoveResult RemoveFile(const std::string &path)
{
    if (::unlink(path.c_str()) == 0)
        return RemoveResult::Removed;
    return errno == ENOENT ? RemoveResult::Missing : RemoveResult::Failed;
}

FolderLock::FolderLock(const std::string &folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing releases the lock
}

} // namespace registry_files
