// Admin commands: what each injects, and how bad ones are refused.
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace hvsim_test;

namespace {

class HvsimAdmin : public ::testing::Test {
protected:
    static Json::Value Body(std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        Json::Value body(Json::objectValue);
        for (const auto &[name, value] : members)
            body[name] = value;
        return body;
    }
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
    for (const Case &c : cases) {
        SCOPED_TRACE(hvsim::WriteJson(c.body) + " " + c.command);
        ASSERT_EQ(a.Admin("reset").status, 200);
        ASSERT_EQ(a.LoginDemo(), 200);
        a.Events();
        const Answer r = a.Admin(c.command, c.body);
        EXPECT_EQ(r.status, 200) << hvsim::WriteJson(r.body);
        EXPECT_EQ(WithoutSeq(a.Events()), c.events);
        EXPECT_EQ(HasSession(a), c.sessionStays);
    }
}

TEST_F(HvsimAdmin, ABlockedKeyRefusesLaterLoginsUntilUnblocked)
{
    ASSERT_EQ(a.Admin("block-key", Body({{"user", hvsim::kDemoUser}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 1504);
    ASSERT_EQ(a.Admin("block-key", Body({{"user", hvsim::kDemoUser}, {"blocked", false}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimAdmin, AWithheldLoginEventLeavesTheAcceptedLoginUnconfirmed)
{
    const Json::Value confirmed = Args({Event("Login", 5, 200), Event("Connect", 1, 1)});
    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}})).status, 200);
    EXPECT_EQ(a.LoginDemo(), 200);
    EXPECT_TRUE(HasSession(a));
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
    a.Events(2000);
    EXPECT_EQ(a.LoginDemo(), 200);
    EXPECT_EQ(WithoutSeq(a.Events(2000)), confirmed);

    // Kept with the account in the simulator's file: a restarted simulator
    // still withholds.
    ASSERT_EQ(a.Call("Logout").status, 200);
    ASSERT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}})).status, 200);
    {
        SimTestServer restarted{folder.Path()};
        SimClient b{restarted.Port(), kClientB};
        EXPECT_EQ(b.LoginDemo(), 200);
        EXPECT_EQ(b.Events(300), Json::Value(Json::arrayValue));
    }

    EXPECT_EQ(a.Admin("withhold-login-event", Body({{"user", "nobody"}})).status, 404);
    EXPECT_EQ(a.Admin("withhold-login-event", Body({{"user", hvsim::kDemoUser}, {"withheld", 1}})).status, 400);
}

TEST_F(HvsimAdmin, ResetRestoresTheDemoAccountAndDropsOthers)
{
    ASSERT_EQ(a.Admin("add-account", Body({{"user", "kim"}, {"password", "Kim#Pass82"}})).status, 200);
    ASSERT_EQ(a.Admin("set-password", Body({{"user", hvsim::kDemoUser}, {"password", "Changed#91"}})).status, 200);
    ASSERT_EQ(a.Admin("reset").status, 200);
    EXPECT_EQ(a.Login("kim", "Kim#Pass82"), 401);
    EXPECT_EQ(a.LoginDemo(), 200);
}

TEST_F(HvsimAdmin, ALongPollWakesWhenACommandRaisesAnEvent)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    a.Events();
    SimClient poller{server.Port(), kClientA};
    poller.Events(); // start after what the first poll saw
    // Longer than the client waits for an answer: only a wake-up answers in time.
    auto waiting = std::async(std::launch::async, [&] { return poller.Events(30000); });
    // Raise the event only once the poll is parked, so the wake-up is what is tested.
    for (int i = 0; i < 1000 && server.Server().Sim().WaitingPolls() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Server().Sim().WaitingPolls(), 1);
    ASSERT_EQ(a.Admin("link-state", Body({{"user", hvsim::kDemoUser}, {"state", 2}})).status, 200);
    EXPECT_EQ(WithoutSeq(waiting.get()), Args({Event("Connect", 1, 2)}));
}

TEST_F(HvsimAdmin, BadCommandsAreRefusedWithAClearError)
{
    struct Case {
        const char *command;
        std::string body;
        int status;
        const char *errorPart;
    };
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
        EXPECT_NE(r.body["error"].asString().find(c.errorPart), std::string::npos) << hvsim::WriteJson(r.body);
    }
    EXPECT_EQ(a.Login("x", "y"), 401) << "a refused add-account adds nothing";
}

} // namespace
