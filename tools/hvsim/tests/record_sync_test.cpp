// SyncRecordData: a line with the recording service has its records sent
// again as SyncRecord events; another line is refused.
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>

using namespace hvsim_test;

namespace {

class HvsimRecordSync : public ::testing::Test {
protected:
    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
    SimClient admin{server.Port(), kClientB};
};

TEST_F(HvsimRecordSync, ALineWithRecordingsHasThemSentAgain)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    Json::Value body(Json::objectValue);
    body["user"] = hvsim::kDemoUser;
    body["callNo"] = "9000000001";
    body["recordingId"] = 1;
    body["caller"] = "01011112222";
    body["callee"] = "0212345678";
    body["callTime"] = "2026-12-01 10:00:00";
    body["endTime"] = "2026-12-01 10:03:00";
    ASSERT_EQ(admin.Admin("add-recording", body).status, 200);
    a.Events(1000); // the login's and the recording's own events

    EXPECT_EQ(a.Call("SyncRecordData", Args({"07045671001"})).Result(), 200);
    const Json::Value events = WithoutSeq(a.Events(2000));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"].asString(), "SyncRecord");
    EXPECT_EQ(events[0]["args"], Args({0, "9000000001", 1, "2026-12-01 10:00:00", "2026-12-01 10:03:00", 1, ""}));

    EXPECT_EQ(a.Call("SyncRecordData", Args({"0299999999"})).Result(), 404);
}

} // namespace
