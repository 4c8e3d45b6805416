#include "TellaneReplies.h"

#include "BoundedJson.h"
#include "TellaneCallAnswerReader.h"
#include "TellaneJson.h"
#include "TellaneResult.h"
#include "TellaneWire.h"

#include <json/value.h>

namespace {

// Statuses a gateway or a busy service answers in the service's place: the
// request got no answer from it, as when the link is down, and asking again
// later may bring the record.
bool ServiceUnavailable(int status)
{
    return status == 429 || status == 502 || status == 503 || status == 504;
}

} // namespace

TellaneReply DecodeTellaneCallAnswer(const std::string &method, TellaneHttpOutcome outcome,
                                     const TellaneLogHook &log, const std::string *countType)
{
    if (outcome.tooLarge) {
        TellaneWarn(log, method + ": " + outcome.error);
        return {false, {}, kTellaneErrBadReply};
    }
    TellaneCallAnswerBody answer;
    if (countType)
        answer.strCountType = *countType;
    std::string error;
    const bool bAccepted = outcome.status == 200;
    const TellaneAnswerPart part = !bAccepted ? TellaneAnswerPart::ErrorOnly
                                   : countType ? TellaneAnswerPart::CountOnly
                                               : TellaneAnswerPart::Everything;
    // The exchange has held the reply to its call's own bound already.
    const bool parsed =
        TakeTellaneCallAnswerBody(std::move(outcome.body), tellane_wire::kMaxBulkReplyBytes,
                                  part, log, answer, error);
    // The answer's text is let go before its result is kept.
    std::string().swap(outcome.body);
    if (!bAccepted && ServiceUnavailable(outcome.status)) {
        TellaneWarn(log, method + ": the service is not available (HTTP " + std::to_string(outcome.status) +
                             "); taken as no answer");
        return {false, {}, kTellaneErrLinkDown};
    }
    if (!bAccepted) {
        const std::string detail = parsed && answer.error ? *answer.error : std::string("no detail");
        TellaneWarn(log,
                    method + ": refused by the simulator (HTTP " + std::to_string(outcome.status) + ": " + detail + ")");
        return {false, {}, kTellaneErrRejected};
    }
    if (!parsed) {
        TellaneWarn(log, method + ": reply is not a JSON object (" + error + ")");
        return {false, {}, kTellaneErrBadReply};
    }
    if (!answer.lastResult) {
        TellaneWarn(log, method + ": reply lacks a 32-bit \"lastResult\"");
        return {false, {}, kTellaneErrBadReply};
    }
    return {true, std::move(answer.result), *answer.lastResult};
}

bool DecodeTellaneEventsAnswer(const TellaneHttpOutcome &outcome, int64_t &lastSeq,
                               std::vector<TellaneEvent> &events, const TellaneLogHook &log)
{
    Json::Value reply;
    std::string error;
    // A reply cut off at the cap is never read, even where the cut left
    // well-formed JSON.
    if (outcome.tooLarge || outcome.status != 200 ||
        !ParseTellaneJson(outcome.body, reply, error, tellane_wire::kMaxEventsReplyBytes) || !reply.isObject() ||
        !reply["events"].isArray()) {
        TellaneWarn(log, "event poll: unusable reply (HTTP " + std::to_string(outcome.status) + " " +
                             (outcome.tooLarge ? outcome.error : error) + ")");
        return false;
    }
    for (const Json::Value &element : reply["events"]) {
        const Json::Value &seq = element.isObject() ? element["seq"] : Json::Value::nullSingleton();
        if (!seq.isIntegral() || !seq.isInt64()) {
            TellaneWarn(log, "event without a seq number; dropped");
            continue;
        }
        // The simulator answers only events after lastSeq; one that is not
        // was delivered already.
        if (seq.asInt64() <= lastSeq)
            continue;
        lastSeq = seq.asInt64();
        // Whatever handles an event keeps its texts; one longer than the
        // service ever sends is not let in.
        if (const std::size_t bytes = JsonWrittenBytes(element); bytes > tellane_wire::kMaxEventBytes) {
            TellaneWarn(log, "event of " + std::to_string(bytes) + " bytes is over the limit; dropped");
            continue;
        }
        if (auto event = DecodeTellaneEvent(element, log))
            events.push_back(std::move(*event));
    }
    return true;
}
