// The answer to the control stand-in's event poll, read as its worker reads
// it (platform/tellane), and every event it takes delivered to a sink.
#include "CTellaneEventRecorder.h"
#include "FuzzInput.h"
#include "TellaneFuzzChecks.h"
#include "TellaneReplies.h"

#include <json/value.h>

#include <cstdint>
#include <vector>

// Wraps the input as the body of a poll answer and decodes it into events, which must stay empty,
// with lastSeq at 0, when the answer is unusable. Each event is then delivered to a recording sink
// and separately encoded and decoded again, and both ways must give back an equal event.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TellaneHttpOutcome outcome;
    // Answered and status are fixed at success, so the body alone varies between inputs.
    outcome.answered = true;
    outcome.status = 200;
    outcome.body.assign(reinterpret_cast<const char *>(data), size);

    const TellaneLogHook log = MakeTellaneLogHook([](TellaneLogLevel, const std::string &) {});
    int64_t lastSeq = 0;
    std::vector<TellaneEvent> events;
    const bool usable = DecodeTellaneEventsAnswer(outcome, lastSeq, events, log);
    fuzz::Require(usable || (events.empty() && lastSeq == 0), "an unusable answer gave events");

    CTellaneEventRecorder sink;
    for (const TellaneEvent &event : events) {
        fuzz::Require(DeliverTellaneEvent(event, sink), "a decoded event does not fit its sink method");
        fuzz::Require(sink.Events().back() == event, "the sink got another event than the one decoded");
        const auto again = DecodeTellaneEvent(EncodeTellaneEvent(event, 1), nullptr);
        fuzz::Require(again && *again == event, "an event does not survive its own wire form");
        // get_if gives null for an argument of another type, so only objects have their properties
        // read.
        for (const TellaneArg &arg : event.args)
            if (const auto *object = std::get_if<HVDObject>(&arg))
                fuzz::ReadEveryProperty(*object);
    }
    return 0;
}
