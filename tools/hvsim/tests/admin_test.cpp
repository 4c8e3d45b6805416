// Admin commands: what each injects, and how bad ones are refused; the
// command-line client's wait for a long command.
#include "AdminCli.h"
#include "AdminCommands.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>

using namespace hvsim_test;

namespace {

// Each test gets an empty folder, a simulator running on it and one client that is not logged in
// yet. Tests send commands through Admin, poll with Events for what they raised, and check the
// session or a later login. The members depend on each other in declaration order: the server
// needs the folder's path and the client needs the server's port, and destruction runs the other
// way round.
class HvsimAdmin : public ::testing::Test {
protected:
    static Json::Value Body(std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        // Starts as an object, so Body({}) is sent as {} and not as null.
        Json::Value body(Json::objectValue);
        for (const auto &[name, value] : members)
            body[name] = value;
        return body;
    }
    // Asks for something that needs a login and reads the service's own result code, not the
    // status of the HTTP answer.
    bool HasSession(SimClient &client) { return client.Call("GetUserPhoneList").LastResult() == 200; }

    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
};

TEST_F(HvsimAdmin, EachCommandRaisesItsEventAtTheLoggedInClient)
{
    struct Case {
        const char *command;
        Json::Value body;
        Json::Value events;
        bool sessionStays;
    };
    const Json::Value demo = hvsim::kDemoUser;
    const Case cases[] = {
        {"force-logout", Body({{"user", demo}}), Args({Event("Login", 5, 400)}), false},
        {"service-logout", Body({{"user", demo}}), Args({Event("Login", 5, 300)}), false},
        {"block-key", Body({{"user", demo}}), Args({Event("Login", 5, 401)}), false},
        {"link-state", Body({{"user", demo}, {"state", 2}}), Args({Event("Connect", 1, 2)}), true},
        {"link-state", Body({{"user", demo}, {"state", 0}}), Args({Event("Connect", 1, 0)}), true},
        {"set-password", Body({{"user", demo}, {"password", "Other#Pw73"}}),
         Args({Event("ChangePasswd", 16, "Other#Pw73")}), true},
        {"reset", Body({}), Args({Event("Login", 5, 300)}), false},
    };
    // The rows share one server, so each starts with a reset: the block-key row leaves a blocked
    // key and the set-password row another password, and either would make the next LoginDemo
    // fail.
    for (const Case &c : cases) {
        SCOPED_TRACE(hvsim::WriteJson(c.body) + " " + c.command);
        ASSERT_EQ(a.Admin("reset").status, 200);
        ASSERT_EQ(a.LoginDemo(), 200);
        // Throws away the events of the reset and the login, so that the comparison below sees
        // just what the command raised.
        a.Events();
        const Answer r = a.Admin(c.command, c.body);
        EXPECT_EQ(r.status, 200) << hvsim::WriteJson(r.body);
        EXPECT_EQ(WithoutSeq(a.Events()), c.events);
        // Asked after the events were read: a link-state event, even with state 0, leaves the
        // session usable, while the logout events go with its loss.
        EXPECT_EQ(HasSession(a), c.sessionStays);
    }
}

TEST_F(HvsimAdmin, ABlockedKeyRefusesLaterLoginsUntilUnblocked)
{
    // Blocked before the first login, so this covers the refusal of a new login and not the end of
    // a running session. Leaving out "blocked" blocks the key; an explicit false lifts the block.
    ASSERT_EQ(a.Admin("block-key", Body({{"user", hvsim::kDemoUser}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 1504);
    ASSERT_EQ(a.Admin("block-key", Body({{"user", hvsim::kDemoUser}, {"blocked", false}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimAdmin, AWithheldLoginEventLeavesTheAcceptedLoginUnconfirmed)
{
    // What an undisturbed login announces; the checks below compare with it whenever the setting
    // should be off.
    const Json::Value confirmed = Args({Event("Login", 5, 200), Event("Connect", 1, 1)});
    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
    EXPECT_TRUE(HasSession(a));
    // The 300 ms wait has to run out here, so it is kept short; where events are expected the wait
    // is up to 2000 ms. No events means an empty array, not null.
    EXPECT_EQ(a.Events(300), Json::Value(Json::arrayValue));
    // Only the confirmation is withheld: the logout is still announced.
    ASSERT_EQ(a.Call("Logout").status, 200);
    EXPECT_EQ(WithoutSeq(a.Events(2000)), Args({Event("Login", 5, 300)}));

    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}, {"withheld", false}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
    EXPECT_EQ(WithoutSeq(a.Events(2000)), confirmed);

    // reset forgets the setting too.
    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}})).status, 200);
    ASSERT_EQ(a.Admin("reset").status, 200);
    // The reset ended the session of the login above and announced that; without this read its
    // Login 300 would come in front of the two confirming events.
    a.Events(2000);
    EXPECT_EQ(a.LoginDemo(), 200);
    EXPECT_EQ(WithoutSeq(a.Events(2000)), confirmed);

    // Kept with the account in the simulator's file: a restarted simulator
    // still withholds.
    ASSERT_EQ(a.Call("Logout").status, 200);
    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}})).status, 200);
    {
        // A second simulator on the same folder while the first still runs. It learns of the
        // setting from the stored account alone, as the command went to the first one.
        SimTestServer restarted{folder.Path()};
        SimClient b{restarted.Port(), kClientB};
        EXPECT_EQ(b.LoginDemo(), 200);
        EXPECT_EQ(b.Events(300), Json::Value(Json::arrayValue));
    }

    EXPECT_EQ(a.Admin("withhold-login-event", Body({{"user", "nobody"}})).status, 404);
    // The account exists, so the 400 is for the value: "withheld" takes true or false, and the
    // number 1 is not accepted for true.
    EXPECT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}, {"withheld", 1}})).status, 400);
}

TEST_F(HvsimAdmin, ResetRestoresTheDemoAccountAndDropsOthers)
{
    ASSERT_EQ(a.Admin("add-account", Body({{"user", "kim"}, {"password", "Kim#Pass82"}})).status, 200);
    ASSERT_EQ(a.Admin("set-password", Body({{"user", hvsim::kDemoUser}, {"password", "Changed#91"}})).status, 200);
    ASSERT_EQ(a.Admin("reset").status, 200);
    // An account that is gone answers 401, the same code the refused add-account rows are checked
    // with below.
    EXPECT_EQ(a.Login("kim", "Kim#Pass82"), 401);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimAdmin, ALongPollWakesWhenACommandRaisesAnEvent)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    a.Events();
    SimClient poller{server.Port(), kClientA};
    // Without this first read the long poll could return at once with the login's events, and
    // nothing would have been waited for.
    poller.Events(); // start after what the first poll saw
    // Longer than the client waits for an answer: only a wake-up answers in time.
    auto waiting = std::async(std::launch::async, [&] { return poller.Events(30000); });
    // Raise the event only once the poll is parked, so the wake-up is what is tested.
    for (int i = 0; i < 1000 && server.Server().Sim().WaitingPolls() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Stops the test if the poll has not parked within the loop's 1000 rounds of 10 ms. Leaving
    // early still joins the polling thread, because a future from std::async blocks in its
    // destructor, and poller is declared before it and so outlives it.
    ASSERT_EQ(server.Server().Sim().WaitingPolls(), 1);
    ASSERT_EQ(a.Admin("link-state", Body({{"user", hvsim::kDemoUser}, {"state", 2}})).status, 200);
    EXPECT_EQ(WithoutSeq(waiting.get()), Args({Event("Connect", 1, 2)}));
}

TEST_F(HvsimAdmin, BadCommandsAreRefusedWithAClearError)
{
    struct Case {
        const char *command;
        // Raw text and not a Json::Value, so that a row can send broken JSON.
        std::string body;
        int status;
        const char *errorPart;
    };
    // The statuses fall into three groups: 404 for a command or account that does not exist, 400
    // for a body of the wrong form, and 409 for a good request that the present state rules out,
    // such as a link state while nobody is logged in.
    const Case cases[] = {
        {"no-such-command", "{}", 404, "unknown admin command \"no-such-command\""},
        {"force-logout", R"({"user":"nobody"})", 404, "no account"},
        {"force-logout", "{}", 400, "needs \"user\""},
        {"force-logout", R"({"user":7})", 400, "\"user\" must be a text"},
        {"force-logout", R"({"user":"demo01","extra":1})", 400, "no parameter \"extra\""},
        {"force-logout", R"({"user":)", 400, "malformed JSON"},
        {"link-state", R"({"user":"demo01","state":1})", 409, "not logged in"},
        {"set-account-state", R"({"user":"demo01","state":"sleepy"})", 400, "unknown account state"},
        {"add-account", R"({"user":"demo01","password":"x"})", 409, "exists"},
        {"add-account", R"({"user":"x","password":"y","lines":[{"strUserPhone":1}]})", 400, "strUserPhone"},
        {"add-account", R"({"user":"x","password":"y","memberNo":"12a"})", 400, "memberNo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.body);
        const Answer r = a.Post(std::string("/admin/") + c.command, c.body, false);
        EXPECT_EQ(r.status, c.status);
        // Looks for a part of the message, so its wording may change around the words that name
        // the problem.
        EXPECT_NE(r.body["error"].asString().find(c.errorPart), std::string::npos) << hvsim::WriteJson(r.body);
    }
    // Two rows try to add "x" with bad details. A 401 shows that the details are checked before
    // the account is stored.
    EXPECT_EQ(a.Login("x", "y"), 401) << "a refused add-account adds nothing";
}

TEST_F(HvsimAdmin, TheCliWaitsForALongCommandPastItsBoundAndSaysHowFarItIs)
{
    // A seed that takes longer than the client's bound on a silent wait: the
    // client once gave up at its read bound though the seed went on and
    // completed.
    const hvsim::AdminCliTiming timing{std::chrono::milliseconds(10), std::chrono::milliseconds(15000),
                                       std::chrono::milliseconds(100)};
    std::ostringstream out;
    std::ostringstream err;
    const auto start = std::chrono::steady_clock::now();
    // Runs the client in this process with its output caught in two streams: the command's result
    // goes to out, progress and errors to err.
    const int code = hvsim::RunAdminCli(*hvsim::FindAdminCommand("seed-history"),
                                        {"--port", std::to_string(server.Port()), "--user", hvsim::kDemoUser,
                                         "--calls", "30000", "--messages", "30000"},
                                        out, err, timing);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_NE(out.str().find(R"("calls":30000)"), std::string::npos) << out.str();
    // The total counts both kinds of entry: 30000 calls and 30000 messages make 60000.
    EXPECT_NE(err.str().find(" of 60000\n"), std::string::npos) << "no progress said: " << err.str();
    EXPECT_EQ(err.str().find("hvsim seed-history: no"), std::string::npos) << err.str();
    // Guards the test itself: on a machine that seeds faster than the bound, the checks above
    // would pass without the bound having been reached.
    EXPECT_GT(took, timing.startBound) << "the seed did not outlast the bound, which this test is about";
}

TEST(HvsimAdminCli, GivesUpOnASimulatorThatAnswersNothing)
{
    // Takes connections (the kernel queues them) and never answers.
    struct SilentListener {
        // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname then
        // reads back which one. As accept is not called, a client can connect and send but gets no
        // byte in return.
        SilentListener()
        {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
                ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
                throw std::runtime_error("no listening socket");
            port = ntohs(address.sin_port);
        }
        ~SilentListener() { ::close(fd); }
        // A copy would close the same descriptor a second time.
        SilentListener(const SilentListener &) = delete;
        SilentListener &operator=(const SilentListener &) = delete;
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int port = 0;
    } silent;
    std::ostringstream out;
    std::ostringstream err;
    // Short bounds keep the test quick, since it has to sit through the wait until the client
    // gives up.
    const int code = hvsim::RunAdminCli(*hvsim::FindAdminCommand("login-logs"), {"--port", std::to_string(silent.port)},
                                        out, err,
                                        {std::chrono::milliseconds(20), std::chrono::milliseconds(300),
                                         std::chrono::milliseconds(300)});
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("hvsim login-logs: no simulator answers on 127.0.0.1:"), std::string::npos) << err.str();
    // The failure is told on err and by exit code 1; out stays empty, so a caller reading results
    // from it gets none.
    EXPECT_EQ(out.str(), "");
}

} // namespace
