#include "SessionMethods.h"

#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"

#include <algorithm>
#include <cctype>

namespace hvsim {

namespace {
CallResult Code(int code)
{
    return {Json::Value(code), code};
}

bool SameKey(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::toupper(x) == std::toupper(y);
           });
}

// The checks run in the order a service would make them: the request itself,
// this client, the key, the identity, then the account's state and whether
// another client holds it.
CallResult Login(SimContext &ctx, const CallRequest &req)
{
    const std::string &client = req.clientId;
    const std::string key = req.Text(1);
    const std::string user = req.Text(2);
    const std::string password = req.Text(3);
    ctx.sessions.ClearPendingKickOut(client);

    if (req.Long(0) != kServerTypeService)
        return Code(kLoginServerType);
    if (ctx.sessions.HasSession(client))
        return Code(kLoginAlreadyLoggedIn);
    if (!IsWellFormedServiceKey(key))
        return Code(kLoginKeyMalformed);
    const auto account = ctx.accounts.Find(user);
    if (!account)
        return Code(kLoginUnknownUser);
    if (account->keyBlocked || !SameKey(key, account->serviceKey))
        return Code(kLoginKeyInactive);
    if (account->failedLogins >= kMaxFailedLogins)
        return Code(kLoginTooManyFailures);
    if (password != account->password) {
        const int failures = account->failedLogins + 1;
        ctx.accounts.SetFailedLogins(user, failures);
        return Code(failures >= kMaxFailedLogins ? kLoginTooManyFailures : kLoginWrongPassword);
    }
    if (account->failedLogins != 0)
        ctx.accounts.SetFailedLogins(user, 0);
    if (account->loginRefusal != 0)
        return Code(account->loginRefusal);
    if (ctx.sessions.ClientOf(user)) {
        ctx.sessions.SetPendingKickOut(client, user);
        return Code(kLoginHeldElsewhere);
    }

    ctx.sessions.Open(client, user);
    // The call only starts the login; the service confirms it through the
    // Login event, then reports its notification link. A demanded password
    // change still logs in: the program holds its loading back until the
    // password window closes.
    if (!account->loginEventWithheld) {
        RaiseLogin(ctx.events, client, kLoginEventLoggedIn);
        RaiseConnect(ctx.events, client, kLinkConnected);
    }
    return Code(account->passwordChangeDemanded ? kLoginPasswordChange : kResultOk);
}

// Pushes out the login that made this client's last Login answer 301. This
// client is not logged in by it: the program logs in again after a 200.
CallResult LoginKickOut(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.sessions.TakePendingKickOut(req.clientId);
    if (!account)
        return Code(kNothingToKickOut);
    EndAccountSession(ctx, *account, kLoginEventForced);
    return Code(kResultOk);
}

CallResult Logout(SimContext &ctx, const CallRequest &req)
{
    ctx.sessions.ClearPendingKickOut(req.clientId);
    if (ctx.sessions.HasSession(req.clientId)) {
        ctx.sessions.Close(req.clientId);
        RaiseLogin(ctx.events, req.clientId, kLoginEventLoggedOut);
    }
    return {Json::Value(), kResultOk};
}

CallResult ChangePasswdRequest(SimContext &ctx, const CallRequest &req)
{
    const auto user = ctx.SessionAccount(req.clientId);
    const auto account = user ? ctx.accounts.Find(*user) : std::nullopt;
    if (!account)
        return Code(kNotLoggedIn);
    const std::string oldPassword = req.Text(0);
    const std::string newPassword = req.Text(1);
    if (oldPassword != account->password)
        return Code(kPasswdOldMismatch);
    std::vector<std::string> numbers;
    for (const LineRecord &line : ctx.lines.ForAccount(*user)) {
        numbers.push_back(line.strUserPhone);
        numbers.push_back(line.strHVPhone);
    }
    if (newPassword == oldPassword || !PasswordMeetsRules(newPassword, account->identifier, numbers))
        return Code(kPasswdRulesViolated);
    ctx.accounts.SetPassword(*user, newPassword);
    ctx.accounts.SetPasswordChangeDemanded(*user, false);
    RaiseChangePasswd(ctx.events, req.clientId, newPassword);
    return Code(kResultOk);
}

CallResult ChangePasswdLater(SimContext &ctx, const CallRequest &req)
{
    const auto user = ctx.SessionAccount(req.clientId);
    if (!user)
        return Code(kNotLoggedIn);
    ctx.accounts.SetPasswordChangeDemanded(*user, false);
    return Code(kResultOk);
}

// The control opens its own windows for these; there is nothing to simulate
// beyond accepting them.
CallResult LineJoin(SimContext &, const CallRequest &)
{
    return Code(kResultOk);
}
CallResult Accepted(SimContext &, const CallRequest &)
{
    return {Json::Value(), kResultOk};
}
} // namespace

void RegisterSessionMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"Login", 1, {K::Long, K::Text, K::Text, K::Text}, Login});
    table.Add({"LoginKickOut", 2, {}, LoginKickOut});
    table.Add({"Logout", 3, {}, Logout});
    table.Add({"LineJoin", 48, {K::Text}, LineJoin});
    table.Add({"FindPasswdEx", 71, {K::Long}, Accepted});
    table.Add({"UserJoinEx", 72, {K::Long}, Accepted});
    table.Add({"ChangePasswdRequest", 103, {K::Text, K::Text}, ChangePasswdRequest});
    table.Add({"ChangePasswdLater", 104, {}, ChangePasswdLater});
}

} // namespace hvsim
