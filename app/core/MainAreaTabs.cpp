/*
 * Maps tab codes to button positions and back through one table, and raises the large-history
 * warnings. The warning flags belong to the caller, who keeps them between calls.
 */
#include "MainAreaTabs.h"

namespace {

// The order here is the order of the tab buttons, so both lookups change with it.
constexpr int kTabCodes[kMainTabCount] = {MAINTAB_ADDRESSBOOK, MAINTAB_CALLLOG, MAINTAB_SMSLOG, MAINTAB_CALLMEMO,
                                          MAINTAB_TODOMEMO};
constexpr int kCallLogRowLimit = 30000;
constexpr int kSmsLogRowLimit = 30000;
constexpr int kCallMemoRowLimit = 10000;

MainAreaWarning Take(bool &flag, int nRows, int nLimit, MainAreaWarning warning)
{
    // The flag is used up only when a warning is really raised: 30000 calls leave it set, 30001
    // clear it and warn.
    if (!flag || nRows <= nLimit)
        return MainAreaWarning::None;
    flag = false;
    return warning;
}

} // namespace

std::optional<int> MainTabIndex(int nTabCode)
{
    for (int i = 0; i < kMainTabCount; ++i) {
        if (kTabCodes[i] == nTabCode)
            return i;
    }
    return std::nullopt;
}

int MainTabCode(int nIndex)
{
    // 0 is no tab's code, so it marks a position out of range.
    return nIndex >= 0 && nIndex < kMainTabCount ? kTabCodes[nIndex] : 0;
}

MainAreaWarning TakeMainAreaWarning(int nTabCode, int nRows, MainAreaWarningFlags &flags)
{
    switch (nTabCode) {
    case MAINTAB_CALLLOG:
        return Take(flags.bCallLog, nRows, kCallLogRowLimit, MainAreaWarning::CallLog);
    case MAINTAB_SMSLOG:
        return Take(flags.bSmsLog, nRows, kSmsLogRowLimit, MainAreaWarning::SmsLog);
    case MAINTAB_CALLMEMO:
        return Take(flags.bCallMemo, nRows, kCallMemoRowLimit, MainAreaWarning::CallMemo);
    default:
        return MainAreaWarning::None;
    }
}
