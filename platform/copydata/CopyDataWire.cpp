/*
 * Turns a message header into 16 bytes and back, derives a socket path from a window title, and
 * moves exact byte counts over a non-blocking socket. Two processes that hash the same title bytes
 * in the same run-time folder arrive at the same path. ReadExactly and WriteExactly try the socket
 * first and call WaitReady when it would block, so the deadline and cancelFd are looked at only
 * then. A caller can pass one Deadline to several calls in a row, which bounds the exchange as a
 * whole.
 */
#include "CopyDataWire.h"

#include "RuntimeFolder.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

namespace copydata {

namespace {

constexpr std::uint8_t kMagic[4] = {'H', 'V', 'C', 'D'};

// Waits until fd is ready for events, or the deadline passes, or cancelFd
// becomes readable.
IoResult WaitReady(int fd, short events, Deadline deadline, int cancelFd)
{
    // The time left is worked out anew on each pass, so a signal that interrupts poll does not
    // start the full wait again.
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond counts as passed. The test also keeps a negative value
        // from poll, which would take it as no limit.
        if (left.count() <= 0)
            return IoResult::TimedOut;
        pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return IoResult::Failed;
        // Checked first, so a cancel wins over data that is ready at the same time.
        if (cancelFd >= 0 && fds[1].revents != 0)
            return IoResult::Cancelled;
        if (fds[0].revents != 0)
            return IoResult::Done; // the read or write that follows tells error from data
    }
}

} // namespace

std::array<std::uint8_t, kFrameHeaderSize> EncodeFrameHeader(const FrameHeader &header)
{
    std::array<std::uint8_t, kFrameHeaderSize> bytes{};
    std::copy(std::begin(kMagic), std::end(kMagic), bytes.begin());
    const auto dwData = static_cast<std::uint64_t>(header.dwData);
    // Lowest byte first: 0x0401 puts 0x01 in bytes[4], 0x04 in bytes[5] and zero in the six after.
    for (int i = 0; i < 8; ++i)
        bytes[4 + i] = static_cast<std::uint8_t>(dwData >> (8 * i));
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = static_cast<std::uint8_t>(header.length >> (8 * i));
    return bytes;
}

std::optional<FrameHeader> DecodeFrameHeader(const std::array<std::uint8_t, kFrameHeaderSize> &bytes)
{
    if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return std::nullopt;
    std::uint64_t dwData = 0;
    for (int i = 7; i >= 0; --i)
        dwData = dwData << 8 | bytes[4 + i];
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = length << 8 | bytes[12 + i];
    // Where unsigned long has 32 bits, a larger number would lose its upper half, so such a header
    // is refused.
    if (dwData != static_cast<unsigned long>(dwData))
        return std::nullopt;
    return FrameHeader{static_cast<unsigned long>(dwData), length};
}

std::optional<std::string> TitleEndpointName(const std::string &title)
{
    if (title.empty())
        return std::nullopt;
    std::uint64_t hash = 14695981039346656037ULL;
    // The unsigned type matters: a negative char from a UTF-8 title would flip the upper bits of
    // the hash.
    for (const unsigned char c : title) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = "copydata-";
    // Starts at the top four bits and keeps leading zeros, so the name has 25 characters whatever
    // the title.
    for (int shift = 60; shift >= 0; shift -= 4)
        name += kHex[(hash >> shift) & 0xF];
    return name;
}

std::optional<std::string> TitleSocketPath(const std::string &title)
{
    const std::optional<std::string> name = TitleEndpointName(title);
    const std::optional<std::string> folder = HalvickRuntimeFolder();
    if (!name || !folder)
        return std::nullopt;
    std::string path = *folder + "/" + *name + ".sock";
    // An equal length is refused too, since the terminating null needs the last byte.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

bool IsSameUserPeer(const ucred &peer, uid_t self)
{
    return peer.uid == self;
}

bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed query counts as another user.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           IsSameUserPeer(peer, ::geteuid());
}

Deadline DeadlineIn(std::chrono::milliseconds timeout)
{
    return std::chrono::steady_clock::now() + timeout;
}

IoResult ReadExactly(int fd, void *buffer, std::size_t size, Deadline deadline, int cancelFd)
{
    auto *bytes = static_cast<std::uint8_t *>(buffer);
    // An empty record has size 0 and gives Done without touching the socket.
    while (size > 0) {
        const ssize_t n = ::recv(fd, bytes, size, 0);
        if (n > 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0)
            return IoResult::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return IoResult::Failed;
        if (const IoResult wait = WaitReady(fd, POLLIN, deadline, cancelFd); wait != IoResult::Done)
            return wait;
    }
    return IoResult::Done;
}

IoResult WriteExactly(int fd, const void *buffer, std::size_t size, Deadline deadline, int cancelFd)
{
    const auto *bytes = static_cast<const std::uint8_t *>(buffer);
    while (size > 0) {
        // MSG_NOSIGNAL: a peer that went away is an error here, not SIGPIPE.
        const ssize_t n = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (n >= 0) {
            bytes += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EPIPE || errno == ECONNRESET)
            return IoResult::Closed;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return IoResult::Failed;
        if (const IoResult wait = WaitReady(fd, POLLOUT, deadline, cancelFd); wait != IoResult::Done)
            return wait;
    }
    return IoResult::Done;
}

} // namespace copydata
