// Writes of the database that fail for a cause the user can act on: the user
// is told once per cause, the program goes on with what it has, and what the
// service holds is read again once writes work.
#include "CHalvickDlg.h"

#include "CTellaneService.h"
#include "CWriteFaultNoticeDlg.h"

#include <utility>

void CHalvickDlg::OnDatabaseWriteFault(DbWriteFault fault)
{
    // This runs inside the database call that failed or worked: nothing
    // here may write, show a window or run the event loop.
    if (fault == DbWriteFault::None) {
        m_writeFaultNotice.OnWriteSucceeded();
        CallAfter([this] {
            if (!m_bDestroyed)
                m_pService->OnDataWritesWorkAgain();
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
    if (m_bLoadingData) {
        // The first cause is the one the user acts on.
        if (m_writeFaultHeldByLoading == DbWriteFault::None)
            m_writeFaultHeldByLoading = fault;
        return;
    }
    const std::string text = WriteFaultMessage(fault, m_QDBManager.FilePath());
    WriteLog("CHalvickDlg::ShowWriteFaultNotice() %s", text.c_str());
    // A window without a loop of its own: the fault comes while calls and
    // messages arrive and while the loading runs, and a box's loop would
    // hold them up (and could be ended from inside a caller popup's own
    // loop). It stays until the user has read it.
    if (!m_pWriteFaultNoticeDlg)
        m_pWriteFaultNoticeDlg = new CWriteFaultNoticeDlg(this);
    m_pWriteFaultNoticeDlg->Tell(text);
}

void CHalvickDlg::ShowWriteFaultNoticeHeldByLoading()
{
    const DbWriteFault fault = std::exchange(m_writeFaultHeldByLoading, DbWriteFault::None);
    if (fault != DbWriteFault::None)
        CallAfter([this, fault] { ShowWriteFaultNotice(fault); });
}
