/*
 * Plays an incoming call, a received message or a recording's state to an account on an admin's
 * request. Each handler checks the account first and then reads its options; a call or message is
 * stored before its events go out to the client logged in at that moment. Without a client nothing
 * is pushed, and a new row is marked absent, which is how TakeAbsentCalls later finds such calls.
 * The number the store gives a row ties the steps together: events, forced-end timer and answer
 * all carry it.
 */
#include "CallEventsAdmin.h"

#include "CallHistory.h"
#include "CallSettings.h"
#include "SimContext.h"
#include "SimError.h"
#include "MessageHistory.h"
#include "SimTime.h"
#include "WireJson.h"

#include <algorithm>

namespace hvsim {

namespace {

constexpr int kResultRinging = 201;
constexpr int kResultAnswered = 200;
constexpr int kCallKindIncoming = 3;
constexpr int kCallKindMissed = 4;
// How long an ended call lasted, as the end event reports it.
constexpr int kCallSeconds = 30;

// One incoming call's course: what the service keeps of it and the results
// it reports while it rings and after.
struct Outcome {
    const char *name;
    int kind;
    // Stored as the call's result and reported last; when it equals the ringing result, the call
    // reports just that one.
    int finalResult;
    // Whether the call is ended in the same command, unless the request's "end" says otherwise.
    bool ends;
};

// A "missed" call, for example, reports 201 and then 202, is stored with kind 4 and result 202,
// and ends.
constexpr Outcome kOutcomes[] = {
    {"ringing", kCallKindIncoming, kResultRinging, false},
    {"answered", kCallKindIncoming, kResultAnswered, true},
    {"missed", kCallKindMissed, 202, true},
    {"absent", kCallKindMissed, 203, true},
    {"busy", kCallKindMissed, 404, true},
};

// Matches the name exactly, case included. The reference points into the constant table, so it
// stays valid after the return; an unknown name throws instead of falling back to a default.
const Outcome &FindOutcome(const std::string &name)
{
    for (const Outcome &o : kOutcomes)
        if (name == o.name)
            return o;
    throw BadRequest("\"outcome\" must be ringing, answered, missed, absent or busy");
}

// Throws for a missing "user" or an unknown account, so the handlers can rely on the account's
// existence before they store a row for it.
std::string RequireAccount(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    return user;
}

// The order of the values is the order of the event's arguments, and each keeps its JSON type: a
// call number passed as text stays text.
Json::Value Args(std::initializer_list<Json::Value> values)
{
    Json::Value args(Json::arrayValue);
    for (const Json::Value &v : values)
        args.append(v);
    return args;
}

// The recording details a call event carries for a recorded call.
std::string RecodeText(int64_t callNo)
{
    Json::Value recode(Json::objectValue);
    recode["call_id"] = "sim-" + std::to_string(callNo);
    recode["flag"] = 1;
    recode["used"] = 1;
    Json::Value root(Json::objectValue);
    root["recode"] = recode;
    // Written out as text because the event carries these details as one string argument, not as a
    // nested object. Call 7 gets the call_id "sim-7", the same form that Call gives the forced-end
    // timer.
    return WriteJson(root);
}

// Settles first what to report, then stores or updates the call, then sets the forced-end timer,
// and pushes the events last, when the call's number is known. The outcome name is checked even
// where "result" or an earlier call makes it unused.
HttpAnswer Call(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    std::string outcomeName = "answered";
    OptionalText(body, "outcome", outcomeName);
    const Outcome &outcome = FindOutcome(outcomeName);
    bool recorded = false;
    OptionalBool(body, "record", recorded);
    // Off, the recording's start is left for a later "record" command, as a
    // service whose recording events come apart from the call's.
    bool recordStart = true;
    OptionalBool(body, "recordStart", recordStart);
    // One result of the caller's choosing, reported once, in place of the
    // outcome's course.
    int result = 0;
    const bool oneResult = OptionalInt(body, "result", result);

    CallHistoryStore store(ctx.storage.Db());
    CallRow row;
    OptionalInt64(body, "id", row.id);
    // A call the account has already goes on: only the result and the end
    // asked for are reported, and the call keeps the last result.
    const std::optional<CallRow> earlier = row.id > 0 ? store.FindCall(user, row.id) : std::nullopt;
    // The outcome's own ending counts just for a new call that runs its full course; the "end"
    // option read next overrides either default.
    bool ends = earlier || oneResult ? false : outcome.ends;
    OptionalBool(body, "end", ends);
    // The results to push, in order. "answered" gives 201, 200; "ringing" gives 201; a "result" of
    // 404 gives 404 alone; a call that goes on without "result" gives none.
    std::vector<int> reported;
    if (oneResult)
        reported.push_back(result);
    else if (!earlier) {
        reported.push_back(kResultRinging);
        if (outcome.finalResult != kResultRinging)
            reported.push_back(outcome.finalResult);
    }

    // Looked up once, before the row is stored, so that the absent flag and the decision to push
    // events agree.
    const auto client = ctx.sessions.ClientOf(user);
    if (earlier) {
        row = *earlier;
        // A call stored as recorded keeps its recording details in later events, even when the
        // request does not repeat "record".
        recorded = recorded || row.recorded != 0;
        if (oneResult) {
            row.result = result;
            // AddCall is a plain insert and the number is the table's primary key, so the old row
            // must go before the changed one is stored under the same number.
            store.DeleteCall(user, row.id);
            store.AddCall(user, row);
        }
    } else {
        row.caller = RequiredText(body, "from");
        row.callee = RequiredText(body, "to");
        row.time = SimNowText();
        // A call that rang long ago and goes on (step by step, with --id).
        OptionalText(body, "time", row.time);
        // A result of the caller's choosing says nothing about the kind, so the call counts as
        // incoming whatever the outcome's name.
        row.kind = oneResult ? kCallKindIncoming : outcome.kind;
        row.result = oneResult ? result : outcome.finalResult;
        row.recorded = recorded ? 1 : 0;
        OptionalInt(body, "aiMemo", row.aiMemo);
        OptionalText(body, "callerInfoName", row.callerInfoName);
        OptionalText(body, "spamDesc", row.spamDesc);
        row.absent = !client.has_value();
        // From here the row holds its final number, be it the one asked for or the next one the
        // store chose.
        row.id = store.AddCall(user, row);
    }
    const int64_t id = row.id;
    // An answered call on a line with the forced end starts its end time;
    // an ended call has none left.
    if (std::find(reported.begin(), reported.end(), kResultAnswered) != reported.end())
        ArmCallTermOnAnswer(ctx, user, id, "sim-" + std::to_string(id), row.callee);
    // Must follow the arming above: a call answered and ended in one command would otherwise keep
    // a running timer. Dropping a timer that does not exist changes nothing.
    if (ends)
        CallSettingsStore(ctx.storage.Db()).DropCallTerm(user, id);

    int events = 0;
    if (client) {
        const std::string eventData = recorded ? RecodeText(id) : "";
        // For a logged-in client, a recorded call with the default outcome pushes four events: CID
        // 201, CID 200, Record and CallTerminate.
        for (int r : reported) {
            ctx.events.Push(*client, kEventCID, kDispidCID,
                            Args({row.caller, row.callee, std::to_string(r), std::to_string(id), eventData}));
            ++events;
        }
        // The recording starts with the answer, so a command that does not report 200 pushes no
        // Record event here.
        if (recorded && recordStart &&
            std::find(reported.begin(), reported.end(), kResultAnswered) != reported.end()) {
            ctx.events.Push(*client, kEventRecord, kDispidRecord,
                            Args({std::to_string(id), row.caller, row.callee, 120, 0, eventData}));
            ++events;
        }
        if (ends) {
            ctx.events.Push(*client, kEventCallTerminate, kDispidCallTerminate,
                            Args({std::to_string(id), 1, kCallSeconds}));
            ++events;
        }
    }
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["id"] = std::to_string(id);
    out["events"] = events;
    return {200, std::move(out)};
}

// Message numbers of this command: above those the seeds and tests use, and
// new for every message of the simulator's run.
HttpAnswer Message(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    bool picture = false;
    OptionalBool(body, "picture", picture);
    MessageRow m;
    OptionalInt64(body, "id", m.id);
    m.kind = kMessageKindReceived;
    m.type = picture ? 2 : 1;
    m.caller = RequiredText(body, "from");
    m.callee = RequiredText(body, "to");
    m.message = RequiredText(body, "text");
    m.time = SimNowText();
    m.status = DefaultMessageStatus(m.kind);
    m.pictures = picture ? 1 : 0;
    OptionalInt(body, "block", m.block);
    // Read before the message is stored, so that a message marked absent is one whose event was
    // not pushed.
    const auto client = ctx.sessions.ClientOf(user);
    m.absent = !client;
    // Replaces the requested number, or the missing one, by the number the store answers; the
    // event and the answer below use it.
    m.id = MessageHistoryStore(ctx.storage.Db()).Add(user, m);

    int events = 0;
    if (client) {
        ctx.events.Push(*client, kEventMMS, kDispidMMS,
                        Args({m.caller, m.callee, m.message, std::to_string(m.id), m.type, "1200", 2}));
        ++events;
    }
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["id"] = std::to_string(m.id);
    out["events"] = events;
    return {200, std::move(out)};
}

// Reports a recording state for a call the account already has. The stored call stays as it was:
// its caller and callee are just copied into the event, and without a logged-in client the answer
// is ok with 0 events.
HttpAnswer Record(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    int64_t callNo = 0;
    if (!OptionalInt64(body, "call", callNo))
        throw BadRequest("\"call\" is required");
    const std::optional<CallRow> call = CallHistoryStore(ctx.storage.Db()).FindCall(user, callNo);
    if (!call)
        throw NotFound("no call " + std::to_string(callNo) + " of \"" + user + "\"");
    int result = 120;
    OptionalInt(body, "result", result);
    int source = 0;
    OptionalInt(body, "source", source);

    int events = 0;
    if (const auto client = ctx.sessions.ClientOf(user)) {
        ctx.events.Push(*client, kEventRecord, kDispidRecord,
                        Args({std::to_string(callNo), call->caller, call->callee, result, source, RecodeText(callNo)}));
        ++events;
    }
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["events"] = events;
    return {200, std::move(out)};
}

} // namespace

// Binds each command's parameters to its handler. "from" and "to" of a call are declared optional
// because a call that goes on takes them from its stored row; Call itself demands them for a new
// one.
std::vector<AdminCommand> CallEventAdminCommands()
{
    using K = ParamKind;
    const AdminParam user{"user", K::Text, true, "account identifier"};
    return {
        {"call",
         {user,
          {"from", K::Text, false, "calling number (required for a new call)"},
          {"to", K::Text, false, "one of the account's lines (required for a new call)"},
          {"outcome", K::Text, false, "ringing, answered (default), missed, absent or busy"},
          {"record", K::Bool, false, "the call is recorded (recording details in its events)"},
          {"recordStart", K::Bool, false,
           "with the answer of a recorded call, report its recording's start (default true)"},
          {"result", K::Int, false, "report this one result instead of the outcome's course"},
          {"end", K::Bool, false, "end the call afterwards (default: every outcome but ringing)"},
          {"aiMemo", K::Int, false, "1: the call has a transcript memo"},
          {"callerInfoName", K::Text, false, "the caller-information name of the number"},
          {"spamDesc", K::Text, false, "the caller-information spam description"},
          {"time", K::Text, false, "when a new call rang, YYYY-MM-DD HH:MM:SS (default now)"},
          {"id", K::Int64, false, "the call's number (default: the next); a call of the account goes on"}},
         "an incoming call on a line: stored in the account's call history, then CID events and its end "
         "(CallTerminate) to the logged-in client; answers its number",
         Call},
        {"message",
         {user,
          {"from", K::Text, true, "sending number"},
          {"to", K::Text, true, "one of the account's lines"},
          {"text", K::Text, true, "the message text"},
          {"picture", K::Bool, false, "a multimedia message with one picture"},
          {"block", K::Int, false, "1 or 2: the service blocked it"},
          {"id", K::Int64, false, "the message's number (default: a new one)"}},
         "a message received on a line: stored among the account's messages, then the MMS event to the "
         "logged-in client; answers its number",
         Message},
        {"record",
         {user,
          {"call", K::Int64, true, "the call's number"},
          {"result", K::Int, false, "120 recording (default), 200 stopped, 421 no storage left, ..."},
          {"source", K::Int, false, "1: the recording's real call number arrived (default 0)"}},
         "the recording state of a live call (Record event to the logged-in client)",
         Record},
    };
}

} // namespace hvsim
