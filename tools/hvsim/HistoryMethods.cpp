/*
 * Answers a client's requests about its account's calls, messages and shared call memos.
 * RegisterHistoryMethods enters the handlers in the method table; each goes through ForAccount,
 * which turns the client id into the logged-in account, and then asks a store opened on the
 * simulator's database. CreateHistoryTables has to have made the tables by then. A changed memo is
 * stored first and then announced through RaiseSyncCallMemo, which the admin commands share.
 */
#include "HistoryMethods.h"

#include "MessageHistory.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "WireJson.h"

#include <ctime>

namespace hvsim {

namespace {
// The service's answers to requests about a record it does not hold.
constexpr int kNoSuchRecord = 0;
constexpr int kBadRequest = 400;

// Record numbers arrive as text. One that does not parse becomes 0 and is looked up as such, so
// the handlers need no error path of their own for it.
int64_t NumberArg(const CallRequest &req, unsigned index)
{
    int64_t n = 0;
    return ParseInt64(req.Text(index), n) ? n : 0;
}

// Runs the handler for the logged-in account; without a login the data
// methods answer nothing with lastResult 2000.
template <class Fn> CallResult ForAccount(SimContext &ctx, const CallRequest &req, Json::Value none, Fn fn)
{
    // The caller picks `none` to suit the method's answer: null for lists and records, 0 for
    // counts, an empty text for NewCallMemo, and the code itself for edits and deletions. fn is
    // not run without a login.
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return {std::move(none), kNotLoggedIn};
    return fn(*account);
}

CallResult GetAbsenceCallList(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        return CallResult{CallHistoryStore(ctx.storage.Db()).TakeAbsentCalls(a), kResultOk};
    });
}

CallResult GetAbsenceSmsList(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        return CallResult{MessageHistoryStore(ctx.storage.Db()).TakeAbsent(a), kResultOk};
    });
}

// Answers the new memo's number as text. A failure shows as "0" with the reason in lastResult,
// whereas EditCallMemo and DelCallMemo put their code in the value and leave lastResult at
// kResultOk.
CallResult NewCallMemo(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(""), [&](const std::string &a) {
        // Private memos are the client's own; the service keeps shared ones.
        if (req.Long(0) != 2)
            return CallResult{Json::Value("0"), kBadRequest};
        CallHistoryStore store(ctx.storage.Db());
        const auto call = store.FindCall(a, NumberArg(req, 1));
        if (!call)
            return CallResult{Json::Value("0"), kNoSuchRecord};
        MemoRow m;
        // The call's number and both phone numbers come from the stored call, so the memo matches
        // it whatever the client believes.
        m.callId = call->id;
        m.first = call->caller;
        m.second = call->callee;
        m.title = req.Text(2);
        m.group = req.Text(3);
        m.progress = req.Text(4);
        m.memo = req.Text(5);
        m.insTime = m.modTime = SimNowText();
        // Set before the event and the answer, which both carry the number.
        m.id = store.AddMemo(a, m);
        RaiseSyncCallMemo(ctx, a, kSyncMemoAdd, m);
        return CallResult{Json::Value(std::to_string(m.id)), kResultOk};
    });
}

// Takes the same six arguments as NewCallMemo, but the second is the memo's number here, not the
// call's. The first is not looked at.
CallResult EditCallMemo(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(kNotLoggedIn), [&](const std::string &a) {
        CallHistoryStore store(ctx.storage.Db());
        auto m = store.FindMemo(a, NumberArg(req, 1));
        if (!m)
            return CallResult{Json::Value(kNoSuchRecord), kResultOk};
        // All four texts are replaced, so an argument left empty empties its field. The call, its
        // phone numbers and insTime stay as stored.
        m->title = req.Text(2);
        m->group = req.Text(3);
        m->progress = req.Text(4);
        m->memo = req.Text(5);
        m->modTime = SimNowText();
        store.UpdateMemo(a, *m);
        RaiseSyncCallMemo(ctx, a, kSyncMemoModify, *m);
        return CallResult{Json::Value(kResultOk), kResultOk};
    });
}

CallResult DelCallMemo(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(kNotLoggedIn), [&](const std::string &a) {
        CallHistoryStore store(ctx.storage.Db());
        // The memo is read before it is deleted, both to tell an unknown number and because the
        // event has to describe what was removed.
        const auto m = store.FindMemo(a, NumberArg(req, 1));
        if (!m)
            return CallResult{Json::Value(kNoSuchRecord), kResultOk};
        store.DeleteMemo(a, m->id);
        RaiseSyncCallMemo(ctx, a, kSyncMemoDelete, *m);
        return CallResult{Json::Value(kResultOk), kResultOk};
    });
}

// The list methods' pages may hold a whole history of 30000 rows.
CallResult GetCallList(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        // The query must use the db handed to the lambda and not ctx.storage.Db(), since it runs
        // with the simulator's lock let go so that a long page does not hold up other requests.
        return ReadUnlocked(ctx, "GetCallList", [&](CppSQLite3DB &db) {
            return CallResult{CallHistoryStore(db).CallPage(a, req.Long(0), req.Long(1), req.Long(2)), kResultOk};
        });
    });
}

CallResult GetCallCount(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(0), [&](const std::string &a) {
        return CallResult{CallHistoryStore(ctx.storage.Db()).CountCalls(a, req.Long(0)), kResultOk};
    });
}

CallResult GetSmsCount(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(0), [&](const std::string &a) {
        return CallResult{MessageHistoryStore(ctx.storage.Db()).Count(a, req.Long(0)), kResultOk};
    });
}

// An unknown call is no error: the value is null and lastResult stays kResultOk, which is what
// sets it apart from a missing login.
CallResult GetCall(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        const auto call = CallHistoryStore(ctx.storage.Db()).FindCall(a, NumberArg(req, 0));
        if (!call)
            return CallResult{Json::Value(), kResultOk};
        return CallResult{CallHistoryStore::CallToHvd(*call), kResultOk};
    });
}

CallResult GetCallMemoList(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        // Kinds other than 2 answer an empty list, not null, so the client can tell "no shared
        // memos here" from "not logged in".
        if (req.Long(0) != 2)
            return CallResult{Json::Value(Json::arrayValue), kResultOk};
        return ReadUnlocked(ctx, "GetCallMemoList", [&](CppSQLite3DB &db) {
            return CallResult{CallHistoryStore(db).MemoPage(a, req.Long(1), req.Long(2)), kResultOk};
        });
    });
}

CallResult GetCallMemoCount(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(0), [&](const std::string &a) {
        // Other kinds count 0, as does a missing login; only lastResult tells the two apart.
        return CallResult{req.Long(0) == 2 ? CallHistoryStore(ctx.storage.Db()).CountMemos(a) : 0, kResultOk};
    });
}

// Looks the memo up by the second argument alone; the kind in the first makes no difference.
CallResult GetCallMemo(SimContext &ctx, const CallRequest &req)
{
    return ForAccount(ctx, req, Json::Value(), [&](const std::string &a) {
        const auto m = CallHistoryStore(ctx.storage.Db()).FindMemo(a, NumberArg(req, 1));
        if (!m)
            return CallResult{Json::Value(), kResultOk};
        return CallResult{CallHistoryStore::MemoToHvd(*m), kResultOk};
    });
}

// 200 when the record was there, kNoSuchRecord otherwise.
template <class Fn> CallResult DeleteAnswer(SimContext &ctx, const CallRequest &req, Fn fn)
{
    // fn gets the account and the parsed number and tells whether there was a record. Deleting an
    // unknown call thus answers value 0 with lastResult kResultOk, and without a login the value
    // is 2000 as well as lastResult.
    return ForAccount(ctx, req, Json::Value(kNotLoggedIn), [&](const std::string &a) {
        return CallResult{Json::Value(fn(a, NumberArg(req, 0)) ? kResultOk : kNoSuchRecord), kResultOk};
    });
}

CallResult DelSms(SimContext &ctx, const CallRequest &req)
{
    return DeleteAnswer(ctx, req, [&](const std::string &a, int64_t id) {
        return MessageHistoryStore(ctx.storage.Db()).Delete(a, id);
    });
}

CallResult DelCall(SimContext &ctx, const CallRequest &req)
{
    return DeleteAnswer(ctx, req, [&](const std::string &a, int64_t id) {
        return CallHistoryStore(ctx.storage.Db()).DeleteCall(a, id);
    });
}

// The number is that of the call whose recording is to be cleared, as in DelCall.
CallResult DelRecord(SimContext &ctx, const CallRequest &req)
{
    return DeleteAnswer(ctx, req, [&](const std::string &a, int64_t id) {
        return CallHistoryStore(ctx.storage.Db()).ClearRecording(a, id);
    });
}

} // namespace

// Both stores use the same database; this has to run before a handler or an admin command reads or
// adds a row.
void CreateHistoryTables(SimContext &ctx)
{
    CallHistoryStore(ctx.storage.Db()).CreateTables();
    MessageHistoryStore(ctx.storage.Db()).CreateTables();
}

void RegisterHistoryMethods(MethodTable &table)
{
    using K = ArgKind;
    // The kinds have to agree, place by place, with how the handlers read them: Short and Long
    // through req.Long, Text through req.Text or NumberArg. A change to one of these lists
    // therefore means a change to the indexes in its handler.
    const std::vector<ArgKind> memoArgs{K::Short, K::Text, K::Text, K::Text, K::Text, K::Text};
    table.Add({"GetAbsenceCallList", 7, {}, GetAbsenceCallList});
    table.Add({"GetAbsenceSmsList", 8, {}, GetAbsenceSmsList});
    table.Add({"NewCallMemo", 18, memoArgs, NewCallMemo});
    table.Add({"EditCallMemo", 19, memoArgs, EditCallMemo});
    table.Add({"DelCallMemo", 20, {K::Short, K::Text}, DelCallMemo});
    table.Add({"GetCallList", 34, {K::Short, K::Long, K::Long}, GetCallList});
    table.Add({"GetCallCount", 36, {K::Short}, GetCallCount});
    table.Add({"GetSmsCount", 37, {K::Short}, GetSmsCount});
    table.Add({"GetCall", 38, {K::Text}, GetCall});
    table.Add({"GetCallMemoList", 40, {K::Short, K::Long, K::Long}, GetCallMemoList});
    table.Add({"GetCallMemoCount", 41, {K::Short}, GetCallMemoCount});
    table.Add({"GetCallMemo", 42, {K::Short, K::Text}, GetCallMemo});
    table.Add({"DelSms", 46, {K::Text}, DelSms});
    table.Add({"DelCall", 47, {K::Text}, DelCall});
    table.Add({"DelRecord", 107, {K::Text}, DelRecord});
}

// Tells the client logged in to the account what became of a memo; mode says whether it was added,
// changed or deleted. With nobody logged in nothing is queued, and the change is found only in the
// store.
void RaiseSyncCallMemo(SimContext &ctx, const std::string &account, int mode, const MemoRow &m)
{
    const auto client = ctx.sessions.ClientOf(account);
    if (!client)
        return;
    Json::Value args(Json::arrayValue);
    args.append(mode);
    // The same 2 by which NewCallMemo and the memo lists know a shared memo. The order of these
    // twelve values is the event's parameter list, so they cannot be rearranged.
    args.append(2);
    args.append(std::to_string(m.id));
    args.append(std::to_string(m.callId));
    args.append(m.first);
    args.append(m.second);
    args.append(m.title);
    args.append(m.group);
    args.append(m.progress);
    args.append(m.memo);
    args.append(m.insTime);
    args.append(m.modTime);
    ctx.events.Push(*client, kEventSyncCallMemo, kDispidSyncCallMemo, std::move(args));
}

} // namespace hvsim
