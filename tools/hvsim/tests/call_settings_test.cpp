// The service side of the call settings: line states, the block lists'
// result codes, the forced end of an answered call with its extension,
// cancel and forced end, the service's running end timer, and the armed
// network fault.
#include "CppSQLite3.h"
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

using namespace hvsim_test;

namespace {

// kOffice and kOfficeHv are two numbers of one line: a state set through the second is read back
// under the first. kMobile is a line of its own.
constexpr const char *kOffice = "0212345678";
constexpr const char *kOfficeHv = "07045671001";
constexpr const char *kMobile = "01012345678";

// As the tests need calls to run for minutes, the simulator gets a clock that stands still until a
// test moves it. client is logged in, sends the settings requests and receives the events; admin
// sends the commands that set the scene, such as an answered call, a forced end or a fault. A test
// sets up through admin, acts through client or the clock, and reads the outcome with Arrived or a
// further request.
class HvsimCallSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(client.LoginDemo(), 200);
        // Reads away the login's events, so that the first Arrived of a test starts empty.
        client.Events(1000);
    }
    static Json::Value Body(std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        return UserBody(hvsim::kDemoUser, members);
    }
    // Fetches the list anew on each call, so it shows the state after the latest request. A number
    // that is not listed gives a null value.
    Json::Value Line(const std::string &number)
    {
        const Answer lines = client.Call("GetUserPhoneList");
        for (const Json::Value &line : lines.Result())
            if (line["props"]["strUserPhone"].asString() == number)
                return line["props"];
        return Json::Value();
    }
    // An answered call on the office line; its number.
    std::string AnsweredCall()
    {
        // "end" set to false keeps the call open; an answered call would otherwise run on to its
        // CallTerminate and leave nothing to extend or end.
        const Answer a = admin.Admin("call", Body({{"from", "01099990000"}, {"to", kOfficeHv}, {"end", false}}));
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(a.status, 200) << a.body;
        client.Events(1000);
        return a.body["id"].asString();
    }
    // The names of the events that arrived, with the end time of the notice
    // and the extension, and the length of an ended call; waits for the
    // first at most waitMs.
    std::vector<std::string> Arrived(int waitMs = 2000)
    {
        std::vector<std::string> names;
        for (const Json::Value &e : WithoutSeq(client.Events(waitMs))) {
            std::string name = e["name"].asString();
            // The end time sits in the props of the last argument, so it is found by counting from
            // the end. An end set at 120 seconds gives "V2CallTerminate 120", and a cancelled one
            // gives -1.
            if (name == "V2CallTerminate" || name == "V2CallTerminateExtend")
                name += " " + e["args"][e["args"].size() - 1]["props"]["exec_time"].asString();
            if (name == "CallTerminate")
                name += " " + e["args"][2].asString();
            names.push_back(name);
        }
        return names;
    }
    static SimTuning Tuning(std::atomic<int64_t> &clock)
    {
        SimTuning tuning;
        // The function keeps a reference to the clock, not a copy, so a later change by the test
        // is seen by the server. The clock must outlive the server for that.
        tuning.clockMs = [&clock] { return clock.load(); };
        return tuning;
    }

    TempFolder folder;
    // The timers' clock; it moves only when a test moves it.
    std::atomic<int64_t> clockMs{1'000'000'000};
    SimTestServer server{folder.Path(), Tuning(clockMs)};
    SimClient client{server.Port(), kClientA};
    SimClient admin{server.Port(), kClientB};
};

TEST_F(HvsimCallSettings, LineStatesAreStoredAndCheckedAsTheServiceDoes)
{
    const struct Case {
        const char *line;
        int state;
        const char *forward;
        int result;
        int storedState; // -9: not looked at
        const char *storedForward;
    } cases[] = {
        {kOffice, 1, "01055556666", 200, 1, "01055556666"},
        {kOfficeHv, 3, "", 200, 3, "01055556666"}, // the operator number; the target stays
        {kOffice, 2, "0101234", 4111, 3, "01055556666"},
        {kOffice, 1, "010-5555-6666", 4111, 3, "01055556666"},
        {kOffice, 4, "", 4111, 3, "01055556666"},
        {kOffice, 0, "", 200, 0, "01055556666"},
        {"0299999999", 0, "", 404, -9, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.state) + " " + c.forward);
        // The code is the value the request returns; a refusal comes as 4111 or 404 in the result.
        EXPECT_EQ(client.Call("SetLineState", Args({c.line, c.state, c.forward})).Result().asInt(), c.result);
        if (c.storedState == -9)
            continue;
        // Read under the office number even when the row used the operator number, which proves
        // that both reach the same line.
        EXPECT_EQ(Line(kOffice)["nUserPhoneState"].asInt(), c.storedState);
        EXPECT_EQ(Line(kOffice)["strForwardPhone"].asString(), c.storedForward);
    }
}

TEST_F(HvsimCallSettings, TheAdminSetsTheStatesTheClientCannot)
{
    ASSERT_EQ(admin.Admin("set-line-state", Body({{"line", kMobile}, {"state", 5}})).status, 200);
    EXPECT_EQ(Line(kMobile)["nUserPhoneState"].asInt(), 5);
    // State 4 is refused here as well, but with the command's own 400, where the client's request
    // gets 4111.
    EXPECT_EQ(admin.Admin("set-line-state", Body({{"line", kMobile}, {"state", 4}})).status, 400);
    EXPECT_EQ(admin.Admin("set-line-state", Body({{"line", "0299999999"}, {"state", 0}})).status, 404);
}

TEST_F(HvsimCallSettings, BlockListRequestsAnswerThePartsCodes)
{
    // Takes from the mobile line the right to block with kind 1. Kind 2 on the same line still
    // works, as the third row shows.
    ASSERT_EQ(admin.Admin("deny-call-block", Body({{"line", kMobile}})).status, 200);
    const struct Case {
        int kind;
        const char *line;
        const char *number;
        int result;
    } cases[] = {
        {1, kOffice, "01099998888", 200},
        {1, kOffice, "01099998888", 200}, // listed already: still done
        {2, kMobile, "01099998888", 200},
        {1, kMobile, "01099998888", 4110}, // the line may not block calls
        {1, "0299999999", "01099998888", 4110},
        {2, kOffice, "0109999'--", 400},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.line + " " + c.number);
        EXPECT_EQ(client.Call("SetBlockList", Args({c.kind, 1, c.line, c.number})).Result().asInt(), c.result);
    }
    // One entry although the same number was sent twice: a repeat succeeds without being stored
    // again.
    EXPECT_EQ(client.Call("GetBlockList", Args({1, 1, kOffice})).Result().size(), 1u);
    // For the line that may not block, the read gives null and not an empty list.
    EXPECT_EQ(client.Call("GetBlockList", Args({1, 1, kMobile})).Result(), Json::Value());
    EXPECT_EQ(client.Call("GetBlockList", Args({2, 1, kMobile})).Result().size(), 1u);
    // The admin's listing shows what the requests left, line by line.
    const Answer listed = admin.Admin("block-list", Body({}));
    ASSERT_EQ(listed.status, 200) << listed.body;
    std::vector<std::string> entries;
    for (const Json::Value &e : listed.body["entries"])
        entries.push_back(e["line"].asString() + " " + e["kind"].asString() + " " + e["mode"].asString() + " " +
                          e["number"].asString());
    // The mobile entry comes first although it was added later, so the listing does not follow the
    // order of the requests.
    EXPECT_EQ(entries, (std::vector<std::string>{std::string(kMobile) + " 2 1 01099998888",
                                                 std::string(kOffice) + " 1 1 01099998888"}));
    // Body({}) above still names the demo user; this object is really empty, and without a user
    // the command is refused.
    EXPECT_EQ(admin.Admin("block-list", Json::Value(Json::objectValue)).status, 400);
}

TEST_F(HvsimCallSettings, TheArmedFaultFailsTheNextSettingsRequestsOnly)
{
    // The count is used up by requests of different kinds, reads included: a line state, a block
    // entry and a list read fail, and the fourth request works again.
    ASSERT_EQ(admin.Admin("fail-next-settings", Body({{"count", 3}})).status, 200);
    EXPECT_EQ(client.Call("SetLineState", Args({kOffice, 0, ""})).Result().asInt(), 1600);
    EXPECT_EQ(client.Call("SetBlockList", Args({2, 1, kOffice, "01011112222"})).Result().asInt(), 1600);
    const Answer read = client.Call("GetBlockList", Args({1, 1, kOffice}));
    EXPECT_TRUE(read.Result().isNull());
    // A failed read has no value to carry the code, so the code is found in the last result.
    EXPECT_EQ(read.LastResult(), 1600);
    EXPECT_EQ(client.Call("SetLineState", Args({kOffice, 0, ""})).Result().asInt(), 200);
}

TEST_F(HvsimCallSettings, AnAnsweredCallsForcedEndIsExtendedCancelledOrEndedAtOnce)
{
    ASSERT_EQ(admin.Admin("set-force-end", Body({{"line", kOffice}, {"seconds", 120}, {"notice", 90}})).status, 200);
    const std::string id = AnsweredCall();
    // The clock stands still in this test, so the notice that would be due at 90 seconds is called
    // for by command.
    ASSERT_EQ(admin.Admin("call-end-notice", Body({{"id", id}})).status, 200);
    EXPECT_EQ(Arrived(), std::vector<std::string>{"V2CallTerminate 120"});

    EXPECT_EQ(client.Call("CallExtend", Args({id, "sim-" + id, 2, 5})).Result().asInt(), 400);
    // The extension counts from the planned end and not from now: 120 and 600 make 720. The 5
    // before it was refused with 400 and changed nothing, or the sum would be 725.
    EXPECT_EQ(client.Call("CallExtend", Args({id, "sim-" + id, 2, 600})).Result().asInt(), 200);
    EXPECT_EQ(Arrived(), std::vector<std::string>{"V2CallTerminateExtend 720"});
    EXPECT_EQ(client.Call("CallTerminateCancel", Args({id, "sim-" + id, 2})).Result().asInt(), 200);
    EXPECT_EQ(Arrived(), std::vector<std::string>{"V2CallTerminateExtend -1"});
    // Cancelled: nothing left to extend.
    EXPECT_EQ(client.Call("CallExtend", Args({id, "", 2, 300})).Result().asInt(), 301);

    const std::string second = AnsweredCall();
    // The refused request leaves the call running, so the next one can still end it.
    EXPECT_EQ(client.Call("CallForceEnd", Args({second, "", 2, "no-such-ment"})).Result().asInt(), 400);
    EXPECT_EQ(client.Call("CallForceEnd", Args({second, "", 2, ""})).Result().asInt(), 200);
    EXPECT_EQ(Arrived(), std::vector<std::string>{"CallTerminate 60"});
    EXPECT_EQ(client.Call("CallForceEnd", Args({"9999999999", "", 2, ""})).Result().asInt(), 300);

    ASSERT_EQ(admin.Admin("fail-next-settings", Body({})).status, 200);
    const std::string third = AnsweredCall();
    // The armed fault shows as 500 here, not as the 1600 of the line and block requests. Making
    // the call in between does not use the fault up.
    EXPECT_EQ(client.Call("CallExtend", Args({third, "", 2, 900})).Result().asInt(), 500);
}

TEST_F(HvsimCallSettings, TheServiceWarnsAndEndsAnAnsweredCallOnItsOwnClock)
{
    enum class Act { None, Extend, Cancel };
    struct Step {
        // Counted from the answer and not from the step before.
        int atSecond; // of the timers' clock after the answer
        Act act;
        std::vector<std::string> events; // what arrives by then
    };
    const struct Case {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"left alone",
         {{89, Act::None, {}},
          {90, Act::None, {"V2CallTerminate 120"}},
          {119, Act::None, {}},
          {120, Act::None, {"CallTerminate 120"}}}},
        {"extended after the notice",
         {{90, Act::Extend, {"V2CallTerminate 120", "V2CallTerminateExtend 420"}},
          {120, Act::None, {}},
          {390, Act::None, {"V2CallTerminate 420"}},
          {420, Act::None, {"CallTerminate 420"}}}},
        {"extended before the notice",
         {{30, Act::Extend, {"V2CallTerminateExtend 420"}},
          {90, Act::None, {}},
          {390, Act::None, {"V2CallTerminate 420"}},
          {420, Act::None, {"CallTerminate 420"}}}},
        {"cancelled", {{90, Act::Cancel, {"V2CallTerminate 120", "V2CallTerminateExtend -1"}}, {600, Act::None, {}}}},
        // The end passed unseen: no late warning, the call ends.
        {"end passed at once", {{500, Act::None, {"CallTerminate 120"}}}},
    };
    ASSERT_EQ(admin.Admin("set-force-end", Body({{"line", kOffice}, {"seconds", 120}, {"notice", 90}})).status, 200);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is not set back between cases, so each one measures from its own start.
        // Nothing moves it while the call is made, so this is also the moment of the answer.
        const int64_t answered = clockMs.load();
        const std::string id = AnsweredCall();
        for (const Step &step : c.steps) {
            SCOPED_TRACE(step.atSecond);
            clockMs = answered + int64_t{step.atSecond} * 1000;
            std::vector<std::string> events;
            // The timer's tick brings the due events; when none are due, a
            // few ticks pass without any.
            if (!step.events.empty() && step.act == Act::None)
                events = Arrived();
            else if (step.act == Act::None)
                events = Arrived(400);
            else {
                // More than one expected event means that the clock alone brings the first. It has
                // to be collected before the request is sent: an extension that came ahead of the
                // tick would move the end, and the notice for 120 would not appear. With a single
                // event there is nothing to wait for.
                if (step.events.size() > 1)
                    events = Arrived();
                const std::string request = step.act == Act::Extend ? "CallExtend" : "CallTerminateCancel";
                const Json::Value args = step.act == Act::Extend ? Args({id, "sim-" + id, 2, 300})
                                                                 : Args({id, "sim-" + id, 2});
                EXPECT_EQ(client.Call(request, args).Result().asInt(), 200);
                // Adds what the request itself caused behind what the clock brought, so the
                // comparison covers the order too.
                for (const std::string &e : Arrived())
                    events.push_back(e);
            }
            EXPECT_EQ(events, step.events);
        }
        // Ended or cancelled: the call has no forced end left.
        EXPECT_EQ(client.Call("CallExtend", Args({id, "", 2, 300})).Result().asInt(), 301);
    }
}

TEST(HvsimCallTermFile, AFileFromBeforeTheTimerGetsItsEndTimesBack)
{
    TempFolder folder;
    {
        // Lays out the table by hand before a simulator has used the folder. The inner block
        // closes the database before the server opens the same file.
        CppSQLite3DB db;
        db.open((folder.Path() / "hvsim.db").string());
        db.execDML("CREATE TABLE sim_call_term (account TEXT NOT NULL, call_no INTEGER NOT NULL,"
                   " call_id TEXT NOT NULL, line TEXT NOT NULL, exec_time INTEGER NOT NULL,"
                   " noti_time INTEGER NOT NULL, PRIMARY KEY (account, call_no))");
    }
    // Declared before the server, whose clock function refers to it.
    std::atomic<int64_t> clock{5'000'000};
    SimTuning tuning;
    tuning.clockMs = [&clock] { return clock.load(); };
    SimTestServer server(folder.Path(), tuning);
    SimClient client(server.Port(), kClientA);
    SimClient admin(server.Port(), kClientB);
    ASSERT_EQ(client.LoginDemo(), 200);
    client.Events(1000);
    // No set-force-end comes before this call, so its end can only stem from the line's own
    // setting.
    const Answer call = admin.Admin(
        "call", UserBody(hvsim::kDemoUser, {{"from", "01099990000"}, {"to", kOfficeHv}, {"end", false}}));
    ASSERT_EQ(call.status, 200) << call.body;
    client.Events(1000);
    clock += 180'000; // the demo office line ends its calls after 180 s
    bool ended = false;
    // Looks for the end of this very call by its number and passes over other events, such as a
    // notice that arrives with it.
    for (const Json::Value &e : WithoutSeq(client.Events(2000)))
        ended |= e["name"].asString() == "CallTerminate" && e["args"][0].asString() == call.body["id"].asString();
    EXPECT_TRUE(ended);
}

} // namespace
