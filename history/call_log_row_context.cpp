/*
 * Gathers what call rows need from the host. Line plans and class names are read once, when the
 * context is made, while memo progress, summary titles and the clock are asked through the host at
 * each use.
 */
#include "call_log_row_context.h"

#include "CQDBManager.h"
#include "IHistoryHost.h"

CallLogRowContext MakeCallLogRowContext(IHistoryHost &host)
{
    CallLogRowContext context;
    std::map<std::string, int> plans;
    for (const HistoryLine &line : host.Lines()) {
        // emplace keeps an existing entry, so when two lines share a number the earlier line's
        // plan stands.
        plans.emplace(line.strUserPhone, line.nRecordSvcType);
        if (!line.strHVPhone.empty())
            plans.emplace(line.strHVPhone, line.nRecordSvcType);
    }
    context.lineRecordSvcType = [plans](const std::string &number) -> std::optional<int> {
        const auto it = plans.find(number);
        if (it == plans.end())
            return std::nullopt;
        return it->second;
    };
    CQDBManager &db = host.Db();
    context.memoProgress = [&db](int64_t llCallLogNo) {
        CCallMemoTbData memo;
        memo.m_llCallLogNo = llCallLogNo;
        db.CallMemoProgress_Get(memo);
        return memo.m_nProgress;
    };
    context.classNames = host.CallClassNames();
    context.summaryTitle = [&host](int64_t llCallLogNo) { return host.RecordSummaryTitle(llCallLogNo); };
    context.now = [&host] { return host.Now(); };
    return context;
}
