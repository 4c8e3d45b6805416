/*
 * Starts a program through posix_spawn with prepared attributes and returns its process id without
 * waiting. The attribute object is released on every way out, early returns included.
 */
#include "ProcessSpawn.h"

#include <csignal>
#include <spawn.h>

extern char **environ;

namespace {

// posix_spawn attributes owned for the length of one start.
class SpawnAttributes {
public:
    // The result is kept because only an attribute object that was initialised may be destroyed.
    SpawnAttributes() { m_bValid = posix_spawnattr_init(&m_attr) == 0; }
    SpawnAttributes(const SpawnAttributes &) = delete;
    SpawnAttributes &operator=(const SpawnAttributes &) = delete;
    ~SpawnAttributes()
    {
        if (m_bValid)
            posix_spawnattr_destroy(&m_attr);
    }
    bool Valid() const { return m_bValid; }
    posix_spawnattr_t *Get() { return &m_attr; }

private:
    posix_spawnattr_t m_attr{};
    bool m_bValid = false;
};

} // namespace

std::optional<pid_t> SpawnDetached(const std::string &path, const std::vector<std::string> &args)
{
    if (path.empty())
        return std::nullopt;
    SpawnAttributes attr;
    if (!attr.Valid())
        return std::nullopt;
    // The toolkit may block or catch signals; the new program must start as
    // if started from a desktop, not inherit that.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // The mask and the default set stored below take effect only with their flags; SETSID gives
    // the child its own session.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
    if (posix_spawnattr_setflags(attr.Get(), flags) != 0 || posix_spawnattr_setsigmask(attr.Get(), &none) != 0 ||
        posix_spawnattr_setsigdefault(attr.Get(), &all) != 0)
        return std::nullopt;

    std::vector<char *> argv;
    // Two more than args: the path in front and the null pointer that ends the list.
    argv.reserve(args.size() + 2);
    // The pointers borrow the strings' own buffers, so path and args must stay unchanged until
    // posix_spawn returns.
    argv.push_back(const_cast<char *>(path.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn returns the error number itself, so any value but 0 means failure.
    if (posix_spawn(&pid, path.c_str(), nullptr, attr.Get(), argv.data(), environ) != 0)
        return std::nullopt;
    return pid;
}
