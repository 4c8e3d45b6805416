#include "CopyDataSend.h"

#include "CopyDataWire.h"
#include "UniqueFd.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

using namespace copydata;

namespace {

// How long a probe for a window waits at most.
constexpr std::chrono::milliseconds kExistsTimeout{1000};
// A listener whose queue of connections is full is busy, not gone: try
// again after this pause until the deadline.
constexpr std::chrono::milliseconds kBusyRetry{10};

// A connected socket to the title's listener, or -1 when none answers before
// the deadline.
int ConnectToTitle(const std::string &title, Deadline deadline)
{
    const std::optional<std::string> path = TitleSocketPath(title);
    if (!path)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path->c_str(), path->size() + 1);
    for (;;) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            if (PeerIsThisUser(fd))
                return fd;
            ::close(fd);
            return -1;
        }
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN && error != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() + kBusyRetry >= deadline)
            return -1;
        std::this_thread::sleep_for(kBusyRetry);
    }
}

} // namespace

bool CopyDataSend(const std::string &title, unsigned long dwData, std::span<const std::uint8_t> bytes, int timeoutMs)
{
    if (bytes.size() > kMaxPayload || timeoutMs <= 0)
        return false;
    const Deadline deadline = DeadlineIn(std::chrono::milliseconds(timeoutMs));
    const fileutil::UniqueFd fd(ConnectToTitle(title, deadline));
    if (fd.get() < 0)
        return false;
    const auto header = EncodeFrameHeader({dwData, static_cast<std::uint32_t>(bytes.size())});
    if (WriteExactly(fd.get(), header.data(), header.size(), deadline) != IoResult::Done ||
        WriteExactly(fd.get(), bytes.data(), bytes.size(), deadline) != IoResult::Done)
        return false;
    std::uint8_t ack = 0;
    return ReadExactly(fd.get(), &ack, 1, deadline) == IoResult::Done && ack == kAck;
}

bool CopyDataWindowExists(const std::string &title)
{
    const fileutil::UniqueFd fd(ConnectToTitle(title, DeadlineIn(kExistsTimeout)));
    return fd.get() >= 0;
}
