// Writes of the database that fail for a cause the user can act on: the user
// is told once per cause, the program goes on with what it has, and what the
// service holds is read again once writes work.
#include "CHalvickDlg.h"

#include "CTellaneService.h"
#include "MessageBoxes.h"
#include "app_titles.h"

#include <wx/msgdlg.h>

void CHalvickDlg::OnDatabaseWriteFault(DbWriteFault fault)
{
    // This runs inside the database call that failed or worked: nothing
    // here may write, show a window or run the event loop.
    if (fault == DbWriteFault::None) {
        m_writeFaultNotice.OnWriteSucceeded();
        CallAfter([this] {
            if (!m_bDestroyed)
                m_pService->RetryAfterWriteFault();
        });
        return;
    }
    m_pService->OnDataWriteFault();
    if (m_writeFaultNotice.OnFault(fault))
        CallAfter([this, fault] { ShowWriteFaultNotice(fault); });
}

void CHalvickDlg::ShowWriteFaultNotice(DbWriteFault fault)
{
    if (m_bDestroyed || m_bEndPending)
        return;
    const std::string text = WriteFaultMessage(fault, m_QDBManager.FilePath());
    WriteLog("CHalvickDlg::ShowWriteFaultNotice() %s", text.c_str());
    // A modal box runs the event loop: inside an open batch another event
    // could write into it or end it, so the notice then goes as the toast;
    // so does a second cause while the first's box is up.
    if (m_bWriteFaultBoxUp || m_QDBManager.InTransaction()) {
        ShowUserMsg(text, 440, 90, 15000);
        return;
    }
    m_bWriteFaultBoxUp = true;
    ShowMessageBox(MessageBoxParent(), text, kProductTitle, wxOK | wxICON_WARNING);
    m_bWriteFaultBoxUp = false;
}

void CHalvickDlg::RetryAfterWriteFault()
{
    if (!m_bDBOpened || !m_pService->OwesAfterWriteFault())
        return;
    // A probe that works ends the pending cause, which asks for the retry
    // itself; one that fails leaves it for the next minute.
    if (m_QDBManager.PendingWriteFault() != DbWriteFault::None) {
        m_QDBManager.ProbeWrite();
        return;
    }
    m_pService->RetryAfterWriteFault();
}
