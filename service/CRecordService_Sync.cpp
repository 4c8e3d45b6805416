// The recording records the service streams: written to the work file as
// they arrive, applied to the history 1.5 s after the last one.
#include "CRecordService.h"

#include "CQDBManager.h"
#include "ServiceDates.h"
#include "ServiceNumbers.h"
#include "ServiceUiIds.h"
#include "daily_log.h"

namespace {

// A transcript memo made within this many minutes still gets its popup.
constexpr int kAiMemoPopupMinutes = 10;

// Each line end character becomes one space, so "a\r\nb" turns into "a", two spaces and "b".
std::string OneLine(std::string text)
{
    // A line end inside a value would split its record, and the second half
    // could read as a record of its own.
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The memo flag is tested first and wins: a call with both flags set gives 3, with only
// m_nAiRecord 2, with neither 1.
int RecordFileMode(const CCallLogTbData &call)
{
    if (call.m_nAiMemo == 1)
        return 3;
    return call.m_nAiRecord == 1 ? 2 : 1;
}

} // namespace

// Stores the call in the history at once, but only queues the recording as a line of the work
// file. OnTimer_SyncRecord applies the queued lines together when the stream has gone quiet.
void CRecordService::OnEvent_Tellane_SyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID,
                                                const std::string &sBeginTime, const std::string &sEndTime,
                                                int32_t nSource, const std::string &sEventData)
{
    WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() nMode=%d, sDBID=%s, nID=%d, sBeginTime=%s, sEndTime=%s, "
             "nSource=%d",
             nMode, sDBID.c_str(), nID, sBeginTime.c_str(), sEndTime.c_str(), nSource);
    // A list refresh left over from an earlier apply would run in the middle of the new records;
    // OnTimer_SyncRecord sets this timer again after the next apply.
    m_deps.ui.KillTimer(TIMER_REFRESH_CALLLOG);

    // Text that is not a number becomes 0 and so leaves by the same exit as zero and negative
    // numbers.
    const int64_t llCallLogNo = ParseDecimalInt64(sDBID).value_or(0);
    if (llCallLogNo <= 0) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() WARN. 통화번호가 올바르지 않아 제외함. sDBID=%s",
                 sDBID.c_str());
        return;
    }

    CCallLogTbData call;
    // Without a fetchCall the -1 and the untouched number 0 together end the event at the next
    // test.
    const int fetched = m_deps.fetchCall ? m_deps.fetchCall(llCallLogNo, call) : -1;
    if (fetched != 0 && call.m_llCallLogNo == 0) {
        WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() Tellane_GetCall FAIL. nRet=%d", fetched);
        return;
    }
    // The call has to be in the history before its record mode can be set, so these two steps must
    // stay in this order.
    m_deps.db.CallLog_Add(call);
    m_deps.db.CallLog_Mod_RecordFile(call.m_llCallLogNo, RecordFileMode(call));

    CRecordLogTbData rec;
    rec.m_llCallLogNo = llCallLogNo;
    rec.m_nRecordingId = nID;
    rec.m_strBeginTime = OneLine(sBeginTime);
    rec.m_strEndTime = OneLine(sEndTime);
    rec.m_nSource = nSource;
    rec.m_strEventData = OneLine(sEventData);

    // The file stays open from the first record of a burst until InsertRecordDataFromFile closes
    // it. One that exists while not open holds lines of an earlier burst, which are applied before
    // new ones are added.
    if (!m_fileSyncRecordData.IsOpen()) {
        if (m_fileSyncRecordData.Exists()) {
            WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() 파일이 이미 존재하여 Insert함.");
            InsertRecordDataFromFile();
        }
        // Appending: the lines an apply kept for later stay ahead of the new.
        if (!m_fileSyncRecordData.Open())
            WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() ERROR. 파일을 열 수 없음.");
    }
    std::string line = rec.SaveAsCsv();
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (m_fileSyncRecordData.AppendLine(line))
        ++m_nSyncRecordAddCount;
    else
        WriteLog("CHalvickDlg::OnEvent_Tellane_SyncRecord() ERROR. 녹취 기록을 파일에 쓰지 못함. DBID=%lld",
                 static_cast<long long>(llCallLogNo));

    MaybeShowAiMemoPopup(call, sEventData);
    // Set again by each queued record, so the apply waits for a pause: records at 0, 1000 and 2000
    // ms are applied at about 3500 ms.
    m_deps.ui.SetTimer(TIMER_SYNC_RECORD, kSyncRecordDelayMs);
}

// Shows the popup only for a call with a transcript memo whose time can be read and is recent
// enough.
void CRecordService::MaybeShowAiMemoPopup(const CCallLogTbData &call, const std::string &sEventData)
{
    if (call.m_nAiMemo != 1)
        return;
    const auto callTime = ParseServiceDateTime(call.m_strCallTime);
    if (!callTime)
        return;
    // The call time is the local wall clock's; compare it on that clock.
    const auto now = ToLocalSeconds(m_deps.clock());
    // The cast drops the seconds: 9 min 59 s counts as 9 and still gets the popup, 10 min 0 s does
    // not. A call time slightly ahead of this clock gives zero or less and passes too.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(now - *callTime).count();
    if (minutes < kAiMemoPopupMinutes)
        m_deps.recordUi.ShowAiMemoPopup(call, sEventData);
}

// The list refresh is scheduled after the apply, so that it reads the rows just written.
void CRecordService::OnTimer_SyncRecord()
{
    InsertRecordDataFromFile();
    m_deps.ui.SetTimer(TIMER_REFRESH_CALLLOG, kRefreshCallLogDelayMs);
}

// Applies the lines inside one outer transaction, with a step of its own for each line, and
// rewrites the file only afterwards. If the program ends between the commit and the rewrite, the
// same lines are applied again, which ApplySyncRecord tolerates because it accepts duplicates.
void CRecordService::InsertRecordDataFromFile()
{
    WriteLog("CHalvickDlg::InsertRecordDataFromFile() Start.");
    // Closing also makes the next event take the branch that opens the file again.
    m_fileSyncRecordData.Close();
    const auto lines = m_fileSyncRecordData.ReadLines();
    if (!lines)
        return;

    std::vector<std::string> kept;
    std::vector<std::string> applied;
    {
        CDbTransaction tx(m_deps.db, "CHalvickDlg::InsertRecordDataFromFile()");
        for (const std::string &line : *lines) {
            if (line.empty())
                continue;
            switch (ApplySyncRecordLine(line)) {
            case LineOutcome::Applied:
                applied.push_back(line);
                break;
            case LineOutcome::Kept:
                kept.push_back(line);
                break;
            case LineOutcome::Dropped:
                break;
            }
        }
        if (!tx.Commit()) {
            // Nothing of this apply stands: its lines wait for the next one.
            WriteLog("CHalvickDlg::InsertRecordDataFromFile() ERROR. Commit FAIL. 다음 적용 때 다시 시도함.");
            kept.insert(kept.end(), applied.begin(), applied.end());
            m_nSyncRecordInsertCount = 0;
        }
    }
    if (!m_fileSyncRecordData.Replace(kept))
        WriteLog("CHalvickDlg::InsertRecordDataFromFile() ERROR. 파일을 정리하지 못함.");
    if (!kept.empty())
        WriteLog("CHalvickDlg::InsertRecordDataFromFile() 적용하지 못한 %d건은 다음 적용 때 다시 시도함.",
                 static_cast<int>(kept.size()));
    WriteLog("CHalvickDlg::InsertRecordDataFromFile() Complete. m_nSyncRecordAddCount=%d, m_nSyncRecordInsertCount=%d",
             m_nSyncRecordAddCount, m_nSyncRecordInsertCount);
    // Both counters cover one burst and start over after each completed apply.
    m_nSyncRecordAddCount = 0;
    m_nSyncRecordInsertCount = 0;
}

CRecordService::LineOutcome CRecordService::ApplySyncRecordLine(const std::string &line)
{
    CRecordLogTbData rec;
    // A line that does not load is given an empty begin time, so it falls under the same test as
    // an unreadable one. The begin time is required because the keeping period is counted from it,
    // whereas the end time may be empty.
    const auto begin = ParseServiceDateTime(rec.LoadFromCsv(line.c_str()) ? rec.m_strBeginTime : std::string());
    const bool endOk = rec.m_strEndTime.empty() || ParseServiceDateTime(rec.m_strEndTime).has_value();
    if (!begin || !endOk || rec.m_llCallLogNo <= 0 || rec.m_nRecordingId < 0) {
        WriteLog("CHalvickDlg::InsertRecordDataFromFile() WARN. 읽을 수 없는 줄이라 버림. nLength=%d",
                 static_cast<int>(line.size()));
        return LineOutcome::Dropped;
    }
    // Tried before the age is looked at, so a line older than seven days is still applied if it
    // can be.
    if (ApplySyncRecord(rec))
        return LineOutcome::Applied;
    const auto now = ToLocalSeconds(m_deps.clock());
    // Exactly 168 hours is still kept; only more than that drops the line.
    if (now - *begin > kSyncRecordKeepFor) {
        WriteLog("CHalvickDlg::InsertRecordDataFromFile() WARN. 보관 기한(7일)이 지나 버림. DBID=%lld, nID=%d",
                 static_cast<long long>(rec.m_llCallLogNo), rec.m_nRecordingId);
        return LineOutcome::Dropped;
    }
    return LineOutcome::Kept;
}

// Makes sure the call is in the history and marked as recorded, then adds the recording. Each
// early return leaves the step uncommitted, and the caller decides whether the line is kept.
bool CRecordService::ApplySyncRecord(const CRecordLogTbData &rec)
{
    // One step of the apply: a line that fails leaves nothing half written.
    CDbTransaction step(m_deps.db, "CHalvickDlg::InsertRecordDataFromFile() line");
    CCallLogTbData stored;
    if (m_deps.db.CallLog_Get(rec.m_llCallLogNo, stored) != DBRET_OK)
        return false;
    // A lookup that succeeds but leaves the number at 0 means the call is not in the history, so
    // it is fetched and added below.
    if (stored.m_llCallLogNo >= 1) {
        if (m_deps.db.CallLog_Mod_IsRecordFile(rec.m_llCallLogNo, 1) != DBRET_OK)
            return false;
    } else {
        CCallLogTbData call;
        const int fetched = m_deps.fetchCall ? m_deps.fetchCall(rec.m_llCallLogNo, call) : -1;
        // The number decides, not the return code, because a fetch can succeed without the service
        // having the call.
        if (call.m_llCallLogNo == 0) {
            WriteLog("CHalvickDlg::InsertRecordDataFromFile() Tellane_GetCall FAIL. DBID=%lld, nRet=%d",
                     static_cast<long long>(rec.m_llCallLogNo), fetched);
            return false;
        }
        call.m_strUserID = m_deps.db.GetUserID();
        call.m_bIsRecordFile = 1;
        if (m_deps.db.CallLog_Add(call) != DBRET_OK)
            return false;
    }
    const int added = m_deps.db.RecordLog_Add(rec);
    // A recording that is already stored counts as applied. Otherwise a record sent twice would
    // stay in the file and be tried again until its time ran out.
    if (added != DBRET_OK && added != DBRET_PK_DUPLICATE)
        return false;
    if (!step.Commit())
        return false;
    // Counted only once the step is committed; the caller sets the count back to 0 if the outer
    // commit fails.
    ++m_nSyncRecordInsertCount;
    return true;
}
