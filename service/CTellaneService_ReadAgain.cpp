// What the session could not read while the service's link was gone is read
// again once the link is back: the login's loading notes its failed reads in
// the session's gaps, a Connect event that reports the link up again reads
// each of them anew, and the first-login mark waits until the first loading
// is whole. The histories a run that did not end in order may have lost, and
// the deletions it left half done, are read the same way, right after the
// loading.
#include "CTellaneService.h"

#include "CQDBManager.h"
#include "OwedReceivedMessages.h"
#include "deletes_under_way.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

namespace {
constexpr int kReadAgainHistoriesDelayMs = 100;
} // namespace

void CTellaneService::BeginSessionLoading()
{
    m_bSessionLoading = true;
    m_bLinkBackWhileLoading = false;
    m_strFirstLoginMarkDue.clear();
}

void CTellaneService::EndSessionLoading(const std::string &strUserID)
{
    m_bSessionLoading = false;
    WriteLog("CHalvickDlg::EndSessionLoading() 읽지 못한 자료=%s", m_gaps.Describe().c_str());
    // A book download that an outage or a restart cut is asked for again.
    m_pAddressbook->ResumePendingRedownload();
    if (m_gaps.Empty()) {
        StoreFirstLoginMark(strUserID);
        return;
    }
    // The mark would tell the next login that this user's data is here.
    m_strFirstLoginMarkDue = strUserID;
    // A link that came back while the loading ran reported it already.
    if (m_bLinkBackWhileLoading)
        ReadAgainWhatWasMissed();
    else if (OwedByEarlierRuns())
        // Not now: the window the loading brought up is drawn and takes the
        // user's input first.
        m_ui.SetTimer(TIMER_READ_AGAIN_HISTORIES, kReadAgainHistoriesDelayMs);
}

bool CTellaneService::OwedByEarlierRuns() const
{
    return m_gaps.Has(SessionGap::CallsSinceAbruptEnd) || m_gaps.Has(SessionGap::MessagesSinceAbruptEnd) ||
           m_gaps.Has(SessionGap::ReceivedMessages) || m_gaps.Has(SessionGap::DeletesCutShort);
}

void CTellaneService::NoteHistoryHealDue()
{
    // Messages whose popup showed while the service stopped answering,
    // before the last run ended.
    if (!OwedReceivedMessages(m_db).empty())
        m_gaps.Note(SessionGap::ReceivedMessages, false);
    // A deletion the program's end cut between the service's deletes and
    // ours.
    if (!DeletesUnderWay(m_db, DeletedHistory::Calls).empty() ||
        !DeletesUnderWay(m_db, DeletedHistory::Messages).empty())
        m_gaps.Note(SessionGap::DeletesCutShort, false);
    const HistoryHealWindows due = FixHistoryHealWindows(m_db);
    if (!due.calls && !due.messages)
        return;
    WriteLog("CHalvickDlg::NoteHistoryHealDue() 이전 실행이 정상 종료되지 않음. 다시 읽을 통화내역=%s~, 문자내역=%s~",
             due.calls.value_or("없음").c_str(), due.messages.value_or("없음").c_str());
    if (due.calls)
        m_gaps.Note(SessionGap::CallsSinceAbruptEnd, false);
    if (due.messages)
        m_gaps.Note(SessionGap::MessagesSinceAbruptEnd, false);
}

void CTellaneService::ReadAgainHistoriesSinceAbruptEnd()
{
    // A round under way, or the next Connect event, reads them.
    if (!IsLogined() || m_bSessionLoading || m_bReadingAgain)
        return;
    if (OwedByEarlierRuns())
        ReadAgainWhatWasMissed();
}

bool CTellaneService::ReadAgainOwedHistory(HealHistory history)
{
    const std::optional<std::string> from = OwedHistoryHealStart(m_db, history);
    if (!from)
        return true;
    const bool bWhole = history == HealHistory::Calls ? m_pCallLog->Download_CallLogSince(*from)
                                                      : m_pCallLog->Download_SmsLogSince(*from);
    // A call whose answer could not be used keeps the heal owed to the
    // next login, which reads the window again too.
    if (bWhole && !(history == HealHistory::Calls && m_pCallLog->UnendedCallsOwedLater()))
        HistoryHealDone(m_db, history);
    return bWhole;
}

void CTellaneService::StoreFirstLoginMark(const std::string &strUserID)
{
    if (strUserID.empty())
        return;
    m_db.SysConfig_Set("", "FIRST_LOGIN_MARK", strUserID, "1");
    m_strFirstLoginMarkDue.clear();
}

void CTellaneService::ForgetSessionGaps()
{
    m_gaps.Clear();
    m_pCallLog->NewSessionTries();
    m_pSmsEvents->NewSessionTries();
    m_writeFaultRetry.Forget();
    m_pAddressbook->ForgetRedownload();
    m_strFirstLoginMarkDue.clear();
    m_bLinkBackWhileLoading = false;
}

void CTellaneService::OnLinkBack()
{
    if (!IsLogined())
        return;
    // A shared-memo change the service accepted before the link went may
    // have lost its event with the link.
    if (m_pCallLog->HasPendingSharedMemoRequests())
        m_gaps.Note(SessionGap::CallMemos, false);
    if (m_bSessionLoading) {
        // The loading's end asks for an unfinished book download itself.
        if (!m_gaps.Empty())
            m_bLinkBackWhileLoading = true;
        return;
    }
    if (!m_gaps.Empty())
        ReadAgainWhatWasMissed();
    m_pAddressbook->OnRedownloadLinkBack();
}

unsigned CTellaneService::ReadAgainWhatWasMissed()
{
    // A Connect event handled inside one of the reads (a window that pumps
    // events) must not start a second round over the same gaps.
    if (m_bReadingAgain)
        return 0;
    m_bReadingAgain = true;
    const unsigned before = m_gaps.Bits();
    WriteLog("CHalvickDlg::ReadAgainWhatWasMissed() 다시 읽을 자료=%s", m_gaps.Describe().c_str());

    unsigned read = 0;
    const auto attempt = [&](SessionGap gap, const std::function<bool()> &readIt) {
        if (!m_gaps.Has(gap))
            return;
        const bool bWhole = readIt();
        m_gaps.Note(gap, bWhole);
        if (bWhole)
            read |= static_cast<unsigned>(gap);
    };
    attempt(SessionGap::Lines, [&] { return Reload_GetUserPhoneList() == 0; });
    attempt(SessionGap::Rights, [&] {
        Tellane_GetAddressbookAuth();
        return !m_gaps.Has(SessionGap::Rights);
    });
    attempt(SessionGap::PersonalBook, [&] {
        m_pAddressbook->Migration_FirstUse();
        int nFlag = 0;
        m_db.SysConfig_GetInt(m_ui.LoginDlg_GetUserID(), "MIGRATION", "TODO_MIGRATION", &nFlag);
        return nFlag == 1;
    });
    attempt(SessionGap::CallHistoryAll, [&] { return m_pCallLog->Download_CallLogAll(1); });
    attempt(SessionGap::CallHistoryAbsent, [&] { return m_pCallLog->Download_CallLogOffline(); });
    attempt(SessionGap::SmsHistoryAll, [&] { return m_pCallLog->Download_SmsLogAll(1); });
    attempt(SessionGap::SmsHistoryAbsent, [&] { return m_pCallLog->Download_SmsLogOffline(); });
    attempt(SessionGap::ReceivedMessages, [&] { return m_pSmsEvents->ReadAgainOwedMessages(); });
    attempt(SessionGap::DeletesCutShort, [&] { return m_pCallLog->FinishDeletesCutShort(); });
    attempt(SessionGap::CallsSinceAbruptEnd, [&] { return ReadAgainOwedHistory(HealHistory::Calls); });
    attempt(SessionGap::MessagesSinceAbruptEnd, [&] { return ReadAgainOwedHistory(HealHistory::Messages); });
    attempt(SessionGap::CallMemos, [&] {
        m_db.CallLog_Reset_PublicCallMemoNo();
        if (!m_pCallLog->Download_CallMemoAll_Public())
            return false;
        m_pCallLog->SharedMemosReadAgain();
        return true;
    });
    if (m_gaps.Has(SessionGap::SentMessages)) {
        // Copied: each fetch changes what is owed.
        const std::map<int, int> owed = m_gaps.OwedMessages();
        for (const auto &[nSmsKind, nCount] : owed)
            m_pCallLog->Download_SmsLog(nSmsKind, nCount);
        if (!m_gaps.Has(SessionGap::SentMessages))
            read |= static_cast<unsigned>(SessionGap::SentMessages);
    }

    if (m_gaps.Has(SessionGap::MadeCalls)) {
        const std::map<int, int> owed = m_gaps.OwedCalls();
        for (const auto &[nCallKind, nCount] : owed)
            m_pCallLog->Download_CallLog(nCallKind, nCount);
        if (!m_gaps.Has(SessionGap::MadeCalls))
            read |= static_cast<unsigned>(SessionGap::MadeCalls);
    }

    WriteLog("CHalvickDlg::ReadAgainWhatWasMissed() 끝. 이전=%u, 읽음=%u, 아직 못 읽은 자료=%s", before, read,
             m_gaps.Describe().c_str());
    if (m_gaps.Empty() && !m_strFirstLoginMarkDue.empty())
        StoreFirstLoginMark(m_strFirstLoginMarkDue);
    m_bReadingAgain = false;
    if (read != 0)
        m_ui.SessionDataReadAgain(read);
    return read;
}

void CTellaneService::OnDataWriteFault()
{
    if (!IsLogined())
        return;
    // Which rows a refused write lost is not known here; the service holds
    // them all, and the gap's road reads them whole.
    m_gaps.Note(SessionGap::CallHistoryAll, false);
    m_gaps.Note(SessionGap::SmsHistoryAll, false);
    m_writeFaultRetry.Owe();
}

void CTellaneService::OnDataWritesWorkAgain()
{
    RetryAfterWriteFault();
}

void CTellaneService::OnWriteFaultMinute()
{
    m_writeFaultRetry.NewMinute();
    if (!m_writeFaultRetry.Owed())
        return;
    // What matters is whether the data file takes a write, not how much room
    // the disk has: a probe that fails leaves it for the next minute.
    if (m_db.PendingWriteFault() != DbWriteFault::None && m_db.ProbeWrite() != DbWriteFault::None)
        return;
    RetryAfterWriteFault();
}

void CTellaneService::RetryAfterWriteFault()
{
    // The loading reads the histories itself; a round under way reads them.
    if (!m_writeFaultRetry.Due() || !IsLogined() || m_bSessionLoading || m_bReadingAgain)
        return;
    WriteLog("CHalvickDlg::RetryAfterWriteFault() 저장하지 못한 통화내역과 문자내역을 다시 읽음.");
    ReadAgainWhatWasMissed();
    const bool bWhole = !m_gaps.Has(SessionGap::CallHistoryAll) && !m_gaps.Has(SessionGap::SmsHistoryAll);
    m_writeFaultRetry.Retried(bWhole);
    if (!bWhole)
        WriteLog("[WARN] CHalvickDlg::RetryAfterWriteFault() 아직 저장하지 못함. 다음 1분 안에 다시 시도.");
}
