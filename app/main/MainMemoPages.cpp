/*
 * Connects the call-memo and to-do pages with the main window. Commands from a page arrive at
 * CMainMemoPageHost, which passes them to the call-log service, the to-do book or the import. The
 * way back to a page goes by window name: the constructors set the name, and the Find functions
 * search for it. No pointer to a page is stored here, so a page that is gone is simply not found.
 */
#include "MainMemoPages.h"

#include "CCallMemoViewDlg.h"
#include "CHalvickDlg.h"
#include "CTellaneService.h"
#include "CTodoMemoInputManagerDlg.h"
#include "CTodoMemoViewDlg.h"
#include "MainCallLogPage.h"
#include "MainMemoImport.h"
#include "MainWindowIds.h"
#include "CCallLogViewDlg.h"

#include "daily_log.h"
#include "text_util.h"

namespace {
// Shared by the constructor and the lookup. A page named otherwise would never be found, and its
// reloads would stop without an error.
constexpr char kCallMemoPageName[] = "CCallMemoMngDlg";
constexpr char kTodoMemoPageName[] = "CTodoMemoMngDlg";
} // namespace

int CMainMemoPageHost::CallMemoDel(int64_t llCallMemoNo)
{
    return m_dlg.GetService().CallLog().CallMemoDel(llCallMemoNo);
}

void CMainMemoPageHost::CallMemoEdit(const CCallMemoTbData &memo)
{
    m_dlg.GetService().CallLog().CallMemoMod(memo.m_llCallMemoNo, memo.m_llCallLogNo, memo.m_strCallTitle,
                                             memo.m_strInsTime);
}

void CMainMemoPageHost::CallMemoResync(const CCallMemoTbDataList &all)
{
    CCallLogService &calls = m_dlg.GetService().CallLog();
    // Only the local rows are written again. Nothing goes to the service: a
    // shared memo sent back from this copy would overwrite what another user
    // changed since it was stored here.
    for (const auto &memo : all.m_listData) {
        // Reuses the handler for the service's sync event, which takes the memo and call numbers
        // as text; hence the conversions.
        calls.MemoSync().Event_Tellane_SyncCallMemo_Add(
            memo->m_nMemoType, Int64ToString(memo->m_llCallMemoNo), Int64ToString(memo->m_llCallLogNo),
            memo->m_strPeerPhone, "", memo->m_strMemoTitle, memo->m_strMemoGroup, memo->m_strProgStatus,
            memo->m_strMemo, memo->m_strInsTime, memo->m_strModTime, false);
    }
}

void CMainMemoPageHost::CallLogReload()
{
    if (CCallLogMngDlg *page = FindCallLogPage())
        page->View().ReloadData(true);
}

void CMainMemoPageHost::TodoMemoOpen(int nTodoMemoNo)
{
    m_dlg.TodoMemoOpen(nTodoMemoNo, 0);
}

void CMainMemoPageHost::FocusListPage()
{
    m_dlg.PostMessage(UM_SETFOCUS_QLISTPAGE, 0, 0);
}

int CMainMemoPageHost::TodoMemoDel(int nTodoMemoNo)
{
    return m_dlg.TodoNotes().Book().TodoMemoDel(nTodoMemoNo, false);
}

void CMainMemoPageHost::ImportCallMemos()
{
    CCallMemoMngDlg *page = FindCallMemoPage();
    // The page is the parent of the import's windows if it exists, otherwise the main window is.
    // The callback searches for the page again instead of capturing the pointer, because it runs
    // after modal windows have closed and the page may be gone by then.
    RunMemoPageImport(m_dlg, page != nullptr ? static_cast<wxWindow *>(page) : &m_dlg, MemoImportKind::CallMemo, [] {
        if (CCallMemoMngDlg *shown = FindCallMemoPage())
            shown->InitData();
    });
}

void CMainMemoPageHost::ImportTodoMemos()
{
    CTodoMemoMngDlg *page = FindTodoMemoPage();
    // Same parent choice and fresh lookup as for the call memos.
    RunMemoPageImport(m_dlg, page != nullptr ? static_cast<wxWindow *>(page) : &m_dlg, MemoImportKind::TodoMemo, [] {
        if (CTodoMemoMngDlg *shown = FindTodoMemoPage())
            shown->InitData();
    });
}

// The order of the base classes matters: HostHolder comes first, so m_memoHost is already built
// when the page takes it, and is destroyed after the page.
CMainCallMemoPage::CMainCallMemoPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate)
    : HostHolder(dlg), CCallMemoMngDlg(parent, m_memoHost, std::move(refreshGate))
{
    SetName(kCallMemoPageName);
}

// Depends on the same base order as the call-memo page.
CMainTodoMemoPage::CMainTodoMemoPage(wxWindow *parent, CHalvickDlg &dlg)
    : HostHolder(dlg), CTodoMemoMngDlg(parent, m_memoHost)
{
    SetName(kTodoMemoPageName);
}

CCallMemoMngDlg *FindCallMemoPage()
{
    // Null in two cases: no window has this name, or the window that has it is of another class.
    return dynamic_cast<CCallMemoMngDlg *>(wxWindow::FindWindowByName(kCallMemoPageName));
}

CTodoMemoMngDlg *FindTodoMemoPage()
{
    return dynamic_cast<CTodoMemoMngDlg *>(wxWindow::FindWindowByName(kTodoMemoPageName));
}
