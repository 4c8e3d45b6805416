#include "CCopyDataListener.h"

#include "CopyDataWire.h"
#include "ThreadCrashStack.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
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

CCopyDataListener::CCopyDataListener(const std::string &title, CopyDataRecordRules rules, Handler handler,
                                     std::chrono::milliseconds receiveTimeout)
    : m_rules(std::move(rules)), m_handler(std::move(handler)), m_receiveTimeout(receiveTimeout),
      m_ownerLock(LockNameOf(title)),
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
    std::list<CopyDataInbound> open;
    std::optional<Deadline> acceptAgainAt;
    std::vector<pollfd> fds;
    for (;;) {
        const Deadline now = std::chrono::steady_clock::now();
        open.remove_if([now](const CopyDataInbound &inbound) { return inbound.Due() <= now; });
        if (acceptAgainAt && *acceptAgainAt <= now)
            acceptAgainAt.reset();
        std::optional<Deadline> wake = acceptAgainAt;
        fds.assign({{m_stopFd.get(), POLLIN, 0}, {acceptAgainAt ? -1 : m_listenFd.get(), POLLIN, 0}});
        for (const CopyDataInbound &inbound : open) {
            fds.push_back({inbound.Fd(), POLLIN, 0});
            if (!wake || inbound.Due() < *wake)
                wake = inbound.Due();
        }
        int timeoutMs = -1;
        if (wake)
            timeoutMs = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(std::max(*wake - now, Deadline::duration::zero()))
                    .count());
        if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents != 0)
            return;
        // In the order the connections came, each as far as it has arrived.
        auto fd = fds.begin() + 2;
        for (auto it = open.begin(); it != open.end(); ++fd) {
            if (fd->revents == 0) {
                ++it;
                continue;
            }
            const CopyDataInbound::Progress progress = it->ReadAvailable(m_rules);
            if (progress == CopyDataInbound::Progress::Whole)
                Deliver(*it);
            it = progress == CopyDataInbound::Progress::Reading ? std::next(it) : open.erase(it);
        }
        if (fds[1].revents != 0 && !AcceptWaiting(open))
            acceptAgainAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAcceptRetryMs);
    }
}

bool CCopyDataListener::AcceptWaiting(std::list<CopyDataInbound> &open)
{
    // A round takes at most as many as may be open, so that the open ones
    // are read between rounds however fast others connect.
    for (std::size_t taken = 0; taken < kMaxOpenConnections; ++taken) {
        fileutil::UniqueFd connection(::accept4(m_listenFd.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.get() < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED;
        if (!PeerIsThisUser(connection.get()))
            continue;
        if (open.size() >= kMaxOpenConnections)
            open.pop_front();
        open.emplace_back(std::move(connection), DeadlineIn(m_receiveTimeout));
    }
    return true;
}

void CCopyDataListener::Deliver(CopyDataInbound &inbound)
{
    try {
        m_handler(inbound.DwData(), inbound.TakeBytes());
    } catch (...) {
        // A handler that throws has not taken the message; the worker must
        // live on for the next one.
        return;
    }
    // One byte into a socket nothing was written to yet: it does not wait.
    WriteExactly(inbound.Fd(), &kAck, 1, DeadlineIn(m_receiveTimeout), m_stopFd.get());
}
