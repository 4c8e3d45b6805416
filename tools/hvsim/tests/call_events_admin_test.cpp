// The commands that play incoming calls, received messages and recording
// states: what the service keeps and the events the logged-in client gets.
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hvsim_test;

namespace {

// The outside party and the demo account's line. The tests pass them as "from" and "to", and the
// events carry them in that order.
constexpr const char *kPeer = "01011112222";
constexpr const char *kLine = "07045671001";

// Two clients share one simulator: client is logged in and receives the events, admin stays logged
// out and sends the commands. What a command did is then seen from both sides, in the events that
// reach client and in what the service answers when asked for the stored call or message.
class HvsimCallEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // login.
        ASSERT_EQ(client.LoginDemo(), 200);
        client.Events(1000); // the login's own events
    }
    static Json::Value Body(std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        return UserBody(hvsim::kDemoUser, members);
    }
    // "CID 201", "CallTerminate", ... for the events that arrived.
    std::vector<std::string> Arrived()
    {
        // Shortens events to texts that a table can list. A CID event with the arguments peer,
        // line, "201" and id becomes "CID 201"; a Record event takes its number from the fourth
        // argument; others keep the bare name. Reading also uses the events up, so the next call
        // sees later ones only.
        std::vector<std::string> names;
        for (const Json::Value &e : WithoutSeq(client.Events(2000))) {
            std::string name = e["name"].asString();
            if (name == "CID")
                name += " " + e["args"][2].asString();
            if (name == "Record")
                name += " " + std::to_string(e["args"][3].asInt());
            names.push_back(name);
        }
        return names;
    }
    // Reads the result back through the client's own request, so it shows what the service stored
    // and not what the event said.
    std::string StoredResult(const std::string &id)
    {
        return client.Call("GetCall", Args({id})).Result()["props"]["Result"].asString();
    }

    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient client{server.Port(), kClientA};
    SimClient admin{server.Port(), kClientB};
};

TEST_F(HvsimCallEvents, EachOutcomeIsStoredAndReportedInItsCourse)
{
    // The stored result is the code of the last CID event; CallTerminate does not change it. A
    // recorded call reports Record 120 after it is answered and before it ends.
    const struct Case {
        const char *outcome;
        bool record;
        std::vector<std::string> events;
        const char *stored;
    } cases[] = {
        {"ringing", false, {"CID 201"}, "201"},
        {"answered", false, {"CID 201", "CID 200", "CallTerminate"}, "200"},
        {"missed", false, {"CID 201", "CID 202", "CallTerminate"}, "202"},
        {"busy", false, {"CID 201", "CID 404", "CallTerminate"}, "404"},
        {"answered", true, {"CID 201", "CID 200", "Record 120", "CallTerminate"}, "200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (c.record ? " recorded" : ""));
        const Answer a =
            admin.Admin("call", Body({{"from", kPeer}, {"to", kLine}, {"outcome", c.outcome}, {"record", c.record}}));
        // Stops before the id is read from an answer that has none.
        ASSERT_EQ(a.status, 200) << a.body;
        EXPECT_EQ(Arrived(), c.events);
        EXPECT_EQ(StoredResult(a.body["id"].asString()), c.stored);
    }
}

TEST_F(HvsimCallEvents, ACallGoesOnByItsNumberAndCarriesItsRecordingDetails)
{
    const Answer a =
        admin.Admin("call", Body({{"from", kPeer}, {"to", kLine}, {"outcome", "ringing"}, {"record", true}}));
    ASSERT_EQ(a.status, 200);
    const std::string id = a.body["id"].asString();
    const Json::Value first = WithoutSeq(client.Events(2000));
    ASSERT_EQ(first.size(), 1u);
    // The fifth argument is JSON packed into a text, so it is compared character by character, key
    // order included. Its call_id is the call's number with "sim-" in front.
    EXPECT_EQ(first[0]["args"],
              Args({kPeer, kLine, "201", id, "{\"recode\":{\"call_id\":\"sim-" + id + "\",\"flag\":1,\"used\":1}}"}));
    // Giving "id" in place of "from" and "to" moves the existing call on. Recording was asked for
    // when it rang, but Record 120 comes with the answer.
    ASSERT_EQ(admin.Admin("call", Body({{"id", id}, {"result", 200}})).status, 200);
    EXPECT_EQ(Arrived(), (std::vector<std::string>{"CID 200", "Record 120"}));
    EXPECT_EQ(StoredResult(id), "200");
    ASSERT_EQ(admin.Admin("call", Body({{"id", id}, {"end", true}})).status, 200);
    EXPECT_EQ(Arrived(), std::vector<std::string>{"CallTerminate"});
    EXPECT_EQ(StoredResult(id), "200");

    // The call has ended by now; a recording result can still be reported for it.
    ASSERT_EQ(admin.Admin("record", Body({{"call", id}, {"result", 421}})).status, 200);
    const Json::Value rec = WithoutSeq(client.Events(2000));
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0]["dispid"].asInt(), 19);
    EXPECT_EQ(rec[0]["args"][1].asString(), kPeer);
    EXPECT_EQ(rec[0]["args"][3].asInt(), 421);
    // An unknown call is 404, while a missing "from" or an unknown outcome is 400.
    EXPECT_EQ(admin.Admin("record", Body({{"call", "12345"}})).status, 404);
    EXPECT_EQ(admin.Admin("call", Body({{"to", kLine}})).status, 400);
    EXPECT_EQ(admin.Admin("call", Body({{"from", kPeer}, {"to", kLine}, {"outcome", "later"}})).status, 400);
}

TEST_F(HvsimCallEvents, AReceivedMessageIsKeptAndReported)
{
    const Answer a =
        admin.Admin("message", Body({{"from", kPeer}, {"to", kLine}, {"text", "안녕하세요"}, {"picture", true}}));
    ASSERT_EQ(a.status, 200) << a.body;
    const std::string id = a.body["id"].asString();
    const Json::Value events = WithoutSeq(client.Events(2000));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"].asString(), "MMS");
    // The text is Korean, so this also shows that characters outside ASCII arrive unchanged. The
    // message's number is the fourth argument, as with a CID event.
    EXPECT_EQ(events[0]["args"], Args({kPeer, kLine, "안녕하세요", id, 2, "1200", 2}));
    const Json::Value sms = client.Call("GetSms", Args({id})).Result();
    EXPECT_EQ(sms["props"]["Message"].asString(), "안녕하세요");
    // The one entry comes from "picture" in the command.
    EXPECT_EQ(client.Call("GetMmsData", Args({id})).Result().size(), 1u);
    // A second message gets a number of its own.
    const Answer b = admin.Admin("message", Body({{"from", kPeer}, {"to", kLine}, {"text", "x"}}));
    EXPECT_NE(b.body["id"].asString(), id);
}

TEST_F(HvsimCallEvents, WhileLoggedOutOnlyTheServiceKeepsIt)
{
    ASSERT_EQ(client.Call("Logout").status, 200);
    // The logout raises an event of its own, which is read away here.
    client.Events(1000);
    const Answer a = admin.Admin("call", Body({{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}}));
    ASSERT_EQ(a.status, 200);
    // The command still succeeds when nobody is logged in; its "events" count tells the sender
    // that none was raised.
    EXPECT_EQ(a.body["events"].asInt(), 0);
    EXPECT_EQ(admin.Admin("message", Body({{"from", kPeer}, {"to", kLine}, {"text", "x"}})).body["events"].asInt(), 0);
}

} // namespace
