// The call-memo and to-do pages as the main window hosts them: the pages
// with the main window's side of them, and how the main window finds them
// again to reload them.
#pragma once

#include "CCallMemoMngDlg.h"
#include "CTodoMemoMngDlg.h"
#include "IMemoPageHost.h"
#include "MainHistoryHost.h"

class CHalvickDlg;

// The main window's memo operations; the boxes, progress and data are the
// history pages' own.
class CMainMemoPageHost final : public IMemoPageHost {
public:
    explicit CMainMemoPageHost(CHalvickDlg &dlg) : m_dlg(dlg), m_history(dlg) {}

    CQDBManager &Db() override { return m_history.Db(); }
    CDailyLog &Log() override { return m_history.Log(); }
    std::chrono::system_clock::time_point Now() override { return m_history.Now(); }
    std::map<int, std::string> CallClassNames() override { return m_history.CallClassNames(); }
    bool MessageBox(const std::string &text, HistoryBox kind) override { return m_history.MessageBox(text, kind); }
    void ProgressBegin(int nTotal, const std::string &text) override { m_history.ProgressBegin(nTotal, text); }
    void ProgressSetPos(int nPos) override { m_history.ProgressSetPos(nPos); }
    void ProgressEnd() override { m_history.ProgressEnd(); }
    void RunAside(const std::function<void()> &work) override { m_history.RunAside(work); }

    int CallMemoDel(int64_t llCallMemoNo) override;
    void CallMemoEdit(const CCallMemoTbData &memo) override;
    void CallMemoResync(const CCallMemoTbDataList &all) override;
    void CallLogReload() override;
    void TodoMemoOpen(int nTodoMemoNo) override;
    void FocusListPage() override;
    int TodoMemoDel(int nTodoMemoNo) override;
    void ImportCallMemos() override;
    void ImportTodoMemos() override;

private:
    CHalvickDlg &m_dlg;
    CMainHistoryHost m_history;
};

namespace main_memo_pages_detail {
// Made before the page, which keeps a reference to it.
struct HostHolder {
    explicit HostHolder(CHalvickDlg &dlg) : m_memoHost(dlg) {}
    CMainMemoPageHost m_memoHost;
};
} // namespace main_memo_pages_detail

class CMainCallMemoPage final : private main_memo_pages_detail::HostHolder, public CCallMemoMngDlg {
public:
    CMainCallMemoPage(wxWindow *parent, CHalvickDlg &dlg, CRefreshGate refreshGate);
};

class CMainTodoMemoPage final : private main_memo_pages_detail::HostHolder, public CTodoMemoMngDlg {
public:
    CMainTodoMemoPage(wxWindow *parent, CHalvickDlg &dlg);
};

// The pages of the main window; null before they exist.
CCallMemoMngDlg *FindCallMemoPage();
CTodoMemoMngDlg *FindTodoMemoPage();
