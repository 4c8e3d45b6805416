#include "CallTermTimer.h"

#include "CallSettings.h"
#include "SimContext.h"

namespace hvsim {

void EndDueCalls(SimContext &ctx)
{
    const int64_t now = ctx.nowMs();
    CallSettingsStore settings(ctx.storage.Db());
    for (const AccountCallTerm &due : settings.DueCallTerms(now)) {
        const CallTermRow &term = due.row;
        // A call whose end passed while its notice was still due (the
        // simulator was not running) ends without a late warning.
        if (term.answeredMs + int64_t{term.execTime} * 1000 <= now) {
            EndCallTerm(ctx, due.account, term, term.execTime);
            continue;
        }
        RaiseCallEndNotice(ctx, due.account, term);
        settings.MarkCallTermNoticeSent(due.account, term.callNo);
    }
}

} // namespace hvsim
