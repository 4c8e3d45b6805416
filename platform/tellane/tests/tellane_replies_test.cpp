/*
 * Feeds hand-built HTTP outcomes to the two decoders and checks what comes out, with no socket
 * involved. For a call's answer the checks cover the result's kind, lastResult and the warnings;
 * for a poll's answer they cover the events taken and the sequence number up to which the client
 * has read. Answer builds the input and Warnings collects what the decoder logs. A decoded reply
 * has either the service's own lastResult or one of the kTellaneErr codes, and the tables fix
 * which outcome leads to which.
 */
#include "TellaneReplies.h"
#include "TellaneResult.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Marks the outcome as answered in each case, so a request that got no HTTP answer is not built
// here. The body is kept when tooLarge is set, which lets a test pair valid JSON with the flag and
// show that the flag alone decides.
TellaneHttpOutcome Answer(int status, std::string body, bool tooLarge = false)
{
    TellaneHttpOutcome outcome;
    outcome.answered = true;
    outcome.status = status;
    outcome.body = std::move(body);
    outcome.tooLarge = tooLarge;
    if (tooLarge)
        outcome.error = "reply over the cap";
    return outcome;
}

// Keeps the texts of Warn entries and drops the other levels. The hook captures this object's
// address, so the object must stay where it is for as long as the hook may be called.
struct Warnings {
    std::vector<std::string> lines;
    TellaneLogHook Hook()
    {
        return MakeTellaneLogHook([this](TellaneLogLevel level, const std::string &text) {
            if (level == TellaneLogLevel::Warn)
                lines.push_back(text);
        });
    }
};

TEST(TellaneReplies, CallAnswersGiveTheResultOrTheFailureOfTheirShape)
{
    struct Case {
        const char *what;
        TellaneHttpOutcome answer;
        bool delivered;
        int32_t lastResult;
        TellaneValue::Kind kind;
        bool warns;
    };
    // A delivered answer may carry a negative lastResult: -5 is passed on as the service gave it.
    // The value 4294967496 is 2^32 + 200, so a plain cut to 32 bits would turn it into a
    // believable 200. The body of the last case is complete JSON and fails because of its tooLarge
    // flag alone.
    const Case cases[] = {
        {"a number", Answer(200, R"({"result": 200, "lastResult": 200})"), true, 200, TellaneValue::Kind::Number,
         false},
        {"a list", Answer(200, R"({"result": [{"type": "HVDValueData", "props": {"a": 1}}], "lastResult": 200})"), true,
         200, TellaneValue::Kind::List, false},
        {"no data", Answer(200, R"({"result": null, "lastResult": -5})"), true, -5, TellaneValue::Kind::Null, false},
        {"refused with its reason", Answer(400, R"({"error": "unknown method"})"), false, kTellaneErrRejected,
         TellaneValue::Kind::Null, true},
        {"refused without JSON", Answer(500, "busy"), false, kTellaneErrRejected, TellaneValue::Kind::Null, true},
        // A gateway or a busy service answered in the service's place: no
        // answer of the service, as when the link is down.
        {"a gateway that had no answer", Answer(502, "Bad Gateway"), false, kTellaneErrLinkDown,
         TellaneValue::Kind::Null, true},
        {"a busy service", Answer(503, R"({"error": "busy"})"), false, kTellaneErrLinkDown, TellaneValue::Kind::Null,
         true},
        {"a gateway that waited too long", Answer(504, ""), false, kTellaneErrLinkDown, TellaneValue::Kind::Null,
         true},
        {"too many requests", Answer(429, "slow down"), false, kTellaneErrLinkDown, TellaneValue::Kind::Null, true},
        {"refused otherwise", Answer(501, "{}"), false, kTellaneErrRejected, TellaneValue::Kind::Null, true},
        {"no JSON", Answer(200, "{\"result\": 1"), false, kTellaneErrBadReply, TellaneValue::Kind::Null, true},
        {"not an object", Answer(200, "[1]"), false, kTellaneErrBadReply, TellaneValue::Kind::Null, true},
        {"lastResult as text", Answer(200, R"({"result": 1, "lastResult": "200"})"), false, kTellaneErrBadReply,
         TellaneValue::Kind::Null, true},
        {"lastResult beyond 32 bits", Answer(200, R"({"result": 1, "lastResult": 4294967496})"), false,
         kTellaneErrBadReply, TellaneValue::Kind::Null, true},
        {"cut off at the cap", Answer(200, R"({"result": 1, "lastResult": 200})", true), false, kTellaneErrBadReply,
         TellaneValue::Kind::Null, true},
    };
    for (const Case &c : cases) {
        Warnings warnings;
        const TellaneReply reply = DecodeTellaneCallAnswer("GetCall", c.answer, warnings.Hook());
        EXPECT_EQ(reply.delivered, c.delivered) << c.what;
        EXPECT_EQ(reply.lastResult, c.lastResult) << c.what;
        EXPECT_EQ(reply.result.GetKind(), c.kind) << c.what;
        // In this table a warning goes with each failure and with no delivered answer, so empty
        // data with lastResult -5 has to stay quiet.
        EXPECT_EQ(!warnings.lines.empty(), c.warns) << c.what;
        if (c.warns) {
            EXPECT_NE(warnings.lines.front().find("GetCall"), std::string::npos) << c.what;
        }
    }
}

// A result of one long text (a recording's) is read whole, escapes and all,
// and a second result is refused.
// A list counted as it is read answers the number of its elements of the
// type asked for; other results and failures stay as they are.
TEST(TellaneReplies, ACountedListAnswersTheNumberOfItsElementsOfTheType)
{
    const std::string type = "HVDAddressData";
    const auto counted = [&](const std::string &body) {
        Warnings warnings;
        return DecodeTellaneCallAnswer("GetAddressDataList", Answer(200, body), warnings.Hook(), &type);
    };
    // Two of the three elements have the type asked for, so the count is 2 and the group entry is
    // left out.
    const TellaneReply list = counted(R"({"result": [{"type": "HVDAddressData", "props": {"sAdName": "가"}},
        {"type": "HVDAddressGroupData", "props": {}}, {"type": "HVDAddressData", "props": {"sAdName": "나"}}],
        "lastResult": 200})");
    ASSERT_TRUE(list.delivered);
    ASSERT_NE(list.result.AsNumber(), nullptr);
    EXPECT_EQ(*list.result.AsNumber(), 2);
    // An empty list counts as the number 0, while a null result stays null. Callers need that
    // difference to tell an empty list from no data.
    const TellaneReply empty = counted(R"({"result": [], "lastResult": 200})");
    ASSERT_NE(empty.result.AsNumber(), nullptr);
    EXPECT_EQ(*empty.result.AsNumber(), 0);
    EXPECT_TRUE(counted(R"({"result": null, "lastResult": 200})").result.IsNull());
    // The array is not closed before "lastResult", so the text breaks after one matching element
    // was read. The count reached by then must not get out as a result.
    const TellaneReply broken = counted(R"({"result": [{"type": "HVDAddressData", "props": {}}, "lastResult": 200})");
    EXPECT_FALSE(broken.delivered);
    EXPECT_EQ(broken.lastResult, kTellaneErrBadReply);
    Warnings warnings;
    const TellaneReply refused =
        DecodeTellaneCallAnswer("GetAddressDataList", Answer(400, R"({"error": "no"})"), warnings.Hook(), &type);
    EXPECT_FALSE(refused.delivered);
    EXPECT_EQ(refused.lastResult, kTellaneErrRejected);
}

TEST(TellaneReplies, LongTextResultsAreReadWhole)
{
    const std::string big((1u << 20) + 4096, 'Q');
    struct Decoded {
        const char *what;
        std::string answer;
        bool delivered;
    };
    // The text is 1 MiB plus 4096 characters long. In the escaped case the JSON holds \/ after the
    // first 1000 characters, which decodes to a single slash, so one character more is expected.
    // In the last case the second result is short, yet it spoils the whole answer.
    const Decoded decoded[] = {
        {"plain", R"({"result": ")" + big + R"(", "lastResult": 200})", true},
        {"escaped", R"({"result": ")" + big.substr(0, 1000) + "\\/" + big.substr(1000) + R"(", "lastResult": 200})",
         true},
        {"two results", R"({"result": ")" + big + R"(", "result": "x", "lastResult": 200})", false},
    };
    for (const Decoded &d : decoded) {
        Warnings warnings;
        const TellaneReply reply = DecodeTellaneCallAnswer("GetRecordFile", Answer(200, d.answer), warnings.Hook());
        EXPECT_EQ(reply.delivered, d.delivered) << d.what;
        if (d.delivered) {
            ASSERT_NE(reply.result.AsText(), nullptr) << d.what;
            EXPECT_EQ(reply.result.AsText()->size(), big.size() + (std::string(d.what) == "escaped" ? 1 : 0)) << d.what;
            EXPECT_EQ(reply.lastResult, 200) << d.what;
        }
    }
}

// A recording's Base64 text comes as the one text of its answer: it becomes
// the result in the buffer the answer was read into, so that a recording of
// tens of megabytes is never held twice. A text with an escape is decoded
// as any other.
TEST(TellaneReplies, APlainTextResultStaysInTheAnswersBuffer)
{
    const std::string big((1u << 20) + 4096, 'Q');
    // Both orders of the keys are tried because the text starts at another offset in each, and
    // lastResult has to be read correctly whether it stands before or behind the text.
    for (const bool bLastResultFirst : {false, true}) {
        TellaneHttpOutcome answer = Answer(200, bLastResultFirst ? R"({"lastResult": 200, "result": ")" + big + "\"}"
                                                                 : R"({"result": ")" + big + R"(", "lastResult": 200})");
        // The address is taken before the answer is moved into the decoder. The result must start
        // at this same address, although in the answer the text stood behind its key, so it has to
        // be shifted to the front of the buffer.
        const char *buffer = answer.body.data();
        Warnings warnings;
        const TellaneReply reply = DecodeTellaneCallAnswer("GetRecordFile", std::move(answer), warnings.Hook());
        ASSERT_TRUE(reply.delivered);
        ASSERT_NE(reply.result.AsText(), nullptr);
        EXPECT_EQ(*reply.result.AsText(), big);
        EXPECT_EQ(reply.result.AsText()->data(), buffer) << "the text was copied out of the answer";
        EXPECT_EQ(reply.lastResult, 200);
        EXPECT_TRUE(warnings.lines.empty());
    }
    Warnings warnings;
    const TellaneReply escaped =
        DecodeTellaneCallAnswer("GetRecordFile", Answer(200, R"({"result": "a\"b\u00e9", "lastResult": 200})"),
                                warnings.Hook());
    ASSERT_NE(escaped.result.AsText(), nullptr);
    EXPECT_EQ(*escaped.result.AsText(), "a\"b\xc3\xa9");
}

TEST(TellaneReplies, EventsAnswerTakesOnlyNewerEventsInOrderAndKeepsTheGoodOnes)
{
    Warnings warnings;
    // Reading starts behind seq 4. Seq 3 and the second 5 are passed over without a warning, the
    // event with no seq and the unknown name are warned about, and the events 5 and 7 are taken.
    // lastSeq ends at 7, the highest number in the answer.
    int64_t lastSeq = 4;
    std::vector<TellaneEvent> events;
    const bool usable = DecodeTellaneEventsAnswer(Answer(200, R"({"events": [
        {"seq": 3, "name": "Login", "dispid": 5, "args": [1]},
        {"seq": 5, "name": "Login", "dispid": 5, "args": [200]},
        {"seq": 5, "name": "Login", "dispid": 5, "args": [2]},
        {"name": "Login", "dispid": 5, "args": [3]},
        {"seq": 6, "name": "NoSuchEvent", "args": []},
        {"seq": 7, "name": "Connect", "dispid": 1, "args": [1]}]})"),
                                                  lastSeq, events, warnings.Hook());
    ASSERT_TRUE(usable);
    EXPECT_EQ(lastSeq, 7);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], MakeTellaneEvent<&ITellaneEvents::OnLogin>(200));
    EXPECT_EQ(events[1], MakeTellaneEvent<&ITellaneEvents::OnConnect>(1));
    // The event without a seq and the unknown one.
    EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST(TellaneReplies, UnusableEventsAnswersChangeNothing)
{
    // The last answer holds a good event with seq 9 but is flagged as too large. Were lastSeq
    // moved to 9 for it, the next poll would ask behind an event that was not delivered.
    const TellaneHttpOutcome answers[] = {
        Answer(503, R"({"error": "too many polls"})"),
        Answer(200, "not json"),
        Answer(200, R"({"events": {}})"),
        Answer(200, R"({"event": []})"),
        Answer(200, R"({"events": [{"seq": 9, "name": "Login", "dispid": 5, "args": [200]}]})", true),
    };
    for (const TellaneHttpOutcome &answer : answers) {
        Warnings warnings;
        int64_t lastSeq = 4;
        std::vector<TellaneEvent> events;
        EXPECT_FALSE(DecodeTellaneEventsAnswer(answer, lastSeq, events, warnings.Hook())) << answer.body;
        EXPECT_EQ(lastSeq, 4) << answer.body;
        EXPECT_TRUE(events.empty()) << answer.body;
        EXPECT_EQ(warnings.lines.size(), 1u) << answer.body;
    }
}

} // namespace
