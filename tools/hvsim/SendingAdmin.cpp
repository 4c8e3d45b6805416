/*
 * Provides the operator commands that shape how an account's sends behave: a line's quota, armed
 * failures and the delivery result. SendingAdminCommands returns the table that ties each command
 * name to its parameters, help text and handler. A handler first resolves the account, then reads
 * its values, writes them through SendingStore or RequestFaults, and answers with the same small
 * success object; bad input leaves by exception.
 */
#include "SendingAdmin.h"

#include "RequestFaults.h"
#include "Sending.h"
#include "SimContext.h"
#include "SimError.h"
#include "WireJson.h"

namespace hvsim {

namespace {

// Throws NotFound for an unknown identifier, so handlers call it first and write nothing for an
// account that does not exist.
std::string RequireAccount(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequiredText(body, "user");
    if (!ctx.accounts.Find(user))
        throw NotFound("no account \"" + user + "\"");
    return user;
}

HttpAnswer Ok()
{
    Json::Value out(Json::objectValue);
    out["ok"] = true;
    return {200, std::move(out)};
}

HttpAnswer SetSmsQuota(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    int limit = 0;
    OptionalInt(body, "limit", limit);
    int sent = 0;
    const bool hasSent = OptionalInt(body, "sent", sent);
    const std::string line = RequiredText(body, "line");
    // hasSent separates a missing "sent", which keeps the stored count, from "sent": 0, which
    // resets it. A false return means no line of the account has this number.
    if (!SendingStore(ctx.storage.Db()).SetQuota(user, line, limit, hasSent ? std::optional(sent) : std::nullopt))
        throw NotFound("no line \"" + line + "\" of \"" + user + "\"");
    return Ok();
}

HttpAnswer FailSends(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    // The kind must be kFaultSends, the name under which failures of sends are armed; the last
    // argument is the result used when the body names none.
    RequestFaults(ctx.storage.Db()).ArmFromBody(user, kFaultSends, body, 0);
    return Ok();
}

HttpAnswer SetDelivery(SimContext &ctx, const Json::Value &body)
{
    const std::string user = RequireAccount(ctx, body);
    // Starts from the defaults, not from the stored setting: a body with just "delayMs": 1000 also
    // puts the result back to 200.
    DeliverySetting setting;
    OptionalInt(body, "result", setting.result);
    OptionalInt(body, "delayMs", setting.delayMs);
    if (setting.delayMs < 0)
        throw BadRequest("\"delayMs\" must not be negative");
    SendingStore(ctx.storage.Db()).SetDelivery(user, setting);
    return Ok();
}

} // namespace

std::vector<AdminCommand> SendingAdminCommands()
{
    using K = ParamKind;
    // Shared by the three commands, since each handler requires the account.
    const AdminParam user{"user", K::Text, true, "account identifier"};
    return {
        {"set-sms-quota",
         {user,
          {"line", K::Text, true, "the line's user or operator number"},
          {"limit", K::Int, true, "messages the line may send in the period"},
          {"sent", K::Int, false, "messages already sent in the period (default: unchanged)"}},
         "set a line's sending quota (GetUserPhoneList reports it; a send over it answers 4004)",
         SetSmsQuota},
        {"fail-sends",
         {user,
          {"result", K::Int, false, "what the failing requests answer (default 0)"},
          {"count", K::Int, false, "how many of the next sends and click-to-calls fail (default 1; 0 none)"},
          {"after", K::Int, false, "let this many go through first (default 0)"}},
         "make the next message sends and click-to-call requests of the account fail",
         FailSends},
        {"set-delivery",
         {user,
          {"result", K::Int, false, "delivery result reported: 200 delivered (default), 0 failed, 900, 901, 902"},
          {"delayMs", K::Int, false, "how long after the send the result comes (default 300)"}},
         "how the account's later sends are delivered (MMS event, mode 1)",
         SetDelivery},
    };
}

} // namespace hvsim
