/*
 * Passes reloads and progress positions on to the page or window open at that moment, and does
 * nothing when there is none. Each call looks its target up anew, so no pointer to a closed one is
 * kept.
 */
#include "MainCallLogViews.h"

#include "CCallLogViewDlg.h"
#include "CProgressDlg.h"
#include "CCallMemoViewDlg.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MemoServiceRequests.h"
#include "daily_log.h"

CMainCallLogViews::CMainCallLogViews(CDailyLog &log, std::function<CProgressDlg *()> progress)
    : m_log(log), m_progress(std::move(progress))
{
}

void CMainCallLogViews::CallMemoView_ReloadData()
{
    if (CCallMemoMngDlg *page = FindCallMemoPage())
        page->View().ReloadData();
}

void CMainCallLogViews::CallLogView_ReloadData()
{
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->View().ReloadData(true);
}

void CMainCallLogViews::Progress_SetPos(int nPos)
{
    // m_progress must hold a function, since calling an empty one throws.
    if (CProgressDlg *dlg = m_progress())
        dlg->SetPos(nPos, true);
}
