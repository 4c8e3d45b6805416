/*
 * Checks the table that describes each event and the code built on it: encoding to JSON, decoding
 * with validation, and delivery to a sink. The expected table is written out a second time here,
 * so that a change of a name, a number or an argument kind in the real one is noticed. Events then
 * go the whole way, from arguments to JSON text, back through the parser and the decoder, and into
 * a recorder that has to end up with an equal event. Messages that do not fit the table have to be
 * dropped with a warning.
 */
#include "CTellaneEventRecorder.h"
#include "TellaneEvents.h"
#include "TellaneJson.h"
#include "TellaneWire.h"
#include "tellane_test_util.h"

#include <json/value.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

// A text that does not parse fails the test through EXPECT, but the function still returns the
// value, so the caller goes on and may fail a second time.
Json::Value Parse(const std::string &text)
{
    Json::Value v;
    std::string error;
    EXPECT_TRUE(ParseTellaneJson(text, v, error, tellane_wire::kMaxBodyBytes)) << text << ": " << error;
    return v;
}

// One argument of each kind, different per position, so that a swapped pair
// shows.
TellaneArg SampleArg(char kind, size_t position)
{
    // Counting from 1 keeps zero and empty values out, so an argument that was lost and replaced
    // by a default differs from its sample.
    const int n = static_cast<int>(position) + 1;
    switch (kind) {
    case 'l':
        // Values from 100001 up do not fit 16 bits, so a long that passed through a short on its
        // way would come back changed.
        return int32_t{100000 + n};
    case 's':
        return int16_t(n);
    case 't':
        return "텍스트" + std::to_string(n);
    // A kind other than l, s or t gets an object; in the table that is d.
    default: {
        HVDObject obj("HVDValueData");
        obj.SetText("id", std::to_string(n)).SetNumber("n", n);
        return obj;
    }
    }
}

TEST(TellaneEvents, TableMatchesTheControlsEventsAndTheSinkSignatures)
{
    struct Designed {
        const char *name;
        int dispid;
        std::string kinds;
    };
    // The runs stand for repeated text arguments, so "ls" + t10 describes an event of 12
    // arguments.
    const std::string t5(5, 't'), t10(10, 't'), t21(21, 't');
    // The rows are compared by index, so their order counts as much as their content. The dispids
    // have gaps, for instance after 2 and after 6, and cannot serve as the index.
    const Designed designed[] = {
        {"Connect", 1, "l"},
        {"CID", 2, "ttttt"},
        {"CTC", 4, "ttttt"},
        {"Login", 5, "l"},
        {"CON", 6, "tttt"},
        {"SyncCallMemo", 9, "ls" + t10},
        {"SyncAddressGroup", 10, "ls" + t5},
        {"SyncAddressData", 11, "ls" + t21},
        {"AddinCall", 12, "lss"},
        {"FaxRecv", 13, "lttts"},
        {"FaxSendDetail", 14, "sllltttllt"},
        {"FaxRecvDetail", 15, "sllltttllt"},
        {"ChangePasswd", 16, "t"},
        {"MMS", 17, "ttttsts"},
        {"CallTerminate", 18, "tsl"},
        {"Record", 19, "tttllt"},
        {"DTC", 20, "tttltt"},
        {"SyncRecord", 21, "ltlttlt"},
        {"V2Summary", 27, "td"},
        {"V2CallTerminate", 28, "ttd"},
        {"V2CallTerminateExtend", 29, "ttld"},
    };
    // This has to be an ASSERT: with different sizes the loop below could read past the end of the
    // expected rows.
    ASSERT_EQ(kTellaneEvents.size(), std::size(designed));
    // The set holds the delivery function of each event; two events sharing one would collapse
    // into a single entry and make the set smaller than the table.
    std::set<const void *> sinkMethods;
    for (size_t i = 0; i < kTellaneEvents.size(); ++i) {
        const TellaneEventInfo &info = kTellaneEvents[i];
        SCOPED_TRACE(designed[i].name);
        EXPECT_EQ(static_cast<size_t>(info.id), i) << "the table is not in the order of TellaneEventId";
        EXPECT_EQ(info.name, designed[i].name);
        EXPECT_EQ(info.dispid, designed[i].dispid);
        EXPECT_EQ(info.argKinds, designed[i].kinds);
        // The address is compared, so the lookup has to return this very entry and not another one
        // of equal content.
        EXPECT_EQ(FindTellaneEvent(info.name), &info);
        sinkMethods.insert(reinterpret_cast<const void *>(info.deliver));
    }
    EXPECT_EQ(sinkMethods.size(), kTellaneEvents.size()) << "two events call the same sink method";
}

TEST(TellaneEvents, EveryEventSurvivesTheWireAndReachesItsOwnSinkMethod)
{
    for (const TellaneEventInfo &info : kTellaneEvents) {
        SCOPED_TRACE(std::string(info.name));
        // The arguments are made from the table's kinds, so an event added to the table is covered
        // here without a change to this test.
        TellaneEvent event{info.id, {}};
        for (size_t i = 0; i < info.argKinds.size(); ++i)
            event.args.push_back(SampleArg(info.argKinds[i], i));

        const Json::Value wire = EncodeTellaneEvent(event, 42);
        EXPECT_EQ(wire["seq"].asInt64(), 42);
        EXPECT_EQ(wire["dispid"].asInt(), info.dispid);
        LogCollector log;
        // Going through text matters, because the decoder then meets the number types the parser
        // chooses and not those the encoder put in.
        const auto decoded = DecodeTellaneEvent(Parse(WriteTellaneJson(wire)), log.Hook());
        ASSERT_TRUE(decoded.has_value()) << ::testing::PrintToString(log.Warnings());
        EXPECT_EQ(*decoded, event);

        CTellaneEventRecorder sink;
        ASSERT_TRUE(DeliverTellaneEvent(*decoded, sink));
        ASSERT_EQ(sink.Events().size(), 1u);
        // The recorder builds its event from the sink method that was called, so a delivery to
        // another method or with swapped arguments would not be equal.
        EXPECT_EQ(sink.Events()[0], event);
    }
}

TEST(TellaneEvents, DecodingValidatesNameDispidCountAndKinds)
{
    HVDObject summary("HVDValueData");
    summary.SetNumber("k", 1);
    struct Case {
        const char *json;
        std::optional<TellaneEvent> expected;
    };
    // The dispid may be missing, but one that is there has to be a number and match the name.
    // Numbers have to fit their kind: 2147483648 is one more than 32 bits hold with a sign, and
    // 70000 is too much for the 16-bit second argument of CallTerminate. Names are matched with
    // their case, so "login" is unknown.
    const Case cases[] = {
        {R"({"seq":1,"name":"Login","dispid":5,"args":[200]})", MakeTellaneEvent<&ITellaneEvents::OnLogin>(200)},
        {R"({"name":"Login","args":[300]})", MakeTellaneEvent<&ITellaneEvents::OnLogin>(300)},
        {R"({"name":"CallTerminate","dispid":18,"args":["77",1,30]})",
         MakeTellaneEvent<&ITellaneEvents::OnCallTerminate>("77", 1, 30)},
        // A null text reads as "".
        {R"({"name":"CID","dispid":2,"args":["0101",null,"200","9","{}"]})",
         MakeTellaneEvent<&ITellaneEvents::OnCID>("0101", "", "200", "9", "{}")},
        {R"({"name":"V2CallTerminate","dispid":28,"args":["1","c",{"type":"HVDValueData","props":{"k":1}}]})",
         MakeTellaneEvent<&ITellaneEvents::OnV2CallTerminate>("1", "c", summary)},
        // Dropped.
        {R"({"name":"Login","dispid":6,"args":[200]})", std::nullopt},
        {R"({"name":"Login","dispid":"5","args":[200]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":[]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":[200,1]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":"200"})", std::nullopt},
        {R"({"name":"Login","dispid":5})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":["200"]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":[2147483648]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":[200.5]})", std::nullopt},
        {R"({"name":"Login","dispid":5,"args":[null]})", std::nullopt},
        {R"({"name":"CallTerminate","dispid":18,"args":["77",70000,30]})", std::nullopt},
        {R"({"name":"CallTerminate","dispid":18,"args":[77,1,30]})", std::nullopt},
        {R"({"name":"CID","dispid":2,"args":["a","b","c","d"]})", std::nullopt},
        {R"({"name":"V2CallTerminate","dispid":28,"args":["1","c","x"]})", std::nullopt},
        {R"({"name":"V2CallTerminate","dispid":28,"args":["1","c",{"props":{}}]})", std::nullopt},
        {R"({"name":"Ring","dispid":3,"args":[]})", std::nullopt},
        {R"({"name":"login","dispid":5,"args":[200]})", std::nullopt},
        {R"({"dispid":5,"args":[200]})", std::nullopt},
        {R"([{"name":"Login","dispid":5,"args":[200]}])", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        LogCollector log;
        const auto decoded = DecodeTellaneEvent(Parse(c.json), log.Hook());
        EXPECT_EQ(decoded, c.expected);
        // A dropped event has to leave a trace in the log, while an accepted one has to pass
        // without a warning, even with its dispid missing or a null text.
        if (!c.expected) {
            EXPECT_GE(log.WarningCount(), 1u) << "dropped without a WARN";
        } else {
            EXPECT_EQ(log.WarningCount(), 0u) << ::testing::PrintToString(log.Warnings());
        }
    }
}

TEST(TellaneEvents, AnEventWhoseArgumentsDoNotFitIsNotDelivered)
{
    CTellaneEventRecorder sink;
    // These events are built by hand and so skip the decoder's checks; delivery has to check for
    // itself. The first has a text where a number belongs, the second has none of its five
    // arguments.
    EXPECT_FALSE(DeliverTellaneEvent(TellaneEvent{TellaneEventId::Login, {std::string("200")}}, sink));
    EXPECT_FALSE(DeliverTellaneEvent(TellaneEvent{TellaneEventId::CID, {}}, sink));
    EXPECT_TRUE(sink.Events().empty());
}

} // namespace
