// The main window's side of the history and memo work: the progress window's
// position. The memo and history pages and the memo editor come with their
// windows; until then their part writes to the log.
#pragma once

#include "ICallLogViews.h"

#include <functional>

class CDailyLog;
class CProgressDlg;

class CMainCallLogViews final : public ICallLogViews {
public:
    // progress gives the open progress window, or null.
    CMainCallLogViews(CDailyLog &log, std::function<CProgressDlg *()> progress);

    void CallMemoView_ReloadData() override;
    void CallLogView_ReloadData() override;
    void CallMemoInput_Show(int64_t llCallMemoNo, int64_t llCallLogNo, const std::string &strCallTitle,
                            const std::string &strCallTimeText, const CCallMemoTbData &memo) override;
    int64_t CallMemoInput_GetCallMemoNo() override { return -1; }
    void CallMemoInput_Destroy() override {}
    void Progress_SetPos(int nPos) override;

private:
    CDailyLog &m_log;
    std::function<CProgressDlg *()> m_progress;
};
