// The control's HTTP exchange against a scripted peer on the loopback: the
// request it writes, the replies it reads (by length, chunked, to the end of
// the connection), the cap, broken and hostile replies, the timeout, Abort
// from another thread and a peer that is not there.
#include "TellaneHttp.h"
#include "TellaneWire.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Listens on 127.0.0.1; for one connection, reads the request (head and
// body by its length), hands it over, and answers with the given bytes,
// then closes (or, with holdOpen, waits for the client to go).
class ScriptedPeer {
public:
    // The socket already listens when the constructor returns, so a client may connect at once
    // even if the thread has not yet reached accept.
    explicit ScriptedPeer(std::string reply, bool holdOpen = false) : m_reply(std::move(reply)), m_bHoldOpen(holdOpen)
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The address starts zeroed and its port stays 0, which lets the system choose a free one;
        // getsockname below reads which one it was.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        EXPECT_EQ(::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(m_listen, 1), 0);
        EXPECT_EQ(::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &length), 0);
        m_nPort = ntohs(addr.sin_port);
        // The thread starts last, because Serve uses the listening socket as soon as it runs.
        m_thread = std::thread([this] { Serve(); });
    }
    ~ScriptedPeer()
    {
        // The join waits for Serve, and Serve waits in accept for a connection, so a test that
        // makes a peer also has to connect to it.
        m_thread.join();
        ::close(m_listen);
    }

    int Port() const { return m_nPort; }
    // The request as it arrived (waits for it).
    std::string Request() { return m_request.get_future().get(); }
    // A promise gives out its future once, so a test calls either this or Request, and only one
    // time for each peer.
    std::future<std::string> RequestFuture() { return m_request.get_future(); }

private:
    void Serve()
    {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) {
            // The promise is fulfilled even without a connection, so that a test waiting for the
            // request is not left hanging.
            m_request.set_value({});
            return;
        }
        std::string request;
        char block[4096];
        // npos means that the end of the head has not been seen yet, and so the full length is
        // still unknown.
        std::size_t need = std::string::npos;
        while (need == std::string::npos || request.size() < need) {
            const ssize_t n = ::recv(fd, block, sizeof block, 0);
            // If the client closes early, what has come so far is handed over; the tests of bodies
            // that do not match their length rely on this.
            if (n <= 0)
                break;
            request.append(block, static_cast<std::size_t>(n));
            // The whole text is searched after each read, because the blank line may be split
            // between two of them.
            const std::size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos && need == std::string::npos) {
                // The head alone is the whole request unless it announces a body: a head of 100
                // bytes with its blank line and a Content-Length of 15 gives 115.
                need = end + 4;
                const std::size_t at = request.find("Content-Length: ");
                // Only a match inside the head counts, as a body may hold the same words. The name
                // with its colon and space is 16 characters long, and stoul stops at the line end
                // after the digits.
                if (at != std::string::npos && at < end)
                    need += std::stoul(request.substr(at + 16));
            }
        }
        // The request is handed over before the reply is sent, so a test can wait for it even when
        // no reply will come.
        m_request.set_value(request);
        if (!m_reply.empty()) {
            // The client may have closed already, as with a reply over its cap; without
            // MSG_NOSIGNAL the send could then raise SIGPIPE and end the test program.
            EXPECT_EQ(::send(fd, m_reply.data(), m_reply.size(), MSG_NOSIGNAL), static_cast<ssize_t>(m_reply.size()));
        }
        // Reading until the client closes keeps the connection open with nothing sent, so the
        // client sees neither a reply nor an end.
        if (m_bHoldOpen)
            while (::recv(fd, block, sizeof block, 0) > 0) {
            }
        ::close(fd);
    }

    std::string m_reply;
    bool m_bHoldOpen;
    int m_listen = -1;
    int m_nPort = 0;
    // Carries the request from the serving thread to the test; the wait on its future is also what
    // orders the two threads.
    std::promise<std::string> m_request;
    std::thread m_thread;
};

TellaneHttpTarget Target(int port)
{
    TellaneHttpTarget target;
    target.host = "127.0.0.1";
    target.port = port;
    target.clientId = "0123456789abcdef0123456789abcdef";
    target.connectTimeout = 5s;
    target.readTimeout = 10s;
    // The cap is small so that a reply of 65 bytes is enough to go over it.
    target.maxReplyBytes = 64;
    return target;
}

TEST(TellaneHttp, WritesOneRequestWithTheClientIdAndTheJsonBody)
{
    ScriptedPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    CTellaneHttpClient client(Target(peer.Port()));
    const TellaneHttpOutcome outcome = client.Exchange("POST", tellane_wire::kCallPath, R"({"method": "x"})");
    EXPECT_TRUE(outcome.answered) << outcome.error;
    const std::string request = peer.Request();
    // A search from the back limited to position 0 matches only at the start, so the request line
    // has to be the first thing sent.
    EXPECT_EQ(request.rfind(std::string("POST ") + tellane_wire::kCallPath + " HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find(std::string(tellane_wire::kClientHeader) + ": 0123456789abcdef0123456789abcdef\r\n"),
              std::string::npos);
    EXPECT_NE(request.find("Content-Type: application/json\r\n"), std::string::npos);
    // The body {"method": "x"} is 15 bytes long with its space, and it has to arrive as given, not
    // written anew.
    EXPECT_NE(request.find("Content-Length: 15\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 15), R"({"method": "x"})");
}

// A body written as it is sent arrives whole under the length announced; a
// writer that comes short or long of that length, or fails, sends no
// request the peer could take for whole, and the exchange has no answer.
TEST(TellaneHttp, SendsABodyAsItIsWrittenAndOnlyOfTheLengthAnnounced)
{
    // The body is 300026 bytes, far more than one read of the peer takes, so it has to arrive over
    // many sends.
    const std::string body = "{\"method\":\"x\",\"args\":[\"" + std::string(300000, 'b') + "\"]}";
    // Makes a writer that sends the body in pieces, here 42 of 7000 bytes and a last one of 6026,
    // and gives up as soon as a send is refused. It refers to the body instead of copying it, so
    // the body has to outlive the exchange.
    const auto inPieces = [&](std::size_t nPiece) {
        return [&body, nPiece](const CTellaneHttpClient::BodySend &send) {
            for (std::size_t at = 0; at < body.size(); at += nPiece)
                if (!send(std::string_view(body).substr(at, nPiece)))
                    return false;
            return true;
        };
    };
    {
        ScriptedPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
        CTellaneHttpClient client(Target(peer.Port()));
        const TellaneHttpOutcome outcome =
            client.Exchange("POST", tellane_wire::kCallPath, body.size(), inPieces(7000));
        EXPECT_TRUE(outcome.answered) << outcome.error;
        const std::string request = peer.Request();
        EXPECT_NE(request.find("Content-Length: " + std::to_string(body.size()) + "\r\n"), std::string::npos);
        EXPECT_EQ(request.substr(request.size() - body.size()), body);
    }
    struct Wrong {
        const char *what;
        std::size_t nAnnounced;
        CTellaneHttpClient::BodyWriter writer;
    };
    // The same 300026 bytes are announced as 300027 and as 300025; the third writer sends a single
    // byte and then reports failure.
    const Wrong wrongs[] = {
        {"short", body.size() + 1, inPieces(7000)},
        {"long", body.size() - 1, inPieces(7000)},
        {"failed", body.size(), [](const CTellaneHttpClient::BodySend &send) { return send("{") && false; }},
    };
    for (const Wrong &w : wrongs) {
        // The peer is given no reply; it waits for the announced length and stops reading when the
        // client closes the connection.
        ScriptedPeer peer("");
        CTellaneHttpClient client(Target(peer.Port()));
        const TellaneHttpOutcome outcome = client.Exchange("POST", tellane_wire::kCallPath, w.nAnnounced, w.writer);
        EXPECT_FALSE(outcome.answered) << w.what;
        EXPECT_FALSE(outcome.error.empty()) << w.what;
        const std::string request = peer.Request();
        const std::size_t nHead = request.find("\r\n\r\n") + 4;
        // For the writer that runs long this means that its last piece may not be cut down to fit,
        // since the peer would then take the request for whole.
        EXPECT_LT(request.size() - nHead, w.nAnnounced) << w.what << ": the peer got a whole body";
    }
}

TEST(TellaneHttp, ReadsEveryFormOfReplyAndRefusesBrokenOnes)
{
    struct Case {
        const char *name;
        std::string reply;
        bool answered;
        int status;
        std::string body;
        // A reply over the cap still counts as answered and keeps its status, but its body comes
        // back empty and an error text is set.
        bool tooLarge = false;
    };
    // The cap from Target is 64 bytes. A length of 65 is refused from the head alone, without a
    // body being sent; the chunked case first sends hexadecimal 40, which is 64 and just fits, and
    // then one byte more. A 100 answer is skipped, and bytes after the announced length are left
    // out of the body.
    const Case cases[] = {
        {"by its length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, 200, "hello"},
        {"the header's name in any case", "HTTP/1.1 200 OK\r\ncontent-length:  3 \r\n\r\nabcIGNORED", true, 200, "abc"},
        {"chunked, with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;x=y\r\nWiki\r\n6\r\npedia \r\n0\r\nT: 1\r\n\r\n", true,
         200, "Wikipedia "},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\nall of it", true, 200, "all of it"},
        {"after an interim answer", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx", true,
         200, "x"},
        {"an error status with its text", "HTTP/1.1 400 Bad Request\r\nContent-Length: 7\r\n\r\n{\"e\":1}", true, 400,
         "{\"e\":1}"},
        {"no body", "HTTP/1.1 204 No Content\r\n\r\n", true, 204, ""},
        {"a length over the cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n", true, 200, "", true},
        {"chunks over the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'a') +
                                    "\r\n1\r\nb\r\n0\r\n\r\n",
         true, 200, "", true},
        {"no end over the cap", "HTTP/1.1 200 OK\r\n\r\n" + std::string(65, 'a'), true, 200, "", true},
        {"not HTTP", "hello there\r\n\r\n", false, 0, ""},
        {"a status out of range", "HTTP/1.1 999 What\r\n\r\n", false, 0, ""},
        {"two lengths that differ", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", false, 0, ""},
        {"a length that is not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false, 0, ""},
        {"a header line without a name", "HTTP/1.1 200 OK\r\n: x\r\n\r\n", false, 0, ""},
        {"an unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false, 0, ""},
        {"a broken chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, 0, ""},
        {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n0\r\n\r\n",
         false, 0, ""},
        {"closed inside the body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", false, 0, ""},
        {"closed inside the head", "HTTP/1.1 200 OK\r\nContent-", false, 0, ""},
        {"closed without a word", "", false, 0, ""},
        {"a head without end", "HTTP/1.1 200 OK\r\nX: " + std::string(kTellaneMaxReplyHeadBytes, 'x'), false, 0, ""},
    };
    for (const Case &c : cases) {
        ScriptedPeer peer(c.reply);
        CTellaneHttpClient client(Target(peer.Port()));
        const TellaneHttpOutcome outcome = client.Exchange("GET", "/tellane/events?after=0", {});
        EXPECT_EQ(outcome.answered, c.answered) << c.name << ": " << outcome.error;
        EXPECT_EQ(outcome.tooLarge, c.tooLarge) << c.name;
        EXPECT_EQ(outcome.body, c.body) << c.name;
        // The status is compared only where there was an answer; the 0 in the other rows is a
        // filler.
        if (c.answered) {
            EXPECT_EQ(outcome.status, c.status) << c.name;
        }
        // The error text is empty exactly when the reply was answered and within the cap.
        EXPECT_EQ(outcome.error.empty(), c.answered && !c.tooLarge) << c.name << ": " << outcome.error;
    }
}

// A long body whose length is not announced is not grown in one buffer
// step by step (each growth copying all that had come, the buffer ending up
// to twice the body): it is held in a buffer of its own size.
TEST(TellaneHttp, ABodyOfNoAnnouncedLengthIsHeldInABufferOfItsSize)
{
    std::string body;
    // The body grows past 3 MiB, long enough for repeated growth of a buffer to leave spare room
    // that would show in its capacity.
    for (int i = 0; body.size() < 3 * 1024 * 1024; ++i)
        body += "{\"n\":" + std::to_string(i) + ",\"t\":\"한글 주소록 항목\"},";
    body += "끝";
    std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += 5000) {
        // The cut is made by bytes and may fall inside a Korean character, so the pieces have to
        // be joined without a look at their text.
        const std::string piece = body.substr(at, 5000);
        char size[16];
        // Chunk sizes are written in hexadecimal, so a full piece of 5000 bytes is announced as
        // 1388.
        std::snprintf(size, sizeof size, "%zx", piece.size());
        chunked += std::string(size) + "\r\n" + piece + "\r\n";
    }
    chunked += "0\r\n\r\n";
    struct Case {
        const char *name;
        std::string reply;
    } cases[] = {
        {"chunked", chunked},
        {"to the end of the connection", "HTTP/1.0 200 OK\r\n\r\n" + body},
        {"by its length", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
    };
    for (const Case &c : cases) {
        ScriptedPeer peer(c.reply);
        TellaneHttpTarget target = Target(peer.Port());
        // The cap is set to the exact length, so this also shows that a body just at the cap is
        // still taken.
        target.maxReplyBytes = body.size();
        CTellaneHttpClient client(target);
        const TellaneHttpOutcome outcome = client.Exchange("GET", "/tellane/events?after=0", {});
        ASSERT_TRUE(outcome.answered) << c.name << ": " << outcome.error;
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing both bodies of 3
        // MiB.
        EXPECT_TRUE(outcome.body == body) << c.name;
        // The capacity has to equal the length for the three forms alike, though only the last one
        // tells the client its length beforehand.
        EXPECT_EQ(outcome.body.capacity(), body.size()) << c.name;
    }
}

TEST(TellaneHttp, AbortFromAnotherThreadEndsAnExchangeThatWaits)
{
    ScriptedPeer peer({}, /*holdOpen=*/true);
    std::future<std::string> request = peer.RequestFuture();
    CTellaneHttpClient client(Target(peer.Port()));
    std::future<TellaneHttpOutcome> outcome =
        std::async(std::launch::async, [&client] { return client.Exchange("GET", "/tellane/events", {}); });
    // The peer has the request and never answers: the exchange waits.
    ASSERT_EQ(request.wait_for(30s), std::future_status::ready);
    // The request has arrived, so the exchange is surely under way; an Abort sent earlier could
    // find none running and would then have no effect.
    client.Abort();
    ASSERT_EQ(outcome.wait_for(30s), std::future_status::ready) << "Abort did not end the exchange";
    const TellaneHttpOutcome ended = outcome.get();
    EXPECT_FALSE(ended.answered);
    // The text tells the abort from the read timeout of 10 s, which would also end the exchange
    // within the 30 s waited above.
    EXPECT_EQ(ended.error, "aborted");
}

TEST(TellaneHttp, AnAbortWithNoExchangeLeavesTheNextOneAlone)
{
    ScriptedPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nx");
    CTellaneHttpClient client(Target(peer.Port()));
    // An Abort is not remembered: it ends only an exchange that is running, so the one that
    // follows has to be answered as usual.
    client.Abort();
    const TellaneHttpOutcome outcome = client.Exchange("GET", "/tellane/events", {});
    EXPECT_TRUE(outcome.answered) << outcome.error;
    EXPECT_EQ(outcome.body, "x");
}

TEST(TellaneHttp, APeerThatNeverAnswersTimesOut)
{
    // The connection is held open because a peer that closed would end the exchange before the
    // timeout could.
    ScriptedPeer peer({}, /*holdOpen=*/true);
    TellaneHttpTarget target = Target(peer.Port());
    target.readTimeout = 200ms;
    CTellaneHttpClient client(target);
    const TellaneHttpOutcome outcome = client.Exchange("GET", "/tellane/events", {});
    EXPECT_FALSE(outcome.answered);
    EXPECT_EQ(outcome.error, "read timed out");
}

TEST(TellaneHttp, NoPeerOrNoSuchTargetIsNoAnswer)
{
    // A port nobody listens on: bound and let go again.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
    // The port is read while the socket is still bound, as it is known only through that socket;
    // once closed, a connection to it is refused.
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &length), 0);
    ::close(fd);

    struct Case {
        const char *name;
        TellaneHttpTarget target;
        std::string path;
    };
    TellaneHttpTarget badPort = Target(0);
    TellaneHttpTarget badHost = Target(80);
    // The ending .invalid is reserved and does not resolve, so this case ends at the name lookup.
    badHost.host = "no-such-host.invalid";
    TellaneHttpTarget injectedId = Target(ntohs(addr.sin_port));
    // Written as it is, the id would end its header line and start another header, so the exchange
    // has to be refused; the line break in the path is the same case for the request line.
    injectedId.clientId = "id\r\nX-Other: 1";
    const Case cases[] = {
        {"refused", Target(ntohs(addr.sin_port)), "/tellane/call"},
        {"port 0", badPort, "/tellane/call"},
        {"an unknown host", badHost, "/tellane/call"},
        {"a line break in the path", Target(ntohs(addr.sin_port)), "/tellane/call HTTP/1.1\r\nX: 1"},
        {"a line break in the client id", injectedId, "/tellane/call"},
    };
    // Whatever the cause, the caller gets the same form of result: no exception, no answer, and a
    // text that says why.
    for (const Case &c : cases) {
        CTellaneHttpClient client(c.target);
        const TellaneHttpOutcome outcome = client.Exchange("POST", c.path, "{}");
        EXPECT_FALSE(outcome.answered) << c.name;
        EXPECT_FALSE(outcome.error.empty()) << c.name;
    }
}

} // namespace
