// The histories and shared memos: pages newest first, counts by kind, the
// absence lists read once, the service deletes, every message method over the
// one message store, and the memo changes raised to the account's logged-in
// client.
#include "SimTestServer.h"

#include <gtest/gtest.h>

#include <string>

using namespace hvsim_test;

namespace {

// Each test runs its own server in a fresh temporary folder. Records go in through admin commands
// and are read or changed through the client's calls, so both sides are checked against the same
// stored data.
class HvsimHistory : public ::testing::Test {
protected:
    std::string AddCall(const std::string &time, int kind)
    {
        Json::Value body;
        body["user"] = "demo01";
        body["caller"] = "01099998888";
        body["callee"] = "0212345678";
        body["kind"] = kind;
        body["time"] = time;
        const Answer r = a.Admin("add-call", body);
        // EXPECT, because gtest's ASSERT macros return without a value and do not compile in a
        // function that returns a string.
        EXPECT_EQ(r.status, 200);
        return r.body["id"].asString();
    }
    // Taking Json::Value elements lets one braced list mix numbers and strings, as the calls'
    // arguments do.
    static Json::Value Args(std::initializer_list<Json::Value> values)
    {
        Json::Value args(Json::arrayValue);
        for (const Json::Value &v : values)
            args.append(v);
        return args;
    }

    // Members are destroyed in reverse order: the client goes first, then the server, and the
    // folder only after the server that uses it.
    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
};

TEST_F(HvsimHistory, CallPagesComeNewestFirstAndCountByKind)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // Added out of time order, so a list in order of insertion would fail the checks below.
    const std::string oldest = AddCall("2026-01-01 09:00:00", 3);
    const std::string newest = AddCall("2026-01-03 09:00:00", 2);
    const std::string middle = AddCall("2026-01-02 09:00:00", 4);

    // The arguments are kind, offset and page size. Offset 0 with size 2 gives the two newest
    // calls; offset 2 with size 5 below skips those and starts at the oldest.
    const Answer page = a.Call("GetCallList", Args({1, 0, 2}));
    ASSERT_EQ(page.Result().size(), 2u);
    EXPECT_EQ(page.Result()[0]["props"]["DBID"], newest);
    EXPECT_EQ(page.Result()[1]["props"]["DBID"], middle);
    EXPECT_EQ(a.Call("GetCallList", Args({1, 2, 5})).Result()[0]["props"]["DBID"], oldest);
    // The three calls have kinds 3, 2 and 4, yet kind 1 counts them all; kind 4 counts just its
    // own.
    EXPECT_EQ(a.Call("GetCallCount", Args({1})).Result(), 3);
    EXPECT_EQ(a.Call("GetCallCount", Args({4})).Result(), 1);
    EXPECT_EQ(a.Call("GetCall", Args({middle})).Result()["props"]["Kind"], 4);
    // An unknown id gives a null result, not an error.
    EXPECT_TRUE(a.Call("GetCall", Args({"1"})).Result().isNull());
}

TEST_F(HvsimHistory, AbsenceListsAreReadOnce)
{
    const std::string call = AddCall("2026-01-01 09:00:00", 4); // logged out: absent
    Json::Value msg;
    msg["user"] = "demo01";
    msg["caller"] = "01099998888";
    msg["callee"] = "0212345678";
    msg["message"] = "안녕하세요";
    ASSERT_EQ(a.Admin("add-message", msg).status, 200);
    // The login must stand between the two added calls: whether a call counts as absent depends on
    // the login state when it is added.
    ASSERT_EQ(a.LoginDemo(), 200);
    AddCall("2026-01-02 09:00:00", 3); // logged in: not absent

    const Answer calls = a.Call("GetAbsenceCallList");
    ASSERT_EQ(calls.Result().size(), 1u);
    EXPECT_EQ(calls.Result()[0]["props"]["DBID"], call);
    EXPECT_EQ(a.Call("GetAbsenceSmsList").Result()[0]["props"]["Message"], "안녕하세요");
    // The first read emptied both lists, so a client that loses that answer cannot ask for it
    // again.
    EXPECT_EQ(a.Call("GetAbsenceCallList").Result().size(), 0u);
    EXPECT_EQ(a.Call("GetAbsenceSmsList").Result().size(), 0u);
}

TEST_F(HvsimHistory, EveryMessageMethodReadsAndChangesTheSameMessages)
{
    Json::Value received;
    received["user"] = "demo01";
    received["caller"] = "01099998888";
    received["callee"] = "0212345678";
    received["time"] = "2026-01-01 09:00:00";
    received["message"] = "받은 문자";
    const Answer added = a.Admin("add-message", received);
    ASSERT_EQ(added.status, 200);
    const std::string first = added.body["id"].asString();
    Json::Value scheduled;
    scheduled["user"] = "demo01";
    // The number given here becomes the message's DBID, which the reads and the cancel below use.
    // No group is set, so the message is found by this number alone.
    scheduled["smsNo"] = "8500";
    scheduled["kind"] = 6;
    scheduled["type"] = 2;
    scheduled["caller"] = "0212345678";
    scheduled["callee"] = "01011112222";
    scheduled["time"] = "2026-01-02 09:00:00";
    scheduled["reserve"] = "2026-01-03 09:00:00";
    scheduled["pictures"] = 2;
    ASSERT_EQ(a.Admin("add-message", scheduled).status, 200);
    Json::Value seed;
    seed["user"] = "demo01";
    seed["calls"] = 0;
    seed["messages"] = 3; // older: two received, one sent
    ASSERT_EQ(a.Admin("seed-history", seed).status, 200);
    ASSERT_EQ(a.LoginDemo(), 200);

    // One received, one scheduled and three seeded messages make 5. Kind 3 covers the received
    // ones: the one added above plus two seeded, 3.
    EXPECT_EQ(a.Call("GetSmsCount", Args({1})).Result(), 5);
    EXPECT_EQ(a.Call("GetSmsCount", Args({3})).Result(), 3);
    const Json::Value page = a.Call("GetSmsList", Args({1, 0, 2})).Result();
    ASSERT_EQ(page.size(), 2u);
    // Newest first: 8500 has the time of 2 January and the received message that of 1 January,
    // while the seeded ones are older than both.
    EXPECT_EQ(page[0]["props"]["DBID"], "8500");
    EXPECT_EQ(page[0]["props"]["Status"], 2900);
    EXPECT_EQ(page[0]["props"]["Reserve"], "2026-01-03 09:00:00");
    EXPECT_EQ(page[1]["props"]["DBID"], first);
    EXPECT_EQ(page[1]["props"]["Status"], 1200);
    EXPECT_EQ(a.Call("GetSmsList", Args({3, 0, 10})).Result().size(), 3u);
    EXPECT_EQ(a.Call("GetSms", Args({first})).Result()["props"]["Message"], "받은 문자");
    // One entry for each of the two pictures set on the message.
    EXPECT_EQ(a.Call("GetMmsData", Args({"8500"})).Result().size(), 2u);
    EXPECT_EQ(a.Call("GetReserveLMS", Args({"8500"})).Result().size(), 1u);
    const Json::Value absent = a.Call("GetAbsenceSmsList").Result();
    ASSERT_EQ(absent.size(), 2u); // what arrived while logged out, oldest first
    EXPECT_EQ(absent[0]["props"]["DBID"], first);

    EXPECT_EQ(a.Call("DelSms", Args({first})).Result(), 200);
    EXPECT_TRUE(a.Call("GetSms", Args({first})).Result().isNull());
    EXPECT_EQ(a.Call("CancelReserveLMS", Args({"0212345678", "8500"})).Result(), 200);
    // Of 5 messages one was deleted and one cancelled, which leaves 3. The count and the list must
    // agree on it.
    EXPECT_EQ(a.Call("GetSmsCount", Args({1})).Result(), 3);
    EXPECT_EQ(a.Call("GetSmsList", Args({1, 0, 10})).Result().size(), 3u);
}

// A reservation is found by its group or message number; the number sent
// with the cancel may be the sending line or a recipient (the program sends
// the recipient it read), never a number foreign to it. An operator's fault
// fails the next reads or cancels, and the listing shows what is left.
TEST_F(HvsimHistory, ReservationsAreCancelledByTheirNumberWithTheLineOrARecipient)
{
    // A failed ASSERT in here leaves only the lambda, not the test; the check of the full listing
    // after the login then stops it.
    const auto schedule = [&](const char *no, int type, const char *group, const char *callee) {
        Json::Value body;
        body["user"] = "demo01";
        body["smsNo"] = no;
        body["kind"] = 6;
        body["type"] = type;
        body["groupNo"] = group;
        body["caller"] = "0212345678";
        body["callee"] = callee;
        body["reserve"] = "2026-01-03 09:00:00";
        ASSERT_EQ(a.Admin("add-message", body).status, 200);
    };
    // 8601 and 8602 share group 8601, and 8603 is alone in its group. 8604 and 8605 both carry
    // group "0", which does not join them: cancelling 8604 below leaves 8605 in place.
    schedule("8601", 1, "8601", "01011110001");
    schedule("8602", 1, "8601", "01011110002");
    schedule("8603", 1, "8603", "01011110003");
    schedule("8604", 2, "0", "01011110004");
    schedule("8605", 2, "0", "01011110005");
    ASSERT_EQ(a.LoginDemo(), 200);
    // Reads the operator's listing, so the outcome of a cancel is not judged by its own answer.
    // Each id is followed by a space, and an empty string means nothing is reserved.
    const auto left = [&] {
        Json::Value body;
        body["user"] = "demo01";
        const Answer listed = a.Admin("reserved-messages", body);
        std::string ids;
        for (const Json::Value &m : listed.body["messages"])
            ids += m["id"].asString() + " ";
        return ids;
    };
    ASSERT_EQ(left(), "8601 8602 8603 8604 8605 ");

    struct Case {
        const char *method;
        const char *number;
        const char *key;
        int result;
        const char *left;
    };
    // The cases run in this order on one store, each starting from what the one before left, so
    // they cannot be reordered or removed singly. A 404 must leave the listing unchanged, as must
    // an empty number, which matches neither the line nor a recipient.
    const Case cases[] = {
        {"CancelReserveSMS", "01099999999", "8601", 404, "8601 8602 8603 8604 8605 "},
        {"CancelReserveSMS", "01011110003", "8601", 404, "8601 8602 8603 8604 8605 "}, // another group's
        {"CancelReserveSMS", "01011110002", "8601", 200, "8603 8604 8605 "},          // a recipient: the whole group
        {"CancelReserveSMS", "0212345678", "8603", 200, "8604 8605 "},                 // the line
        {"CancelReserveLMS", "01011110005", "8604", 404, "8604 8605 "},
        {"CancelReserveLMS", "01011110004", "8604", 200, "8605 "},
        {"CancelReserveLMS", "", "8605", 404, "8605 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.number + " " + c.key);
        const Answer r = a.Call(c.method, Args({c.number, c.key}));
        EXPECT_EQ(r.Result(), c.result);
        EXPECT_EQ(r.LastResult(), c.result);
        EXPECT_EQ(left(), c.left);
    }

    Json::Value fault;
    fault["user"] = "demo01";
    fault["method"] = "GetReserveLMS";
    // One request passes before the fault strikes. With no count given a single request fails, so
    // of the three reads below only the second does, with a null result and 500 as the last
    // result.
    fault["after"] = 1;
    ASSERT_EQ(a.Admin("fail-reserve-requests", fault).status, 200);
    EXPECT_EQ(a.Call("GetReserveLMS", Args({"8605"})).Result().size(), 1u);
    const Answer failedRead = a.Call("GetReserveLMS", Args({"8605"}));
    EXPECT_TRUE(failedRead.Result().isNull());
    EXPECT_EQ(failedRead.LastResult(), 500);
    EXPECT_EQ(a.Call("GetReserveLMS", Args({"8605"})).Result().size(), 1u);
    fault["method"] = "CancelReserveLMS";
    // This code is answered in place of the cancel's own result, and the reservation stays. The
    // same cancel succeeds when repeated, as the fault is used up by then.
    fault["result"] = 4100;
    fault["after"] = 0;
    ASSERT_EQ(a.Admin("fail-reserve-requests", fault).status, 200);
    EXPECT_EQ(a.Call("CancelReserveLMS", Args({"01011110005", "8605"})).Result(), 4100);
    EXPECT_EQ(left(), "8605 ");
    EXPECT_EQ(a.Call("CancelReserveLMS", Args({"01011110005", "8605"})).Result(), 200);
    EXPECT_EQ(left(), "");
    // The method is the only field changed since the last accepted command, so it alone causes the
    // 400: reservation faults do not cover DelSms.
    fault["method"] = "DelSms";
    EXPECT_EQ(a.Admin("fail-reserve-requests", fault).status, 400);
}

// A service in trouble answers a method of the control with an HTTP error:
// the armed requests of the account fail so, the others and the later ones
// answer as usual.
TEST_F(HvsimHistory, ArmedCallFaultsAnswerAnHttpErrorForTheirMethodOnly)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    const std::string call = AddCall("2026-01-01 09:00:00", 3);
    Json::Value fault;
    fault["user"] = "demo01";
    fault["method"] = "GetCall";
    fault["count"] = 2;
    fault["after"] = 1;
    ASSERT_EQ(a.Admin("fail-calls", fault).status, 200);

    struct Case {
        const char *method;
        int status;
    };
    // With after 1 and count 2, the first GetCall passes, the next two fail and the fourth answers
    // again. The GetCallCount in between neither fails nor uses up a place. No status was given,
    // so the failures answer 500.
    const Case cases[] = {{"GetCall", 200}, {"GetCallCount", 200}, {"GetCall", 500}, {"GetCall", 500}, {"GetCall", 200}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const Answer r = std::string(c.method) == "GetCall" ? a.Call(c.method, Args({call})) : a.Call(c.method, Args({1}));
        EXPECT_EQ(r.status, c.status);
    }
    fault["status"] = 503;
    fault["after"] = 0;
    fault["count"] = 1;
    ASSERT_EQ(a.Admin("fail-calls", fault).status, 200);
    EXPECT_EQ(a.Call("GetCall", Args({call})).status, 503);
    fault["status"] = 200;
    EXPECT_EQ(a.Admin("fail-calls", fault).status, 400) << "only an HTTP error";
}

TEST_F(HvsimHistory, SharedMemoChangesReachTheLoggedInClient)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // Takes off events that are already waiting, so that they are not counted among the three
    // collected below.
    a.Events(200);
    const std::string call = AddCall("2026-01-01 09:00:00", 3);

    // The result is the new memo's id as text, with "0" meaning that none was made. The first
    // argument is 2 for the shared memos here; the same call with 1 is refused further down.
    const Answer created = a.Call("NewCallMemo", Args({2, call, "제목", "그룹", "진행", "내용"}));
    const std::string memo = created.Result().asString();
    ASSERT_NE(memo, "0");
    EXPECT_EQ(a.Call("EditCallMemo", Args({2, memo, "새 제목", "", "", ""})).Result(), 200);
    EXPECT_EQ(a.Call("DelCallMemo", Args({2, memo})).Result(), 200);
    // The memo is gone, so deleting or editing it again answers 0. These calls and the refused
    // NewCallMemo must raise no event, or more than three could be collected.
    EXPECT_EQ(a.Call("DelCallMemo", Args({2, memo})).Result(), 0);
    EXPECT_EQ(a.Call("EditCallMemo", Args({2, memo, "x", "", "", ""})).Result(), 0);
    EXPECT_EQ(a.Call("NewCallMemo", Args({1, call, "개인", "", "", ""})).Result(), "0");

    Json::Value events(Json::arrayValue);
    // The changes may come spread over several polls, so polling goes on until three have arrived,
    // 50 times at most. Each batch is taken whole, so a surplus event in the last one fails the
    // size check.
    for (int i = 0; i < 50 && events.size() < 3; ++i)
        for (const Json::Value &e : a.Events(200))
            events.append(e);
    ASSERT_EQ(events.size(), 3u);
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i]["name"], "SyncCallMemo");
        EXPECT_EQ(events[i]["args"][0], static_cast<int>(i)); // add, modify, delete
        // The delete event, too, still names both the memo and the call it belonged to.
        EXPECT_EQ(events[i]["args"][2], memo);
        EXPECT_EQ(events[i]["args"][3], call);
    }
}

TEST_F(HvsimHistory, ServiceDeletesAnswer200OnlyForRecordsItHolds)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    const std::string call = AddCall("2026-01-01 09:00:00", 3);
    EXPECT_EQ(a.Call("DelRecord", Args({call})).Result(), 200);
    // Deleting the recording left the call itself in place, so this still finds it; the second
    // DelCall does not.
    EXPECT_EQ(a.Call("DelCall", Args({call})).Result(), 200);
    EXPECT_EQ(a.Call("DelCall", Args({call})).Result(), 0);
    EXPECT_EQ(a.Call("DelSms", Args({"12345"})).Result(), 0);
    EXPECT_EQ(a.Call("SetLineState", Args({"0212345678", 1, "01011112222"})).Result(), 200);
    // An unknown line answers 404, whereas the deletes above answer 0 for an unknown id.
    EXPECT_EQ(a.Call("SetLineState", Args({"0299999999", 1, ""})).Result(), 404);
}

} // namespace
