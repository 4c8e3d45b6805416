// How long a login lasts: across a restart of the simulator, and no longer
// than the control stand-in that holds it.
#include "CTellaneEventRecorder.h"
#include "CTellaneSim.h"
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "TellaneWire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

using namespace hvsim_test;

namespace {

// An upper limit, not a fixed delay: loops that use it end as soon as their condition holds, so
// only a failing test takes this long.
constexpr auto kBound = std::chrono::seconds(20);

// Names only the user. A command that needs more, such as link-state, has its fields added by the
// caller.
Json::Value UserBody(const char *user = hvsim::kDemoUser)
{
    Json::Value body(Json::objectValue);
    body["user"] = user;
    return body;
}

// Pumps the dispatcher until the sink holds the event or the bound passes.
bool PumpUntilReceived(CTellaneEventDispatcher &dispatcher, CTellaneEventRecorder &sink, const TellaneEvent &event)
{
    // The steady clock is used because a change of the system time must not shorten or stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (std::chrono::steady_clock::now() < deadline) {
        dispatcher.Pump(sink);
        // Searches everything the sink has ever received, so an event that came before this call
        // also counts. Wait only for events that cannot have arrived earlier.
        if (std::find(sink.Events().begin(), sink.Events().end(), event) != sink.Events().end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TellaneSimOptions QuickOptions()
{
    TellaneSimOptions options;
    options.eventWait = std::chrono::milliseconds(200);
    options.retryDelay = std::chrono::milliseconds(20);
    return options;
}

TEST(HvsimSessionLifetime, ALoginOutlivesARestartOfTheSimulator)
{
    TempFolder folder;
    std::optional<SimTestServer> server;
    server.emplace(folder.Path());
    const int port = server->Port();
    CTellaneEventDispatcher dispatcher;
    CTellaneEventRecorder sink;
    CTellaneSim tellane("127.0.0.1", port, dispatcher, QuickOptions());
    ASSERT_EQ(tellane.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword), 200);
    // The login event must arrive before the server stops, so that the restart meets a running
    // event stream and not one still starting.
    ASSERT_TRUE(PumpUntilReceived(dispatcher, sink, MakeTellaneEvent<&ITellaneEvents::OnLogin>(200)));

    server.reset();
    // With no server, the call returns an empty text and the reason is found only in the last
    // result.
    EXPECT_EQ(tellane.GetEnv("AUTH", "NAME"), "");
    EXPECT_EQ(tellane.GetLastResult(), kTellaneErrLinkDown);
    SimTuning samePort;
    samePort.port = port;
    server.emplace(folder.Path(), samePort);

    EXPECT_EQ(tellane.GetEnv("AUTH", "NAME"), "홍길동");
    EXPECT_EQ(tellane.GetLastResult(), 200) << "the restarted simulator still knows the login";
    // The event stream goes on: what the service raises now reaches the program.
    Json::Value linkState = UserBody();
    linkState["state"] = 2;
    SimClient admin{port, kClientB};
    ASSERT_EQ(admin.Admin("link-state", linkState).status, 200);
    // The 2 is the state set through the admin command above, so this event can only have been
    // raised after the restart.
    EXPECT_TRUE(PumpUntilReceived(dispatcher, sink, MakeTellaneEvent<&ITellaneEvents::OnConnect>(2)));
    // 300 is what a client receives when its login is ended, as the idle test below shows. The
    // count is taken after OnConnect arrived, when an earlier event would already be in the sink.
    EXPECT_EQ(std::count(sink.Events().begin(), sink.Events().end(), MakeTellaneEvent<&ITellaneEvents::OnLogin>(300)),
              0);
    // True only if the server still held a login to end, which confirms that it outlived the
    // restart on the server's side as well.
    EXPECT_TRUE(admin.Admin("force-logout", UserBody()).body["loggedOut"].asBool());
}

TEST(HvsimSessionLifetime, AStandInThatGoesAwayEndsItsLogin)
{
    TempFolder folder;
    SimTestServer server{folder.Path()};
    {
        CTellaneEventDispatcher dispatcher;
        CTellaneSim tellane("127.0.0.1", server.Port(), dispatcher, QuickOptions());
        ASSERT_EQ(tellane.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword), 200);
    }
    SimClient next{server.Port(), kClientB};
    EXPECT_EQ(next.LoginDemo(), 200) << "the next start is not asked to push its own old login out";

    // Leaving without a login is no error: the answer is 200 with loggedOut false.
    SimClient never{server.Port(), kClientA};
    const Answer left = never.Post(tellane_wire::kLeavePath, "");
    EXPECT_EQ(left.status, 200);
    EXPECT_FALSE(left.body["loggedOut"].asBool());
    EXPECT_EQ(never.Post(tellane_wire::kLeavePath, "", false).status, 400) << "leaving needs the client header";
}

TEST(HvsimSessionLifetime, ALoginWhoseClientFellSilentEndsAndABusyClientKeepsItsLogin)
{
    TempFolder folder;
    SimTuning tuning;
    tuning.loginIdleBound = std::chrono::milliseconds(500);
    SimTestServer server{folder.Path(), tuning};

    // Gone without a word: logged in, never heard from again.
    SimClient gone{server.Port(), kClientA};
    ASSERT_EQ(gone.LoginDemo(), 200);
    SimClient next{server.Port(), kClientB};
    int result = 0;
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    // While the silent client's login lasts, the answer is 301. The loop retries until it changes,
    // and any other result ends it at once and is checked below.
    while ((result = next.LoginDemo()) == 301 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(result, 200);
    const Json::Value events = WithoutSeq(gone.Events());
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events[events.size() - 1], Event("Login", 5, 300)) << "a client cut off for a while learns of it";
    next.Call("Logout");

    // Alive: a stand-in polling as the program does, for several bounds.
    CTellaneEventDispatcher dispatcher;
    TellaneSimOptions options;
    options.eventWait = std::chrono::milliseconds(1000); // longer than the bound: the waiting poll is what counts
    CTellaneSim alive("127.0.0.1", server.Port(), dispatcher, options);
    ASSERT_EQ(alive.Login(1, hvsim::kDefaultServiceKey, hvsim::kDemoUser, hvsim::kDemoPassword), 200);
    // 4 x 500 ms is two seconds, long enough for the login to lapse several times over if the
    // polling did not count.
    const auto later = std::chrono::steady_clock::now() + 4 * tuning.loginIdleBound;
    while (std::chrono::steady_clock::now() < later)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    SimClient other{server.Port(), "0000000000000000000000000000beef"};
    // 301 shows that the account is still held, and the call after it that alive is the one
    // holding it.
    EXPECT_EQ(other.LoginDemo(), 301);
    EXPECT_EQ(alive.GetEnv("AUTH", "NAME"), "홍길동");
}

} // namespace
