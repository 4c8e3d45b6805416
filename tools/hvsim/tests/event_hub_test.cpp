/*
 * Checks how an event queue cuts its backlog into poll answers of bounded size and refuses a
 * single event that is too long. Events are pushed for one client and read back with Wait, each
 * read passing the last sequence number it received so that the next answer continues from there.
 * Answer rebuilds the reply's JSON, so its real length can be held against the wire's bound.
 */
#include "EventHub.h"
#include "TellaneWire.h"
#include "WireJson.h"

#include <gtest/gtest.h>

namespace {

// The poll's answer as the simulator writes it.
std::string Answer(const std::vector<hvsim::WireEvent> &events)
{
    Json::Value list(Json::arrayValue);
    for (const hvsim::WireEvent &e : events) {
        Json::Value event(Json::objectValue);
        event["seq"] = Json::Int64(e.seq);
        event["name"] = e.name;
        event["dispid"] = e.dispid;
        event["args"] = e.args;
        list.append(std::move(event));
    }
    Json::Value out(Json::objectValue);
    out["events"] = std::move(list);
    return hvsim::WriteJson(out);
}

Json::Value TextArgs(std::size_t bytes)
{
    Json::Value args(Json::arrayValue);
    args.append(std::string(bytes, 'x'));
    return args;
}

} // namespace

TEST(EventHubTest, EachAnswerFitsThePollsBoundAndTheRestWaitsForTheNextPoll)
{
    hvsim::EventHub hub(1000, 4, 4);
    const std::string client(32, 'a');
    // The 200 bytes kept free leave room for the name, numbers and JSON framing, so Push still
    // accepts the event.
    const std::size_t eventText = tellane_wire::kMaxEventBytes - 200;
    constexpr int kEvents = 40;
    for (int i = 0; i < kEvents; ++i)
        ASSERT_TRUE(hub.Push(client, "ChangePasswd", 16, TextArgs(eventText)));

    int64_t after = 0;
    int polls = 0;
    while (after < kEvents) {
        const std::vector<hvsim::WireEvent> events = hub.Wait(client, after, std::chrono::milliseconds(0));
        ASSERT_FALSE(events.empty()) << "after " << after;
        EXPECT_EQ(events.front().seq, after + 1) << "events are answered in order, none skipped";
        EXPECT_LE(Answer(events).size(), tellane_wire::kMaxEventsReplyBytes);
        if (events.back().seq < kEvents) {
            EXPECT_GE(events.size(), 14u) << "an answer holds as many events as fit";
        }
        // The envelope of an empty answer is added because e.bytes covers only the event's own
        // JSON.
        for (const hvsim::WireEvent &e : events)
            EXPECT_LE(Answer({e}).size(), e.bytes + Answer({}).size()) << "an event's length is counted in full";
        after = events.back().seq;
        ++polls;
    }
    EXPECT_GE(polls, 3);
}

TEST(EventHubTest, AnEventLongerThanTheWireCarriesIsNotQueued)
{
    hvsim::EventHub hub(1000, 4, 4);
    const std::string client(32, 'b');
    // The text alone fills the limit, so its framing takes it over.
    EXPECT_FALSE(hub.Push(client, "ChangePasswd", 16, TextArgs(tellane_wire::kMaxEventBytes)));
    EXPECT_TRUE(hub.Push(client, "Login", 5, TextArgs(10)));
    const std::vector<hvsim::WireEvent> events = hub.Wait(client, 0, std::chrono::milliseconds(0));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Login");
    // The refused event used up no sequence number.
    EXPECT_EQ(events[0].seq, 1);
}
