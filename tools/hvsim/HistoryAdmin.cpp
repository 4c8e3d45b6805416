// Admin commands that put calls, messages and shared memos into an account's
// histories as the service would, and a large history for benchmarks.
#include "HistoryMethods.h"

#include "MessageHistory.h"
#include "RequestFaults.h"
#include "SeedTexts.h"
#include "Sending.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

#include <cstdio>

namespace hvsim {

namespace {
// Every command here starts with this, so a missing user or an unknown account ends the command
// before anything is read or stored for it.
std::string RequireUser(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    return user;
}

// The number goes out as text: a reader that holds JSON numbers as doubles would lose digits above
// 2^53. Changing and deleting a memo answer through this too, with the number they were given.
HttpAnswer Created(int64_t id)
{
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["id"] = std::to_string(id);
    return {200, std::move(out)};
}

// Absent unless the account is logged in now, as the service marks what
// reaches a logged-out user; the parameter overrides it.
bool AbsentFlag(SimContext &ctx, const Json::Value &body, const std::string &user)
{
    bool absent = !ctx.sessions.ClientOf(user).has_value();
    OptionalBool(body, "absent", absent);
    return absent;
}

// Each field is given its default first, and the Optional calls then replace it only when the body
// names it. The store returns the number the call was filed under, which is the answer.
HttpAnswer AddCall(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    CallRow r;
    OptionalInt64(body, "id", r.id);
    r.caller = RequiredText(body, "caller");
    r.callee = RequiredText(body, "callee");
    // The current time is only the default, so it has to be set before "time" is read from the
    // body.
    r.time = SimNowText();
    OptionalText(body, "time", r.time);
    OptionalInt(body, "kind", r.kind);
    OptionalInt(body, "result", r.result);
    OptionalInt(body, "recorded", r.recorded);
    OptionalInt(body, "aiRecord", r.aiRecord);
    OptionalText(body, "callerInfoName", r.callerInfoName);
    OptionalText(body, "spamDesc", r.spamDesc);
    OptionalInt(body, "spamCount", r.spamCount);
    r.absent = AbsentFlag(ctx, body, user);
    return Created(CallHistoryStore(ctx.storage.Db()).AddCall(user, r));
}

// Works as AddCall does, with two fields that depend on others: the status on the kind, and the
// absence flag on whether the user is logged in.
HttpAnswer AddMessage(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    MessageRow r;
    OptionalInt64(body, "smsNo", r.id);
    r.caller = RequiredText(body, "caller");
    r.callee = RequiredText(body, "callee");
    r.time = SimNowText();
    OptionalText(body, "time", r.time);
    OptionalInt(body, "kind", r.kind);
    OptionalInt(body, "type", r.type);
    OptionalInt64(body, "groupNo", r.groupNo);
    OptionalText(body, "result", r.result);
    // Has to follow the reading of "kind" and precede that of "status": the default is chosen by
    // the final kind, and a status in the body then wins over it. A body with kind 6 and no status
    // gets the one for scheduled messages.
    r.status = DefaultMessageStatus(r.kind);
    OptionalInt(body, "status", r.status);
    OptionalText(body, "message", r.message);
    OptionalText(body, "reserve", r.reserve);
    OptionalInt(body, "block", r.block);
    OptionalInt(body, "pictures", r.pictures);
    if (r.id < 0)
        throw BadRequest("\"smsNo\" must be a record number above 0");
    // Both checks come before the store is touched, so a refused message leaves no row behind.
    if (r.pictures < 0 || r.pictures > 3)
        throw BadRequest("\"pictures\" must be from 0 to 3");
    r.absent = AbsentFlag(ctx, body, user);
    return Created(MessageHistoryStore(ctx.storage.Db()).Add(user, r));
}

// The only command here that just reads: it answers the store's list as it stands and raises no
// event.
HttpAnswer ReservedMessages(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["messages"] = MessageHistoryStore(ctx.storage.Db()).ScheduledList(user);
    return {200, std::move(out)};
}

// Arms a fault for one account and one method; the request itself is not run here. ArmFromBody
// takes the remaining parameters from the same body, with 500 as the result when the body gives
// none.
HttpAnswer FailReserveRequests(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    const std::string method = RequiredText(body, "method");
    // The names are compared exactly, case included, so a misspelt method is reported to the
    // caller at once.
    if (method != "GetReserveSMS" && method != "GetReserveLMS" && method != "CancelReserveSMS" &&
        method != "CancelReserveLMS")
        throw BadRequest("\"method\" must be GetReserveSMS, GetReserveLMS, CancelReserveSMS or CancelReserveLMS");
    RequestFaults(ctx.storage.Db()).ArmFromBody(user, method, body, 500);
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return {200, std::move(out)};
}

// The memo hangs on an existing call: the call is looked up among this user's own calls, and its
// two numbers are copied into the memo rather than taken from the body.
HttpAnswer AddSharedMemo(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    CallHistoryStore store(ctx.storage.Db());
    // Without "call" in the body this stays 0, and the lookup below is for call 0.
    int64_t callId = 0;
    OptionalInt64(body, "call", callId);
    const auto call = store.FindCall(user, callId);
    if (!call)
        throw NotFound("no call " + std::to_string(callId) + " of \"" + user + "\"");
    MemoRow m;
    OptionalInt64(body, "id", m.id);
    m.callId = call->id;
    m.first = call->caller;
    m.second = call->callee;
    m.title = RequiredText(body, "title");
    OptionalText(body, "memo", m.memo);
    OptionalText(body, "group", m.group);
    OptionalText(body, "progress", m.progress);
    // One reading of the clock serves both fields, so a new memo has equal times; a later change
    // moves only modTime.
    m.insTime = m.modTime = SimNowText();
    // The store's number has to be in m before the event is raised, since the event and the answer
    // both carry it. The event comes after storing, so a client that reacts by reading finds the
    // memo.
    m.id = store.AddMemo(user, m);
    RaiseSyncCallMemo(ctx, user, kSyncMemoAdd, m);
    return Created(m.id);
}

// Serves edit-shared-memo and delete-shared-memo. In their bodies "memo" is the memo's number and
// "text" its text, while in add-shared-memo "memo" is the text.
HttpAnswer ChangeSharedMemo(SimContext &ctx, const Json::Value &body, bool remove)
{
    const std::string user = RequireUser(ctx, body);
    CallHistoryStore store(ctx.storage.Db());
    int64_t id = 0;
    OptionalInt64(body, "memo", id);
    auto m = store.FindMemo(user, id);
    if (!m)
        throw NotFound("no shared memo " + std::to_string(id) + " of \"" + user + "\"");
    // Deleting is settled before "title" is required, because delete-shared-memo has no such
    // parameter. The row was read into m beforehand, so the event can still describe the memo
    // after it is gone.
    if (remove) {
        store.DeleteMemo(user, id);
        RaiseSyncCallMemo(ctx, user, kSyncMemoDelete, *m);
        return Created(id);
    }
    m->title = RequiredText(body, "title");
    // m holds the stored row, so without "text" the old text is written back unchanged, as are the
    // group, the progress and insTime.
    OptionalText(body, "text", m->memo);
    m->modTime = SimNowText();
    store.UpdateMemo(user, *m);
    RaiseSyncCallMemo(ctx, user, kSyncMemoModify, *m);
    return Created(id);
}

// Row i lies one minute before row i - 1, counting months of 28 days so that each date exists. Row
// 0 has 1000000 minutes: month 1 + 24 % 12 = 1, day 1 + 694 % 28 = 23, 10:40, so "2024-01-23
// 10:40:00". Row 32321 steps back past January to "2024-12-28 23:59:00", and the times repeat
// after 483840 rows. i must stay below 1000000 or so to keep the minutes from going negative.
std::string SeedTime(int i)
{
    // A valid time for every row, spread over the days of 2024.
    const int minutes = 1000000 - i;
    char buf[32];
    std::snprintf(buf, sizeof buf, "2024-%02d-%02d %02d:%02d:00", 1 + (minutes / (28 * 24 * 60)) % 12,
                  1 + (minutes / (24 * 60)) % 28, (minutes / 60) % 24, minutes % 60);
    return buf;
}

// Works in two stages: the rows are built in memory, then both lists are stored in one
// transaction. The counts in the answer are those asked for, reached only when everything was
// committed.
HttpAnswer SeedHistory(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireUser(ctx, body);
    int calls = 100000;
    int messages = 100000;
    bool longMessages = false;
    OptionalInt(body, "calls", calls);
    OptionalInt(body, "messages", messages);
    OptionalBool(body, "long", longMessages);
    // The upper limit also serves SeedTime: the last row has i = 999999, which leaves it 1 minute.
    // Zero is allowed and adds no rows of that sort.
    if (calls < 0 || messages < 0 || calls > 1000000 || messages > 1000000)
        throw BadRequest("calls and messages must lie within 0..1000000");
    struct Rows {
        std::vector<CallRow> calls;
        std::vector<MessageRow> messages;
    };
    // Made with the lock let go; stored, and counted, under it.
    ctx.progress.SetTotal(int64_t(calls) + messages);
    // What runs in here must not use ctx or the database, as other requests may be using them
    // meanwhile. It works only on the counts, the flag and its own rows.
    const Rows rows = ctx.Unlocked("seed-history", [&] {
        Rows made;
        made.calls.reserve(static_cast<std::size_t>(calls));
        for (int i = 0; i < calls; ++i) {
            CallRow &r = made.calls.emplace_back();
            r.time = SeedTime(i);
            // Kinds go round 2, 3, 4, 5. Row 0 is outgoing from 0212345678 to 01020000000 with
            // result 200; row 2 is missed, from 01020000002, with 202; row 3 is failed, to
            // 01020000003, with 404.
            r.kind = 2 + i % 4;
            const bool outgoing = r.kind == 2 || r.kind == 5;
            // 5000 different numbers, each of eleven digits. As 5000 is a multiple of 4, a number
            // comes back with the same kind each time.
            const std::string peer = "010" + std::to_string(20000000 + i % 5000);
            r.caller = outgoing ? "0212345678" : peer;
            r.callee = outgoing ? peer : "0212345678";
            r.result = r.kind == 4 ? 202 : (r.kind == 5 ? 404 : 200);
        }
        made.messages.reserve(static_cast<std::size_t>(messages));
        for (int i = 0; i < messages; ++i) {
            MessageRow &r = made.messages.emplace_back();
            r.time = SeedTime(i);
            // Odd rows are sent and even rows received. The peers start at 01030000000, so they
            // never coincide with those of the calls.
            r.kind = i % 2 ? 2 : 3;
            r.status = DefaultMessageStatus(r.kind);
            const std::string peer = "010" + std::to_string(30000000 + i % 5000);
            r.caller = r.kind == 2 ? "0212345678" : peer;
            r.callee = r.kind == 2 ? peer : "0212345678";
            const std::string number = std::to_string(i);
            r.message = "메시지 " + number;
            if (longMessages) {
                // A long message at its 2000 code-page bytes ("메시지 " takes 7).
                const std::size_t rest = kLongMessageBytes - 7 - number.size();
                r.type = 2;
                // One space is added when the rest is odd, which leaves an even count for two-byte
                // characters. For i = 42 the rest is 2000 - 7 - 2 = 1991, so a space goes first
                // and 1990 bytes remain. The number has at most six digits, so the subtraction
                // cannot wrap.
                r.message += std::string(rest % 2, ' ') + KoreanSeedText(rest, i);
            }
        }
        return made;
    });
    CallHistoryStore callStore(ctx.storage.Db());
    MessageHistoryStore messageStore(ctx.storage.Db());
    // Spans both lists, so calls and messages are committed together; it also spares a commit for
    // each row.
    SimTransaction tx(ctx.storage.Db());
    // Passed to both stores, so that one progress count runs on from the calls into the messages,
    // towards the total set above.
    const auto stored = [&ctx] { ctx.progress.Advance(); };
    callStore.AddCalls(user, rows.calls, stored);
    messageStore.AddMany(user, rows.messages, stored);
    tx.Commit();
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    out["calls"] = calls;
    out["messages"] = messages;
    return {200, std::move(out)};
}
} // namespace

// Ties each command's name to its parameters, help text and handler. The defaults told in the help
// are set in the handlers above or in the row types, so a changed default has to be changed in
// both places. The two memo commands use small lambdas to fix the remove flag of ChangeSharedMemo.
std::vector<AdminCommand> HistoryAdminCommands()
{
    using K = ParamKind;
    const AdminParam user{"user", K::Text, true, "account identifier"};
    // Describes what AbsentFlag does; shared by add-call and add-message, the two commands that
    // call it.
    const AdminParam absent{"absent", K::Bool, false, "in the absence list (default: when the account is logged out)"};
    return {
        {"add-call",
         {user,
          {"caller", K::Text, true, "calling number"},
          {"callee", K::Text, true, "called number"},
          {"kind", K::Int, false, "2 outgoing, 3 incoming (default), 4 missed, 5 failed"},
          {"result", K::Int, false, "the call's result code (default 200)"},
          {"time", K::Text, false, "YYYY-MM-DD HH:MM:SS (default now)"},
          {"recorded", K::Int, false, "1 when the call has a recording"},
          {"aiRecord", K::Int, false, "1 when the recording was transcribed"},
          {"callerInfoName", K::Text, false, "the caller-information name of the number"},
          {"spamDesc", K::Text, false, "the caller-information spam description"},
          {"spamCount", K::Int, false, "the number of spam reports"},
          {"id", K::Int64, false, "the call's number (default: the next)"},
          absent},
         "add a call to the account's call history; answers its number",
         AddCall},
        {"add-message",
         {user,
          {"caller", K::Text, true, "sending number"},
          {"callee", K::Text, true, "receiving number"},
          {"kind", K::Int, false, "2 sent, 3 received (default), 5 failed, 6 scheduled"},
          {"type", K::Int, false, "1 short (default), 2 long or multimedia"},
          {"message", K::Text, false, "the text"},
          {"time", K::Text, false, "YYYY-MM-DD HH:MM:SS (default now)"},
          {"reserve", K::Text, false, "scheduled sending time"},
          {"groupNo", K::Int64, false, "the group of a scheduled short message"},
          {"result", K::Text, false, "result text"},
          {"status", K::Int, false, "status (default by kind: 1200 received, 2900 scheduled, else 2200)"},
          {"block", K::Int, false, "1 or 2: the service blocked it"},
          {"pictures", K::Int, false, "attached pictures, 0 to 3"},
          {"smsNo", K::Int64, false, "the message's number (default: the next); replaces one of that number"},
          absent},
         "add a message to the account's messages; answers its number",
         AddMessage},
        {"reserved-messages",
         {user},
         "list the account's scheduled messages (id, caller, callee, type, group, reserve, message)",
         ReservedMessages},
        {"fail-reserve-requests",
         {user,
          {"method", K::Text, true, "GetReserveSMS, GetReserveLMS, CancelReserveSMS or CancelReserveLMS"},
          {"result", K::Int, false, "what the failing requests answer (default 500; a read answers null)"},
          {"count", K::Int, false, "how many of the method's next requests fail (default 1; 0 none)"},
          {"after", K::Int, false, "let this many go through first (default 0)"}},
         "make the account's next reads or cancels of reserved messages fail",
         FailReserveRequests},
        {"add-shared-memo",
         {user,
          {"call", K::Int64, true, "the call's number"},
          {"title", K::Text, true, "memo title"},
          {"memo", K::Text, false, "memo text"},
          {"group", K::Text, false, "memo group"},
          {"progress", K::Text, false, "progress status"},
          {"id", K::Int64, false, "the memo's number (default: the next)"}},
         "add a shared call memo as another user of the account would (SyncCallMemo add to the logged-in client)",
         AddSharedMemo},
        {"edit-shared-memo",
         {user,
          {"memo", K::Int64, true, "the memo's number"},
          {"title", K::Text, true, "new title"},
          {"text", K::Text, false, "new memo text (default: unchanged)"}},
         "change a shared call memo's title (and text) as another user would (SyncCallMemo modify)",
         [](SimContext &ctx, const Json::Value &body) { return ChangeSharedMemo(ctx, body, false); }},
        {"delete-shared-memo",
         {user, {"memo", K::Int64, true, "the memo's number"}},
         "delete a shared call memo as another user would (SyncCallMemo delete)",
         [](SimContext &ctx, const Json::Value &body) { return ChangeSharedMemo(ctx, body, true); }},
        {"seed-history",
         {user,
          {"calls", K::Int, false, "calls to add (default 100000)"},
          {"messages", K::Int, false, "messages to add (default 100000)"},
          {"long", K::Bool, false, "each message a long one of 2000 bytes (default false)"}},
         "add a large call and message history (for benchmarks)",
         SeedHistory},
    };
}

} // namespace hvsim
