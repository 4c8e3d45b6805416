/*
 * Serves the clients' requests on line states, blocked numbers and the forced end of calls, with
 * the admin commands that set these up or make them fail. Client requests pass through LoggedIn,
 * and those on a forced end also through ForCallTerm, which finds the live timer. A timer is a
 * sim_call_term row: ArmCallTermOnAnswer creates it, extending moves its times, and cancelling or
 * ending removes it. DueCallTerms finds the rows whose notice or end has come; its caller has to
 * mark or drop them, or they are found again.
 */
#include "CallSettings.h"

#include "BlockLists.h"
#include "CallEventsAdmin.h"
#include "CallHistory.h"
#include "HttpAnswer.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

#include <algorithm>
#include <array>

namespace hvsim {

namespace {

constexpr int kBadSetting = 4111;
constexpr int kNoCallHistory = 300;
constexpr int kNoForcedEnd = 301;
constexpr int kBadArgument = 400;
// Sent for a cancelled forced end too, then with both times at -1.
constexpr const char *kEventV2Extend = "V2CallTerminateExtend";
constexpr int kDispidV2Extend = 29;
constexpr const char *kEventV2Terminate = "V2CallTerminate";
constexpr int kDispidV2Terminate = 28;
// The extensions the service offers, in seconds.
constexpr std::array kExtensions{300, 600, 900};
// How long a forced-ended call lasted, as its end event reports it.
constexpr int kForcedEndSeconds = 60;

// False for empty text, so a caller that allows an empty number has to test for that first.
bool AllDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Keeps the order and JSON types of the values, which an event's receiver reads by position.
Json::Value Args(std::initializer_list<Json::Value> values)
{
    Json::Value args(Json::arrayValue);
    for (const Json::Value &v : values)
        args.append(v);
    return args;
}

// Both times are seconds counted from the call's answer, not from now; -1 in both tells the client
// that no forced end is left.
Json::Value EndTimes(int execTime, int notiTime)
{
    Json::Value props(Json::objectValue);
    props["exec_time"] = execTime;
    props["noti_time"] = notiTime;
    return ResultObject("HVDValueData", std::move(props));
}

// Gives the code both as the value returned to the client and as the call's result code.
CallResult Answer(int code)
{
    return {Json::Value(code), code};
}

// Runs fn with the account of the request's session, or answers kNotLoggedIn without running it,
// so that fn needs no login check of its own.
template <class Fn> CallResult LoggedIn(SimContext &ctx, const CallRequest &req, Fn fn)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return Answer(kNotLoggedIn);
    return fn(*account);
}

// An armed fault is used up before the arguments are looked at, so even a bad request consumes
// one. After that an unknown line is refused before a bad state, and a bad state before a bad
// forwarding number.
CallResult SetLineState(SimContext &ctx, const CallRequest &req)
{
    return LoggedIn(ctx, req, [&](const std::string &a) {
        if (CallSettingsStore(ctx.storage.Db()).TakeFault(a))
            return Answer(kSettingsNetworkError);
        const std::string number = req.Text(0);
        const int state = req.Long(1);
        std::string forward = req.Text(2);
        std::optional<LineRecord> found;
        for (const LineRecord &line : ctx.lines.ForAccount(a))
            if (!found && (line.strUserPhone == number || line.strHVPhone == number))
                found = line;
        if (!found)
            return Answer(kNoSuchLine);
        if (state < 0 || state > 3)
            return Answer(kBadSetting);
        // States 1 and 2 need a number to forward to, of 9 to 11 digits: an 8-digit number or one
        // with dashes answers 4111.
        const bool forwarding = state == 1 || state == 2;
        if (forwarding && (!AllDigits(forward) || forward.size() < 9 || forward.size() > 11))
            return Answer(kBadSetting);
        // The other states keep the number the line forwards to.
        if (!forwarding)
            forward = found->strForwardPhone;
        return Answer(ctx.lines.SetState(a, number, state, forward) ? kResultOk : kNoSuchLine);
    });
}

// The arguments are kind, mode, line and number, in that order. Line and permission are checked
// before the number, so a malformed number on an unknown line answers kCallBlockNotPermitted, not
// 400.
CallResult SetBlockList(SimContext &ctx, const CallRequest &req)
{
    return LoggedIn(ctx, req, [&](const std::string &a) {
        CallSettingsStore settings(ctx.storage.Db());
        if (settings.TakeFault(a))
            return Answer(kSettingsNetworkError);
        const std::string line = req.Text(2);
        const std::string number = req.Text(3);
        bool accountLine = false;
        // Compares the user number alone, whereas SetLineState also accepts a line's other number.
        for (const LineRecord &l : ctx.lines.ForAccount(a))
            accountLine |= l.strUserPhone == line;
        // The denial applies to kind 1, calls; kind 2 is still accepted on a denied line.
        if (!accountLine || (req.Long(0) == 1 && settings.IsCallBlockDenied(a, line)))
            return Answer(kCallBlockNotPermitted);
        if (!AllDigits(number) || (req.Long(0) != 1 && req.Long(0) != 2) || (req.Long(1) != 1 && req.Long(1) != 2))
            return Answer(kBadArgument);
        // A number listed already stays listed: the request is done.
        BlockListStore(ctx.storage.Db()).Add(a, line, req.Long(0), req.Long(1), number);
        return Answer(kResultOk);
    });
}

// The live call with forced end that a call request names, or the code
// that refuses the request.
template <class Fn> CallResult ForCallTerm(SimContext &ctx, const CallRequest &req, Fn fn)
{
    return LoggedIn(ctx, req, [&](const std::string &a) {
        CallSettingsStore settings(ctx.storage.Db());
        // Comes before the arguments are checked and has its own code, so the same armed fault
        // shows differently here than in the settings requests.
        if (settings.TakeFault(a))
            return Answer(kCallEndNetworkError);
        int64_t callNo = 0;
        if (!ParseInt64(req.Text(0), callNo) || callNo <= 0 || (req.Long(2) != 1 && req.Long(2) != 2))
            return Answer(kBadArgument);
        // Checked before the timer, so that the client can tell a call the account does not have
        // (300) from one without a running forced end (301).
        if (!CallHistoryStore(ctx.storage.Db()).FindCall(a, callNo))
            return Answer(kNoCallHistory);
        // A copy of the row, so fn can still use it after dropping the timer from the table.
        const std::optional<CallTermRow> term = settings.FindCallTerm(a, callNo);
        if (!term)
            return Answer(kNoForcedEnd);
        return fn(a, settings, *term);
    });
}

// Does nothing when the account has no logged-in client; the change that led to the event stands
// all the same.
void PushToClient(SimContext &ctx, const std::string &account, const char *name, int dispid, Json::Value args)
{
    if (const auto client = ctx.sessions.ClientOf(account))
        ctx.events.Push(*client, name, dispid, std::move(args));
}

// Moves end and notice by the same amount: an end at 600 and a notice at 570, extended by 300,
// become 900 and 870. Extensions add up, as each starts from the stored times.
CallResult CallExtend(SimContext &ctx, const CallRequest &req)
{
    return ForCallTerm(ctx, req, [&](const std::string &a, CallSettingsStore &settings, const CallTermRow &term) {
        const int seconds = req.Long(3);
        // Lengths outside the offered list are refused, which also keeps 0 and negative values
        // from shortening the call.
        if (std::find(kExtensions.begin(), kExtensions.end(), seconds) == kExtensions.end())
            return Answer(kBadArgument);
        const int execTime = term.execTime + seconds;
        const int notiTime = term.notiTime + seconds;
        // Given the end time alone; the store shifts the notice by the same difference, so the
        // table matches the times sent below.
        settings.SetCallTermExec(a, term.callNo, execTime);
        PushToClient(ctx, a, kEventV2Extend, kDispidV2Extend,
                     Args({std::to_string(term.callNo), term.callId, kResultOk, EndTimes(execTime, notiTime)}));
        return Answer(kResultOk);
    });
}

// Removes the timer while the call goes on, so no CallTerminate is pushed. A repeated request
// finds no timer and answers 301.
CallResult CallTerminateCancel(SimContext &ctx, const CallRequest &req)
{
    return ForCallTerm(ctx, req, [&](const std::string &a, CallSettingsStore &settings, const CallTermRow &term) {
        settings.DropCallTerm(a, term.callNo);
        PushToClient(ctx, a, kEventV2Extend, kDispidV2Extend,
                     Args({std::to_string(term.callNo), term.callId, kResultOk, EndTimes(-1, -1)}));
        return Answer(kResultOk);
    });
}

// Ends the call at once. An empty announcement id means none; any other must be among those of the
// call's line, and a line whose list cannot be had refuses every id.
CallResult CallForceEnd(SimContext &ctx, const CallRequest &req)
{
    return ForCallTerm(ctx, req, [&](const std::string &a, CallSettingsStore &, const CallTermRow &term) {
        const std::string mentId = req.Text(3);
        if (!mentId.empty()) {
            const auto ments = ctx.lines.Ments(a, term.line);
            const bool known = ments && std::any_of(ments->begin(), ments->end(),
                                                    [&](const CallTermMent &m) { return m.id == mentId; });
            if (!known)
                return Answer(kBadArgument);
        }
        // Reports the fixed 60 seconds, however long the timer has really run.
        EndCallTerm(ctx, a, term, kForcedEndSeconds);
        return Answer(kResultOk);
    });
}

// Every admin handler here calls this before it changes anything, so an unknown account answers as
// not found and leaves no trace.
std::string RequireAccount(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    return user;
}

Json::Value Ok()
{
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return out;
}

// Sets the times for calls answered from now on. A timer already running has its own copy of the
// times in sim_call_term, which this does not touch.
HttpAnswer SetForceEnd(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    const std::string line = RequiredText(body, "line");
    int seconds = 0;
    OptionalInt(body, "seconds", seconds);
    // The default notice is 30 seconds before the end: 120 seconds give 90, while 20 seconds leave
    // no room and give 0.
    int notice = seconds > 30 ? seconds - 30 : 0;
    OptionalInt(body, "notice", notice);
    if (seconds < 0 || notice < 0 || notice > seconds)
        throw BadRequest("\"seconds\" must be 0 or more and \"notice\" at most \"seconds\"");
    if (!ctx.lines.SetCallTerm(user, line, seconds, notice))
        throw NotFound("\"" + line + "\" is not a line of \"" + user + "\"");
    return {200, Ok()};
}

// Sets the number of failures instead of adding to it: arming 3 and then 1 leaves 1, and 0
// withdraws them all.
HttpAnswer FailNextSettings(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    int count = 1;
    OptionalInt(body, "count", count);
    if (count < 0)
        throw BadRequest("\"count\" must be 0 or more");
    CallSettingsStore(ctx.storage.Db()).ArmFault(user, count);
    return {200, Ok()};
}

// The line has to be given as its user number, since SetBlockList looks up the denial by that
// text.
HttpAnswer DenyCallBlock(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    const std::string line = RequiredText(body, "line");
    bool denied = true;
    OptionalBool(body, "denied", denied);
    CallSettingsStore(ctx.storage.Db()).SetCallBlockDenied(user, line, denied);
    return {200, Ok()};
}

// Needs no session and uses up no armed fault. Unlike the client's request it accepts state 5,
// does not demand a number for states 1 and 2, and passes an empty number on instead of keeping
// the line's current one.
HttpAnswer SetLineStateAdmin(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    const std::string line = RequiredText(body, "line");
    int state = 0;
    OptionalInt(body, "state", state);
    std::string forward;
    OptionalText(body, "forward", forward);
    if (state < 0 || state > 5 || state == 4)
        throw BadRequest("\"state\" must be 0, 1, 2, 3 or 5");
    if (!forward.empty() && !AllDigits(forward))
        throw BadRequest("\"forward\" must be digits");
    if (!ctx.lines.SetState(user, line, state, forward))
        throw NotFound("\"" + line + "\" is not a line of \"" + user + "\"");
    return {200, Ok()};
}

// Pushes the notice right away, whatever the timer says. It does not mark the notice as sent, so
// the timer's own notice can still come due.
HttpAnswer CallEndNotice(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    int64_t callNo = 0;
    if (!OptionalInt64(body, "id", callNo))
        throw BadRequest("\"id\" is required");
    const std::optional<CallTermRow> term = CallSettingsStore(ctx.storage.Db()).FindCallTerm(user, callNo);
    if (!term)
        throw NotFound("call " + std::to_string(callNo) + " has no forced end running");
    Json::Value out = Ok();
    // 0 when the account is logged out; the command still succeeds.
    out["events"] = RaiseCallEndNotice(ctx, user, *term) ? 1 : 0;
    return {200, out};
}

// A sim_call_term row read as call_no, call_id, line, exec_time,
// noti_time, answered_ms, notice_sent.
CallTermRow CallTermFrom(CppSQLite3Query &q)
{
    // The order must match the SELECT lists of FindCallTerm and DueCallTerms; the latter adds the
    // account behind these, at index 7.
    return CallTermRow{q.getInt64Field(0), q.getStringField(1), q.getStringField(2), q.getIntField(3),
                       q.getIntField(4),   q.getInt64Field(5),  q.getIntField(6) != 0};
}

} // namespace

void CallSettingsStore::CreateTables()
{
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_settings_faults ("
                 " account TEXT PRIMARY KEY REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " pending INTEGER NOT NULL)");
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_call_block_denied ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " line TEXT NOT NULL, PRIMARY KEY (account, line))");
    // A file from before the running timer has no answer times; its live
    // calls cannot be timed, so they go.
    const auto count = [this](const char *sql) { return m_db.execQuery(sql).getInt64Field(0); };
    // The second count is also 0 when there is no table at all, so the first one is needed to tell
    // an old table from a new file.
    const bool untimed =
        count("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'sim_call_term'") > 0 &&
        count("SELECT COUNT(*) FROM pragma_table_info('sim_call_term') WHERE name = 'answered_ms'") == 0;
    if (untimed)
        m_db.execDML("DROP TABLE sim_call_term");
    // Runs after the drop, because IF NOT EXISTS would leave an old table without its new columns.
    // Times are kept in seconds but answered_ms in milliseconds, and the key allows one timer per
    // call.
    m_db.execDML("CREATE TABLE IF NOT EXISTS sim_call_term ("
                 " account TEXT NOT NULL REFERENCES accounts(identifier) ON DELETE CASCADE,"
                 " call_no INTEGER NOT NULL, call_id TEXT NOT NULL, line TEXT NOT NULL,"
                 " exec_time INTEGER NOT NULL, noti_time INTEGER NOT NULL,"
                 " answered_ms INTEGER NOT NULL, notice_sent INTEGER NOT NULL,"
                 " PRIMARY KEY (account, call_no))");
}

// The account is the primary key, so arming again replaces the earlier count.
void CallSettingsStore::ArmFault(const std::string &account, int count)
{
    CppSQLite3Statement st =
        m_db.compileStatement("INSERT OR REPLACE INTO sim_settings_faults (account, pending) VALUES (?, ?)");
    st.bind(1, account);
    st.bind(2, count);
    st.execDML();
}

// Tests and decrements in one statement, so the count cannot fall below 0. With 2 pending, two
// requests get true and the third gets false; an account without a row gets false as well.
bool CallSettingsStore::TakeFault(const std::string &account)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE sim_settings_faults SET pending = pending - 1 WHERE account = ? AND pending > 0");
    st.bind(1, account);
    return st.execDML() > 0;
}

// Both statements take account and line in the same places, so the binds serve either. Denying
// twice or allowing a line that was not denied changes nothing.
void CallSettingsStore::SetCallBlockDenied(const std::string &account, const std::string &line, bool denied)
{
    CppSQLite3Statement st = m_db.compileStatement(
        denied ? "INSERT OR IGNORE INTO sim_call_block_denied (account, line) VALUES (?, ?)"
               : "DELETE FROM sim_call_block_denied WHERE account = ? AND line = ?");
    st.bind(1, account);
    st.bind(2, line);
    st.execDML();
}

bool CallSettingsStore::IsCallBlockDenied(const std::string &account, const std::string &line)
{
    CppSQLite3Statement st =
        m_db.compileStatement("SELECT 1 FROM sim_call_block_denied WHERE account = ? AND line = ?");
    st.bind(1, account);
    st.bind(2, line);
    return !st.execQuery().eof();
}

// Replaces a timer the call already has, so reporting the answer again starts the count afresh
// from the new answer time.
void CallSettingsStore::ArmCallTerm(const std::string &account, const CallTermRow &row)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "INSERT OR REPLACE INTO sim_call_term"
        " (account, call_no, call_id, line, exec_time, noti_time, answered_ms, notice_sent)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    st.bind(1, account);
    st.bind(2, row.callNo);
    st.bind(3, row.callId);
    st.bind(4, row.line);
    st.bind(5, row.execTime);
    st.bind(6, row.notiTime);
    st.bind(7, row.answeredMs);
    st.bind(8, row.noticeSent ? 1 : 0);
    st.execDML();
}

// Empty once the timer was dropped, and also for a call that was answered without a forced end.
std::optional<CallTermRow> CallSettingsStore::FindCallTerm(const std::string &account, int64_t callNo)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT call_no, call_id, line, exec_time, noti_time, answered_ms, notice_sent FROM sim_call_term"
        " WHERE account = ? AND call_no = ?");
    st.bind(1, account);
    st.bind(2, callNo);
    CppSQLite3Query q = st.execQuery();
    if (q.eof())
        return std::nullopt;
    return CallTermFrom(q);
}

// SQLite computes all new values from the old row, so exec_time inside the first expression is
// still the former end: from 600 and 570, a new end of 900 gives a notice at 570 + (900 - 600) =
// 870. Clearing notice_sent lets the notice come again before the new end.
void CallSettingsStore::SetCallTermExec(const std::string &account, int64_t callNo, int execTime)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "UPDATE sim_call_term SET noti_time = noti_time + (? - exec_time), exec_time = ?, notice_sent = 0"
        " WHERE account = ? AND call_no = ?");
    st.bind(1, execTime);
    st.bind(2, execTime);
    st.bind(3, account);
    st.bind(4, callNo);
    st.execDML();
}

// Without this mark DueCallTerms would return the call on every poll between its notice and its
// end.
void CallSettingsStore::MarkCallTermNoticeSent(const std::string &account, int64_t callNo)
{
    CppSQLite3Statement st =
        m_db.compileStatement("UPDATE sim_call_term SET notice_sent = 1 WHERE account = ? AND call_no = ?");
    st.bind(1, account);
    st.bind(2, callNo);
    st.execDML();
}

// With an answer at 1000000 ms, a notice at 30 and an end at 60 seconds, the row is due from
// 1030000 until marked, and again from 1060000 until dropped. The result does not say which of the
// two has come; the caller compares the times.
std::vector<AccountCallTerm> CallSettingsStore::DueCallTerms(int64_t nowMs)
{
    CppSQLite3Statement st = m_db.compileStatement(
        "SELECT call_no, call_id, line, exec_time, noti_time, answered_ms, notice_sent, account FROM sim_call_term"
        " WHERE answered_ms + exec_time * 1000 <= ? OR (notice_sent = 0 AND answered_ms + noti_time * 1000 <= ?)"
        " ORDER BY answered_ms, call_no");
    st.bind(1, nowMs);
    st.bind(2, nowMs);
    std::vector<AccountCallTerm> due;
    for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
        due.push_back({q.getStringField(7), CallTermFrom(q)});
    return due;
}

// Quietly does nothing when there is no such timer, so callers need not look first.
void CallSettingsStore::DropCallTerm(const std::string &account, int64_t callNo)
{
    CppSQLite3Statement st = m_db.compileStatement("DELETE FROM sim_call_term WHERE account = ? AND call_no = ?");
    st.bind(1, account);
    st.bind(2, callNo);
    st.execDML();
}

// Reports whether a client was there to get the notice. Marking it as sent is left to the caller.
bool RaiseCallEndNotice(SimContext &ctx, const std::string &account, const CallTermRow &term)
{
    const auto client = ctx.sessions.ClientOf(account);
    if (client)
        ctx.events.Push(*client, kEventV2Terminate, kDispidV2Terminate,
                        Args({std::to_string(term.callNo), term.callId, EndTimes(term.execTime, term.notiTime)}));
    return client.has_value();
}

// Drops the timer before telling the client, so that the call cannot come due a second time. The
// call's row in the history stays unchanged.
void EndCallTerm(SimContext &ctx, const std::string &account, const CallTermRow &term, int callSeconds)
{
    CallSettingsStore(ctx.storage.Db()).DropCallTerm(account, term.callNo);
    PushToClient(ctx, account, kEventCallTerminate, kDispidCallTerminate,
                 Args({std::to_string(term.callNo), 1, callSeconds}));
}

void ArmCallTermOnAnswer(SimContext &ctx, const std::string &account, int64_t callNo, const std::string &callId,
                         const std::string &lineNumber)
{
    for (const LineRecord &line : ctx.lines.ForAccount(account)) {
        if (line.strUserPhone != lineNumber && line.strHVPhone != lineNumber)
            continue;
        // Both switches must be 1 and the end time above 0; a line set to 0 seconds therefore
        // starts no timer.
        if (line.nCallTermEnable == 1 && line.nCallTermEnableInc == 1 && line.nCallTermExecTime > 0)
            CallSettingsStore(ctx.storage.Db())
                .ArmCallTerm(account, {callNo, callId, line.strUserPhone, line.nCallTermExecTime,
                                       line.nCallTermNotiTime, ctx.nowMs(),
                                       // a line without a notice time warns of nothing
                                       line.nCallTermNotiTime < 0});
        // The first line with the number decides, even when it has no forced end. The timer above
        // is stored under the line's user number, whichever of the two matched, and CallForceEnd
        // later looks up announcements by it.
        return;
    }
}

// The listed argument kinds are in the order in which the handlers read them by index:
// SetBlockList's Long(0), Long(1), Text(2) and Text(3) follow its Short, Short, Text, Text.
void RegisterCallSettingsMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"SetLineState", 78, {K::Text, K::Short, K::Text}, SetLineState});
    table.Add({"SetBlockList", 115, {K::Short, K::Short, K::Text, K::Text}, SetBlockList});
    table.Add({"CallExtend", 128, {K::Text, K::Text, K::Short, K::Short}, CallExtend});
    table.Add({"CallTerminateCancel", 129, {K::Text, K::Text, K::Short}, CallTerminateCancel});
    table.Add({"CallForceEnd", 130, {K::Text, K::Text, K::Short, K::Text}, CallForceEnd});
}

// Ties each admin command's declared parameters to its handler. Ranges and defaults are checked in
// the handlers, so a change to either must be made there and in the help text here.
std::vector<AdminCommand> CallSettingsAdminCommands()
{
    using K = ParamKind;
    const AdminParam user{"user", K::Text, true, "account identifier"};
    return {
        {"set-force-end",
         {user,
          {"line", K::Text, true, "the line (user or operator number)"},
          {"seconds", K::Int, true, "seconds from the answer to the forced end; 0 turns it off"},
          {"notice", K::Int, false, "seconds from the answer to the end notice (default: 30 before the end)"}},
         "set the forced end of the line's answered calls",
         SetForceEnd},
        {"set-line-state",
         {user,
          {"line", K::Text, true, "the line (user or operator number)"},
          {"state", K::Int, true, "0 normal, 1 forwarding, 2 forwarding when unanswered, 3 absence announcement, "
                                  "5 absence AI memo"},
          {"forward", K::Text, false, "the forwarding number (digits; default none)"}},
         "set a line's state as the service's own settings would",
         SetLineStateAdmin},
        {"fail-next-settings",
         {user, {"count", K::Int, false, "how many requests fail (default 1; 0 withdraws)"}},
         "make the account's next call-settings, block-list or call-end requests fail with a network error "
         "(1600; 500 for the call-end requests)",
         FailNextSettings},
        {"deny-call-block",
         {user,
          {"line", K::Text, true, "the line's user number"},
          {"denied", K::Bool, false, "false allows it again (default true)"}},
         "the line may not block calls: SetBlockList of kind 1 answers 4110",
         DenyCallBlock},
        {"call-end-notice",
         {user, {"id", K::Int64, true, "the number of an answered call with forced end"}},
         "the service's notice that the call ends soon (V2CallTerminate with its end times)",
         CallEndNotice},
    };
}

} // namespace hvsim
