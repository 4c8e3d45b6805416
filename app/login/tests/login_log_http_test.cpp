// The login log over libcurl: against the simulator in-process, and against
// small loopback servers that misbehave (too large, too slow, gone).
#include "CurlLibrary.h"
#include "DemoSeed.h"
#include "LoginLog.h"
#include "LoginLogHttp.h"
#include "LoginLogSender.h"
#include "SimTestServer.h"
#include "WireJson.h"
#include "daily_log.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using namespace hvsim_test;
namespace fs = std::filesystem;

namespace {

// The valid baseline record: the tests that expect acceptance send it unchanged, and a test that
// wants a refusal changes one field of its copy. The phone string carries two numbers, each closed
// by its own semicolon, and the simulator is expected to store it as it stands.
LoginLogRequest DemoRequest()
{
    LoginLogRequest r;
    r.strUserID = hvsim::kDemoUser;
    r.strUserPhones = "0212345678;01012345678;";
    r.strClientVersion = "100000001";
    r.strAuthKey = hvsim::kDefaultServiceKey;
    return r;
}

// Goes through MakeLoginLogUrl, so the tests also cover the building of the address. The route
// OddServer registers has to match the path that function yields, or its handler is never reached.
std::string UrlFor(int port)
{
    return MakeLoginLogUrl("127.0.0.1:" + std::to_string(port));
}

// A loopback server whose one route answers as the test says; a handler that
// waits does so until the test releases it, so stopping never hangs.
class OddServer {
public:
    // Binds on the calling thread and only then starts the listening thread, so the port is known
    // and fixed before anyone can ask for it. The loop afterwards waits until the server reports
    // that it is running, at most 5000 sleeps of 1 ms.
    explicit OddServer(std::function<void(const httplib::Request &, httplib::Response &)> handler)
    {
        m_server.Post("/rUvoDer/loginLog/loginLog.jsp", std::move(handler));
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // listen_after_bind sets the flag at once; the wait is short and bounded.
        for (int i = 0; i < 5000 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The order matters: a handler may still sit in Hold, and the listening thread cannot finish
    // while one does. Release frees it, stop ends the listening, and join makes sure no handler
    // still uses the mutex or the condition when the members are destroyed.
    ~OddServer()
    {
        Release();
        m_server.stop();
        m_thread.join();
    }
    int Port() const { return m_port; }
    // Blocks a handler until Release or the bound.
    void Hold()
    {
        std::unique_lock lock(m_mutex);
        // The predicate is tested before the first wait, so a Release that came earlier lets the
        // handler straight through, and a spurious wake-up does not.
        m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_bReleased; });
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        // Never set back to false: one Release opens the server for good, and the second one from
        // the destructor does no harm.
        m_bReleased = true;
        m_cv.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bReleased = false;
};

class LoginLogHttpTest : public ::testing::Test {
protected:
    // Runs the transfer on the calling thread. A default-constructed stop_token can never be asked
    // to stop, so only the options limit how long this takes.
    LoginLogHttpResult Post(const std::string &url, const LoginLogRequest &r = DemoRequest(),
                            LoginLogHttpOptions options = {})
    {
        return PostLoginLog(url, MakeLoginLogJson(r), options, std::stop_token());
    }
    // Numbers the notices from 1, so number 1 is N1 with width 301 and height 201. Each call
    // replaces the earlier list: after a call with 1, a call with 3 leads to three notices, not
    // four.
    void SetNotices(int count)
    {
        // Typed as an array from the start, so a count of 0 sends an empty list and not a JSON
        // null.
        Json::Value notices(Json::arrayValue);
        for (int i = 1; i <= count; ++i) {
            Json::Value n(Json::objectValue);
            n["id"] = "N" + std::to_string(i);
            n["caption"] = "공지 " + std::to_string(i);
            n["resetSeq"] = i;
            n["url"] = "http://127.0.0.1/n" + std::to_string(i) + ".html";
            n["width"] = 300 + i;
            n["height"] = 200 + i;
            notices.append(n);
        }
        Json::Value body(Json::objectValue);
        body["notices"] = notices;
        // A failing ASSERT leaves only this helper; the test that called it is marked as failed
        // but runs on.
        ASSERT_EQ(admin.Admin("set-login-notices", body).status, 200);
    }

    // The declaration order is needed: the simulator takes the folder's path and the client the
    // simulator's port. Destruction runs backwards, so the folder outlives the simulator that uses
    // it.
    TempFolder folder;
    SimTestServer sim{folder.Path()};
    SimClient admin{sim.Port(), kClientA};
};

TEST_F(LoginLogHttpTest, SimulatorTakesTheRecordAndAnswersItsNotices)
{
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        SetNotices(count);
        const LoginLogHttpResult r = Post(UrlFor(sim.Port()));
        ASSERT_TRUE(r.bReceived) << r.strError;
        EXPECT_EQ(r.nStatusCode, 200);
        const auto reply = ParseLoginLogReply(r.strReply);
        ASSERT_TRUE(reply.has_value()) << r.strReply;
        // An ASSERT, because the loop below indexes by count and would read past the end of a
        // shorter list.
        ASSERT_EQ(reply->notices.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(reply->notices[i].strNotiId, "N" + std::to_string(i + 1));
            EXPECT_EQ(reply->notices[i].strCaption, "공지 " + std::to_string(i + 1));
            // The index here starts at 0 while SetNotices counts from 1, hence 301: the third
            // notice has i = 2 and width 303.
            EXPECT_EQ(reply->notices[i].nWidth, 301 + i);
        }
    }
    const Json::Value logs = admin.Admin("login-logs").body["logs"];
    // One record for each of the three rounds; the fixture is built anew for each test, so no
    // other test adds to the count.
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]["userId"], hvsim::kDemoUser);
    EXPECT_EQ(logs[0]["userPhones"], "0212345678;01012345678;");
    EXPECT_EQ(logs[0]["cliVer"], "100000001");
}

// bReceived says that an HTTP answer arrived, not that the record was accepted. A 400 therefore
// still counts as received, and its body, which names the refused field, is handed on.
TEST_F(LoginLogHttpTest, RefusedRecordIsReceivedWithItsStatus)
{
    LoginLogRequest r = DemoRequest();
    r.strAuthKey = "not a key";
    const LoginLogHttpResult result = Post(UrlFor(sim.Port()), r);
    ASSERT_TRUE(result.bReceived);
    EXPECT_EQ(result.nStatusCode, 400);
    EXPECT_NE(result.strReply.find("openApiAuthKey"), std::string::npos) << result.strReply;
}

TEST_F(LoginLogHttpTest, NothingUsableArrives)
{
    // A port nobody listens on: the simulator's, after it stopped.
    int closedPort = 0;
    {
        TempFolder other;
        SimTestServer gone(other.Path());
        // Read while the simulator still runs; the port is closed by the Stop that follows.
        closedPort = gone.Port();
        gone.Server().Stop();
    }
    OddServer huge([](const httplib::Request &, httplib::Response &res) {
        // Spaces before a JSON value are legal, so this body of 2,097,154 bytes would parse as an
        // empty object. Only the default size bound can turn it down.
        res.set_content(std::string(2 * 1024 * 1024, ' ') + "{}", "application/json");
    });
    struct Case {
        std::string name;
        std::string url;
        LoginLogHttpOptions options;
    };
    LoginLogHttpOptions small;
    small.maxReplyBytes = 8; // the simulator's reply {"notiCnt":0} is longer
    const Case cases[] = {
        {"closed port", UrlFor(closedPort), {}},
        {"reply over the bound", UrlFor(huge.Port()), {}},
        {"reply over a small bound", UrlFor(sim.Port()), small},
        // https is never downgraded: a plain HTTP server fails the handshake.
        {"https to plain http",
         "https://127.0.0.1:" + std::to_string(sim.Port()) + "/rUvoDer/loginLog/loginLog.jsp",
         {}},
        {"other scheme", "ftp://127.0.0.1:" + std::to_string(sim.Port()) + "/", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LoginLogHttpResult r = Post(c.url, DemoRequest(), c.options);
        EXPECT_FALSE(r.bReceived);
        EXPECT_FALSE(r.strError.empty());
        // Holds for the oversized replies too: what had arrived before the bound was hit is not
        // handed out.
        EXPECT_TRUE(r.strReply.empty());
    }
}

TEST_F(LoginLogHttpTest, SlowServerRunsIntoTheTimeout)
{
    // The handler needs the server it belongs to, which does not exist yet when the lambda is
    // written. It captures this pointer by reference, so the pointer must be set before the first
    // request.
    OddServer *self = nullptr;
    OddServer held([&](const httplib::Request &, httplib::Response &res) {
        self->Hold();
        res.set_content("{}", "application/json");
    });
    self = &held;
    LoginLogHttpOptions options;
    // Far below the 20 seconds Hold may wait, so the client gives up first; the handler is freed
    // later by the server's destructor.
    options.totalTimeout = std::chrono::milliseconds(300);
    const LoginLogHttpResult r = Post(UrlFor(held.Port()), DemoRequest(), options);
    EXPECT_FALSE(r.bReceived);
    EXPECT_FALSE(r.strError.empty());
}

class LoginLogSenderTest : public LoginLogHttpTest {
protected:
    // The base fixture is built first, so folder is ready here, and dir is declared before log
    // because log is built from it.
    LoginLogSenderTest() : dir(folder.Path() / "prog"), log(dir.string() + "/", "HalvickLog")
    {
        // ReadLog walks this folder, and directory_iterator throws if it does not exist, even when
        // nothing was logged.
        fs::create_directories(dir / "Log");
        log.SetEnabled(true);
    }
    // Joins the files in whatever order the directory yields them, so the tests look for fragments
    // and not for positions.
    std::string ReadLog()
    {
        std::string all;
        for (const auto &entry : fs::directory_iterator(dir / "Log")) {
            std::ifstream f(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            all += ss.str();
        }
        return all;
    }
    LoginLogJob Job(const std::string &url)
    {
        LoginLogJob job;
        job.strUrl = url;
        job.request = DemoRequest();
        return job;
    }

    fs::path dir;
    CDailyLog log;
};

TEST_F(LoginLogSenderTest, WorkerHandsTheParsedReplyOn)
{
    SetNotices(2);
    std::promise<LoginLogOutcome> done;
    std::thread::id workerThread;
    {
        // The inner block ends the sender before the log is read: its destructor waits for the
        // job, so the job's lines are written by then.
        CLoginLogSender sender(log);
        sender.Start(Job(UrlFor(sim.Port())), [&](const LoginLogOutcome &o) {
            // Stored before set_value: the future that becomes ready makes this write visible to
            // the test thread, so no lock is needed.
            workerThread = std::this_thread::get_id();
            done.set_value(o);
        });
        auto future = done.get_future();
        // The bounded wait turns a callback that never comes into a failure instead of a hang.
        ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const LoginLogOutcome outcome = future.get();
        EXPECT_TRUE(outcome.bReceived);
        EXPECT_EQ(outcome.nStatusCode, 200);
        ASSERT_TRUE(outcome.reply.has_value());
        EXPECT_EQ(outcome.reply->notices.size(), 2u);
    }
    EXPECT_NE(workerThread, std::this_thread::get_id());
    const std::string text = ReadLog();
    EXPECT_NE(text.find("[SEND]"), std::string::npos);
    EXPECT_NE(text.find("[RECV] bReceived=1, nStatusCode=200"), std::string::npos);
    EXPECT_NE(text.find("id=N2"), std::string::npos);
    // The key reaches the log as its length only, the identifier masked.
    EXPECT_NE(text.find("\"openApiAuthKey\": \"(len=40)\""), std::string::npos) << text;
    // Not even a shortened form of the key, its first two characters followed by a tilde, may
    // appear.
    EXPECT_EQ(text.find(std::string(hvsim::kDefaultServiceKey).substr(0, 2) + "~"), std::string::npos) << text;
    EXPECT_EQ(text.find(std::string("\"") + hvsim::kDemoUser + "\""), std::string::npos);
}

TEST_F(LoginLogSenderTest, NonOkStatusAndBadReplyHandNoNotices)
{
    // Announces two notices but carries only the first, so the status is 200 and the parsing is
    // what fails.
    OddServer broken([](const httplib::Request &, httplib::Response &res) {
        res.set_content(R"({"notiCnt": 2, "noti_1": {"id": "A"}})", "application/json");
    });
    // Here the count and the entries agree, and the status of 500 is what keeps the reply from
    // being handed on.
    OddServer failing([](const httplib::Request &, httplib::Response &res) {
        res.status = 500;
        res.set_content(R"({"notiCnt": 1, "noti_1": {"id": "A"}})", "application/json");
    });
    struct Case {
        int port;
        long status;
    };
    for (const Case c : {Case{broken.Port(), 200}, Case{failing.Port(), 500}}) {
        std::promise<LoginLogOutcome> done;
        // Declared after the promise, so it is destroyed first: should the ASSERT below leave
        // early, a callback still running finds the promise alive.
        CLoginLogSender sender(log);
        sender.Start(Job(UrlFor(c.port)), [&](const LoginLogOutcome &o) { done.set_value(o); });
        auto future = done.get_future();
        ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        const LoginLogOutcome o = future.get();
        EXPECT_TRUE(o.bReceived);
        EXPECT_EQ(o.nStatusCode, c.status);
        EXPECT_FALSE(o.reply.has_value());
    }
}

// With an empty address the job ends without calling back: the caller hears nothing, the log gets
// an error line and the simulator no record.
TEST_F(LoginLogSenderTest, UnusableAddressSendsNothing)
{
    CLoginLogSender sender(log);
    bool called = false;
    sender.Start(Job(""), [&](const LoginLogOutcome &) { called = true; });
    // The destructor of a sender waits for its jobs; a second sender's
    // Running() shows the job ends by itself.
    for (int i = 0; i < 2000 && sender.Running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sender.Running(), 0);
    EXPECT_FALSE(called);
    EXPECT_NE(ReadLog().find("로그인 로그 주소 오류"), std::string::npos);
    EXPECT_TRUE(admin.Admin("login-logs").body["logs"].empty());
}

TEST_F(LoginLogSenderTest, DestroyingTheSenderStopsAHangingJob)
{
    OddServer *self = nullptr;
    OddServer held([&](const httplib::Request &, httplib::Response &res) {
        self->Hold();
        res.set_content("{}", "application/json");
    });
    self = &held;
    std::atomic<int> calls{0};
    {
        CLoginLogSender sender(log);
        LoginLogJob job = Job(UrlFor(held.Port()));
        job.http.totalTimeout = std::chrono::seconds(60); // longer than the test may take
        sender.Start(job, [&](const LoginLogOutcome &) { ++calls; });
        // The job is counted from Start on, and it cannot have ended, since the server holds back
        // its answer.
        EXPECT_EQ(sender.Running(), 1);
    } // stops and joins here, long before the timeout
    // A job stopped by the destructor does not call back, so a callback is not run after its owner
    // has let the sender go.
    EXPECT_EQ(calls.load(), 0);
    held.Release();
}

// The login log opens libcurl for its transfer only: between logins the
// library and what it brings are not in memory, and each opening again
// carries the record and its reply whole, from several threads at once too.
TEST(LoginLogLibrary, OpenedForEachTransferAndClosedAfter)
{
    TempFolder folder;
    SimTestServer sim{folder.Path()};
    SimClient admin{sim.Port(), kClientA};
    // The checks below mean something only if the library is absent at the start.
    ASSERT_FALSE(IsCurlLoaded()) << "nothing in this program links libcurl or holds it between tests";
    for (int round = 0; round < 3; ++round) {
        const LoginLogHttpResult r =
            PostLoginLog(UrlFor(sim.Port()), MakeLoginLogJson(DemoRequest()), {}, std::stop_token());
        ASSERT_TRUE(r.bReceived) << round << ": " << r.strError;
        EXPECT_EQ(r.nStatusCode, 200) << round;
        EXPECT_TRUE(ParseLoginLogReply(r.strReply).has_value()) << r.strReply;
        EXPECT_FALSE(IsCurlLoaded()) << round;
    }

    std::atomic<int> received{0};
    std::vector<std::thread> threads;
    // Transfers of different threads overlap, so one that ends must not unload the library under
    // another that still runs.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5; ++i) {
                const LoginLogHttpResult r =
                    PostLoginLog(UrlFor(sim.Port()), MakeLoginLogJson(DemoRequest()), {}, std::stop_token());
                // The threads only count; the checks follow on the test's own thread, where 4
                // threads with 5 transfers each must give 20.
                if (r.bReceived && r.nStatusCode == 200)
                    ++received;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(received.load(), 20);
    EXPECT_FALSE(IsCurlLoaded());
    // The 3 single rounds plus the 20 from the threads: no record was lost or sent twice.
    EXPECT_EQ(admin.Admin("login-logs").body["logs"].size(), 23u);
}

} // namespace
