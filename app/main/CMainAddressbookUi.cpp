#include "CMainAddressbookUi.h"

#include "CAddressbookMngDlg.h"
#include "CProgressDlg.h"
#include "CSmsDeviceDlg.h"
#include "WindowEventsYield.h"
#include "daily_log.h"

#include <wx/utils.h>

void CMainAddressbookUi::Progress_Start(int total, const std::string &text, bool bShowCancel)
{
    CProgressDlg *dlg = m_progress();
    if (!dlg)
        return;
    dlg->Begin();
    dlg->SetTotal(total);
    dlg->SetText(text);
    dlg->ShowItem(CProgressDlg::IDC_BTN_CANCEL, bShowCancel);
    dlg->ShowItem(CProgressDlg::IDC_BTN_CLOSE, false);
    dlg->Poll();
}

void CMainAddressbookUi::Progress_SetText(const std::string &text)
{
    if (CProgressDlg *dlg = m_progress(); dlg && dlg->IsRunning())
        dlg->SetText(text);
}

void CMainAddressbookUi::Progress_SetPos(int position)
{
    if (CProgressDlg *dlg = m_progress(); dlg && dlg->IsRunning())
        dlg->SetPos(position, true);
}

void CMainAddressbookUi::Progress_StepIt()
{
    if (CProgressDlg *dlg = m_progress(); dlg && dlg->IsRunning()) {
        dlg->StepIt();
        dlg->Poll();
    }
}

bool CMainAddressbookUi::Progress_PollCancel()
{
    // The window lives on this thread: the poll lets it take the click, and
    // the flag is read right after on the same thread.
    CProgressDlg *dlg = m_progress();
    if (!dlg)
        return false;
    if (dlg->IsRunning())
        dlg->Poll();
    return dlg->m_bCancel;
}

CMainAddressbookUi::~CMainAddressbookUi()
{
    while (m_nWaitCursorShows > 0)
        SetWaitCursor(false);
}

void CMainAddressbookUi::SetWaitCursor(bool bWait)
{
    // The toolkit counts its shows too; an end without a show of ours
    // would end another's.
    if (bWait) {
        ++m_nWaitCursorShows;
        wxBeginBusyCursor();
    } else if (m_nWaitCursorShows > 0) {
        --m_nWaitCursorShows;
        wxEndBusyCursor();
    }
}

void CMainAddressbookUi::RunWhilePainting(const std::function<void()> &work)
{
    ::RunWhilePainting(m_pace, work);
}

void CMainAddressbookUi::Addressbook_Reload(bool bClearSearch)
{
    if (CAddressbookMngDlg *page = m_page ? m_page() : nullptr)
        page->Addressbook_Reload(bClearSearch);
    else
        m_log.WriteF("CAddressbookMngDlg::Addressbook_Reload(%d) 주소록 화면이 만들어지기 전.", bClearSearch ? 1 : 0);
}

void CMainAddressbookUi::Addressbook_PostReloadCommand()
{
    if (CAddressbookMngDlg *page = m_page ? m_page() : nullptr)
        page->PostHomeCommand();
    else
        m_log.WriteF("CAddressbookMngDlg WM_COMMAND 1010: 주소록 화면이 만들어지기 전.");
}

void CMainAddressbookUi::SmsDevice_DeleteRecipient(const CAddressbookTree_Item_Data &item)
{
    // A deleted entry must not stay among the recipients of a message.
    if (CSmsDeviceDlg *panel = m_panel ? m_panel() : nullptr)
        panel->DeleteRecipient(item, -1);
}
