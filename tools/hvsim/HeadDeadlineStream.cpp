/*
 * Gives the HTTP library a socket whose reads run against the clock. read() hands out bytes, from
 * a buffer when the caller asks for little, and passes them through Scan until the head's blank
 * line has gone by. Until then ReadWaitMs also counts the head's deadline; afterwards only the
 * wait for one read and the request's deadline remain. Waiting goes through PollFor, so recv and
 * send are reached only after poll has reported the socket ready.
 */
#include "HeadDeadlineStream.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace hvsim {

namespace {

using AddressOf = int (*)(int, sockaddr *, socklen_t *);

// Leaves the ip empty and the port 0 when the call fails or the address is not IPv4.
void IpAndPortOf(socket_t sock, AddressOf addressOf, std::string &ip, int &port)
{
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ip.clear();
    port = 0;
    if (addressOf(sock, reinterpret_cast<sockaddr *>(&address), &length) != 0 || address.ss_family != AF_INET)
        return;
    const auto &in = reinterpret_cast<const sockaddr_in &>(address);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text))
        ip = text;
    port = ntohs(in.sin_port);
}

} // namespace

HeadDeadlineStream::HeadDeadlineStream(socket_t sock, std::chrono::milliseconds ioTimeout,
                                       Clock::time_point headDeadline)
    : HeadDeadlineStream(sock, ioTimeout, headDeadline, Clock::time_point::max())
{
}

HeadDeadlineStream::HeadDeadlineStream(socket_t sock, std::chrono::milliseconds ioTimeout,
                                       Clock::time_point headDeadline, Clock::time_point requestDeadline)
    : m_sock(sock), m_ioTimeout(ioTimeout), m_headDeadline(headDeadline), m_requestDeadline(requestDeadline)
{
}

int HeadDeadlineStream::MillisecondsUntil(Clock::time_point when)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(when - Clock::now()).count();
    // The clamp keeps a deadline of time_point::max() within an int. Less than a whole millisecond
    // left counts as 0, so as passed.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

bool HeadDeadlineStream::PollFor(socket_t sock, short events, int ms)
{
    // The end is fixed once, so a poll restarted after a signal waits only for the remainder and
    // not for all of ms again.
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        pollfd p{sock, events, 0};
        const int ready = ::poll(&p, 1, MillisecondsUntil(until));
        if (ready > 0)
            return true; // what follows tells data from an error or the end
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

int HeadDeadlineStream::ReadWaitMs() const
{
    const int io = std::min(static_cast<int>(m_ioTimeout.count()), MillisecondsUntil(m_requestDeadline));
    return m_bHeadWhole ? io : std::min(io, MillisecondsUntil(m_headDeadline));
}

bool HeadDeadlineStream::is_readable() const
{
    // poll sees only the socket; without this test it would wait for bytes that already lie in the
    // buffer.
    if (m_begin < m_end)
        return true;
    const int wait = ReadWaitMs();
    return wait > 0 && PollFor(m_sock, POLLIN, wait);
}

bool HeadDeadlineStream::is_writable() const
{
    return PollFor(m_sock, POLLOUT, static_cast<int>(m_ioTimeout.count()));
}

ssize_t HeadDeadlineStream::read(char *ptr, size_t size)
{
    if (m_begin == m_end) {
        if (!is_readable())
            return -1;
        // A large read (a body) goes straight to the caller; the head is
        // read a byte at a time, and those come from the buffer.
        const bool direct = size >= m_buffer.size();
        ssize_t n;
        do
            n = ::recv(m_sock, direct ? ptr : m_buffer.data(), direct ? size : m_buffer.size(), 0);
        while (n < 0 && errno == EINTR);
        // 0 is the peer's orderly end and -1 an error; both go to the caller as they are, and the
        // buffer stays empty.
        if (n <= 0)
            return n;
        if (direct) {
            if (!m_bHeadWhole)
                Scan(ptr, static_cast<size_t>(n));
            return n;
        }
        m_begin = 0;
        m_end = static_cast<size_t>(n);
    }
    const size_t n = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer.data() + m_begin, n);
    if (!m_bHeadWhole)
        Scan(ptr, n);
    m_begin += n;
    return static_cast<ssize_t>(n);
}

void HeadDeadlineStream::Scan(const char *bytes, size_t size)
{
    // As the library reads a head: lines end with "\n", and a line that is
    // only "\r\n" after the request line ends the head.
    for (size_t i = 0; i < size && !m_bHeadWhole; ++i) {
        const char c = bytes[i];
        ++m_lineLength;
        if (c == '\n') {
            // For "GET / HTTP/1.1\r\n\r\n" the first "\n" only sets m_bFirstLineDone; the second
            // comes with a line length of 2 and a "\r" before it, so the head is whole. A blank
            // line ahead of the request line does not count.
            m_bHeadWhole = m_bFirstLineDone && m_lineLength == 2 && m_bLastWasCr;
            m_bFirstLineDone = true;
            m_lineLength = 0;
        }
        // Set after the test above, which needs the byte before the "\n".
        m_bLastWasCr = c == '\r';
    }
}

ssize_t HeadDeadlineStream::write(const char *ptr, size_t size)
{
    if (!is_writable())
        return -1;
    ssize_t n;
    do
        n = ::send(m_sock, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n;
}

void HeadDeadlineStream::get_remote_ip_and_port(std::string &ip, int &port) const
{
    IpAndPortOf(m_sock, ::getpeername, ip, port);
}

void HeadDeadlineStream::get_local_ip_and_port(std::string &ip, int &port) const
{
    IpAndPortOf(m_sock, ::getsockname, ip, port);
}

} // namespace hvsim
