// The to-do notes on the desktop: the note manager, made at the first use,
// reopens after a login the notes that were open at the last logout.
#include "CHalvickDlg.h"

#include "CTodoMemoInputManagerDlg.h"
#include "CTodoMemoViewDlg.h"
#include "MainMemoPages.h"
#include "daily_log.h"

CTodoMemoInputManagerDlg &CHalvickDlg::TodoNotes()
{
    if (!m_pTodoMemoInputManagerDlg) {
        TodoNoteHost host;
        host.openNew = [this] { TodoMemoOpen(0, 0); };
        m_pTodoMemoInputManagerDlg =
            std::make_unique<CTodoMemoInputManagerDlg>(this, m_QDBManager, m_log, std::move(host));
        m_pTodoMemoInputManagerDlg->Book().SetReloadList([] {
            if (CTodoMemoMngDlg *page = FindTodoMemoPage())
                page->View().ReloadData();
        });
        m_pTodoMemoInputManagerDlg->Book().SetCidStartPos([this] { return m_ProgramUserOptData.m_nCidStartPos; });
        WriteLog("CHalvickDlg::OnInitDialog() m_TodoMemoInputManagerDlg 생성.");
    }
    return *m_pTodoMemoInputManagerDlg;
}

int CHalvickDlg::TodoMemoOpen(int nTodoMemoNo, int64_t llCallMemoNo)
{
    return TodoNotes().OpenTodoMemo(nTodoMemoNo, llCallMemoNo);
}

void CHalvickDlg::TodoNotes_OpenAfterLogin()
{
    const int nRet = TodoNotes().OpenPopupTodoMemos();
    WriteLog("CHalvickDlg::LoadData() OpenPopupTodoMemos() nRet=%d", nRet);
}

void CHalvickDlg::TodoNotes_CloseAll()
{
    if (m_pTodoMemoInputManagerDlg)
        m_pTodoMemoInputManagerDlg->CloseAllTodoMemo();
}
