// A served connection's socket as the HTTP library reads and writes it, with
// two bounds beyond the library's own wait for each read: the request's head
// (its request line and headers) must arrive whole before one deadline, and
// the whole request, its body too, before another. A client that sends a
// byte now and then, each within the wait for one read, would otherwise keep
// its worker for as long as it liked, and enough of them would hold every
// worker. A connection carries one request, so every read is the request's.
#pragma once

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <string>

#include <poll.h>

namespace hvsim {

class HeadDeadlineStream final : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;
    // Only the head is bounded: the body may take as long as each read's
    // wait allows.
    HeadDeadlineStream(socket_t sock, std::chrono::milliseconds ioTimeout, Clock::time_point headDeadline);
    // Nothing more is read once requestDeadline has passed, whatever the
    // bytes are; the head's deadline still applies while the head is not
    // whole.
    HeadDeadlineStream(socket_t sock, std::chrono::milliseconds ioTimeout, Clock::time_point headDeadline,
                       Clock::time_point requestDeadline);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return m_sock; }

    // Waits until the socket has bytes or the head's deadline passes, in
    // steps of at most stepMs, giving up early once keepWaiting says so (the
    // server stops). True when bytes arrived.
    template <class KeepWaiting>
    static bool WaitForFirstBytes(socket_t sock, Clock::time_point headDeadline, int stepMs, KeepWaiting keepWaiting)
    {
        while (keepWaiting()) {
            const int left = MillisecondsUntil(headDeadline);
            if (left <= 0)
                return false;
            if (PollFor(sock, POLLIN, std::min(left, stepMs)))
                return true;
        }
        return false;
    }

private:
    static int MillisecondsUntil(Clock::time_point when);
    // True when the socket is ready for events within ms.
    static bool PollFor(socket_t sock, short events, int ms);
    // The wait for the next bytes: the wait for one read, cut to what is
    // left of the request's time, and of the head's while the head is not
    // whole.
    int ReadWaitMs() const;
    // Follows the bytes handed out until the blank line that ends the head.
    void Scan(const char *bytes, size_t size);

    socket_t m_sock;
    std::chrono::milliseconds m_ioTimeout;
    Clock::time_point m_headDeadline;
    Clock::time_point m_requestDeadline;
    std::array<char, 4096> m_buffer{};
    size_t m_begin = 0;
    size_t m_end = 0;
    bool m_bHeadWhole = false;
    bool m_bFirstLineDone = false;
    size_t m_lineLength = 0;
    bool m_bLastWasCr = false;
};

} // namespace hvsim
