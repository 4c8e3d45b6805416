// Requests written to hurt: bodies that grow past the limit on the way in,
// connections that hold a worker without finishing, and long polls in
// numbers. Each is bounded, and the server keeps answering everyone else.
#include "SimTestServer.h"
#include "TellaneWire.h"
#include "UserDataServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace hvsim_test;

namespace {

constexpr auto kBound = std::chrono::seconds(20);

// One loopback connection that sends whatever bytes it is given.
class RawConnection {
public:
    explicit RawConnection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool Connected() const { return m_fd >= 0; }

    // False once the server stopped taking bytes (it answered and closed).
    bool Send(const std::string &bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Everything the server sends until it closes the connection, or nullopt
    // when it has not closed it within the bound.
    std::optional<std::string> ReadUntilClosed()
    {
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        std::string text;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                return text; // closed (or reset after the answer)
            text.append(chunk, static_cast<std::size_t>(n));
        }
        return std::nullopt;
    }

private:
    int m_fd = -1;
};

int StatusOf(const std::string &answer)
{
    // "HTTP/1.1 413 Payload Too Large"
    return answer.size() > 12 ? std::atoi(answer.c_str() + 9) : 0;
}

std::string Chunked(const std::string &body, std::size_t chunkSize)
{
    std::string out;
    char size[32];
    for (std::size_t at = 0; at < body.size(); at += chunkSize) {
        const std::string piece = body.substr(at, chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

std::string Head(const std::string &method, const std::string &path, const std::string &extraHeaders,
                 const std::string &contentType = "application/json")
{
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + tellane_wire::kClientHeader + ": " + kClientA +
           "\r\nContent-Type: " + contentType + "\r\n" + extraHeaders + "\r\n";
}

// {"method":"Logout","args":[]} gzip-compressed.
const std::string kGzipLogout("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\xca\x4d\x2d\xc9\xc8\x4f\x51\xb2\x52"
                              "\xf2\xc9\x4f\xcf\x2f\x2d\x51\xd2\x51\x4a\x2c\x4a\x2f\x56\xb2\x8a\x8e\xad\x05\x00\x4f"
                              "\x19\x01\xe2\x1d\x00\x00\x00",
                              49);

class HvsimHostile : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(HvsimHostile, BodiesThatGrowPastTheLimitOnTheWayInAreRefusedBeforeTheyAreRead)
{
    SimTestServer server{folder.Path()};
    const std::string call = tellane_wire::kCallPath;
    // A valid call, so that only the bound can refuse it.
    const std::string overLimit =
        R"({"method":"GetEnv","args":[")" + std::string(tellane_wire::kMaxBodyBytes + 1000, 'x') + R"(","K"]})";
    const std::string chunkedHead = "Transfer-Encoding: chunked\r\n";
    struct Case {
        const char *what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"chunked body over the limit", Head("POST", call, chunkedHead) + Chunked(overLimit, 64 * 1024), 413},
        {"chunked body over the limit to an admin command",
         Head("POST", "/admin/reset", chunkedHead) + Chunked(overLimit, 64 * 1024), 413},
        {"gzip-encoded body",
         Head("POST", call, "Content-Encoding: gzip\r\nContent-Length: " + std::to_string(kGzipLogout.size()) + "\r\n") +
             kGzipLogout,
         415},
        {"deflate-encoded chunked body", Head("POST", call, "Content-Encoding: deflate\r\n" + chunkedHead), 415},
        {"multipart body", Head("POST", call, chunkedHead, "multipart/form-data; boundary=b"), 415},
        {"gzip as the second of two encodings",
         Head("POST", call, "Content-Encoding: identity\r\nContent-Encoding: gzip\r\n" + chunkedHead), 415},
        {"chunked body to a path nobody serves", Head("POST", "/nowhere", chunkedHead) + Chunked(overLimit, 65536),
         404},
        {"chunked body with a method that is not served", Head("PUT", call, chunkedHead) + Chunked(overLimit, 65536),
         405},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection raw(server.Port());
        ASSERT_TRUE(raw.Connected());
        raw.Send(c.request); // the server may close before it has all
        const auto answer = raw.ReadUntilClosed();
        ASSERT_TRUE(answer.has_value()) << "the connection was kept open";
        EXPECT_EQ(StatusOf(*answer), c.status) << answer->substr(0, 300);
        EXPECT_NE(answer->find("{\"error\":"), std::string::npos) << answer->substr(0, 300);
    }

    // A chunked body within the limit is a body like any other.
    RawConnection raw(server.Port());
    raw.Send(Head("POST", call, chunkedHead + "Connection: close\r\n") +
             Chunked(R"({"method":"GetEnv","args":["AUTH","NAME"]})", 7));
    const auto answer = raw.ReadUntilClosed();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(StatusOf(*answer), 200) << *answer;
    SimClient a{server.Port(), kClientA};
    EXPECT_EQ(a.LoginDemo(), 200);
}

// Workers would be held for the whole test by the half-sent requests: the
// server waits for their next bytes longer than the test runs.
TEST_F(HvsimHostile, HalfSentRequestsAndWaitingPollsDoNotHoldUpOtherRequests)
{
    SimTuning tuning;
    tuning.limits.ioTimeout = std::chrono::seconds(60);
    SimTestServer server{folder.Path(), tuning};
    const int kEach = 40;

    const std::string body = R"({"method":"Logout","args":[]})";
    const std::string head = Head("POST", tellane_wire::kCallPath,
                                  "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n");
    std::vector<std::unique_ptr<RawConnection>> halfSent;
    for (int i = 0; i < kEach; ++i) {
        auto raw = std::make_unique<RawConnection>(server.Port());
        ASSERT_TRUE(raw->Connected());
        // Half of them stop within the headers, half within the body.
        ASSERT_TRUE(raw->Send(i % 2 == 0 ? head.substr(0, head.size() / 2) : head + body.substr(0, 10)));
        halfSent.push_back(std::move(raw));
    }

    std::vector<std::unique_ptr<SimClient>> pollers;
    std::vector<std::future<Answer>> polls;
    for (int i = 0; i < kEach; ++i) {
        char id[33];
        std::snprintf(id, sizeof id, "%032x", i + 1);
        pollers.push_back(std::make_unique<SimClient>(server.Port(), id));
        SimClient *poller = pollers.back().get();
        polls.push_back(std::async(std::launch::async, [poller] {
            return poller->Get(std::string(tellane_wire::kEventsPath) + "?after=0&wait=30000");
        }));
    }
    for (int i = 0; i < 2000 && server.Server().Sim().WaitingPolls() < kEach; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Server().Sim().WaitingPolls(), kEach);

    SimClient a{server.Port(), kClientB};
    EXPECT_EQ(a.LoginDemo(), 200) << "no worker was left for a call";
    Json::Value linkState(Json::objectValue);
    linkState["user"] = "demo01";
    linkState["state"] = 1;
    EXPECT_EQ(a.Admin("link-state", linkState).status, 200);
    // Answered while all of them were still held, not after they let go.
    EXPECT_EQ(server.Server().Sim().WaitingPolls(), kEach);
    ASSERT_TRUE(halfSent[1]->Send(body.substr(10)));
    const auto finished = halfSent[1]->ReadUntilClosed();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(StatusOf(*finished), 200) << "a half-sent request is still served when it is finished: " << *finished;

    halfSent.clear();
    server.Server().Stop();
    for (auto &poll : polls)
        EXPECT_EQ(poll.get().status, 200);
}

// Sends each connection's next byte every 100 ms, well within the wait for
// one read, until the server stops taking them or the connection is told to
// stop; says which ones the server cut off.
class Trickle {
public:
    explicit Trickle(std::vector<std::unique_ptr<RawConnection>> &connections)
        : m_cutOff(connections.size()), m_thread([this, &connections] {
              while (!m_bDone) {
                  for (std::size_t i = 0; i < connections.size(); ++i)
                      if (!m_cutOff[i] && !connections[i]->Send(" "))
                          m_cutOff[i] = true;
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              }
          })
    {
    }
    ~Trickle() { Stop(); }
    Trickle(const Trickle &) = delete;
    Trickle &operator=(const Trickle &) = delete;

    bool CutOff(std::size_t i) const { return m_cutOff[i]; }
    void Stop()
    {
        m_bDone = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::atomic<bool> m_bDone{false};
    std::vector<std::atomic<bool>> m_cutOff;
    std::thread m_thread;
};

// Slow clients: each sends its request, the head or the body, a byte at a
// time and would never finish. They hold every worker the server has until
// their head's or their request's time runs out; a request that comes after
// them is answered, while they still send, once they are cut off.
TEST_F(HvsimHostile, ClientsThatSendTheirRequestAByteAtATimeAreCutOffAndOthersAreServed)
{
    struct Case {
        const char *what;
        std::string start; // sent at once; the rest comes a byte at a time
    };
    const Case cases[] = {
        {"the head", "GET /"},
        {"the body of a call", Head("POST", tellane_wire::kCallPath, "Content-Length: 100000\r\n") + "{"},
        {"the body of an admin command", Head("POST", "/admin/reset", "Content-Length: 100000\r\n")},
        {"the body of an upload",
         Head("POST", hvsim::kUserDataUploadPath, "Content-Length: 100000\r\n", "multipart/form-data; boundary=b")},
        {"a chunked body", Head("POST", tellane_wire::kCallPath, "Transfer-Encoding: chunked\r\n") + "100000\r\n"},
    };
    constexpr int kSlow = 3;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder caseFolder;
        SimTuning tuning;
        tuning.limits.maxWorkers = kSlow;
        tuning.limits.ioTimeout = std::chrono::seconds(30);
        tuning.limits.headTimeout = std::chrono::milliseconds(300);
        tuning.limits.requestTimeout = std::chrono::milliseconds(600);
        SimTestServer server{caseFolder.Path(), tuning};

        std::vector<std::unique_ptr<RawConnection>> slow;
        for (int i = 0; i < kSlow; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server.Port()));
            ASSERT_TRUE(slow.back()->Connected());
            ASSERT_TRUE(slow.back()->Send(c.start));
        }
        Trickle trickle(slow);
        SimClient a{server.Port(), kClientA};
        const int result = a.LoginDemo();
        trickle.Stop();
        EXPECT_EQ(result, 200) << "no worker was freed for the request";
        for (int i = 0; i < kSlow; ++i) {
            SCOPED_TRACE(i);
            const auto answer = slow[i]->ReadUntilClosed();
            ASSERT_TRUE(answer.has_value()) << "the slow client was not cut off";
        }
    }
}

// A body that comes in pieces is served as long as the whole request arrives
// in its time, also after the head's time has passed.
TEST_F(HvsimHostile, ABodyThatArrivesWithinTheRequestsTimeIsServedAfterTheHeadsTimeHasPassed)
{
    SimTuning tuning;
    tuning.limits.ioTimeout = std::chrono::seconds(30);
    tuning.limits.headTimeout = std::chrono::milliseconds(300);
    tuning.limits.requestTimeout = std::chrono::seconds(60);
    SimTestServer server{folder.Path(), tuning};
    SimClient a{server.Port(), kClientA};
    ASSERT_EQ(a.LoginDemo(), 200);

    const std::string body = R"({"method":"GetEnv","args":["AUTH","NAME"]})";
    RawConnection inTime(server.Port());
    ASSERT_TRUE(inTime.Connected());
    ASSERT_TRUE(inTime.Send(Head("POST", tellane_wire::kCallPath,
                                 "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
                            body.substr(0, 10)));
    // A client that connects after it and trickles its head: once that one
    // is cut off, the head's time of the first has passed too.
    std::vector<std::unique_ptr<RawConnection>> slowHead;
    slowHead.push_back(std::make_unique<RawConnection>(server.Port()));
    ASSERT_TRUE(slowHead.back()->Connected());
    ASSERT_TRUE(slowHead.back()->Send("GET /"));
    {
        Trickle trickle(slowHead);
        ASSERT_TRUE(slowHead.back()->ReadUntilClosed().has_value()) << "the slow head was not cut off";
    }
    ASSERT_TRUE(inTime.Send(body.substr(10)));
    const auto answer = inTime.ReadUntilClosed();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(StatusOf(*answer), 200) << *answer;
    EXPECT_NE(answer->find("\"lastResult\":200"), std::string::npos) << *answer;
}

TEST_F(HvsimHostile, AClientsNewerPollAnswersItsOlderOneAndWaitingPollsAreBoundedInAll)
{
    SimTuning tuning;
    tuning.maxWaitingPolls = 2;
    SimTestServer server{folder.Path(), tuning};
    const std::string longPoll = std::string(tellane_wire::kEventsPath) + "?after=0&wait=30000";
    const auto waitForPolls = [&](int n) {
        for (int i = 0; i < 2000 && server.Server().Sim().WaitingPolls() != n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return server.Server().Sim().WaitingPolls() == n;
    };
    SimClient a1{server.Port(), kClientA};
    SimClient a2{server.Port(), kClientA};
    SimClient b{server.Port(), kClientB};
    SimClient c{server.Port(), "00000000000000000000000000000c0c"};

    auto older = std::async(std::launch::async, [&] { return a1.Get(longPoll); });
    ASSERT_TRUE(waitForPolls(1));
    auto newer = std::async(std::launch::async, [&] { return a2.Get(longPoll); });
    const Answer olderAnswer = older.get(); // within the client's read timeout, long before the wait
    EXPECT_EQ(olderAnswer.status, 200);
    EXPECT_EQ(olderAnswer.body["events"], Json::Value(Json::arrayValue));
    ASSERT_TRUE(waitForPolls(1)) << "the newer poll waits on";

    auto other = std::async(std::launch::async, [&] { return b.Get(longPoll); });
    ASSERT_TRUE(waitForPolls(2));
    const Answer refused = c.Get(longPoll);
    EXPECT_EQ(refused.status, 503);
    EXPECT_NE(refused.body["error"].asString().find("too many event polls"), std::string::npos);
    EXPECT_EQ(c.Get(std::string(tellane_wire::kEventsPath) + "?after=0&wait=0").status, 200)
        << "a poll that need not wait is answered";

    server.Server().Stop();
    EXPECT_EQ(newer.get().status, 200);
    EXPECT_EQ(other.get().status, 200);
}

} // namespace
