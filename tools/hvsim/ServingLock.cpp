/*
 * Keeps a second simulator off a state file by locking a file beside it. The constructor tries the
 * lock without waiting, the winner calls Announce once it listens, and a loser calls OtherHolder
 * to read who won. The lock belongs to the descriptor in m_fd, so it depends on that staying open.
 */
#include "ServingLock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace hvsim {

ServingLock::ServingLock(const std::string &stateFile)
    : m_fd(::open((stateFile + ".serving").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
{
    if (m_fd.get() < 0) {
        m_strError = "cannot open " + stateFile + ".serving: " + std::strerror(errno);
        return;
    }
    int r;
    do
        r = ::flock(m_fd.get(), LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    m_bHeld = r == 0;
    // What an earlier holder wrote is no longer true.
    if (m_bHeld && ::ftruncate(m_fd.get(), 0) != 0)
        m_strError = std::string("cannot clear ") + stateFile + ".serving: " + std::strerror(errno);
    if (!m_bHeld && errno != EWOULDBLOCK)
        m_strError = std::string("cannot lock ") + stateFile + ".serving: " + std::strerror(errno);
}

std::optional<ServingLock::Holder> ServingLock::ReadHolder() const
{
    char text[64] = {};
    // The last byte of text stays zero, which ends the string for sscanf; "4321 8080" gives pid
    // 4321 and port 8080, an empty file gives nothing.
    const ssize_t n = ::pread(m_fd.get(), text, sizeof text - 1, 0);
    Holder holder;
    if (n <= 0 || std::sscanf(text, "%ld %d", &holder.pid, &holder.port) != 2 || holder.pid <= 0 ||
        holder.port <= 0 || holder.port > 65535)
        return std::nullopt;
    return holder;
}

std::optional<ServingLock::Holder> ServingLock::OtherHolder(std::chrono::milliseconds wait) const
{
    if (m_bHeld || m_fd.get() < 0)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (const auto holder = ReadHolder())
            return holder;
        // Checked after a read, so even a zero wait reads once; giving up returns pid 0, not
        // nullopt.
        if (std::chrono::steady_clock::now() >= until)
            return Holder{};
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool ServingLock::Announce(int port)
{
    if (!m_bHeld)
        return false;
    const std::string text = std::to_string(::getpid()) + " " + std::to_string(port) + "\n";
    // Truncating first keeps the tail of a longer earlier text from surviving.
    return ::ftruncate(m_fd.get(), 0) == 0 &&
           ::pwrite(m_fd.get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

} // namespace hvsim
