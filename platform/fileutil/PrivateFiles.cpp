#include "PrivateFiles.h"

#include "UniqueFd.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileutil {

std::string ParentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool CreatePrivateFolders(const std::string &folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    const std::string parent = ParentFolder(folder);
    if (parent != folder && !CreatePrivateFolders(parent))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0)
        return errno == EEXIST;
    // The umask may have taken bits away; the folder must still be usable by us.
    return ::chmod(folder.c_str(), 0700) == 0;
}

bool MakePrivateFolder(const std::string &folder)
{
    if (!CreatePrivateFolders(folder))
        return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // An earlier run may have made it readable to others.
    return (st.st_mode & 07777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void SyncFolder(const std::string &folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

PrivateTempFile::PrivateTempFile(const std::string &path, std::string_view contents) : m_strPath(path + ".tmp.XXXXXX")
{
    UniqueFd fd(::mkostemp(m_strPath.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        m_nError = errno;
        m_strPath.clear(); // nothing was made, so nothing to remove
        return;
    }
    m_bMade = true;
    m_bWritten = ::fchmod(fd.get(), 0600) == 0 && WriteAll(fd.get(), contents) && ::fsync(fd.get()) == 0 && fd.Close();
    if (!m_bWritten)
        m_nError = errno;
}

PrivateTempFile::~PrivateTempFile()
{
    if (!m_strPath.empty())
        ::unlink(m_strPath.c_str());
}

bool ReplaceFile(const std::string &path, std::string_view contents)
{
    const std::string folder = ParentFolder(path);
    if (!CreatePrivateFolders(folder))
        return false;
    PrivateTempFile temp(path, contents);
    if (!temp.Written() || ::rename(temp.Path().c_str(), path.c_str()) != 0)
        return false;
    temp.Release();
    SyncFolder(folder);
    return true;
}

namespace {

// The rest of an open file, which may grow while it is read: Failed (errno
// EFBIG) as soon as more than maxBytes came.
ReadResult ReadToEnd(int fd, std::size_t maxBytes, std::string &contents)
{
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            contents.clear();
            return ReadResult::Failed;
        }
        if (n == 0)
            return ReadResult::Read;
        if (contents.size() + static_cast<std::size_t>(n) > maxBytes) {
            contents.clear();
            errno = EFBIG;
            return ReadResult::Failed;
        }
        contents.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

ReadResult ReadWholeFile(const std::string &path, std::string &contents)
{
    contents.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    return ReadToEnd(fd.get(), contents.max_size(), contents);
}

ReadResult ReadBoundedFile(const std::string &path, std::size_t maxBytes, std::string &contents)
{
    contents.clear();
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return ReadResult::Failed;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return ReadResult::Failed;
    }
    return ReadToEnd(fd.get(), maxBytes, contents);
}

RemoveResult RemoveFile(const std::string &path)
{
    if (::unlink(path.c_str()) == 0)
        return RemoveResult::Removed;
    return errno == ENOENT ? RemoveResult::Missing : RemoveResult::Failed;
}

} // namespace fileutil
