#include "MyInfoMethods.h"

#include "CallSettings.h"
#include "MethodTable.h"
#include "ResultCodes.h"
#include "SimContext.h"
#include "TellaneMyInfoRules.h"

#include <optional>

namespace hvsim {

namespace {

// A value the rules refuse, as the call settings answer it.
constexpr int kBadSetting = 4111;
// Templates the rules refuse.
constexpr int kBadTemplates = 400;

CallResult Answer(int code)
{
    return {Json::Value(code), code};
}

std::optional<LineRecord> LineOf(SimContext &ctx, const std::string &account, const std::string &number)
{
    for (const LineRecord &line : ctx.lines.ForAccount(account))
        if (line.strUserPhone == number || line.strHVPhone == number)
            return line;
    return std::nullopt;
}

// The window itself runs in the control; the service only lets a
// logged-in client open it. Its flags are the window's, so nothing changed
// here.
CallResult ShowMyInfo(SimContext &ctx, const CallRequest &req)
{
    return {Json::Value(0), ctx.SessionAccount(req.clientId) ? kResultOk : kNotLoggedIn};
}

// The main number is kept as the line's operator number, and the line is
// the one marked as the main caller line.
CallResult SetMainNum(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return Answer(kNotLoggedIn);
    const std::optional<LineRecord> line = LineOf(ctx, *account, req.Text(0));
    if (!line)
        return Answer(kNoSuchLine);
    SimTransaction tx(ctx.storage.Db());
    ctx.env.Set(*account, "CONF", "MAIN_NUM", line->strHVPhone);
    ctx.lines.SetMainCaller(*account, line->strHVPhone);
    tx.Commit();
    return Answer(kResultOk);
}

// Replaces the list with the used slots, in order; a slot the rules refuse
// stores nothing at all.
CallResult SetSmsThankList(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return Answer(kNotLoggedIn);
    std::vector<ThankTemplate> templates;
    for (unsigned slot = 0; slot < kTellaneThankSlots; ++slot) {
        const TellaneThankTemplate t{req.Text(2 * slot), req.Text(2 * slot + 1)};
        switch (CheckThankTemplate(t)) {
        case ThankTemplateCheck::Ok:
            templates.push_back({t.subject, t.body});
            break;
        case ThankTemplateCheck::Unused:
            break;
        default:
            return Answer(kBadTemplates);
        }
    }
    SimTransaction tx(ctx.storage.Db());
    ctx.templates.Replace(*account, templates);
    tx.Commit();
    return Answer(kResultOk);
}

// The line keeps its state; a line that forwards cannot lose its number.
// The call settings' armed fault cuts this request off too.
CallResult SetForwardPhone(SimContext &ctx, const CallRequest &req)
{
    const auto account = ctx.SessionAccount(req.clientId);
    if (!account)
        return Answer(kNotLoggedIn);
    if (CallSettingsStore(ctx.storage.Db()).TakeFault(*account))
        return Answer(kSettingsNetworkError);
    const std::string number = req.Text(0);
    const std::string forward = req.Text(1);
    const std::optional<LineRecord> line = LineOf(ctx, *account, number);
    if (!line)
        return Answer(kNoSuchLine);
    if (!IsForwardPhoneAcceptable(forward) || (forward.empty() && LineStateForwards(line->nUserPhoneState)))
        return Answer(kBadSetting);
    return Answer(ctx.lines.SetForwardPhone(*account, number, forward) ? kResultOk : kNoSuchLine);
}

} // namespace

void RegisterMyInfoMethods(MethodTable &table)
{
    using K = ArgKind;
    table.Add({"ShowMyInfo", 100, {K::Long, K::Long}, ShowMyInfo});
    table.Add({"SetMainNum", 140, {K::Text}, SetMainNum});
    table.Add({"SetSmsThankList", 141, {K::Text, K::Text, K::Text, K::Text, K::Text, K::Text}, SetSmsThankList});
    table.Add({"SetForwardPhone", 142, {K::Text, K::Text}, SetForwardPhone});
}

} // namespace hvsim
