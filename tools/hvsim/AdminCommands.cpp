/*
 * Holds the table of admin commands, the handlers for accounts, logins and the data server, and
 * the check of a request body against that table. A command is looked up by name, its body goes
 * through CheckAdminBody, and its handler then runs on the simulator's context. Handlers keep no
 * state of their own: they change the stores in the context, raise events to logged-in clients
 * where the command calls for it, and return 200 or throw a SimError such as NotFound, Conflict or
 * BadRequest. Commands defined elsewhere are appended to the same table, so lookup, body check and
 * flag names treat them like the ones written here.
 */
#include "AdminCommands.h"

#include "AccountStates.h"
#include "AddressbookAdmin.h"
#include "BlockLists.h"
#include "CallEventsAdmin.h"
#include "CallSettings.h"
#include "SendingAdmin.h"
#include "DemoSeed.h"
#include "HistoryMethods.h"
#include "LoginLog.h"
#include "RecordControlMethods.h"
#include "Recordings.h"
#include "RequestFaults.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "SimError.h"
#include "TellaneMyInfoRules.h"
#include "WireJson.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace hvsim {

namespace {
// The body must be a JSON object, because "ok" is set as a member of it. That is why a handler
// with a list to return puts it under a name first, as ListUserDataFiles does.
HttpAnswer Ok(Json::Value body = Json::Value(Json::objectValue))
{
    body["ok"] = true;
    return {200, std::move(body)};
}

// Returns a copy of the stored record or throws NotFound. Callers go on with the record's
// identifier, not with the text of the request, so later writes and session lookups use the stored
// key.
Account RequireAccount(SimContext &ctx, const std::string &user)
{
    auto account = ctx.accounts.Find(user);
    if (!account)
        throw NotFound("no account \"" + user + "\"");
    return *account;
}

// An account without a session is not an error: EndAccountSession then gives back nothing, and the
// answer is still 200, with "loggedOut" false. A test can therefore send the command without
// knowing whether a client is connected.
HttpAnswer EndSession(SimContext &ctx, const Json::Value &body, int loginEvent)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    Json::Value out(Json::objectValue);
    out["loggedOut"] = EndAccountSession(ctx, a.identifier, loginEvent).has_value();
    return Ok(out);
}

// Differs from ServiceLogout in nothing but the event the client gets: 400 here, 300 there.
HttpAnswer ForceLogout(SimContext &ctx, const Json::Value &body)
{
    return EndSession(ctx, body, kLoginEventForced);
}
HttpAnswer ServiceLogout(SimContext &ctx, const Json::Value &body)
{
    return EndSession(ctx, body, kLoginEventLoggedOut);
}

// "demanded" starts as true and is overwritten when the body has it, so {"user": "a"} sets the
// demand and {"user": "a", "demanded": false} withdraws it. The current session is left alone; the
// demand concerns later logins.
HttpAnswer DemandPasswordChange(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    bool demanded = true;
    OptionalBool(body, "demanded", demanded);
    ctx.accounts.SetPasswordChangeDemanded(a.identifier, demanded);
    return Ok();
}

// The flag is a standing one, unlike the counted failures of FailCalls: it holds until a call with
// "withheld" false or a reset. Leaving "withheld" out turns it on.
HttpAnswer WithholdLoginEvent(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    bool withheld = true;
    OptionalBool(body, "withheld", withheld);
    ctx.accounts.SetLoginEventWithheld(a.identifier, withheld);
    return Ok();
}

// The account's next requests of one method of the control answer an HTTP
// error instead of the method's answer, as a service in trouble would.
HttpAnswer FailCalls(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    const std::string method = RequiredText(body, "method");
    // The request body is const, so the status goes into a copy. The copy keeps the other members,
    // among them "count" and "after", which the table lists for this command.
    Json::Value armed = body;
    int status = 500;
    OptionalInt(body, "status", status);
    // Both ends are allowed: 400 and 599 pass, 399 and 600 are refused. Without the check a status
    // such as 200 could be armed as a failure.
    if (status < 400 || status > 599)
        throw BadRequest("\"status\" must be an HTTP error, 400 to 599");
    // The status is also written as "result", so the armed body names it even when the request
    // left "status" out and the default 500 applies.
    armed["result"] = status;
    RequestFaults(ctx.storage.Db()).ArmFromBody(a.identifier, CallFaultName(method), armed, status);
    return Ok();
}

// Needs a logged-in client, since the event is all this command does; without one it throws
// Conflict. SetPassword, which has something to store, goes through without a client.
HttpAnswer LinkState(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    const int state = RequiredInt(body, "state");
    const auto client = ctx.sessions.ClientOf(a.identifier);
    if (!client)
        throw Conflict("\"" + a.identifier + "\" is not logged in");
    RaiseConnect(ctx.events, *client, state);
    return Ok();
}

HttpAnswer SetPassword(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    const std::string password = RequiredText(body, "password");
    if (password.empty())
        throw BadRequest("\"password\" must not be empty");
    // Stored before the event is raised, so a client that logs in again because of the event meets
    // the new password.
    ctx.accounts.SetPassword(a.identifier, password);
    // A password changed elsewhere (the web, an operator) is announced to
    // the account's logged-in client.
    if (const auto client = ctx.sessions.ClientOf(a.identifier))
        RaiseChangePasswd(ctx.events, *client, password);
    return Ok();
}

// Sets the block before ending the session: a client that tries to log in again at once already
// finds its key blocked.
HttpAnswer BlockKey(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    bool blocked = true;
    OptionalBool(body, "blocked", blocked);
    ctx.accounts.SetKeyBlocked(a.identifier, blocked);
    Json::Value out(Json::objectValue);
    // The && keeps an unblock from ending a session: with "blocked" false EndAccountSession is not
    // called and "loggedOut" is false. With true it tells whether there was a session to end.
    out["loggedOut"] = blocked && EndAccountSession(ctx, a.identifier, kLoginEventKeyBlocked).has_value();
    return Ok(out);
}

// Turns the state given in a request into the login result stored as the account's refusal. An
// unknown state throws, and as both callers convert before they write, nothing has been stored by
// then.
int StateResult(const std::string &state)
{
    const auto result = AccountStateResult(state);
    if (!result)
        throw BadRequest("unknown account state \"" + state + "\"");
    return *result;
}

// Changes what later logins answer. Unlike BlockKey it does not end a running session;
// force-logout or service-logout does that.
HttpAnswer SetAccountState(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    ctx.accounts.SetLoginRefusal(a.identifier, StateResult(RequiredText(body, "state")));
    return Ok();
}

// A missing member reads as null and is returned as such; looping over a null value runs zero
// times, so callers need no case for an absent array. The result refers into the body or to the
// library's shared null value, so it must not outlive the body.
const Json::Value &ArrayParam(const Json::Value &body, const char *name)
{
    const Json::Value &v = body[name];
    if (!v.isNull() && !v.isArray())
        throw BadRequest(std::string("\"") + name + "\" must be an array");
    return v;
}

// Works in two halves: first it reads and checks the whole request, then it writes the account
// with its lines, templates and settings in one transaction. A new parameter belongs in the first
// half, so that a bad value is still refused before anything is stored.
HttpAnswer AddAccount(SimContext &ctx, const Json::Value &body)
{
    Account a;
    a.identifier = RequiredText(body, "user");
    a.password = RequiredText(body, "password");
    if (a.identifier.empty() || a.password.empty())
        throw BadRequest("\"user\" and \"password\" must not be empty");
    if (ctx.accounts.Find(a.identifier))
        throw Conflict("account \"" + a.identifier + "\" exists");
    a.serviceKey = kDefaultServiceKey;
    OptionalText(body, "serviceKey", a.serviceKey);
    OptionalText(body, "name", a.userName);
    // 1 is the shared book, 2 the company book and 4 the personal backup, so a new account starts
    // with 7, all three rights. A number in the body replaces the whole set; it is not added to
    // it.
    a.addressbookAuth = 1 | 2 | 4;
    OptionalInt(body, "addressbookAuth", a.addressbookAuth);
    OptionalBool(body, "passwordChange", a.passwordChangeDemanded);
    std::string state;
    if (OptionalText(body, "state", state))
        a.loginRefusal = StateResult(state);
    // NextMemberNo is asked for just when the body brings no number of its own.
    if (!OptionalInt64(body, "memberNo", a.memberNo))
        a.memberNo = ctx.accounts.NextMemberNo();

    // Read everything before the first write, so a bad element changes nothing.
    std::vector<LineRecord> lines;
    // CheckAdminBody looks no deeper than the array itself, so its elements are first checked
    // here, while they are read.
    for (const Json::Value &line : ArrayParam(body, "lines"))
        lines.push_back(LineFromJson(line));
    std::vector<ThankTemplate> templates;
    for (const Json::Value &t : ArrayParam(body, "templates"))
        templates.push_back({RequiredText(t, "subject"), RequiredText(t, "body")});
    // The service keeps no more than its clients can show and write back.
    if (templates.size() > kTellaneThankSlots)
        throw BadRequest("\"templates\" holds at most " + std::to_string(kTellaneThankSlots) + " templates");
    // Each entry holds section, key and value in that order; the loop that writes them unpacks the
    // array by position.
    std::vector<std::array<std::string, 3>> env;
    for (const Json::Value &e : ArrayParam(body, "env"))
        env.push_back({RequiredText(e, "section"), RequiredText(e, "key"), RequiredText(e, "value")});

    // From here to Commit the writes belong together: an exception from one of them skips the
    // Commit, so an account is not committed with half of its lines or templates.
    SimTransaction tx(ctx.storage.Db());
    ctx.accounts.Insert(a);
    for (const LineRecord &line : lines)
        ctx.lines.Add(a.identifier, line);
    for (const ThankTemplate &t : templates)
        ctx.templates.Add(a.identifier, t);
    for (const auto &[section, key, value] : env)
        ctx.env.Set(a.identifier, section, key, value);
    tx.Commit();

    Json::Value out(Json::objectValue);
    // Sent as text because default member numbers lie above 2^32, and a JSON reader that holds
    // numbers as doubles loses digits from 2^53 on. Fits takes decimal text for a 64-bit
    // parameter, so the value can be sent back unchanged.
    out["memberNo"] = std::to_string(a.memberNo);
    return Ok(out);
}

// The fault belongs to the data server as a whole, not to an account, so there is no "user" here.
// The words must match exactly: "Fail" is refused like an unknown word.
HttpAnswer SetUserDataFault(SimContext &ctx, const Json::Value &body)
{
    const std::string fault = RequiredText(body, "fault");
    if (fault == "fail")
        ctx.userData.SetFault(UserDataFault::FailNext);
    else if (fault == "malformed")
        ctx.userData.SetFault(UserDataFault::MalformedNext);
    else if (fault == "none")
        ctx.userData.SetFault(UserDataFault::None);
    else
        throw BadRequest("\"fault\" must be fail, malformed or none");
    return Ok();
}

// One my-info option as the options window would have stored it: what the
// program reads after its next login (useUserDataBackup 1 is the user's
// agreement to the automatic backup).
HttpAnswer SetUserDataMyInfo(SimContext &ctx, const Json::Value &body)
{
    const Account a = RequireAccount(ctx, RequiredText(body, "user"));
    const std::string name = RequiredText(body, "name");
    // Compares by text, case included, so "cidautoclose" is refused. A misspelt option would
    // otherwise be stored under a name that is not among the my-info keys.
    if (std::find(std::begin(kUserMyInfoKeys), std::end(kUserMyInfoKeys), name) == std::end(kUserMyInfoKeys))
        throw BadRequest("\"name\" must be one of the my-info options (cidAutoClose ... useUserDataBackup)");
    // The option is kept as decimal text: 1 becomes "1". RequiredInt reads the number before
    // SetMyInfo is called, so a bad value stores nothing.
    ctx.userData.SetMyInfo(a.identifier, name, std::to_string(RequiredInt(body, "value")));
    return Ok();
}

HttpAnswer ListUserDataFiles(SimContext &ctx, const Json::Value &)
{
    Json::Value out(Json::objectValue);
    out["files"] = ctx.userData.Files();
    return Ok(out);
}

// Brings back the demo data, then empties the address books, login log, version server and data
// server, and ends the logins last. A new store with a state of its own that ResetToDemo does not
// cover needs its own line here.
HttpAnswer Reset(SimContext &ctx, const Json::Value &)
{
    ResetToDemo(ctx);
    ctx.addressBooks.DeleteAll();
    ctx.loginLog.DeleteAll();
    ctx.versionServer.DeleteAll();
    ctx.userData.DeleteAll();
    // The clients are told while the session map still names them. Clearing it first would leave
    // the loop nothing to go through, and the clients would not learn that their login has ended.
    for (const auto &[client, account] : ctx.sessions.All())
        RaiseLogin(ctx.events, client, kLoginEventLoggedOut);
    ctx.sessions.Clear();
    return Ok();
}

// The words complete CheckAdminBody's sentence, as in "count" must be a 32-bit integer. A new kind
// needs a case here and in Fits, where a kind without one fits no value.
const char *KindName(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Text:
        return "a text";
    case ParamKind::Int:
        return "a 32-bit integer";
    case ParamKind::Int64:
        return "a 64-bit integer or its decimal text";
    case ParamKind::Bool:
        return "true or false";
    case ParamKind::Json:
        return "an array";
    }
    return "?";
}

// Checks the JSON type, not the meaning: ranges such as 400 to 599 are left to the handlers. A
// whole number written as 5.0 counts as an integer, 5.5 and true do not. A 64-bit value may also
// come as text, and ParseInt64 then decides; "wide" is needed for that call and its value is
// dropped.
bool Fits(const Json::Value &v, ParamKind kind)
{
    int64_t wide = 0;
    switch (kind) {
    case ParamKind::Text:
        return v.isString();
    case ParamKind::Int:
        return v.isInt() && !v.isBool();
    case ParamKind::Int64:
        return (v.isInt64() && !v.isBool()) || (v.isString() && ParseInt64(v.asString(), wide));
    case ParamKind::Bool:
        return v.isBool();
    case ParamKind::Json:
        return v.isArray();
    }
    return false;
}

// Built once, at the first call, and not changed afterwards, so references, spans and pointers
// into it stay valid until the program ends. An entry's parameter names are both what
// CheckAdminBody accepts and what the handler reads from the body: renaming one means changing
// both places.
const std::vector<AdminCommand> &Table()
{
    using K = ParamKind;
    // Shared by the entries that take an account. The lambda below captures it by reference, which
    // holds because the lambda runs at once, inside this call, and copies it into the entries.
    const AdminParam user{"user", K::Text, true, "account identifier"};
    static const std::vector<AdminCommand> table = [&] {
        std::vector<AdminCommand> all{
        {"force-logout", {user}, "end the account's login by force (Login event 400)", ForceLogout},
        {"service-logout", {user}, "log the account out as the service does (Login event 300)", ServiceLogout},
        {"demand-password-change",
         {user, {"demanded", K::Bool, false, "false withdraws the demand (default true)"}},
         "make the account's next logins answer 411 until the password is changed or postponed",
         DemandPasswordChange},
        {"withhold-login-event",
         {user, {"withheld", K::Bool, false, "false sends the events again (default true)"}},
         "accept the account's logins (200) without the Login event and the Connect after it, until withdrawn or "
         "reset",
         WithholdLoginEvent},
        {"fail-calls",
         {user,
          {"method", K::Text, true, "the control's method, as GetCall"},
          {"status", K::Int, false, "the HTTP status the failing requests answer (default 500)"},
          {"count", K::Int, false, "how many of the method's next requests fail (default 1; 0 none)"},
          {"after", K::Int, false, "let this many go through first (default 0)"}},
         "make the account's next requests of one method answer an HTTP error instead",
         FailCalls},
        {"link-state",
         {user, {"state", K::Int, true, "1 connected, 2 connect failed, 0 not connected"}},
         "report the notification link's state to the logged-in client (Connect event)",
         LinkState},
        {"set-password",
         {user, {"password", K::Text, true, "the new password"}},
         "change the password elsewhere (ChangePasswd event to a logged-in client)",
         SetPassword},
        {"block-key",
         {user, {"blocked", K::Bool, false, "false unblocks (default true)"}},
         "block the account's service key: its login ends (Login event 401), later logins answer 1504",
         BlockKey},
        {"set-account-state",
         {user, {"state", K::Text, true, "a state name or its login result (see AccountStates)"}},
         "make logins of the account answer the state's result",
         SetAccountState},
        {"add-account",
         {user,
          {"password", K::Text, true, "password"},
          {"name", K::Text, false, "user name (AUTH/NAME)"},
          {"memberNo", K::Int64, false, "member number (AUTH/SEQNO); default: the next above 2^32"},
          {"serviceKey", K::Text, false, "service key; default: the program's"},
          {"addressbookAuth", K::Int, false, "address-book bits; default 7"},
          {"state", K::Text, false, "account state; default active"},
          {"passwordChange", K::Bool, false, "demand a password change"},
          {"lines", K::Json, false, "line objects by field name"},
          {"templates", K::Json, false, "[{subject, body}], at most 3"},
          {"env", K::Json, false, "[{section, key, value}]"}},
         "add an account",
         AddAccount},
        {"reset",
         {},
         "delete every account, recreate the demo account, end every login (Login event 300), forget the login "
         "notices and login logs",
         Reset},
        {"set-login-notices",
         {{"notices", K::Json, true,
           "[{id, url, width, height, caption?, resetSeq?, testOnly?}]; [] clears them"}},
         "set the notices the login log answers with",
         SetLoginNotices},
        {"login-logs", {}, "list the login logs received (the last 100, oldest first)", ListLoginLogs},
        {"set-version",
         {{"currentVersion", K::Text, false, "the current nine-digit version (default 100000001)"},
          {"checkResult", K::Int, false, "answer this checkResult (default: 1 when the client is older, else 0)"},
          {"bannerUrl", K::Text, false, "banner address in progMeta"},
          {"bannerHeight", K::Int, false, "banner height in progMeta"},
          {"progMeta", K::Text, false, "the progMeta text as is (instead of the banner)"},
          {"notices", K::Json, false, "[{id, url, width, height, caption?, resetSeq?, testOnly?}] to show at start"},
          {"patchSize", K::Int, false, "bytes of the test patch (default 65536)"},
          {"fault", K::Text, false,
           "none, cut-once, stall-once, bad-signature, patch-404, patch-500, malformed-json, slow-check, truncated"}},
         "set what the version server answers (replaces the whole setting)",
         SetVersion},
        {"version-requests", {}, "list the version checks and patch requests received (the last 100)",
         ListVersionRequests},
        {"userdata-fault",
         {{"fault", K::Text, true, "fail (the next data-server request gets HTTP 500), malformed (its answer is "
                                   "\"RESULT=01\" and broken text) or none"}},
         "make the data server's next request fail or answer a malformed body",
         SetUserDataFault},
        {"userdata-files", {}, "list the files the data server keeps (user, name, size)", ListUserDataFiles},
        {"userdata-myinfo",
         {user,
          {"name", K::Text, true, "the option: cidAutoClose, cidPopupEnable, cidPopupTime, cidSize, cidDisplayMode, "
                                  "cidStartPos or useUserDataBackup"},
          {"value", K::Int, true, "its value"}},
         "store one my-info option of the account on the data server (read at the next login)",
         SetUserDataMyInfo},
        {"seed-addresses",
         {user,
          {"kind", K::Int, false, "book: 1 personal, 2 shared (default), 3 company, 6 backup copy"},
          {"count", K::Int, true, "entries to add"},
          {"group", K::Int64, false, "group number (default 0, the top)"},
          {"notify", K::Bool, false, "report each as an add event (default false)"},
          {"full", K::Bool, false, "every text at the longest the entry window takes (default false)"}},
         "add N generated entries to a book",
         SeedAddresses},
        {"change-address",
         {user,
          {"kind", K::Int, false, "book (default 2)"},
          {"mode", K::Int, true, "0 add, 1 modify, 2 delete"},
          {"no", K::Int64, false, "entry number (modify, delete)"},
          {"group", K::Int64, false, "group number"},
          {"name", K::Text, false, "name"},
          {"mobile", K::Text, false, "mobile number"},
          {"office", K::Text, false, "office number"}},
         "change an entry as another client would (SyncAddressData to every client of the book)",
         ChangeAddress},
        {"change-address-group",
         {user,
          {"kind", K::Int, false, "book (default 2)"},
          {"mode", K::Int, true, "0 add, 1 modify, 2 delete"},
          {"no", K::Int64, false, "group number (modify, delete)"},
          {"parent", K::Int64, false, "parent group number"},
          {"name", K::Text, false, "name"}},
         "change a group as another client would (SyncAddressGroup to every client of the book)",
         ChangeAddressGroup},
        {"refuse-address-requests",
         {user, {"kind", K::Int, false, "book (default 2)"}, {"count", K::Int, true, "requests to refuse"}},
         "answer the book's next N change requests with a transient failure",
         RefuseAddressRequests},
        {"set-addressbook-auth",
         {user, {"bits", K::Int, true, "1 shared book, 2 company book, 4 personal backup"}},
         "set the account's address-book rights (GetAddressbookAuth)",
         SetAddressbookAuth},
        {"set-team",
         {user, {"code", K::Int64, true, "department number (AUTH/CG_SEQNO)"},
          {"name", K::Text, true, "department name (AUTH/TEAM)"}},
         "move the account to another department of the company book; its next login reports the change",
         SetTeam},
        {"set-address-backup",
         {user,
          {"xml", K::Text, true, "the stored document, as is"},
          {"device", K::Text, false, "where it was made (default hvsim)"},
          {"count", K::Int, false, "entry count shown (default 0)"}},
         "store a backup copy of the personal book as given (read only at the restore)",
         SetAddressBackup},
        {"add-recording",
         {user,
          {"callNo", K::Int64, true, "the call's record number"},
          {"recordingId", K::Int, false, "recording number within the call (default 0)"},
          {"caller", K::Text, true, "calling number"},
          {"callee", K::Text, true, "called number"},
          {"callTime", K::Text, true, "call time, YYYY-MM-DD HH:MM:SS"},
          {"beginTime", K::Text, false, "recording start (default the call time)"},
          {"endTime", K::Text, false, "recording end (default its start)"},
          {"source", K::Int, false, "recording source (default 1)"},
          {"callKind", K::Int, false, "call kind (default 1; 2 outgoing)"},
          {"aiMemo", K::Int, false, "1: the call has a transcript memo (its result becomes 209)"},
          {"callResult", K::Int, false, "the call's result from now on (default 209 with a transcript memo)"},
          {"audioBytes", K::Int64, false, "at least this many bytes of MP3 (default: the tone once)"}},
         "add a recording to a call of the account (SyncRecord event to its logged-in client)",
         AdminAddRecording},
        {"add-transcript",
         {user,
          {"callNo", K::Int64, true, "the call's record number"},
          {"recordingId", K::Int, false, "recording number (default 0)"},
          {"state", K::Int, false, "200 ready (default), 201 converting"},
          {"lines", K::Json, false, "[{text, type?, start?, end?}]; type 2 the user, 4 the other party"},
          {"summaryTitle", K::Text, false, "a summary's title"},
          {"summaryLines", K::Json, false, "the summary's lines (texts)"}},
         "give a recording its transcript (and the call a summary)",
         AdminAddTranscript},
        {"block-number",
         {user,
          {"line", K::Text, true, "one of the account's lines"},
          {"number", K::Text, true, "the number to block"},
          {"kind", K::Int, false, "1 calls (default), 2 message notifications"},
          {"mode", K::Int, false, "1 (default) or 2"}},
         "add a number to a line's block list",
         AdminBlockNumber},
        {"block-list",
         {user},
         "list the account's blocked numbers (line, kind, mode, number), as the program's saves left them",
         AdminBlockList},
        };
        // The lists of the other units go behind the entries above. FindAdminCommand takes the
        // first match, so a name used twice would reach the earlier entry and hide the later one.
        for (AdminCommand &c : HistoryAdminCommands())
            all.push_back(std::move(c));
        for (AdminCommand &c : CallSettingsAdminCommands())
            all.push_back(std::move(c));
        for (AdminCommand &c : CallEventAdminCommands())
            all.push_back(std::move(c));
        for (AdminCommand &c : SendingAdminCommands())
            all.push_back(std::move(c));
        for (AdminCommand &c : RecordControlAdminCommands())
            all.push_back(std::move(c));
        return all;
    }();
    return table;
}
} // namespace

// A view of the table, not a copy; it stays valid because the table is static and does not change
// after it is built.
std::span<const AdminCommand> AdminCommands()
{
    return Table();
}

// The name must match exactly. An unknown one gives null, which the caller has to test before
// using the command.
const AdminCommand *FindAdminCommand(std::string_view name)
{
    for (const AdminCommand &c : Table())
        if (c.name == name)
            return &c;
    return nullptr;
}

// Unknown names are looked for before missing ones, so a misspelt "usr" is reported as an unknown
// parameter and not as a missing "user". The first problem found throws; problems are not
// collected.
void CheckAdminBody(const AdminCommand &command, const Json::Value &body)
{
    // Comes first because reading member names or members needs an object; an array or a plain
    // number has none.
    if (!body.isObject())
        throw BadRequest("the body must be a JSON object");
    for (const std::string &name : body.getMemberNames()) {
        bool known = false;
        for (const AdminParam &p : command.params)
            known |= name == p.name;
        if (!known)
            throw BadRequest(std::string(command.name) + " has no parameter \"" + name + "\"");
    }
    for (const AdminParam &p : command.params) {
        const Json::Value &v = body[p.name];
        // A missing member and an explicit null look the same here: both fail a required parameter
        // and both count as left out for an optional one.
        if (v.isNull()) {
            if (p.required)
                throw BadRequest(std::string(command.name) + " needs \"" + p.name + "\"");
            continue;
        }
        if (!Fits(v, p.kind))
            throw BadRequest(std::string("\"") + p.name + "\" must be " + KindName(p.kind));
    }
}

// Puts a dash before each capital and lowers it: "aiMemo" becomes "ai-memo", "addressbookAuth"
// becomes "addressbook-auth". Two capitals in a row would give two dashes, "userID" becoming
// "user-i-d". The leading "--" is not part of the result.
std::string FlagName(std::string_view paramName)
{
    std::string flag;
    for (const char c : paramName) {
        // The cast matters: isupper and tolower are undefined for a negative char, which a byte
        // above 127 is where char is signed.
        if (std::isupper(static_cast<unsigned char>(c))) {
            flag += '-';
            flag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            flag += c;
        }
    }
    return flag;
}

} // namespace hvsim
