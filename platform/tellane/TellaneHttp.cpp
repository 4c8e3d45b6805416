/*
 * Carries out one plain HTTP/1.x exchange over a non-blocking socket that it opens and drops
 * again. Exchange checks the request, connects, sends the head and, for a POST, the body, then
 * hands the socket to a CReplyReader, which parses the head and collects the body under the size
 * cap. When the socket is not ready, these steps wait in WaitFor, which watches the abort eventfd
 * beside it and keeps the owner's hook ticking. Abort, called from another thread, shares with
 * Exchange the eventfd and the mutex-guarded m_bExchanging flag, so a signal counts only for the
 * exchange it was meant for.
 */
#include "TellaneHttp.h"

#include "TellaneWire.h"
#include "UniqueFd.h"

#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using fileutil::UniqueFd;

// A chunk-size line, or a trailer line, of a chunked reply.
constexpr std::size_t kMaxChunkLineBytes = 1024;
// The size of the stack buffer in Fill, so one recv brings at most this much into m_buffer.
constexpr std::size_t kReadBlockBytes = 64 * 1024;
// The blocks a body of no announced length is gathered in.
constexpr std::size_t kBodyBlockBytes = 1024 * 1024;

// How a wait ended. Ready says only that the socket has something to report, which may be an
// error; Failed means poll itself failed and errno still holds the reason.
enum class Waited { Ready, Aborted, TimedOut, Failed };

// Lets the exchange's owner know, at most every kTellaneWaitHookInterval,
// that the exchange still waits or takes the reply in.
class CWaitTicker {
public:
    // Keeps a reference to the hook, not a copy, so the function object must outlive the ticker.
    // Exchange passes the one in its own m_target.
    explicit CWaitTicker(const std::function<void()> &hook) : m_hook(hook) {}
    bool Hooked() const { return static_cast<bool>(m_hook); }
    void Tick()
    {
        if (!m_hook)
            return;
        const Clock::time_point now = Clock::now();
        // With the ticker made at 0 ms, calls at 40, 130, 180 and 250 ms run the hook at 130 and
        // 250: the run at 130 moves the next one to 230.
        if (now < m_next)
            return;
        // Set before the hook runs, so the time the hook itself takes counts towards the next
        // interval.
        m_next = now + kTellaneWaitHookInterval;
        m_hook();
    }

private:
    const std::function<void()> &m_hook;
    Clock::time_point m_next = Clock::now() + kTellaneWaitHookInterval;
};

// How an exchange waits on its socket: for how long at most, and whom it
// lets know meanwhile.
struct WaitRules {
    int abortFd = -1;
    std::chrono::milliseconds timeout{0};
    // May be null, and its hook may be empty; either way the wait is then not cut into slices.
    CWaitTicker *ticker = nullptr;
};

// Waits until fd is ready for events, Abort has come, or the timeout has
// passed, ticking the wait hook between slices of the wait.
Waited WaitFor(int fd, short events, const WaitRules &rules)
{
    // The deadline belongs to this one call. Each new wait of an exchange starts with the full
    // timeout again, so a steady but slow peer does not run into it.
    const Clock::time_point deadline = Clock::now() + rules.timeout;
    const bool hooked = rules.ticker && rules.ticker->Hooked();
    for (;;) {
        // Poll skips a negative descriptor and leaves its revents at 0, so the default abortFd of
        // -1 simply means a wait that cannot be aborted.
        pollfd fds[2] = {{fd, events, 0}, {rules.abortFd, POLLIN, 0}};
        // Taken before the poll and tested after it, so even a wait whose time is up polls once
        // more with a slice of 0, and a socket that became ready at the last moment is still seen.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        long long slice = std::max<long long>(left, 0);
        // With 250 ms left and a hook, the slices are about 100, 100 and 50 ms. Without a hook the
        // whole remaining time is one slice.
        if (hooked)
            slice = std::min<long long>(slice, kTellaneWaitHookInterval.count());
        const int n = ::poll(fds, 2, static_cast<int>(slice));
        if (n < 0) {
            // A signal only interrupts the slice; the deadline stays as it was, so the total wait
            // does not grow.
            if (errno == EINTR)
                continue;
            return Waited::Failed;
        }
        if (hooked)
            rules.ticker->Tick();
        // Tested before the socket, so Abort wins when both are ready. The eventfd is not read
        // here: it stays readable, and later waits of the same exchange end as aborted too.
        if ((fds[1].revents & POLLIN) != 0)
            return Waited::Aborted;
        // An error or a hang-up too: the next call on the socket tells which.
        if (fds[0].revents != 0)
            return Waited::Ready;
        if (left <= 0)
            return Waited::TimedOut;
    }
}

std::string ErrnoText(const char *what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// For Failed the text comes from errno, so this must be called straight after WaitFor, before
// another call can change errno.
std::string WaitText(Waited waited, const char *what)
{
    switch (waited) {
    case Waited::Aborted:
        return "aborted";
    case Waited::TimedOut:
        return std::string(what) + " timed out";
    default:
        return ErrnoText(what, errno);
    }
}

// A connected socket, or the reason there is none.
UniqueFd Connect(const TellaneHttpTarget &target, const WaitRules &rules, std::string &error)
{
    // Refused before the lookup, so that only 1 to 65535 reaches getaddrinfo; an unset port, 0 by
    // default, ends here.
    if (target.port <= 0 || target.port > 65535) {
        error = "no such port: " + std::to_string(target.port);
        return UniqueFd(-1);
    }
    addrinfo hints{};
    // IPv4 and IPv6 addresses are both taken, in the order the resolver gives them, and tried one
    // after the other below.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is passed as digits, so no service name needs looking up.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    const int resolved = ::getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &found);
    if (resolved != 0) {
        error = "cannot resolve " + target.host + ": " + ::gai_strerror(resolved);
        return UniqueFd(-1);
    }
    // Frees the address list on each way out of the function, also on the early returns inside the
    // loop.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, &::freeaddrinfo);
    // Stands in case the loop tries nothing. A failed address overwrites it, so when all of them
    // fail the caller gets the reason of the last one tried.
    error = "no address for " + target.host;
    for (const addrinfo *a = found; a != nullptr; a = a->ai_next) {
        // Non-blocking from the start: connect can then be waited for with a timeout and an abort,
        // and later send and recv return EAGAIN where they would otherwise block out of Abort's
        // reach.
        UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol));
        if (fd.get() < 0) {
            error = ErrnoText("socket", errno);
            continue;
        }
        if (::connect(fd.get(), a->ai_addr, a->ai_addrlen) == 0)
            return fd;
        // EINPROGRESS is the normal answer of a non-blocking connect; other errors rule out this
        // address only.
        if (errno != EINPROGRESS) {
            error = ErrnoText("connect", errno);
            continue;
        }
        // The connect timeout replaces the read timeout here and applies to each address
        // separately: two silent addresses at 3000 ms take about 6 seconds.
        const Waited waited = WaitFor(fd.get(), POLLOUT, {rules.abortFd, target.connectTimeout, rules.ticker});
        // An abort ends the whole attempt, whereas a timeout or a failure moves on to the next
        // address.
        if (waited == Waited::Aborted) {
            error = "aborted";
            return UniqueFd(-1);
        }
        if (waited != Waited::Ready) {
            error = WaitText(waited, "connect");
            continue;
        }
        int status = 0;
        socklen_t length = sizeof status;
        // A refused connection makes the socket ready as well, so readiness alone proves nothing.
        // SO_ERROR holds the real result, 0 for a connection that stands.
        if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &status, &length) != 0)
            status = errno;
        if (status == 0)
            return fd;
        error = ErrnoText("connect", status);
    }
    return UniqueFd(-1);
}

// Sends first and waits only when the socket's buffer is full. An empty view succeeds without a
// call. On false, part of the bytes may already be with the peer, so the connection cannot be used
// for another try.
bool SendAll(int fd, std::string_view bytes, const WaitRules &rules, std::string &error)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; without it the
        // SIGPIPE signal would by default end the whole process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            if (rules.ticker)
                rules.ticker->Tick();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const Waited waited = WaitFor(fd, POLLOUT, rules);
            if (waited != Waited::Ready) {
                error = WaitText(waited, "send");
                return false;
            }
            continue;
        }
        error = ErrnoText("send", errno);
        return false;
    }
    return true;
}

bool HasLineBreak(const std::string &text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first, as std::equal reads as many characters of b as a has. The
    // casts keep negative char values away from tolower, for which they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs only and copies nothing: the result points into the caller's text and
// lives no longer than it.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The reply's status line and headers, as far as the exchange needs them.
struct ReplyHead {
    int status = 0;
    bool chunked = false;
    // Empty when no length was announced, which differs from an announced 0: the first is read up
    // to the end of the connection, the second has no body to wait for.
    std::optional<std::uint64_t> contentLength;
};

// Reads one reply from a connected socket: its head, then its body by its
// length, its chunks or up to the end of the connection, within the cap.
class CReplyReader {
public:
    CReplyReader(int fd, const WaitRules &rules, std::size_t cap) : m_fd(fd), m_rules(rules), m_cap(cap) {}

    TellaneHttpOutcome Read();

private:
    // Reads more of the reply into m_buffer; false with m_error set when
    // none came (the end of the connection sets m_bEnd instead).
    bool Fill();
    bool ReadHead(ReplyHead &head);
    bool ParseHead(std::string_view text, ReplyHead &head);
    // The next line of a chunked body, without its line break.
    bool ReadLine(std::string &line);
    // Moves count bytes of body (from what was read, then from the socket)
    // into the outcome; stops at the cap.
    bool TakeBody(std::uint64_t count, TellaneHttpOutcome &outcome);
    bool TakeChunks(TellaneHttpOutcome &outcome);
    bool TakeToEnd(TellaneHttpOutcome &outcome);
    bool Append(const char *data, std::size_t length, TellaneHttpOutcome &outcome);
    // The blocks of a body of no announced length, joined into one buffer of
    // its size.
    void JoinBlocks(TellaneHttpOutcome &outcome);
    // Bytes received but not yet consumed. They can belong to a later part of the reply, since one
    // recv may bring the head together with the start of the body.
    std::size_t Available() const { return m_buffer.size() - m_nPos; }

    int m_fd;
    WaitRules m_rules;
    std::size_t m_cap;
    // A body of no announced length (chunked, or up to the end of the
    // connection) is gathered in blocks and joined once it is whole: grown
    // in one buffer step by step, each growth copied all that had come, and
    // the buffer ended up to twice the body's size.
    bool m_bLengthAnnounced = false;
    std::vector<std::string> m_blocks;
    std::size_t m_nBodyBytes = 0;
    std::string m_buffer;
    // The start of the unconsumed part of m_buffer; never beyond its size.
    std::size_t m_nPos = 0;
    bool m_bEnd = false;
    std::string m_error;
};

bool CReplyReader::Fill()
{
    // Space is reclaimed only when all of it has been consumed, which needs no moving of bytes. It
    // makes views into m_buffer invalid, so none may be held across a call.
    if (m_nPos > 0 && m_nPos == m_buffer.size()) {
        m_buffer.clear();
        m_nPos = 0;
    }
    char block[kReadBlockBytes];
    for (;;) {
        const ssize_t n = ::recv(m_fd, block, sizeof block, 0);
        if (n > 0) {
            m_buffer.append(block, static_cast<std::size_t>(n));
            if (m_rules.ticker)
                m_rules.ticker->Tick();
            return true;
        }
        if (n == 0) {
            // Returns true although nothing was added. A caller that loops must therefore test
            // m_bEnd before it calls again, as the ones here do.
            m_bEnd = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            m_error = ErrnoText("recv", errno);
            return false;
        }
        const Waited waited = WaitFor(m_fd, POLLIN, m_rules);
        if (waited != Waited::Ready) {
            m_error = WaitText(waited, "read");
            return false;
        }
    }
}

bool CReplyReader::ParseHead(std::string_view text, ReplyHead &head)
{
    // The text comes without the blank line that ends the head. A head of a status line alone has
    // no break at all, and substr then takes the whole text.
    const std::size_t lineEnd = text.find("\r\n");
    const std::string_view statusLine = text.substr(0, lineEnd);
    // "HTTP/1.x NNN reason"
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ' ||
        (statusLine.size() > 12 && statusLine[12] != ' '))
        return false;
    int status = 0;
    const char *digits = statusLine.data() + 9;
    // All three characters must be digits: for "20x" from_chars stops after two, and the pointer
    // test refuses it.
    if (std::from_chars(digits, digits + 3, status).ptr != digits + 3 || status < 100 || status > 599)
        return false;
    // Starts afresh, so that nothing from an interim answer's headers carries over to the final
    // one.
    head = ReplyHead{};
    head.status = status;

    std::size_t pos = lineEnd == std::string_view::npos ? text.size() : lineEnd + 2;
    while (pos < text.size()) {
        std::size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        // The last header has no line break behind it, so pos then ends up past the text, which
        // also ends the loop.
        pos = end + 2;
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return false;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualsNoCase(name, "Content-Length")) {
            std::uint64_t length = 0;
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
            // The whole value must be a number: "12" passes, while "12, 12" stops at the comma and
            // "-1" does not parse as unsigned. The same length given in two headers is accepted.
            if (value.empty() || ec != std::errc() || ptr != value.data() + value.size())
                return false;
            // Two lengths that differ leave the body's end unknown.
            if (head.contentLength && *head.contentLength != length)
                return false;
            head.contentLength = length;
        } else if (EqualsNoCase(name, "Transfer-Encoding")) {
            // Only one coding per header is understood, so "gzip, chunked" is refused. This sets
            // m_error itself; for the other refusals ReadHead supplies a general text.
            if (!EqualsNoCase(value, "chunked") && !EqualsNoCase(value, "identity")) {
                m_error = "unsupported transfer encoding: " + std::string(value);
                return false;
            }
            head.chunked = head.chunked || EqualsNoCase(value, "chunked");
        }
    }
    return true;
}

bool CReplyReader::ReadHead(ReplyHead &head)
{
    for (;;) {
        // The search starts again at m_nPos after each Fill, so a blank line split between two
        // reads is found as well.
        std::size_t end = m_buffer.find("\r\n\r\n", m_nPos);
        while (end == std::string::npos) {
            if (Available() > kTellaneMaxReplyHeadBytes) {
                m_error = "reply head larger than " + std::to_string(kTellaneMaxReplyHeadBytes) + " bytes";
                return false;
            }
            if (m_bEnd) {
                m_error = Available() == 0 ? "connection closed without a reply" : "connection closed inside the reply head";
                return false;
            }
            if (!Fill())
                return false;
            end = m_buffer.find("\r\n\r\n", m_nPos);
        }
        // The test inside the loop misses a large head that arrives complete in one read, as a
        // block holds up to 64 KiB. This one measures the head itself, without body bytes behind
        // it.
        if (end - m_nPos > kTellaneMaxReplyHeadBytes) {
            m_error = "reply head larger than " + std::to_string(kTellaneMaxReplyHeadBytes) + " bytes";
            return false;
        }
        const std::string_view text(m_buffer.data() + m_nPos, end - m_nPos);
        if (!ParseHead(text, head)) {
            if (m_error.empty())
                m_error = "not an HTTP reply";
            return false;
        }
        // Steps over the head and its four line-break characters; what follows in the buffer is
        // the body or, after an interim answer, the next head.
        m_nPos = end + 4;
        // An interim answer (100 Continue) is followed by the real one.
        if (head.status >= 200)
            return true;
    }
}

bool CReplyReader::Append(const char *data, std::size_t length, TellaneHttpOutcome &outcome)
{
    // Tested before anything is stored, so the body never exceeds the cap. With a cap of 10 and 8
    // bytes taken, a piece of 3 is refused whole, while a piece of 2 just fits. m_error stays
    // unset: tooLarge carries the reason.
    if (m_nBodyBytes + length > m_cap) {
        outcome.tooLarge = true;
        return false;
    }
    m_nBodyBytes += length;
    if (m_bLengthAnnounced) {
        outcome.body.append(data, length);
        return true;
    }
    while (length > 0) {
        if (m_blocks.empty() || m_blocks.back().size() == kBodyBlockBytes) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kBodyBlockBytes);
        }
        std::string &block = m_blocks.back();
        // With 1,000,000 bytes in the last block of 1,048,576, a piece of 65,536 puts 48,576 there
        // and the other 16,960 into a new block.
        const std::size_t take = std::min(length, kBodyBlockBytes - block.size());
        block.append(data, take);
        data += take;
        length -= take;
    }
    return true;
}

void CReplyReader::JoinBlocks(TellaneHttpOutcome &outcome)
{
    // A single block becomes the body by a move, then gives back its unused reserve. No blocks at
    // all, as after a 204, takes the other branch and leaves the body empty.
    if (m_blocks.size() == 1) {
        outcome.body = std::move(m_blocks.front());
        outcome.body.shrink_to_fit();
    } else {
        outcome.body.reserve(m_nBodyBytes);
        // Each block let go once it is copied.
        for (std::string &block : m_blocks) {
            outcome.body.append(block);
            std::string().swap(block);
        }
    }
    m_blocks.clear();
}

bool CReplyReader::TakeBody(std::uint64_t count, TellaneHttpOutcome &outcome)
{
    while (count > 0) {
        if (Available() == 0) {
            if (m_bEnd) {
                m_error = "connection closed inside the reply";
                return false;
            }
            if (!Fill())
                return false;
            continue;
        }
        // Takes no more than count, so bytes behind a chunk stay in the buffer for ReadLine. The
        // minimum is formed in 64 bits, and the result fits size_t because Available does.
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, Available()));
        if (!Append(m_buffer.data() + m_nPos, take, outcome))
            return false;
        m_nPos += take;
        count -= take;
    }
    return true;
}

// Like ReadHead, consumes nothing until the line is complete. The limit applies to what has
// gathered without a line break, so a peer that never sends one cannot make the buffer grow on.
bool CReplyReader::ReadLine(std::string &line)
{
    std::size_t end = m_buffer.find("\r\n", m_nPos);
    while (end == std::string::npos) {
        if (Available() > kMaxChunkLineBytes) {
            m_error = "malformed chunked reply";
            return false;
        }
        if (m_bEnd) {
            m_error = "connection closed inside the reply";
            return false;
        }
        if (!Fill())
            return false;
        end = m_buffer.find("\r\n", m_nPos);
    }
    line.assign(m_buffer, m_nPos, end - m_nPos);
    m_nPos = end + 2;
    return true;
}

bool CReplyReader::TakeChunks(TellaneHttpOutcome &outcome)
{
    std::string line;
    for (;;) {
        if (!ReadLine(line))
            return false;
        // The size in hex, perhaps followed by extensions (";name=value").
        const std::string_view size = Trim(std::string_view(line).substr(0, line.find(';')));
        std::uint64_t count = 0;
        const auto [ptr, ec] = std::from_chars(size.data(), size.data() + size.size(), count, 16);
        // Refuses trailing characters and values beyond 64 bits. "0x10" fails too: from_chars
        // knows no prefix and stops at the x.
        if (size.empty() || ec != std::errc() || ptr != size.data() + size.size()) {
            m_error = "malformed chunked reply";
            return false;
        }
        if (count == 0)
            break;
        if (!TakeBody(count, outcome))
            return false;
        // The data of a chunk is followed by a line break of its own, read here as an empty line.
        // Anything else means that the announced size and the data disagree.
        if (!ReadLine(line))
            return false;
        if (!line.empty()) {
            m_error = "malformed chunked reply";
            return false;
        }
    }
    // Trailers, up to the empty line.
    do {
        if (!ReadLine(line))
            return false;
    } while (!line.empty());
    return true;
}

// Used when the head announces neither chunks nor a length, so the close of the connection marks
// the body's end. What came along with the head is taken first.
bool CReplyReader::TakeToEnd(TellaneHttpOutcome &outcome)
{
    for (;;) {
        if (Available() > 0) {
            if (!Append(m_buffer.data() + m_nPos, Available(), outcome))
                return false;
            m_nPos = m_buffer.size();
        }
        if (m_bEnd)
            return true;
        if (!Fill())
            return false;
    }
}

TellaneHttpOutcome CReplyReader::Read()
{
    TellaneHttpOutcome outcome;
    ReplyHead head;
    if (!ReadHead(head)) {
        outcome.error = m_error;
        return outcome;
    }
    bool complete = true;
    // The order of the cases matters: these statuses carry no body whatever their headers say, and
    // chunks take precedence over a Content-Length sent with them.
    if (head.status == 204 || head.status == 304) {
        // No body.
    } else if (head.chunked) {
        complete = TakeChunks(outcome);
    } else if (head.contentLength) {
        // An announced length above the cap is turned down before memory is reserved or a byte of
        // the body is taken.
        if (*head.contentLength > m_cap) {
            outcome.tooLarge = true;
        } else {
            // A large reply (a recording) is received into one buffer, not
            // grown step by step.
            m_bLengthAnnounced = true;
            outcome.body.reserve(static_cast<std::size_t>(*head.contentLength));
        }
        complete = !outcome.tooLarge && TakeBody(*head.contentLength, outcome);
    } else {
        complete = TakeToEnd(outcome);
    }
    if (complete && !outcome.tooLarge && !m_bLengthAnnounced)
        JoinBlocks(outcome);
    m_blocks.clear();
    // Must come before the test of complete: a body over the cap is incomplete too, but it counts
    // as answered and reports its status, with the body dropped.
    if (outcome.tooLarge) {
        outcome.answered = true;
        outcome.status = head.status;
        outcome.error = "reply larger than " + std::to_string(m_cap) + " bytes";
        outcome.body.clear();
        return outcome;
    }
    if (!complete) {
        outcome.error = m_error;
        outcome.body.clear();
        return outcome;
    }
    outcome.answered = true;
    outcome.status = head.status;
    return outcome;
}

} // namespace

CTellaneHttpClient::CTellaneHttpClient(const TellaneHttpTarget &target)
    : m_target(target), m_abortFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
}

CTellaneHttpClient::~CTellaneHttpClient()
{
    if (m_abortFd >= 0)
        ::close(m_abortFd);
}

void CTellaneHttpClient::Abort()
{
    const std::lock_guard lock(m_mutex);
    // The lock keeps test and write together. Otherwise the exchange could end in between and the
    // signal would land in the next one.
    if (m_bExchanging && m_abortFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_abortFd, &one, sizeof one);
    }
}

TellaneHttpOutcome CTellaneHttpClient::Exchange(const std::string &method, const std::string &path,
                                                const std::string &body)
{
    // Writes the body as one piece of the announced size. For a method other than POST the writer
    // is not called, so the body is ignored.
    return Exchange(method, path, body.size(), [&body](const BodySend &send) { return send(body); });
}

TellaneHttpOutcome CTellaneHttpClient::Exchange(const std::string &method, const std::string &path,
                                                std::size_t nBodyBytes, const BodyWriter &writeBody)
{
    TellaneHttpOutcome outcome;
    if (m_abortFd < 0) {
        // The system gave no event to end an exchange with: none begins
        // that Abort could not end.
        outcome.error = "no abort event for the exchange";
        return outcome;
    }
    // The request line and headers are the program's own; a line break in
    // one would make another request of it.
    if (method.empty() || path.empty() || path.front() != '/' || path.find(' ') != std::string::npos ||
        HasLineBreak(method) || HasLineBreak(path) || HasLineBreak(m_target.clientId) ||
        HasLineBreak(m_target.host)) {
        outcome.error = "malformed request";
        return outcome;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_bExchanging = true;
        // An Abort of an earlier exchange that came as it ended.
        std::uint64_t pending = 0;
        // One read sets the counter back to 0 however many Aborts added to it. The eventfd is
        // non-blocking, so with nothing pending the read returns at once.
        [[maybe_unused]] const ssize_t n = ::read(m_abortFd, &pending, sizeof pending);
    }
    struct EndExchange {
        CTellaneHttpClient &client;
        ~EndExchange()
        {
            const std::lock_guard lock(client.m_mutex);
            client.m_bExchanging = false;
        }
    } const end{*this};

    CWaitTicker ticker(m_target.onWait);
    const WaitRules rules{m_abortFd, m_target.readTimeout, &ticker};
    const UniqueFd fd = Connect(m_target, rules, outcome.error);
    if (fd.get() < 0)
        return outcome;

    // Asking the peer to close suits the one connection per exchange.
    std::string head = method + " " + path + " HTTP/1.1\r\nHost: " + m_target.host + ":" +
                       std::to_string(m_target.port) + "\r\n" + tellane_wire::kClientHeader + ": " + m_target.clientId +
                       "\r\nConnection: close\r\n";
    if (method == "POST")
        head += "Content-Type: application/json\r\nContent-Length: " + std::to_string(nBodyBytes) + "\r\n";
    head += "\r\n";
    if (!SendAll(fd.get(), head, rules, outcome.error))
        return outcome;
    if (method == "POST") {
        // The body goes by itself, as it is written.
        std::size_t nSent = 0;
        const bool bWritten = writeBody([&](std::string_view piece) {
            // nSent never passes nBodyBytes, so the subtraction cannot wrap. With 10 announced and
            // 8 sent, a piece of 3 is refused before any of it goes out.
            if (piece.size() > nBodyBytes - nSent) {
                outcome.error = "the body is longer than announced";
                return false;
            }
            nSent += piece.size();
            return SendAll(fd.get(), piece, rules, outcome.error);
        });
        // A writer that reports success after 8 of 10 bytes must not pass: the peer would go on
        // waiting for the other 2.
        if (!bWritten || nSent != nBodyBytes) {
            if (outcome.error.empty())
                outcome.error = bWritten ? "the body is shorter than announced" : "the body could not be written";
            return outcome;
        }
    }

    // The reader makes an outcome of its own. It copies the rules but points to the same ticker,
    // which lives until this function returns.
    return CReplyReader(fd.get(), rules, m_target.maxReplyBytes).Read();
}
