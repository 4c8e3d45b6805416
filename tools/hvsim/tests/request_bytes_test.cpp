// Requests served from bytes, without a socket: the same routes and checks
// as a connection, and a stopped simulator that keeps no request waiting.
// Served so, a request's log line is written by the time its answer returns.
#include "DemoSeed.h"
#include "HttpServer.h"
#include "JobProgress.h"
#include "LoginLog.h"
#include "MessageHistory.h"
#include "SimTestServer.h"
#include "TellaneWire.h"
#include "UserDataServer.h"
#include "VersionServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hvsim_test;

namespace {

// Feeds whole HTTP requests as strings to a simulator that has already been stopped, and checks
// the answers and the log lines they produce. Post and Get write the raw request text with the
// same client header, so a login and a later event poll count as one client. ServeRequestBytes
// takes that text and returns the complete answer, which the tests search for a status line and a
// fragment. The log test builds its own server with a callback that collects the lines.
std::string Post(const std::string &path, const std::string &body, const std::string &extraHeaders = "")
{
    // extraHeaders must be complete lines, each with its own CRLF, as they are inserted as they
    // stand. Content-Length is computed from the body, so the cut-off JSON {"method": with its
    // trailing space is announced as 11 bytes; its 400 is then due to the JSON and not to a short
    // body.
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Tellane-Client: " + kClientA +
           "\r\nContent-Type: application/json\r\n" + extraHeaders +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Get(const std::string &path)
{
    // There is no body and no Content-Length, so the empty line ends the request.
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Tellane-Client: " + kClientA + "\r\n\r\n";
}

std::string StatusLine(const std::string &answer)
{
    // An answer without a CRLF is returned whole, because find then gives npos; a failed
    // comparison shows all of it.
    return answer.substr(0, answer.find("\r\n"));
}

class RequestBytes : public ::testing::Test {
protected:
    RequestBytes() : m_server({(m_folder.Path() / "hvsim.db").string(), false, "/opt/test/hvsim"}, false)
    {
        // Stopped before any request is served, so all tests of this fixture show that answering
        // does not depend on a running server.
        m_server.Stop();
    }
    // Declared before the server, whose constructor takes the path from it, and so destroyed after
    // it.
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
    // The path expected in the first row is the one the fixture passes to the server. An empty
    // inBody matches any answer, so the row without a request line checks just the status.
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
        // Searches the whole answer, headers included, and prints it when the fragment is missing.
        EXPECT_NE(answer.find(c.inBody), std::string::npos) << c.what << ": " << answer;
    }
}

TEST_F(RequestBytes, ALoginThenItsEventsWithoutWaitingOnAStoppedSimulator)
{
    // The login has to come first, since it is what puts the event into this client's queue for
    // the poll below.
    const std::string login = m_server.ServeRequestBytes(
        Post(tellane_wire::kCallPath, std::string(R"({"method": "Login", "args": [1, ")") +
                                          hvsim::kDefaultServiceKey + "\", \"" + hvsim::kDemoUser + "\", \"" +
                                          hvsim::kDemoPassword + "\"]}"));
    ASSERT_EQ(StatusLine(login), "HTTP/1.1 200 OK") << login;
    // A long wait, which a stopped simulator answers at once with what it has.
    const std::string events = m_server.ServeRequestBytes(Get(std::string(tellane_wire::kEventsPath) +
                                                              "?after=0&wait=30000"));
    ASSERT_EQ(StatusLine(events), "HTTP/1.1 200 OK") << events;
    // The event's name in quotes, as it stands in the JSON, shows that the answer carries the
    // waiting event and is not merely an empty list.
    EXPECT_NE(events.find("\"Login\""), std::string::npos) << events;
}

TEST(RequestLogLines, EveryRequestGetsOneLineWhateverItsRoute)
{
    TempFolder folder;
    // Declared before the server, so that it outlives the callback that refers to it. The callback
    // copies each line into a string, as a string_view does not own its text.
    std::vector<std::string> lines;
    hvsim::HvSimServer server({(folder.Path() / "hvsim.db").string(), false, "/opt/test/hvsim"}, true, {},
                              [&lines](std::string_view line) { lines.emplace_back(line); });
    server.Stop();
    struct Case {
        const char *what;
        std::string request;
        const char *inLine;
    };
    // Covers the routes one by one, along with requests that no route takes and one that cannot be
    // parsed. The fragments leave out what may vary, such as the client's name or a result after
    // the arrow.
    const Case cases[] = {
        {"a call", Post(tellane_wire::kCallPath, R"({"method": "GetModulePath", "args": []})"),
         "call GetModulePath client="},
        {"an event poll", Get(std::string(tellane_wire::kEventsPath) + "?after=0&wait=0"), "events client="},
        {"a leave", Post(tellane_wire::kLeavePath, "{}"), "leave client="},
        {"an admin command", Post("/admin/login-logs", "{}"), "admin login-logs -> 200"},
        {"an admin command's progress", Get(hvsim::kAdminProgressPath), "GET /admin-progress -> 200"},
        {"the login log", Post(hvsim::kLoginLogPath, "{}"), "loginLog -> "},
        {"a version check", Post(hvsim::kVersionCheckPath, "x"), "checkVersion -> "},
        {"a patch", Get(hvsim::kPatchPath), "patch "},
        {"a patch's signature", Get(hvsim::kPatchSignaturePath), "patch signature -> "},
        {"a data-server download", Post(hvsim::kUserDataDownloadPath, ""), "userdata download -> "},
        {"a data-server upload", Post(hvsim::kUserDataUploadPath, "x"), "userdata upload "},
        {"my info read", Get(hvsim::kUserMyInfoGetPath), "getUserMyInfo -> "},
        {"my info stored", Get(hvsim::kUserMyInfoSetPath), "setUserMyInfo -> "},
        {"a message's picture", Get(hvsim::kMmsPicturePath), "GET /tellane/mms/picture.png -> 200"},
        {"a picture's head", "HEAD " + std::string(hvsim::kMmsPicturePath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
         "HEAD /tellane/mms/picture.png -> 200"},
        {"a notice page", Get("/notice/N1.htm"), "GET /notice/N1.htm -> 200"},
        {"the advertisement strip", Get("/ad/banner.htm"), "GET /ad/banner.htm -> 200"},
        {"the user guide", Get("/clientUpdateFile/Halvick/User_Help/Brevinta_Help_Main/index.jsp"),
         "Brevinta_Help_Main/index.jsp -> 200"},
        {"the postal-code search", Get("/PostalSearch.htm"), "GET /PostalSearch.htm -> 200"},
        {"the emoticon page", Get("/emoticon/emoticon1_1.html"), "GET /emoticon/emoticon1_1.html -> 200"},
        {"no such page", Get("/nowhere"), "GET /nowhere -> 404"},
        {"no such post", Post("/nowhere", "{}"), "POST /nowhere -> 404"},
        {"a method no route takes", "PUT /tellane/call HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}",
         "PUT /tellane/call -> 405"},
        {"no request line", "GARBAGE\r\n\r\n", "-> 400"},
    };
    for (const Case &c : cases) {
        // Emptied before each request, so the count below belongs to this request alone.
        lines.clear();
        server.ServeRequestBytes(c.request);
        // Zero lines would mean a route that goes unlogged, two a request logged both by its own
        // handler and by a general one.
        EXPECT_EQ(lines.size(), 1u) << c.what << ": " << ::testing::PrintToString(lines);
        // A failed EXPECT does not stop the test, so an empty list must be kept away from
        // lines[0].
        if (!lines.empty()) {
            EXPECT_NE(lines[0].find(c.inLine), std::string::npos) << c.what << ": " << lines[0];
        }
    }
}

} // namespace
