// What a logged-in client reads: lines, environment values, templates,
// announcements, feature bits; and that the data lives in the database.
#include "DemoSeed.h"
#include "SimTestServer.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace hvsim_test;

namespace {

class HvsimServiceData : public ::testing::Test {
protected:
    // Runs after the members below are built. A failed assertion here makes GoogleTest skip the
    // test body, so the tests can count on a being logged in.
    void SetUp() override { ASSERT_EQ(a.LoginDemo(), 200); }

    TempFolder folder;
    // Held in an optional so that a test can end the server and start another on the same folder
    // while the fixture lives on.
    std::optional<SimTestServer> server{std::in_place, folder.Path()};
    SimClient a{server->Port(), kClientA};
    SimClient b{server->Port(), kClientB}; // never logged in
};

// The program's line record, field by field; the three texts are marked.
const struct {
    const char *name;
    // True means the value must be a JSON string, false that it must be an integer.
    bool text;
} kLineProps[] = {
    {"strUserPhone", true},        {"strHVPhone", true},
    {"nPermitCtc", false},         {"nPermitInterCtc", false},
    {"nPermitTollLineCtc", false}, {"nPermitLocalCtc", false},
    {"nPermitMobileCtc", false},   {"nPermitCid", false},
    {"nPermitSmsSend", false},     {"nPermitSmsRecv", false},
    {"nIsMainCallerPhone", false}, {"nUserPhoneState", false},
    {"strForwardPhone", true},     {"nSmsCount_SendLimit", false},
    {"nSmsCount_Sent", false},     {"nSmsCount_FreeRemained", false},
    {"nRecordSvcType", false},     {"nRecordFlag", false},
    {"nRecordUsed", false},        {"nRecordPermission", false},
    {"nAiRecord", false},          {"nAiMemo", false},
    {"nForwardRecord", false},     {"nCallTermEnable", false},
    {"nCallTermEnableInc", false}, {"nCallTermEnableOut", false},
    {"nCallTermExecTime", false},  {"nCallTermNotiTime", false},
    {"nCallTermMentTime", false},
};

TEST_F(HvsimServiceData, EachLineCarriesTheTwentyNinePropertiesOfTheLineRecord)
{
    const Answer r = a.Call("GetUserPhoneList");
    ASSERT_EQ(r.LastResult(), 200);
    const Json::Value &lines = r.Result();
    ASSERT_TRUE(lines.isArray());
    // Fatal, because the checks below index both lines directly.
    ASSERT_EQ(lines.size(), 2u);
    for (const Json::Value &line : lines) {
        EXPECT_EQ(line["type"], "HVDUserPhoneData");
        const Json::Value &props = line["props"];
        // Together with the membership check for each of the 29 distinct names, the equal count
        // rules out extra properties as well as missing ones.
        EXPECT_EQ(props.size(), 29u);
        for (const auto &p : kLineProps) {
            SCOPED_TRACE(p.name);
            ASSERT_TRUE(props.isMember(p.name));
            // The two checks together pin the exact kind: a number sent as text, or a null, fails
            // at least one of them.
            EXPECT_EQ(props[p.name].isString(), p.text);
            EXPECT_EQ(props[p.name].isInt(), !p.text);
        }
    }
    // The order of the lines is part of what is tested: the office line comes first. The mobile
    // line forwards to the office line's own number.
    const Json::Value &office = lines[0]["props"];
    const Json::Value &mobile = lines[1]["props"];
    EXPECT_EQ(office["strUserPhone"], "0212345678");
    EXPECT_EQ(office["nIsMainCallerPhone"], 1);
    EXPECT_EQ(office["nPermitSmsSend"], 1);
    EXPECT_EQ(office["nRecordSvcType"], 4000);
    EXPECT_EQ(mobile["strUserPhone"], "01012345678");
    EXPECT_EQ(mobile["nUserPhoneState"], 2);
    EXPECT_EQ(mobile["strForwardPhone"], "0212345678");
}

TEST_F(HvsimServiceData, RequestsWithoutALoginAnswerNoDataAndNotLoggedIn)
{
    struct Case {
        const char *method;
        Json::Value args;
        Json::Value result;
    };
    // The empty answer depends on what the method returns: null for lists, an empty text for
    // GetEnv and 0 for the number.
    const Case cases[] = {
        {"GetUserPhoneList", Args({}), Json::Value()},
        {"GetSmsThankList", Args({}), Json::Value()},
        {"GetCallTerminateMent", Args({"0212345678"}), Json::Value()},
        {"GetEnv", Args({"AUTH", "NAME"}), ""},
        {"GetAddressbookAuth", Args({}), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const Answer r = b.Call(c.method, c.args);
        EXPECT_EQ(r.Result(), c.result);
        // The result alone could pass for real data, such as an empty value; the last result of
        // 2000 is what tells the client it has no login.
        EXPECT_EQ(r.LastResult(), 2000);
    }
}

TEST_F(HvsimServiceData, EnvironmentValuesComeByExactSectionAndKey)
{
    // "AUTH" and "conf" are both found as written, but "auth" with "seqno" is not, so neither part
    // is folded to one case. A value that is not there comes back as the text "(null)" with a last
    // result of 200, not as an error or a JSON null.
    const struct {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"AUTH", "SEQNO", "4294977297"},
        {"AUTH", "NAME", "홍길동"},
        {"AUTH", "TEAM", "영업1팀"},
        {"CONF", "MAIN_NUM", "07045671001"},
        {"conf", "sms_send_num", "0212345678"},
        {"auth", "seqno", "(null)"}, // case matters
        {"NONE", "NONE", "(null)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const Answer r = a.Call("GetEnv", Args({c.section, c.key}));
        EXPECT_EQ(r.Result(), c.value);
        EXPECT_EQ(r.LastResult(), 200);
    }
}

TEST_F(HvsimServiceData, TheMemberNumberIsAboveThirtyTwoBitsAndTravelsAsDecimalText)
{
    const Answer r = a.Call("GetEnv", Args({"AUTH", "SEQNO"}));
    ASSERT_TRUE(r.Result().isString());
    int64_t seq = 0;
    // Parsing must succeed before the comparison means anything, since seq starts at 0.
    ASSERT_TRUE(hvsim::ParseInt64(r.Result().asString(), seq));
    // The 1 is widened before the shift, because shifting a 32-bit int by 32 is undefined. The
    // seeded number 4294977297 lies 10001 above 2^32.
    EXPECT_GT(seq, int64_t(1) << 32);
}

TEST_F(HvsimServiceData, ThankYouTemplatesAreValueObjectsWithSubjectAndBody)
{
    const Answer r = a.Call("GetSmsThankList");
    ASSERT_EQ(r.LastResult(), 200);
    // Fatal, so that reading the first template below stays in range.
    ASSERT_EQ(r.Result().size(), 3u);
    for (const Json::Value &t : r.Result()) {
        EXPECT_EQ(t["type"], "HVDValueData");
        // A missing property also reads as an empty text in JsonCpp, so this check covers absence
        // too.
        EXPECT_FALSE(t["props"]["subject"].asString().empty());
        EXPECT_FALSE(t["props"]["body"].asString().empty());
    }
    EXPECT_EQ(r.Result()[0]["props"]["subject"], "방문 감사");
}

TEST_F(HvsimServiceData, CallTerminationAnnouncementsAreFoundByEitherNumberOfTheLine)
{
    // Both numbers must lead to the same line and so to the same two announcements.
    for (const char *number : {"0212345678", "07045671001"}) {
        SCOPED_TRACE(number);
        const Answer r = a.Call("GetCallTerminateMent", Args({number}));
        ASSERT_EQ(r.Result().size(), 2u);
        EXPECT_EQ(r.Result()[0]["type"], "HVDValueData");
        EXPECT_EQ(r.Result()[0]["props"]["id"], "1");
        EXPECT_FALSE(r.Result()[0]["props"]["text"].asString().empty());
    }
    // A known line without announcements gives an empty array. An unknown number gives null with
    // 404, as the next call shows, so the client can tell the two apart.
    EXPECT_EQ(a.Call("GetCallTerminateMent", Args({"01012345678"})).Result(), Json::Value(Json::arrayValue));
    const Answer unknown = a.Call("GetCallTerminateMent", Args({"0299999999"}));
    EXPECT_TRUE(unknown.Result().isNull());
    EXPECT_EQ(unknown.LastResult(), 404);
}

TEST_F(HvsimServiceData, SmallMethodsAnswerAsTheProgramExpects)
{
    struct Case {
        const char *method;
        Json::Value args;
        Json::Value result;
    };
    // LineJoin returns 200 as its own result, apart from the last result that is checked for every
    // row. UserJoinEx and FindPasswdEx return nothing, which arrives as null. The 7 is the demo
    // account's value; a client without a login gets 0.
    const Case cases[] = {
        {"GetAddressbookAuth", Args({}), 7},
        {"GetModulePath", Args({}), "/opt/test/hvsim"},
        {"LineJoin", Args({hvsim::kDefaultServiceKey}), 200},
        {"UserJoinEx", Args({1}), Json::Value()},
        {"FindPasswdEx", Args({1}), Json::Value()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const Answer r = a.Call(c.method, c.args);
        EXPECT_EQ(r.Result(), c.result);
        EXPECT_EQ(r.LastResult(), 200);
    }
}

TEST_F(HvsimServiceData, AnAddedAccountServesItsOwnDataAndOutlivesARestart)
{
    // Only three properties are given. nUserPhoneState is among those left out, and the check for
    // -1 near the end depends on that.
    Json::Value line(Json::objectValue);
    line["strUserPhone"] = "0319998888";
    line["strHVPhone"] = "07011112222";
    line["nPermitSmsSend"] = 1;
    Json::Value tmpl(Json::objectValue);
    tmpl["subject"] = "제목";
    tmpl["body"] = "본문";
    Json::Value body(Json::objectValue);
    body["user"] = "kim";
    body["password"] = "Kim#Pass82";
    body["name"] = "김철수";
    // Sent as text like the other member numbers, and also beyond 32 bits.
    body["memberNo"] = "9000000000";
    body["addressbookAuth"] = 1;
    // Args wraps the single object in an array, since an account can have several lines and
    // templates.
    body["lines"] = Args({line});
    body["templates"] = Args({tmpl});
    ASSERT_EQ(a.Admin("add-account", body).status, 200);

    // The first server must be gone before the second opens the same folder.
    server.reset(); // a restart keeps the database, the logins among it
    server.emplace(folder.Path());
    // The fixture's clients were given the first server's port, so a new one is made for the new
    // port. It has a's client id, and that is how the stored login is found again.
    SimClient c{server->Port(), kClientA};
    EXPECT_EQ(c.Call("GetEnv", Args({"AUTH", "NAME"})).Result(), "홍길동") << "still logged in";
    // The client still holds the demo login, so it is ended before the new account logs in.
    c.Call("Logout");
    ASSERT_EQ(c.Login("kim", "Kim#Pass82"), 200);
    EXPECT_EQ(c.Call("GetEnv", Args({"AUTH", "SEQNO"})).Result(), "9000000000");
    EXPECT_EQ(c.Call("GetEnv", Args({"AUTH", "NAME"})).Result(), "김철수");
    // The value 1 differs from the demo account's 7, so the answer must come from the added
    // account's own data.
    EXPECT_EQ(c.Call("GetAddressbookAuth").Result(), 1);
    const Json::Value lines = c.Call("GetUserPhoneList").Result();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["props"]["strUserPhone"], "0319998888");
    EXPECT_EQ(lines[0]["props"]["nUserPhoneState"], -1) << "a missing field keeps its start value";
    EXPECT_EQ(c.Call("GetSmsThankList").Result()[0]["props"]["body"], "본문");
}

} // namespace
