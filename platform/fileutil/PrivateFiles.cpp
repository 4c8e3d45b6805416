#include "PrivateFiles.h"

#include "UniqueFd.h"

#include <cerrno>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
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

namespace {

constexpr char kTempSuffix[] = ".tmp.";
constexpr std::size_t kTempSuffixRandom = 6; // the XXXXXX of mkstemp

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file without a name in folder, open for reading and writing; -1 with
// errno when the file system (or the system) has no such files, or no
// /proc through which to name it later.
int OpenHidden(const std::string &folder)
{
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Whether OpenHidden failed for want of such files rather than for a cause
// that a named file would meet as well.
bool NoHiddenFiles(int nErrno) { return nErrno == EOPNOTSUPP || nErrno == EISDIR || nErrno == EINVAL; }

// Six characters of mkstemp's alphabet, for names made by hand.
std::string RandomSuffix()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempSuffixRandom] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // The clock and the process number, when the kernel gives nothing.
        const auto seed = static_cast<unsigned long long>(::time(nullptr)) ^ static_cast<unsigned long long>(::getpid());
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 7));
    }
    std::string out;
    for (const unsigned char b : bytes)
        out += kChars[b % (sizeof kChars - 1)];
    return out;
}

// Renames from to to unless to exists (errno EEXIST then). A file system
// that cannot refuse the replacement itself gets a hard link instead.
bool RenameWithoutReplacing(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

} // namespace

PrivateTempFile::PrivateTempFile(const std::string &path, std::string_view contents, TempPlace place)
{
    if (place == TempPlace::Hidden) {
        m_fd.Reset(OpenHidden(ParentFolder(path)));
        if (m_fd.get() < 0 && !NoHiddenFiles(errno)) {
            m_nError = errno;
            return;
        }
    }
    if (m_fd.get() >= 0) {
        m_strPath = ProcFdPath(m_fd.get());
    } else {
        m_strPath = path + kTempSuffix + std::string(kTempSuffixRandom, 'X');
        m_fd.Reset(::mkostemp(m_strPath.data(), O_CLOEXEC));
        if (m_fd.get() < 0) {
            m_nError = errno;
            m_strPath.clear(); // nothing was made, so nothing to remove
            return;
        }
        m_bNamed = true;
    }
    m_bMade = true;
    m_bWritten = ::fchmod(m_fd.get(), 0600) == 0 && WriteAll(m_fd.get(), contents);
    // A file Beside is closed for the writers that open it by its name: a
    // descriptor of ours closed later would drop their locks on it.
    if (m_bWritten && place == TempPlace::Beside)
        m_bWritten = ::fsync(m_fd.get()) == 0 && m_fd.Close();
    if (!m_bWritten)
        m_nError = errno;
}

PrivateTempFile::~PrivateTempFile()
{
    // A file without a name goes with its last descriptor.
    if (m_bNamed)
        ::unlink(m_strPath.c_str());
}

bool PrivateTempFile::Flush()
{
    if (!m_bMade) {
        errno = m_nError != 0 ? m_nError : EBADF;
        return false;
    }
    // What other descriptors wrote (a writer that opened Path()) is flushed
    // with it: the data belongs to the file, not to the descriptor.
    return m_fd.get() < 0 || ::fsync(m_fd.get()) == 0;
}

void PrivateTempFile::Moved(const std::string &target)
{
    m_bNamed = false;
    m_strPath = target;
    SyncFolder(ParentFolder(target));
}

bool PrivateTempFile::MoveHidden(const std::string &target, bool bReplace)
{
    const std::string source = ProcFdPath(m_fd.get());
    if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST || !bReplace)
        return false;
    // A link cannot replace a file: the file takes a name of its own beside
    // the target for the moment of the rename.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string named = target + kTempSuffix + RandomSuffix();
        if (::linkat(AT_FDCWD, source.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(named.c_str(), target.c_str()) == 0)
            return true;
        const int nErrno = errno;
        ::unlink(named.c_str());
        errno = nErrno;
        return false;
    }
    errno = EEXIST;
    return false;
}

bool PrivateTempFile::MoveOver(const std::string &target)
{
    if (!Flush())
        return false;
    const bool bMoved =
        m_bNamed ? ::rename(m_strPath.c_str(), target.c_str()) == 0 : MoveHidden(target, true);
    if (bMoved)
        Moved(target);
    return bMoved;
}

bool PrivateTempFile::MoveNew(const std::string &target)
{
    if (!Flush())
        return false;
    const bool bMoved = m_bNamed ? RenameWithoutReplacing(m_strPath, target) : MoveHidden(target, false);
    if (bMoved)
        Moved(target);
    return bMoved;
}

int RemoveTempLeftovers(const std::string &path)
{
    const std::string folder = ParentFolder(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + kTempSuffix;
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return 0;
    const int listed = ::dup(dir.get());
    DIR *stream = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (stream == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return 0;
    }
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(stream)) {
        const std::string_view name = entry->d_name;
        if (name.size() < prefix.size() + kTempSuffixRandom || name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view rest = name.substr(prefix.size() + kTempSuffixRandom);
        if (rest.empty() || rest == "-journal" || rest == "-wal" || rest == "-shm")
            names.emplace_back(name);
    }
    ::closedir(stream);
    int nRemoved = 0;
    for (const std::string &name : names) {
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::getuid())
            continue;
        if (::unlinkat(dir.get(), name.c_str(), 0) == 0)
            ++nRemoved;
    }
    return nRemoved;
}

bool ReplaceFile(const std::string &path, std::string_view contents)
{
    const std::string folder = ParentFolder(path);
    if (!CreatePrivateFolders(folder))
        return false;
    return ReplaceFileInFolder(path, contents);
}

bool ReplaceFileInFolder(const std::string &path, std::string_view contents)
{
    PrivateTempFile temp(path, contents);
    return temp.Written() && temp.MoveOver(path);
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
