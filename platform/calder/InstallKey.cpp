#include "InstallKey.h"

#include "CalderResult.h"
#include "PrivateFiles.h"
#include "UniqueFd.h"

#include <botan/system_rng.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fileutil::UniqueFd;

namespace {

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

int CreateKeyFile(const std::string &path)
{
    const std::string folder = fileutil::ParentFolder(path);
    if (!fileutil::CreatePrivateFolders(folder))
        return kCalderErrKeyFileIo;

    SeedKey key;
    try {
        Botan::system_rng().randomize(key.bytes.data(), key.bytes.size());
    } catch (const std::exception &) {
        return kCalderErrInternal;
    }

    fileutil::PrivateTempFile temp(
        path, std::string_view(reinterpret_cast<const char *>(key.bytes.data()), key.bytes.size()));
    if (!temp.Written())
        return kCalderErrKeyFileIo;

    const PlaceOutcome placed = PlaceWithoutReplacing(temp.Path(), path);
    if (placed == PlaceOutcome::Failed)
        return kCalderErrKeyFileIo;
    if (placed == PlaceOutcome::Placed) {
        temp.Release();
        fileutil::SyncFolder(folder);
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
