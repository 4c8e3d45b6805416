#include "InstallKey.h"

#include "CalderResult.h"

#include <botan/system_rng.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string ParentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Makes each missing folder of the chain 0700; existing folders keep their mode.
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

bool WriteAll(int fd, const uint8_t *data, size_t size)
{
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

enum class ReadOutcome { Read, Missing, WrongSize, Failed };

ReadOutcome ReadKeyFile(const std::string &path, SeedKey &out)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return errno == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return ReadOutcome::Failed;
    if (st.st_size != static_cast<off_t>(out.bytes.size()))
        return ReadOutcome::WrongSize;
    size_t got = 0;
    while (got < out.bytes.size()) {
        const ssize_t n = ::read(fd.get(), out.bytes.data() + got, out.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ReadOutcome::WrongSize; // shrank while we read
        got += static_cast<size_t>(n);
    }
    return ReadOutcome::Read;
}

// Puts the new file in place only when no key file is there yet, so that two
// programs starting together cannot each keep a different key.
enum class PlaceOutcome { Placed, AlreadyThere, Failed };

PlaceOutcome PlaceWithoutReplacing(const std::string &tempPath, const std::string &path)
{
    if (::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return PlaceOutcome::Placed;
    if (errno == EEXIST)
        return PlaceOutcome::AlreadyThere;
    if (errno != EINVAL && errno != ENOSYS)
        return PlaceOutcome::Failed;
    // A file system without RENAME_NOREPLACE: a hard link also refuses to
    // replace an existing file.
    if (::link(tempPath.c_str(), path.c_str()) == 0) {
        ::unlink(tempPath.c_str());
        return PlaceOutcome::Placed;
    }
    if (errno == EEXIST)
        return PlaceOutcome::AlreadyThere;
    return PlaceOutcome::Failed;
}

void SyncFolder(const std::string &folder)
{
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get()); // best effort: the rename is already visible
}

int CreateKeyFile(const std::string &path)
{
    const std::string folder = ParentFolder(path);
    if (!CreatePrivateFolders(folder))
        return kCalderErrKeyFileIo;

    SeedKey key;
    try {
        Botan::system_rng().randomize(key.bytes.data(), key.bytes.size());
    } catch (const std::exception &) {
        return kCalderErrInternal;
    }

    std::vector<char> tempName(path.begin(), path.end());
    const std::string_view suffix = ".tmp.XXXXXX";
    tempName.insert(tempName.end(), suffix.begin(), suffix.end());
    tempName.push_back('\0');
    UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.get() < 0)
        return kCalderErrKeyFileIo;
    TempFileGuard guard(tempName.data());
    if (::fchmod(fd.get(), 0600) != 0 || !WriteAll(fd.get(), key.bytes.data(), key.bytes.size()) ||
        ::fsync(fd.get()) != 0 || !fd.Close())
        return kCalderErrKeyFileIo;

    const PlaceOutcome placed = PlaceWithoutReplacing(tempName.data(), path);
    if (placed == PlaceOutcome::Failed)
        return kCalderErrKeyFileIo;
    if (placed == PlaceOutcome::Placed) {
        guard.Release();
        SyncFolder(folder);
    }
    return kCalderOk;
}

int ToResult(ReadOutcome outcome)
{
    switch (outcome) {
    case ReadOutcome::Read:
        return kCalderOk;
    case ReadOutcome::WrongSize:
        return kCalderErrKeyFileSize;
    case ReadOutcome::Missing:
    case ReadOutcome::Failed:
        break;
    }
    return kCalderErrKeyFileIo;
}

} // namespace

int LoadOrCreateInstallKey(const std::string &path, SeedKey &out)
{
    out = SeedKey{};
    SeedKey key;
    ReadOutcome outcome = ReadKeyFile(path, key);
    if (outcome == ReadOutcome::Missing) {
        const int rc = CreateKeyFile(path);
        if (rc != kCalderOk)
            return rc;
        // Read back what is on disk: our key, or the one another program placed first.
        outcome = ReadKeyFile(path, key);
    }
    const int rc = ToResult(outcome);
    if (rc == kCalderOk)
        out = key;
    return rc;
}
