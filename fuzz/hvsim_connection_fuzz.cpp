// A connection of the service simulator as its HTTP library reads it
// (tools/hvsim HeadDeadlineStream): the client's bytes arrive in pieces on a
// real socket, and the library's reads of any size take them, the head a
// byte at a time out of the stream's block and a body's large reads
// straight into the caller's memory. Whatever the pieces and the reads,
// every read hands out the next bytes the client sent, in order, never more
// than asked for nor lost nor twice, and the end once the client closed and
// everything was read. The connection's time bounds are far off, so no read
// ever waits for them: a read is made only while sent bytes are unread or
// the client has closed.
//
// The input: a byte of flags (kClosesWhenDone), a byte giving how many steps
// are taken one by one (at most kMaxSteps), two bytes per step (how much the
// client sends, see SendSize, and how much the library asks for, see
// ReadSize), then the client's bytes. After those steps the client sends
// the rest, and the reads go on in the steps' sizes until all is read.
#include "FuzzInput.h"
#include "HeadDeadlineStream.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr uint8_t kClosesWhenDone = 0x01;
constexpr size_t kMaxSteps = 32;
// Far beyond any run of one input.
constexpr std::chrono::hours kFarOff{1};

struct Step {
    size_t send;
    size_t read;
};

size_t SendSize(uint8_t code)
{
    return code < 0x80 ? code : size_t(code - 0x7F) * 1024;
}

// Reads of one byte to a few hundred, as a head is read, and of 1 to 64
// KiB, as a body is (4 KiB and more go straight to the caller).
size_t ReadSize(uint8_t code)
{
    return code < 0xC0 ? size_t(code) + 1 : size_t(code - 0xBF) * 1024;
}

class Connection {
public:
    Connection(int client, int server, std::string_view bytes)
        : m_client(client), m_server(server), m_bytes(bytes),
          m_stream(server, std::chrono::seconds(10), hvsim::HeadDeadlineStream::Clock::now() + kFarOff)
    {
    }
    ~Connection()
    {
        ::close(m_client);
        ::close(m_server);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool AllSent() const { return m_sent == m_bytes.size(); }
    bool AllRead() const { return m_read == m_bytes.size(); }
    bool Closed() const { return m_bClosed; }

    // The client sends up to want bytes without waiting.
    void Send(size_t want)
    {
        const size_t size = std::min(want, m_bytes.size() - m_sent);
        if (size == 0)
            return;
        ssize_t n;
        do
            n = ::send(m_client, m_bytes.data() + m_sent, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            fuzz::Require(errno == EAGAIN || errno == EWOULDBLOCK, "the client's socket failed");
            return;
        }
        m_sent += static_cast<size_t>(n);
    }
    void Close()
    {
        ::shutdown(m_client, SHUT_WR);
        m_bClosed = true;
    }

    // One read of the library, when it would not wait.
    void Read(size_t size)
    {
        const size_t unread = m_sent - m_read;
        if (unread == 0 && !m_bClosed)
            return;
        if (unread > 0)
            fuzz::Require(m_stream.is_readable(), "sent bytes unread and the connection not readable");
        m_into.assign(size, 0);
        const ssize_t n = m_stream.read(m_into.data(), size);
        if (unread == 0) {
            fuzz::Require(n == 0, "no end after the client closed and everything was read");
            return;
        }
        fuzz::Require(n > 0, "a read failed or ended while sent bytes were unread");
        fuzz::Require(static_cast<size_t>(n) <= std::min(size, unread), "more bytes than asked for or sent");
        fuzz::Require(std::equal(m_into.begin(), m_into.begin() + n, m_bytes.begin() + m_read),
                      "bytes other than the next ones the client sent");
        m_read += static_cast<size_t>(n);
    }

private:
    int m_client;
    int m_server;
    std::string_view m_bytes;
    hvsim::HeadDeadlineStream m_stream;
    size_t m_sent = 0;
    size_t m_read = 0;
    bool m_bClosed = false;
    std::vector<char> m_into;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::InputReader input(data, size);
    const uint8_t flags = input.Byte();
    std::vector<Step> steps(input.Byte() % (kMaxSteps + 1));
    for (Step &step : steps) {
        step.send = SendSize(input.Byte());
        step.read = ReadSize(input.Byte());
    }
    const std::string_view bytes = input.Rest();

    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    Connection connection(ends[0], ends[1], bytes);
    for (const Step &step : steps) {
        connection.Send(step.send);
        connection.Read(step.read);
    }
    const bool closes = (flags & kClosesWhenDone) != 0;
    for (size_t i = 0; !connection.AllRead() || (closes && !connection.Closed()); ++i) {
        connection.Send(bytes.size());
        if (closes && connection.AllSent() && !connection.Closed())
            connection.Close();
        connection.Read(steps.empty() ? 1 : steps[i % steps.size()].read);
    }
    if (closes)
        connection.Read(1);
    return 0;
}
