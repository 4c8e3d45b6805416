// The version server's check, patch and admin commands, over loopback.
#include "SimTestServer.h"
#include "VersionServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

namespace {

using hvsim_test::SimClient;
using hvsim_test::SimTestServer;
using hvsim_test::TempFolder;

// A complete request the server accepts: the cases below leave the client at 100000001 and move
// the server's version around it, while the malformed bodies further down each depart from this
// shape.
const char *kBody = "{\"progId\": \"Halvick\", \"cliVer\": \"100000001\", \"isVerTest\": 0, \"isNotiTest\": 0, "
                    "\"isMetaTest\": 0, \"startNotiReq\": 1}";

TEST(HvsimVersionServer, AnswersTheCheck)
{
    TempFolder folder;
    SimTestServer server(folder.Path());
    SimClient client(server.Port(), hvsim_test::kClientA);
    struct Case {
        const char *current;
        int checkResult;
    };
    // The client's 100000001 meets an equal, a newer and an older server version. Only 100000002
    // gives checkResult 1; an older server version counts as nothing to update. The leading zero
    // keeps 099999999 at nine digits, as a short version such as "12345" is refused as a setting.
    for (const Case c : {Case{"100000001", 0}, Case{"100000002", 1}, Case{"099999999", 0}}) {
        Json::Value set(Json::objectValue);
        set["currentVersion"] = c.current;
        ASSERT_EQ(client.Admin("set-version", set).status, 200);
        const auto a = client.Post(hvsim::kVersionCheckPath, kBody, false);
        ASSERT_EQ(a.status, 200);
        EXPECT_EQ(a.body["checkResult"].asInt(), c.checkResult);
        EXPECT_EQ(a.body["srvVer"].asString(), c.current);
        // The port differs from run to run, so the expected address is built from the port this
        // server got.
        EXPECT_EQ(a.body["updateReq_url"].asString(),
                  "http://127.0.0.1:" + std::to_string(server.Port()) + hvsim::kPatchPath);
    }
}

TEST(HvsimVersionServer, RefusesMalformedRequestsAndSettings)
{
    TempFolder folder;
    SimTestServer server(folder.Path());
    SimClient client(server.Port(), hvsim_test::kClientA);
    // In turn: no JSON at all, JSON that is not an object, missing fields, a different progId, and
    // a cliVer of one digit. The last two are otherwise complete, so the 400 can come only from
    // the changed value.
    for (const char *body : {"", "[]", "{\"progId\": \"Halvick\"}",
                             "{\"progId\": \"X\", \"cliVer\": \"100000001\", \"isVerTest\": 0, \"isNotiTest\": 0, "
                             "\"isMetaTest\": 0, \"startNotiReq\": 1}",
                             "{\"progId\": \"Halvick\", \"cliVer\": \"1\", \"isVerTest\": 0, \"isNotiTest\": 0, "
                             "\"isMetaTest\": 0, \"startNotiReq\": 1}"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(client.Post(hvsim::kVersionCheckPath, body, false).status, 400);
    }
    struct Case {
        const char *name;
        Json::Value value;
    };
    // Each setting goes out alone in its own object, so a 400 belongs to that setting and cannot
    // hide behind another bad one. A patchSize of 1 is refused here, while 1000 is accepted in the
    // next test.
    const Case bad[] = {{"currentVersion", "12345"}, {"fault", "explode"}, {"patchSize", 1}, {"notices", "x"}};
    for (const Case &c : bad) {
        SCOPED_TRACE(c.name);
        Json::Value set(Json::objectValue);
        set[c.name] = c.value;
        EXPECT_EQ(client.Admin("set-version", set).status, 400);
    }
}

TEST(HvsimVersionServer, ServesThePatchWithRanges)
{
    TempFolder folder;
    SimTestServer server(folder.Path());
    SimClient client(server.Port(), hvsim_test::kClientA);
    Json::Value set(Json::objectValue);
    set["patchSize"] = 1000;
    ASSERT_EQ(client.Admin("set-version", set).status, 200);
    // The comparison needs MakeTestPatch to give the same bytes for the same size here and in the
    // server.
    const std::string patch = hvsim::MakeTestPatch(1000);
    httplib::Client http("127.0.0.1", server.Port());
    auto whole = http.Get(std::string(hvsim::kPatchPath) + "?progId=Halvick");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, patch);
    // An open-ended range: of 1000 bytes, the 600 from offset 400 on must come back, with 206
    // instead of 200.
    auto rest = http.Get(hvsim::kPatchPath, httplib::Headers{{"Range", "bytes=400-"}});
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->status, 206);
    EXPECT_EQ(rest->body, patch.substr(400));
    auto sig = http.Get(hvsim::kPatchSignaturePath);
    ASSERT_TRUE(sig);
    EXPECT_EQ(sig->body, hvsim::SignWithTestKey(patch) + "\n");
    // Three GETs were made above and two entries are expected, so this list is not a count of all
    // requests.
    EXPECT_EQ(client.Admin("version-requests").body["requests"].size(), 2u);
}

} // namespace
