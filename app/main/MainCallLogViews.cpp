#include "MainCallLogViews.h"

#include "CCallLogViewDlg.h"
#include "CProgressDlg.h"
#include "MainCallLogPage.h"
#include "MemoServiceRequests.h"
#include "daily_log.h"

CMainCallLogViews::CMainCallLogViews(CDailyLog &log, std::function<CProgressDlg *()> progress)
    : m_log(log), m_progress(std::move(progress))
{
}

void CMainCallLogViews::CallMemoView_ReloadData()
{
    m_log.WriteF("CCallMemoViewDlg::ReloadData() (통화메모 화면 준비중)");
}

void CMainCallLogViews::CallLogView_ReloadData()
{
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->View().ReloadData(true);
}

void CMainCallLogViews::Progress_SetPos(int nPos)
{
    if (CProgressDlg *dlg = m_progress())
        dlg->SetPos(nPos, true);
}
