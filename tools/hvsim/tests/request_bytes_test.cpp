// Requests served from bytes, without a socket: the same routes and checks
// as a connection, and a stopped simulator that keeps no request waiting.
#include "DemoSeed.h"
#include "HttpServer.h"
#include "SimTestServer.h"
#include "TellaneWire.h"

#include <gtest/gtest.h>

#include <string>

using namespace hvsim_test;

namespace {

std::string Post(const std::string &path, const std::string &body, const std::string &extraHeaders = "")
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Tellane-Client: " + kClientA +
           "\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Get(const std::string &path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Tellane-Client: " + kClientA + "\r\n\r\n";
}

std::string StatusLine(const std::string &answer)
{
    return answer.substr(0, answer.find("\r\n"));
}

class RequestBytes : public ::testing::Test {
protected:
    RequestBytes() : m_server({(m_folder.Path() / "hvsim.db").string(), false, "/opt/test/hvsim"}, false)
    {
        m_server.Stop();
    }
    TempFolder m_folder;
    hvsim::HvSimServer m_server;
};

TEST_F(RequestBytes, AnswerAsAConnectionWouldBeAnswered)
{
    struct Case {
        const char *what;
        std::string request;
        const char *statusLine;
        const char *inBody;
    };
    const Case cases[] = {
        {"a call", Post(tellane_wire::kCallPath, R"({"method": "GetModulePath", "args": []})"), "HTTP/1.1 200 OK",
         "/opt/test/hvsim"},
        {"malformed JSON", Post(tellane_wire::kCallPath, R"({"method": )"), "HTTP/1.1 400 Bad Request", "error"},
        {"no request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400 Bad Request", ""},
        {"a method no route takes", "PUT /tellane/call HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}",
         "HTTP/1.1 405 Method Not Allowed", "only GET and POST"},
        {"an encoded body", Post(tellane_wire::kCallPath, "{}", "Content-Encoding: gzip\r\n"),
         "HTTP/1.1 415 Unsupported Media Type", "Content-Encoding"},
        {"no such path", Get("/nowhere"), "HTTP/1.1 404 Not Found", "no such path"},
    };
    for (const Case &c : cases) {
        const std::string answer = m_server.ServeRequestBytes(c.request);
        EXPECT_EQ(StatusLine(answer), c.statusLine) << c.what;
        EXPECT_NE(answer.find(c.inBody), std::string::npos) << c.what << ": " << answer;
    }
}

TEST_F(RequestBytes, ALoginThenItsEventsWithoutWaitingOnAStoppedSimulator)
{
    const std::string login = m_server.ServeRequestBytes(
        Post(tellane_wire::kCallPath, std::string(R"({"method": "Login", "args": [1, ")") +
                                          hvsim::kDefaultServiceKey + "\", \"" + hvsim::kDemoUser + "\", \"" +
                                          hvsim::kDemoPassword + "\"]}"));
    ASSERT_EQ(StatusLine(login), "HTTP/1.1 200 OK") << login;
    // A long wait, which a stopped simulator answers at once with what it has.
    const std::string events = m_server.ServeRequestBytes(Get(std::string(tellane_wire::kEventsPath) +
                                                              "?after=0&wait=30000"));
    ASSERT_EQ(StatusLine(events), "HTTP/1.1 200 OK") << events;
    EXPECT_NE(events.find("\"Login\""), std::string::npos) << events;
}

} // namespace
