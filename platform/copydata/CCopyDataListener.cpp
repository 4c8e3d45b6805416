#include "CCopyDataListener.h"

#include "CopyDataWire.h"
#include "ThreadCrashStack.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace copydata;

namespace {

constexpr int kBacklog = 16;
// After a failed accept (out of descriptors) the worker waits this long
// before it tries again, instead of spinning.
constexpr int kAcceptRetryMs = 100;

std::string LockNameOf(const std::string &title)
{
    return TitleEndpointName(title).value_or(std::string());
}

std::string SocketPathOf(const std::string &title, bool owner)
{
    return owner ? TitleSocketPath(title).value_or(std::string()) : std::string();
}

sockaddr_un AddressOf(const std::string &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1); // the length was checked with the path
    return address;
}

// A socket file that nobody answers on: its listener ended without removing
// it. Anything else at the path (a live socket, another kind of file) stays.
bool IsStaleSocket(const std::string &path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
        return false;
    const fileutil::UniqueFd probe(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (probe.get() < 0)
        return false;
    const sockaddr_un address = AddressOf(path);
    return ::connect(probe.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 &&
           errno == ECONNREFUSED;
}

} // namespace

CCopyDataListener::CCopyDataListener(const std::string &title, CopyDataRecordRules rules, Handler handler)
    : m_rules(std::move(rules)), m_handler(std::move(handler)), m_ownerLock(LockNameOf(title)),
      m_strSocketPath(SocketPathOf(title, m_ownerLock.Held())),
      m_listenFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)),
      m_stopFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_handler || m_strSocketPath.empty() || m_listenFd.get() < 0 || m_stopFd.get() < 0 || !Listen())
        return;
    try {
        m_worker = std::thread(&CCopyDataListener::Serve, this);
    } catch (...) {
        // No destructor runs for a constructor that throws: take the socket file away here.
        ::unlink(m_strSocketPath.c_str());
        throw;
    }
}

bool CCopyDataListener::Listen()
{
    const sockaddr_un address = AddressOf(m_strSocketPath);
    const auto *addr = reinterpret_cast<const sockaddr *>(&address);
    if (::bind(m_listenFd.get(), addr, sizeof address) != 0) {
        if (errno != EADDRINUSE || !IsStaleSocket(m_strSocketPath) || ::unlink(m_strSocketPath.c_str()) != 0 ||
            ::bind(m_listenFd.get(), addr, sizeof address) != 0)
            return false;
    }
    struct stat st {};
    if (::lstat(m_strSocketPath.c_str(), &st) != 0)
        return false;
    m_socketDevice = st.st_dev;
    m_socketInode = st.st_ino;
    // The folder already shuts others out; the file says the same.
    if (::chmod(m_strSocketPath.c_str(), 0600) != 0 || ::listen(m_listenFd.get(), kBacklog) != 0) {
        ::unlink(m_strSocketPath.c_str());
        return false;
    }
    return true;
}

CCopyDataListener::~CCopyDataListener()
{
    if (!m_worker.joinable())
        return;
    const std::uint64_t one = 1;
    if (::write(m_stopFd.get(), &one, sizeof one) != sizeof one)
        ::shutdown(m_listenFd.get(), SHUT_RDWR); // wakes the worker's poll all the same
    m_worker.join();
    struct stat st {};
    if (::lstat(m_strSocketPath.c_str(), &st) == 0 && st.st_dev == m_socketDevice && st.st_ino == m_socketInode)
        ::unlink(m_strSocketPath.c_str());
}

void CCopyDataListener::Serve()
{
    // A stack overflow in this thread must still leave its crash report.
    const CThreadCrashStack crashStack;
    for (;;) {
        pollfd fds[2] = {{m_listenFd.get(), POLLIN, 0}, {m_stopFd.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        const fileutil::UniqueFd connection(
            ::accept4(m_listenFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.get() >= 0) {
            ServeConnection(connection.get());
        } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR && errno != ECONNABORTED) {
            pollfd stop{m_stopFd.get(), POLLIN, 0};
            if (::poll(&stop, 1, kAcceptRetryMs) > 0)
                return;
        }
    }
}

void CCopyDataListener::ServeConnection(int fd)
{
    if (!PeerIsThisUser(fd))
        return;
    const Deadline deadline = DeadlineIn(kReceiveTimeout);
    std::array<std::uint8_t, kFrameHeaderSize> headerBytes{};
    if (ReadExactly(fd, headerBytes.data(), headerBytes.size(), deadline, m_stopFd.get()) != IoResult::Done)
        return;
    const std::optional<FrameHeader> header = DecodeFrameHeader(headerBytes);
    if (!header)
        return;
    // The size is checked before anything is allocated for the bytes.
    const std::optional<std::size_t> size =
        m_rules.recordSize ? m_rules.recordSize(header->dwData) : std::nullopt;
    if (!size || header->length != *size)
        return;
    std::vector<std::uint8_t> bytes(*size);
    if (ReadExactly(fd, bytes.data(), bytes.size(), deadline, m_stopFd.get()) != IoResult::Done ||
        !(m_rules.isValid && m_rules.isValid(header->dwData, bytes)))
        return;
    try {
        m_handler(header->dwData, std::move(bytes));
    } catch (...) {
        // A handler that throws has not taken the message; the worker must
        // live on for the next one.
        return;
    }
    WriteExactly(fd, &kAck, 1, DeadlineIn(kReceiveTimeout), m_stopFd.get());
}
