// The version server's login log: the record it takes, the notices it
// answers, and how it refuses bodies that are not the record.
#include "DemoSeed.h"
#include "LoginLog.h"
#include "SimTestServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

using namespace hvsim_test;

namespace {

// A complete record that the server accepts with 200. The tests below start from it and change a
// field or two, so a refusal comes from the changed field and not from the rest of the body.
Json::Value Record()
{
    Json::Value r(Json::objectValue);
    r["progId"] = "Halvick";
    r["userId"] = hvsim::kDemoUser;
    r["userPhones"] = "0212345678;01012345678;";
    r["cliVer"] = "100000001";
    r["relogin"] = 0;
    r["openApiAuthKey"] = hvsim::kDefaultServiceKey;
    r["isNotiTest"] = 0;
    r["loginNotiReq"] = 1;
    return r;
}

// Builds a notice in the shape in which the server also sends it back. testOnly is left out when
// false instead of being written as false, because the order test compares a whole answered notice
// with the one built here, and an extra member would make the two unequal.
Json::Value Notice(const char *id, int seq, bool testOnly = false)
{
    Json::Value n(Json::objectValue);
    n["id"] = id;
    n["caption"] = std::string("안내 ") + id;
    n["resetSeq"] = seq;
    n["url"] = std::string("http://127.0.0.1/notice/") + id + ".html";
    n["width"] = 300;
    n["height"] = 400;
    if (testOnly)
        n["testOnly"] = true;
    return n;
}

// Gives each test its own folder, server and client, so notices and records start out empty. The
// members are declared in the order they need each other: the server takes the folder's path and
// the client the server's port. They are destroyed in reverse, so the server is gone before its
// folder.
class HvsimLoginLog : public ::testing::Test {
protected:
    // Writes the record as text and hands it to the overload below, which posts a body as it is.
    // The refusal test calls that one directly with text no JSON value could produce.
    Answer Send(const Json::Value &record) { return Send(hvsim::WriteJson(record)); }
    Answer Send(const std::string &body) { return client.Post(hvsim::kLoginLogPath, body, false); }
    void SetNotices(std::initializer_list<Json::Value> notices)
    {
        Json::Value body(Json::objectValue);
        body["notices"] = Args(notices);
        // A fatal assertion returns from this helper only, so the calling test runs on after a
        // failure here.
        ASSERT_EQ(client.Admin("set-login-notices", body).status, 200);
    }

    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient client{server.Port(), kClientA};
};

TEST_F(HvsimLoginLog, AnswersNoNoticesUntilSomeAreSet)
{
    const Answer a = Send(Record());
    ASSERT_EQ(a.status, 200) << hvsim::WriteJson(a.body);
    // The whole body is compared, so with no notices set the answer holds notiCnt and no other
    // member.
    Json::Value expected(Json::objectValue);
    expected["notiCnt"] = 0;
    EXPECT_EQ(a.body, expected);
}

TEST_F(HvsimLoginLog, AnswersTheNoticesInOrder)
{
    // The resetSeq values fall from 3 to 1 while the expected order stays A1, B2: notices are
    // numbered by their place in the list and are not sorted by resetSeq.
    SetNotices({Notice("A1", 3), Notice("B2", 1)});
    const Answer a = Send(Record());
    ASSERT_EQ(a.status, 200);
    EXPECT_EQ(a.body["notiCnt"], 2);
    Json::Value first = Notice("A1", 3);
    EXPECT_EQ(a.body["noti_1"], first);
    EXPECT_EQ(a.body["noti_2"]["id"], "B2");
    EXPECT_FALSE(a.body.isMember("noti_3"));
}

TEST_F(HvsimLoginLog, NoticeRequestAndTestFlagChooseTheNotices)
{
    // A1 is an ordinary notice and T1 is marked testOnly, so the ids in an answer show which of
    // the two flags took effect.
    SetNotices({Notice("A1", 1), Notice("T1", 1, true)});
    struct Case {
        int isNotiTest;
        int loginNotiReq;
        std::vector<std::string> ids;
    };
    // loginNotiReq decides whether notices are sent at all: with 0 the count is 0 even when
    // isNotiTest is 1. isNotiTest 1 adds the test notices to the ordinary ones and does not
    // replace them, so {1, 1} gives A1 and T1.
    const Case cases[] = {
        {0, 1, {"A1"}},
        {1, 1, {"A1", "T1"}},
        {0, 0, {}},
        {1, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.isNotiTest) + "/" + std::to_string(c.loginNotiReq));
        Json::Value r = Record();
        r["isNotiTest"] = c.isNotiTest;
        r["loginNotiReq"] = c.loginNotiReq;
        const Answer a = Send(r);
        ASSERT_EQ(a.status, 200);
        // Fatal, because the loop below reads one member for each expected id. Those members count
        // from one: for {1, 1} index 0 reads noti_1 and index 1 reads noti_2.
        ASSERT_EQ(a.body["notiCnt"].asInt(), static_cast<int>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(a.body["noti_" + std::to_string(i + 1)]["id"].asString(), c.ids[i]);
    }
    // [] clears them.
    SetNotices({});
    EXPECT_EQ(Send(Record()).body["notiCnt"], 0);
}

TEST_F(HvsimLoginLog, KeepsTheRecordsWithoutTheKey)
{
    SetNotices({Notice("A1", 1)});
    // The second record differs from the first in relogin, so the two can be told apart in the
    // log. It also shows that userPhones and cliVer may be empty, while an empty userId or progId
    // is refused further down.
    Json::Value r = Record();
    r["relogin"] = 1;
    r["userPhones"] = "";
    r["cliVer"] = "";
    ASSERT_EQ(Send(Record()).status, 200);
    ASSERT_EQ(Send(r).status, 200);
    const Answer logs = client.Admin("login-logs");
    ASSERT_EQ(logs.status, 200);
    ASSERT_EQ(logs.body["logs"].size(), 2u);
    // Records are listed in the order they arrived, so index 1 is the one sent second.
    const Json::Value &second = logs.body["logs"][1];
    EXPECT_EQ(second["userId"], hvsim::kDemoUser);
    EXPECT_EQ(second["relogin"], 1);
    EXPECT_EQ(second["userPhones"], "");
    // One notice is set and the record asks for notices, so the log counts one sent.
    EXPECT_EQ(second["noticesSent"], 1);
    // Searching the whole written answer finds the key under any member name and in either record.
    EXPECT_EQ(hvsim::WriteJson(logs.body).find(hvsim::kDefaultServiceKey), std::string::npos);

    ASSERT_EQ(client.Admin("reset").status, 200);
    EXPECT_EQ(client.Admin("login-logs").body["logs"].size(), 0u);
}

TEST_F(HvsimLoginLog, KeepsOnlyTheLastRecords)
{
    // Sends five records more than the log holds. Each is still answered with 200: a full log does
    // not refuse a login record.
    for (int i = 0; i < hvsim::kMaxLoginLogRecords + 5; ++i)
        ASSERT_EQ(Send(Record()).status, 200);
    EXPECT_EQ(client.Admin("login-logs").body["logs"].size(), static_cast<unsigned>(hvsim::kMaxLoginLogRecords));
}

TEST_F(HvsimLoginLog, RefusesBodiesThatAreNotTheRecord)
{
    // Starts from a fresh record on each call, so a body has exactly one wrong field and the
    // faults do not add up.
    auto with = [](const char *name, Json::Value value) {
        Json::Value r = Record();
        r[name] = std::move(value);
        return hvsim::WriteJson(r);
    };
    auto without = [](const char *name) {
        Json::Value r = Record();
        r.removeMember(name);
        return hvsim::WriteJson(r);
    };
    const std::string full = hvsim::WriteJson(Record());
    // The rows mark the edges of each field. The flags must be the integers 0 or 1, so "0", 2, 1.0
    // and true are refused. cliVer needs nine digits: one row has eight, another nine letters. In
    // userPhones each number is digits closed by ";", so a missing end, dashes and a lone ";"
    // fail. The forty "g" characters have the key's length but are not hex digits.
    const std::string bodies[] = {
        "",
        "not json",
        "[]",
        "null",
        full.substr(0, full.size() / 2), // cut short
        full + "{}",                     // trailing text
        "{\"progId\": \"\xff\"}",        // not UTF-8
        without("userId"),
        without("loginNotiReq"),
        with("userId", ""),
        with("userId", 7),
        with("relogin", "0"),
        with("relogin", 2),
        with("relogin", 1.0),
        with("isNotiTest", true),
        with("cliVer", "12345678"),
        with("cliVer", "abcdefghi"),
        with("userPhones", "0212345678"),
        with("userPhones", "02-1234-5678;"),
        with("userPhones", ";"),
        with("openApiAuthKey", "short"),
        with("openApiAuthKey", std::string(40, 'g')),
        with("progId", ""),
        std::string(200, '[') + std::string(200, ']'),
    };
    for (const std::string &body : bodies) {
        SCOPED_TRACE(body.substr(0, 100));
        const Answer a = Send(body);
        EXPECT_EQ(a.status, 400);
        EXPECT_TRUE(a.body["error"].isString()) << hvsim::WriteJson(a.body);
    }
    // Still serving, and nothing was recorded.
    EXPECT_EQ(Send(Record()).status, 200);
    // The one record is the good one sent on the line before; a refused body that had been logged
    // would raise the count.
    EXPECT_EQ(client.Admin("login-logs").body["logs"].size(), 1u);
}

TEST_F(HvsimLoginLog, RefusesBadNoticeLists)
{
    // Returns the status instead of asserting it as SetNotices does, because these lists are meant
    // to be refused.
    auto set = [&](const Json::Value &notices) {
        Json::Value body(Json::objectValue);
        body["notices"] = notices;
        return client.Admin("set-login-notices", body).status;
    };
    Json::Value noId = Notice("A1", 1);
    noId.removeMember("id");
    Json::Value wide = Notice("A1", 1);
    wide["width"] = 0;
    Json::Value negative = Notice("A1", 1);
    negative["resetSeq"] = -1;
    Json::Value tooMany(Json::arrayValue);
    // The loop runs up to and including the limit, which makes the list one notice too long.
    for (int i = 0; i <= hvsim::kMaxLoginNotices; ++i)
        tooMany.append(Notice("N", i));
    EXPECT_EQ(set(Args({noId})), 400);
    EXPECT_EQ(set(Args({wide})), 400);
    EXPECT_EQ(set(Args({negative})), 400);
    EXPECT_EQ(set(Args({"A1"})), 400);
    EXPECT_EQ(set(tooMany), 400);
    EXPECT_EQ(set("text"), 400);
    // A refused list leaves the notices as they were.
    SetNotices({Notice("A1", 1)});
    // The good notice stands before the bad one on purpose. If the server stored notices while
    // still checking the list, B1 would replace A1 before noId was reached.
    EXPECT_EQ(set(Args({Notice("B1", 1), noId})), 400);
    EXPECT_EQ(Send(Record()).body["noti_1"]["id"], "A1");
}

} // namespace
