// The admin commands of recordings, transcripts, block lists and messages:
// what they inject and how bad ones are refused.
#include "DemoSeed.h"
#include "SimTestServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

using namespace hvsim_test;

namespace {

// Injects recordings, transcripts, blocked numbers and messages through admin commands and checks
// what a program's client then sees of them. Each test gets a fresh simulator on its own folder
// with two clients: admin sends the commands, while a logs in where needed, makes the calls and
// collects the events. Body builds the JSON that the commands take, for the demo user by default.
// Because events queue up for a, a test that counts them first takes those left by earlier steps.
class HvsimRecordsAdmin : public ::testing::Test {
protected:
    static Json::Value Body(std::initializer_list<std::pair<const char *, Json::Value>> members)
    {
        Json::Value body(Json::objectValue);
        // Set before the given members, so a "user" among them would replace the demo user.
        body["user"] = hvsim::kDemoUser;
        for (const auto &[name, value] : members)
            body[name] = value;
        return body;
    }

    // The order matters: the server is built on the folder's path, and the clients on the server's
    // port. Destruction runs backwards, so the folder goes last, after the server that uses it.
    TempFolder folder;
    SimTestServer server{folder.Path()};
    SimClient a{server.Port(), kClientA};
    SimClient admin{server.Port(), kClientB};
};

TEST_F(HvsimRecordsAdmin, ANewRecordingReachesTheLoggedInClientAsASyncRecordEvent)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // Without this the count of exactly one event below would include those of the login.
    a.Events(1000); // the login's own events
    const Answer added = admin.Admin("add-recording", Body({{"callNo", "9000000001"},
                                                            {"recordingId", 2},
                                                            {"caller", "01011112222"},
                                                            {"callee", "0212345678"},
                                                            {"callTime", "2026-12-01 10:00:00"},
                                                            {"endTime", "2026-12-01 10:03:00"}}));
    ASSERT_EQ(added.status, 200);
    // True here because the demo user has a client logged in to receive the event.
    EXPECT_TRUE(added.body["notified"].asBool());
    const Json::Value events = WithoutSeq(a.Events(2000));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"].asString(), "SyncRecord");
    EXPECT_EQ(events[0]["dispid"].asInt(), 21);
    // The call number, recording number and both times come back as injected; the recording number
    // 2 shows that it is passed on and not fixed at 1.
    EXPECT_EQ(events[0]["args"], Args({0, "9000000001", 2, "2026-12-01 10:00:00", "2026-12-01 10:03:00", 1, ""}));

    const Answer records = a.Call("GetRecord", Args({"9000000001"}));
    ASSERT_EQ(records.Result().size(), 1u);
    EXPECT_EQ(records.Result()[0]["props"]["ID"].asInt(), 2);
}

// A recording of a call with a transcript memo is an AI memo: the service
// reports the call with result 209 from then on, as the program's AI-memo
// popup of a synchronised recording expects.
TEST_F(HvsimRecordsAdmin, AnAiMemoRecordingMakesItsCallReportTheReadyAiMemo)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    struct Case {
        const char *what;
        int callAiMemo;
        // Merged into the add-recording body below, so a row states just what makes it different.
        Json::Value recording; // the members beyond the call's
        std::string result;
        int aiMemo;
    };
    // A memo on either side is enough for 209. A callResult in the recording wins over that: the
    // fourth row reports 200 although AiMemo stays 1. With no memo at all the call keeps 200 and
    // AiMemo 0.
    const Case cases[] = {
        {"the call's memo", 1, Json::Value(Json::objectValue), "209", 1},
        {"the recording's memo", 0, Body({{"aiMemo", 1}}), "209", 1},
        {"both", 1, Body({{"aiMemo", 1}}), "209", 1},
        {"a result given", 1, Body({{"aiMemo", 1}, {"callResult", 200}}), "200", 1},
        {"no memo", 0, Json::Value(Json::objectValue), "200", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every row makes a call of its own and uses the id it gets back, so no row sees the memo
        // or result of an earlier one.
        const Answer call = admin.Admin(
            "call", Body({{"from", "01011112222"}, {"to", "07045671001"}, {"aiMemo", c.callAiMemo}}));
        ASSERT_EQ(call.status, 200);
        const std::string id = call.body["id"].asString();
        Json::Value body = Body({{"callNo", id}, {"caller", "01011112222"}, {"callee", "0212345678"},
                                 {"callTime", "2026-12-01 10:00:00"}});
        // Body puts "user" into the row's members as well. It is skipped here because the body
        // already has it.
        for (const std::string &name : c.recording.getMemberNames())
            if (name != "user")
                body[name] = c.recording[name];
        ASSERT_EQ(admin.Admin("add-recording", body).status, 200);
        // Read after the recording was added, since it is the recording that changes what the call
        // reports.
        const Json::Value props = a.Call("GetCall", Args({id})).Result()["props"];
        EXPECT_EQ(props["Result"].asString(), c.result);
        EXPECT_EQ(props["AiMemo"].asInt(), c.aiMemo);
    }
}

TEST_F(HvsimRecordsAdmin, BadCommandsAreRefused)
{
    struct Case {
        const char *command;
        Json::Value body;
        int status;
    };
    // 400 is for a body with missing or unacceptable members, 404 for one that names something the
    // simulator does not have. Call 5 has no recording for a transcript, as the add-recording for
    // it one row earlier was refused.
    const Case cases[] = {
        {"add-recording", Body({{"callNo", "0"}, {"caller", "1"}, {"callee", "2"}, {"callTime", "t"}}), 400},
        {"add-recording", Body({{"callNo", "5"}, {"caller", "1"}}), 400},
        {"add-transcript", Body({{"callNo", "5"}}), 404},
        {"block-number", Body({{"line", "0212345678"}, {"number", "010"}, {"kind", 3}}), 400},
        {"block-number", Body({{"line", "0299999999"}, {"number", "010"}}), 404},
        {"add-message", Body({{"smsNo", "1"}, {"caller", "1"}, {"callee", "2"}, {"time", "d"}, {"pictures", 9}}), 400},
    };
    for (const Case &c : cases)
        EXPECT_EQ(admin.Admin(c.command, c.body).status, c.status) << c.command << c.body.toStyledString();
}

TEST_F(HvsimRecordsAdmin, TranscriptsAnswerTheirStateAndMessagesCarryTheirPicture)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // The recording has to exist first: add-transcript for a call without one is answered with
    // 404, as the refusals above show.
    ASSERT_EQ(
        admin
            .Admin("add-recording",
                   Body({{"callNo", "77"}, {"caller", "1"}, {"callee", "2"}, {"callTime", "2026-12-01 10:00:00"}}))
            .status,
        200);
    ASSERT_EQ(admin.Admin("add-transcript", Body({{"callNo", "77"}, {"state", 201}})).status, 200);
    // The injected state 201 comes back as the last result while the result itself is null, so a
    // caller has to read both to tell a transcript in conversion from an empty one.
    const Answer converting = a.Call("GetRecordText", Args({"77", 0}));
    EXPECT_TRUE(converting.Result().isNull());
    EXPECT_EQ(converting.LastResult(), 201);

    ASSERT_EQ(admin
                  .Admin("add-message", Body({{"smsNo", "5"},
                                              {"type", 2},
                                              {"caller", "01011112222"},
                                              {"callee", "0212345678"},
                                              {"kind", 3},
                                              {"time", "2026-12-01 10:00:00"},
                                              {"pictures", 1}}))
                  .status,
              200);
    const Answer mms = a.Call("GetMmsData", Args({"5"}));
    ASSERT_EQ(mms.Result().size(), 1u);
    const std::string path = mms.Result()[0]["props"]["Path"].asString();
    // A plain HTTP client, without the simulator's client header, fetches the path just as the
    // message gives it.
    httplib::Client http("127.0.0.1", server.Port());
    const auto picture = http.Get(path);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the check skips the
    // first byte.
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
}

TEST_F(HvsimRecordsAdmin, SyncRecordDataSendsALinesRecordingsAgainAndRefusesOtherLines)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    ASSERT_EQ(admin.Admin("add-recording", Body({{"callNo", "9000000001"},
                                                 {"recordingId", 1},
                                                 {"caller", "01011112222"},
                                                 {"callee", "0212345678"},
                                                 {"callTime", "2026-12-01 10:00:00"},
                                                 {"endTime", "2026-12-01 10:03:00"}}))
                  .status,
              200);
    // add-recording already sends a SyncRecord of its own. Left in the queue, it would make two
    // events below and hide whether SyncRecordData sent one.
    a.Events(1000); // the login's and the recording's own events

    EXPECT_EQ(a.Call("SyncRecordData", Args({"07045671001"})).Result(), 200);
    const Json::Value events = WithoutSeq(a.Events(2000));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"].asString(), "SyncRecord");
    // The same arguments as when the recording was added: sending again repeats the event
    // unchanged.
    EXPECT_EQ(events[0]["args"], Args({0, "9000000001", 1, "2026-12-01 10:00:00", "2026-12-01 10:03:00", 1, ""}));
    // The demo's second line has no recording service; an unknown line none.
    EXPECT_EQ(a.Call("SyncRecordData", Args({"07045671002"})).Result(), 404);
    EXPECT_EQ(a.Call("SyncRecordData", Args({"0299999999"})).Result(), 404);
}

TEST_F(HvsimRecordsAdmin, RecordStartAndStopAnswerOnlyForARecordingLineAndAnIdentifier)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    struct Case {
        const char *method, *line, *id;
        int result;
    };
    // The line decides first: without the recording service, or unknown, it gives 404 for start
    // and stop alike. The last row has a good line but an empty identifier and is refused with the
    // same 404.
    const Case cases[] = {
        {"RecordStart", "07045671001", "REC-1", 200}, {"RecordStop", "07045671001", "REC-1", 200},
        {"RecordStart", "07045671002", "REC-1", 404}, {"RecordStop", "0299999999", "REC-1", 404},
        {"RecordStart", "07045671001", "", 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(a.Call(c.method, Args({c.line, c.id, 1})).Result(), c.result) << c.method << " " << c.line;
}

} // namespace

TEST_F(HvsimRecordsAdmin, AFullRecordingStorageRefusesStartsAndStopsUntilFreed)
{
    ASSERT_EQ(a.LoginDemo(), 200);
    // Pairs the returned value with the last result, so that one comparison checks that both carry
    // the same code.
    const auto answer = [&](const char *method) {
        const Answer call = a.Call(method, Args({"07045671001", "REC-1", 2}));
        return std::make_pair(call.Result().asInt(), call.LastResult());
    };
    // Leaving out "full" means full; the storage is freed again by an explicit false below.
    ASSERT_EQ(admin.Admin("record-storage-full", Body({})).status, 200);
    EXPECT_EQ(answer("RecordStart"), std::make_pair(4004, 4004));
    EXPECT_EQ(answer("RecordStop"), std::make_pair(4004, 4004));
    // A line without the recording service still is no line to record.
    EXPECT_EQ(a.Call("RecordStart", Args({"07045671002", "REC-1", 2})).Result(), 404);
    ASSERT_EQ(admin.Admin("record-storage-full", Body({{"full", false}})).status, 200);
    EXPECT_EQ(answer("RecordStart"), std::make_pair(200, 200));
    // "full" has to be a boolean, so the number 3 is refused rather than taken as true.
    EXPECT_EQ(admin.Admin("record-storage-full", Body({{"full", 3}})).status, 400);
    Json::Value stranger = Body({});
    // Replaces the demo user that Body put in, to get the 404 of an unknown user.
    stranger["user"] = "nobody";
    EXPECT_EQ(admin.Admin("record-storage-full", stranger).status, 404);
}
