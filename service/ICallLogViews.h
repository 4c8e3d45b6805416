// What the call-history and memo work needs of windows beyond IServiceUi:
// the pages to reload, the memo editor and the login's progress position.
// The main window implements it; where a window does not exist yet, its part
// only writes to the log. Every call comes on the main thread.
#pragma once

#include "call_records.h"

#include <cstdint>
#include <string>

class ICallLogViews {
public:
    virtual ~ICallLogViews() = default;

    // The call-memo page and the call-history page read their rows again.
    virtual void CallMemoView_ReloadData() = 0;
    virtual void CallLogView_ReloadData() = 0;

    // The memo editor: shown (created on first use) for a memo of a call.
    virtual void CallMemoInput_Show(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                                    const std::string &strCallTimeText, const CCallMemoTbData &memo) = 0;
    // The memo number the open editor shows; -1 when there is no editor.
    virtual int64_t CallMemoInput_GetCallMemoNo() = 0;
    virtual void CallMemoInput_Destroy() = 0;

    // The login's progress window moves to the position (a no-op when hidden).
    virtual void Progress_SetPos(int nPos) = 0;
};
