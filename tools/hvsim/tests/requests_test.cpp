// Malformed and hostile requests get clear errors, and the server keeps
// serving; event numbering as the wire fixes it.
#include "DemoSeed.h"
#include "RequestLog.h"
#include "SimTestServer.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace hvsim_test;

namespace {

// Members are built in the order written: the folder exists before the server takes its path, and
// the server has its port before the clients ask for it. Destruction runs the other way round, so
// the folder goes last. GoogleTest makes a new fixture for each test, so no server object is
// shared between tests.
class HvsimRequests : public ::testing::Test {
protected:
    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
    SimClient b{server.Port(), kClientB};
};

// Pastes both parts in without escaping, so a test can pass arguments of the wrong shape: "Login"
// with "[1]" gives {"method":"Login","args":[1]}. The args text must itself be JSON if the body is
// to parse.
std::string CallBody(const std::string &method, const std::string &argsJson)
{
    return R"({"method":")" + method + R"(","args":)" + argsJson + "}";
}

TEST_F(HvsimRequests, BadCallsAreAnsweredWithErrorsAndTheServerKeepsServing)
{
    // The wording is checked only by a part of it, so a message may grow around errorPart without
    // breaking the test.
    struct Case {
        const char *what;
        std::string body;
        bool withClientHeader;
        int status;
        const char *errorPart;
    };
    // Some rows depend on how they are spelled. The NUL is added as a single char because a C
    // string would end there. The 5000 brackets are balanced, so the depth alone is at fault.
    // 4294967296 is 2^32, the first value that needs more than 32 bits. Bytes ff and fe occur in
    // no UTF-8 text.
    const Case cases[] = {
        {"malformed JSON", R"({"method":"Login",)", true, 400, "malformed JSON"},
        {"empty body", "", true, 400, "malformed JSON"},
        {"trailing text", R"({"method":"Logout","args":[]} x)", true, 400, "malformed JSON"},
        {"trailing text after a NUL", std::string(R"({"method":"Logout","args":[]})") + '\0' + "x", true, 400,
         "malformed JSON"},
        {"raw control byte in a text", "{\"method\":\"Log\x01out\",\"args\":[]}", true, 400, "malformed JSON"},
        {"not UTF-8", "{\"method\":\"\xff\xfe\"}", true, 400, "not UTF-8"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), true, 400, "malformed JSON"},
        {"not an object", "[1,2]", true, 400, "JSON object"},
        {"no method", R"({"args":[]})", true, 400, "\"method\""},
        {"unknown method", CallBody("Dance", "[]"), true, 400, "unknown method \"Dance\""},
        {"too few arguments", CallBody("Login", "[1]"), true, 400, "takes 4 argument(s), got 1"},
        {"too many arguments", CallBody("Logout", "[1]"), true, 400, "takes 0 argument(s)"},
        {"args not an array", CallBody("Logout", "{}"), true, 400, "must be an array"},
        {"text for a long", CallBody("UserJoinEx", R"(["1"])"), true, 400, "argument 1 must be a long"},
        {"long beyond 32 bits", CallBody("UserJoinEx", "[4294967296]"), true, 400, "must be a long"},
        {"fraction for a long", CallBody("UserJoinEx", "[1.5]"), true, 400, "must be a long"},
        {"boolean for a long", CallBody("UserJoinEx", "[true]"), true, 400, "must be a long"},
        {"number for a text", CallBody("GetEnv", R"(["AUTH",2])"), true, 400, "argument 2 must be a text"},
        {"no client header", CallBody("Logout", "[]"), false, 400, tellane_wire::kClientHeader},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // With the header left out, as in the last row, the expected error part is the name of the
        // missing header.
        const Answer r = a.Post(tellane_wire::kCallPath, c.body, c.withClientHeader);
        EXPECT_EQ(r.status, c.status);
        // JsonCpp reads a missing "error" as null and null as an empty text, so an answer without
        // a message fails here instead of throwing.
        EXPECT_NE(r.body["error"].asString().find(c.errorPart), std::string::npos) << hvsim::WriteJson(r.body);
    }
    // A good login from the same client after the refusals shows that the server survived them
    // all.
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimRequests, ABadClientIdIsRefused)
{
    // Three ways to miss the form: too short and not hexadecimal, 32 characters ending in "g", and
    // 33 hexadecimal digits.
    for (const char *id : {"xyz", "0123456789abcdef0123456789abcdeg", "0123456789abcdef0123456789abcdef0"}) {
        SCOPED_TRACE(id);
        SimClient odd{server.Port(), id};
        const Answer r = odd.Call("Logout");
        EXPECT_EQ(r.status, 400);
        EXPECT_NE(r.body["error"].asString().find("32 hexadecimal digits"), std::string::npos);
    }
}

TEST_F(HvsimRequests, ABodyOverTheLimitIsRefusedWith413)
{
    // The first argument alone fills the limit, so the JSON around it puts the body over, whatever
    // the constant is. The call is otherwise well formed with two arguments, which leaves size as
    // the only reason to refuse it.
    const std::string huge = CallBody("GetEnv", R"([")" + std::string(tellane_wire::kMaxBodyBytes, 'x') + R"(","K"])");
    const Answer r = a.Post(tellane_wire::kCallPath, huge);
    EXPECT_EQ(r.status, 413);
    EXPECT_NE(r.body["error"].asString().find("over"), std::string::npos) << hvsim::WriteJson(r.body);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimRequests, BadEventPollsAndUnknownPathsAreRefused)
{
    struct Case {
        std::string path;
        int status;
    };
    const std::string events = tellane_wire::kEventsPath;
    // The long number has twenty digits and is beyond 64 bits, so it must be refused and not
    // wrapped or cut to some valid position.
    const Case cases[] = {
        {events + "?after=abc", 400},
        {events + "?after=-1", 400},
        {events + "?after=1&wait=soon", 400},
        {events + "?after=99999999999999999999", 400},
        {"/tellane/nothing", 404},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const Answer r = a.Get(c.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.body["error"].isString()) << hvsim::WriteJson(r.body);
    }
    // The query is valid here; false leaves out the client header, the only thing wrong with the
    // request.
    EXPECT_EQ(a.Get(events + "?after=0&wait=0", false).status, 400) << "events need the client header";
}

TEST_F(HvsimRequests, SequenceNumbersGrowByOnePerClient)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // Frees the demo account so that b can log in, and adds the third event to the two that a's
    // login raised.
    a.Call("Logout");
    ASSERT_EQ(b.LoginDemo(), 200);
    const Json::Value ea = a.Events();
    const Json::Value eb = b.Events();
    ASSERT_EQ(ea.size(), 3u);
    ASSERT_EQ(eb.size(), 2u);
    // JSON array indexes start at 0 and sequence numbers at 1. Both clients are checked from 1, so
    // b's numbers do not continue after a's three.
    for (Json::ArrayIndex i = 0; i < ea.size(); ++i)
        EXPECT_EQ(ea[i]["seq"].asInt64(), i + 1);
    for (Json::ArrayIndex i = 0; i < eb.size(); ++i)
        EXPECT_EQ(eb[i]["seq"].asInt64(), i + 1);
    EXPECT_EQ(a.Events().size(), 0u) << "seen events are not sent again";
}

TEST_F(HvsimRequests, AClientThatCountedFurtherKeepsCountingFromItsOwnNumber)
{
    // As after a restart of the simulator while the program kept running.
    ASSERT_EQ(a.LoginDemo(), 200);
    // Asks with a number far above the two events queued by the login. Numbering must then go on
    // from the client's number, 500 + 1 and 500 + 2, because a client that has counted to 500
    // could take 1 and 2 for events it has already seen.
    const Answer r = a.Get(std::string(tellane_wire::kEventsPath) + "?after=500&wait=0");
    ASSERT_EQ(r.body["events"].size(), 2u) << "queued events are not lost";
    EXPECT_EQ(r.body["events"][0]["seq"].asInt64(), 501);
    EXPECT_EQ(r.body["events"][1]["seq"].asInt64(), 502);
}

TEST_F(HvsimRequests, AClientThatCountedAsFarAsThisRunAlreadyGotStillGetsItsEvents)
{
    // Restarted after the client saw two events; this run queued two before
    // the client's first poll. Its "after=2" acknowledges the earlier run's.
    ASSERT_EQ(a.LoginDemo(), 200);
    // The hard case: 2 is also the number of events queued in this run, so taking it as an
    // acknowledgement would drop both. They are renumbered 3 and 4 instead.
    const Answer r = a.Get(std::string(tellane_wire::kEventsPath) + "?after=2&wait=0");
    ASSERT_EQ(r.body["events"].size(), 2u) << "this run's events are not taken as seen";
    EXPECT_EQ(r.body["events"][0]["seq"].asInt64(), 3);
    EXPECT_EQ(r.body["events"][1]["seq"].asInt64(), 4);
    // The client has now been given 3 and 4, so this number does acknowledge them and the queue is
    // empty.
    const Answer again = a.Get(std::string(tellane_wire::kEventsPath) + "?after=4&wait=0");
    EXPECT_EQ(again.body["events"].size(), 0u) << "later polls acknowledge as usual";
}

TEST_F(HvsimRequests, StoppingAnswersAWaitingPollAtOnce)
{
    // Longer than the client waits for an answer: only the stop's wake-up answers in time.
    auto waiting = std::async(std::launch::async,
                              [&] { return a.Get(std::string(tellane_wire::kEventsPath) + "?after=0&wait=30000"); });
    // Gives the poll up to 1000 x 10 ms, about ten seconds, to reach the server. Stopping before
    // it waits there would not test the wake-up.
    for (int i = 0; i < 1000 && server.Server().Sim().WaitingPolls() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If this fails, the test still blocks on leaving, because the future from std::async waits
    // for its thread when destroyed.
    ASSERT_EQ(server.Server().Sim().WaitingPolls(), 1);
    server.Server().Stop();
    EXPECT_FALSE(server.Server().IsServing());
    // Until this returns, client a belongs to the other thread and must not be used here.
    const Answer r = waiting.get();
    EXPECT_EQ(r.status, 200);
    // The woken poll gets a normal answer with an empty array, not an error or null.
    EXPECT_EQ(r.body["events"], Json::Value(Json::arrayValue));
}

TEST(HvsimRequestLog, ControlBytesOfNamesAreWrittenAsEscapes)
{
    // The name holding a NUL needs its length given, or it would end after "a". The doubled
    // backslashes stand for one, so a newline is logged as the four visible characters \x0a. Bytes
    // of UTF-8 letters pass unchanged, while 0x7f is escaped like the low control bytes.
    const struct {
        std::string name;
        const char *logged;
    } cases[] = {
        {"GetEnv", "GetEnv"},
        {"Get\nEnv\r", "Get\\x0aEnv\\x0d"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
        {"홍길동", "홍길동"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hvsim::RequestLog::Printable(c.name), c.logged);
}

TEST(HvsimRequestLog, QuotedPartsOfErrorTextsAreMasked)
{
    // Quoted texts longer than two characters keep the first two and a tilde, so "demo01" becomes
    // "de~". Shorter ones show only their length: "ab" gives "(2)". A quote that is never closed
    // leaves the text as it is. The x delimiter is needed because the expected text contains )"
    // itself, which would end a plain raw string.
    const struct {
        const char *text;
        const char *logged;
    } cases[] = {
        {R"(no account "demo01")", R"(no account "de~")"},
        {R"x("ab" and "xyz" and "")x", R"x("(2)" and "xy~" and "(0)")x"},
        {R"(unclosed "demo01)", R"(unclosed "demo01)"},
        {"nothing quoted", "nothing quoted"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(hvsim::RequestLog::MaskQuoted(c.text), c.logged);
}

} // namespace
