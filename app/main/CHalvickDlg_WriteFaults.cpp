// Writes of the database that fail for a cause the user can act on: the user
// is told once per cause, the program goes on with what it has, and what the
// service holds is read again once writes work.
#include "CHalvickDlg.h"

#include "CTellaneService.h"
#include "daily_log.h"

#include <utility>

namespace {
// Four lines of text, the path among them, for twenty seconds.
constexpr int kWriteFaultNoticeWidth = 460;
constexpr int kWriteFaultNoticeHeight = 84;
constexpr int kWriteFaultNoticeMs = 20000;
} // namespace

void CHalvickDlg::OnDatabaseWriteFault(DbWriteFault fault)
{
    // This runs inside the database call that failed or worked: nothing
    // here may write, show a window or run the event loop.
    if (fault == DbWriteFault::None) {
        m_writeFaultNotice.OnWriteSucceeded();
        CallAfter([this] {
            if (m_bDestroyed)
                return;
            // Room freed on the disk (the user did as the notice asked): read
            // again now, not after the pause of retries that failed while the
            // disk was nearly full.
            const std::optional<uint64_t> free = CDailyLog::FreeBytesOf(m_values.strProgramFolder);
            m_pService->RetryAfterWriteFault(free && *free >= CDailyLog::kFreeSpaceReserveBytes);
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
    // The toast, not a modal box: the fault comes while calls and messages
    // arrive and while the loading runs, and a box's loop would hold them
    // up (and could be ended from inside a caller popup's own loop).
    ShowUserMsg(text, kWriteFaultNoticeWidth, kWriteFaultNoticeHeight, kWriteFaultNoticeMs);
}

void CHalvickDlg::ShowWriteFaultNoticeHeldByLoading()
{
    const DbWriteFault fault = std::exchange(m_writeFaultHeldByLoading, DbWriteFault::None);
    if (fault != DbWriteFault::None)
        CallAfter([this, fault] { ShowWriteFaultNotice(fault); });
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
