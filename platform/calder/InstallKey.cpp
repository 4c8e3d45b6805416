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

    // Put in place only when no key file is there yet, so that two programs
    // starting together cannot each keep a different key: the one there is
    // read again by the caller.
    if (!temp.MoveNew(path) && errno != EEXIST)
        return kCalderErrKeyFileIo;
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
