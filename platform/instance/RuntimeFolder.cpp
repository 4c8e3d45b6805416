#include "RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<std::string> EnsurePrivateFolder(const std::string &path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // An existing folder of ours may carry a looser mode from an earlier umask;
    // ours to mend. One that is not ours is never used.
    if (!IsPrivateFolderOf(path, ::geteuid(), true))
        return std::nullopt;
    return path;
}

const char *AbsoluteEnv(const char *name)
{
    const char *value = std::getenv(name);
    return value && value[0] == '/' ? value : nullptr;
}

} // namespace

bool IsPrivateFolderOf(const std::string &path, unsigned uid, bool repair)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid)
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return repair && ::chmod(path.c_str(), 0700) == 0;
}

std::optional<std::string> HalvickRuntimeFolder()
{
    // The session manager makes XDG_RUNTIME_DIR 0700 for the user; anything
    // else (a stale value, a shared folder) is not trusted.
    if (const char *runtime = AbsoluteEnv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolderOf(runtime, ::geteuid(), false))
        return EnsurePrivateFolder(std::string(runtime) + "/hv-halvick");
    const char *temp = AbsoluteEnv("TMPDIR");
    return EnsurePrivateFolder(std::string(temp ? temp : "/tmp") + "/hv-halvick-" + std::to_string(::geteuid()));
}
