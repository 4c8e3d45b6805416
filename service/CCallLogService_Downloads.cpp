// The seven history downloads. Each writes its rows in one transaction. A
// full download fetches first and replaces the kind's rows only once the
// service has answered, inside that transaction: a fetch that fails (the
// service cannot be reached, a reply that cannot be read) leaves the earlier
// history whole.
#include "CCallLogService.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "FreedHeapGiveBack.h"
#include "SessionGaps.h"
#include "cp949.h"
#include "daily_log.h"
#include "text_index.h"

#include <exception>
#include <string>

namespace {
std::string DownloadName(const char *name)
{
    return std::string("CHalvickDlg::") + name + "()";
}

// A replacement of at least this many rows sets the table's text index
// aside for its batch (SetTextIndexAside): the index is built again beside,
// once the rows are committed, in a fraction of what it costs row by row.
// A few rows replaced (the scheduled messages again) keep it as it is.
constexpr std::size_t kRowsForTextIndexAside = 1000;

// About what a record holds: itself and its longest text.
std::size_t HeldBytes(const CCallLogTbData &rec)
{
    return sizeof(rec) + rec.m_strCallTime.capacity();
}

std::size_t HeldBytes(const CSmsLogTbData &rec)
{
    return sizeof(rec) + rec.m_strMessage.capacity();
}
} // namespace

bool CCallLogService::OwedAfterFailure(const char *where, int nErrDetail)
{
    if (ReadAgainMayHelp(nErrDetail))
        return true;
    WriteLog("[WARN] CHalvickDlg::%s() 서버 응답을 쓸 수 없음. nErrDetail=%d. 다시 조회해도 같은 응답이므로 연결 "
             "복구 후 다시 조회하지 않음.",
             where, nErrDetail);
    return false;
}

bool CCallLogService::CommitDownload(CDbTransaction &tx, uint64_t nFaultsBefore)
{
    const bool bCommitted = tx.Commit();
    if (m_db.WriteFaultCount() == nFaultsBefore)
        return bCommitted;
    // Rows that a full disk or a file that takes no write refused are not
    // here: the download stays owed and is read again once writes work.
    WriteLog("[ERROR] CHalvickDlg::CommitDownload() 저장하지 못한 내역이 있음. 다시 읽을 자료로 남김.");
    return false;
}

void CCallLogService::StoreCalls(const char *where, CCallLogTbDataList &list)
{
    // Each record is let go once stored: what the store needs beside them
    // (the engine's pages, the text index built again) takes their place.
    CFreedHeapGiveBack giveBack;
    for (auto &rec : list.m_listData) {
        const int nRet = m_db.CallLog_Add(*rec);
        if (nRet != DBRET_OK)
            WriteLog("CHalvickDlg::%s() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), llCallLogNo=%lld, nCallKind=%d, "
                     "strCallTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                     where, nRet, static_cast<long long>(rec->m_llCallLogNo), rec->m_nCallKind,
                     rec->m_strCallTime.c_str(), rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
        giveBack.Freed(HeldBytes(*rec));
        rec.reset();
    }
    list.RemoveAll();
    giveBack.Rest();
}

bool CCallLogService::Download_CallLog(int nCallKind, int nCount)
{
    WriteLog("CHalvickDlg::Download_CallLog() nCallKind=%d(1 전체, 2 발신, 3 수신, 4 부재중, 5 실패, 기타), nCount=%d",
             nCallKind, nCount);
    CCallLogTbDataList list;
    int nErrDetail = 0;
    Tellane_GetCallList(static_cast<int16_t>(nCallKind), 0, nCount, list, &nErrDetail);
    if (nErrDetail != 0) {
        if (!OwedAfterFailure("Download_CallLog", nErrDetail))
            return true;
        // The call the service keeps would otherwise be missing here until
        // the next login: it is fetched again once the link is back.
        WriteLog("[WARN] CHalvickDlg::Download_CallLog() 통화내역 조회 실패. nErrDetail=%d. 연결 복구 후 다시 조회.",
                 nErrDetail);
        m_owner.Gaps().OweCalls(nCallKind, nCount);
        return false;
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_CallLog"));
    // A batch the engine would not begin stores nothing: its commit fails
    // and the calls stay owed.
    if (tx.Begun())
        StoreCalls("Download_CallLog", list);
    if (!CommitDownload(tx, nFaultsBefore)) {
        WriteLog("[ERROR] CHalvickDlg::Download_CallLog() CommitTransaction 실패.");
        m_owner.Gaps().OweCalls(nCallKind, nCount);
        return false;
    }
    m_owner.Gaps().CallsRead(nCallKind, nCount);
    return true;
}

bool CCallLogService::Download_CallLogAll(int nCallKind)
{
    WriteLog("CHalvickDlg::Download_CallLogAll() nCallKind=%d(1 전체, 2 발신, 3 수신, 4 부재중, 5 실패, 기타)",
             nCallKind);
    int nCount = m_tellane.GetCallCount(static_cast<int16_t>(nCallKind));
    if (const int nDetail = FailedDetail(); nDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_CallLogAll() GetCallCount() 실패. nErrDetail=%d. 기존 통화내역 유지.",
                 nDetail);
        return !OwedAfterFailure("Download_CallLogAll", nDetail);
    }
    WriteLog("CHalvickDlg::Download_CallLogAll() m_ctlTellane.GetCallCount() nCallKind=%d, nCallLogCount=%d", nCallKind,
             nCount);
    if (nCount > kHistoryDownloadLimit) {
        nCount = kHistoryDownloadLimit;
        WriteLog("CHalvickDlg::Download_CallLogAll() 통화내역 관리 개수 제한 초과. %d 개만 조회 요청.", nCount);
    }
    CCallLogTbDataList list;
    int nErrDetail = 0;
    Tellane_GetCallList(static_cast<int16_t>(nCallKind), 0, nCount, list, &nErrDetail);
    if (nErrDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_CallLogAll() 통화내역 조회 실패. nErrDetail=%d. 기존 통화내역 유지.",
                 nErrDetail);
        return !OwedAfterFailure("Download_CallLogAll", nErrDetail);
    }
    return ReplaceCallLog(nCallKind, list);
}

bool CCallLogService::ReplaceCallLog(int nCallKind, CCallLogTbDataList &list)
{
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_CallLogAll"));
    if (list.m_listData.size() >= kRowsForTextIndexAside)
        SetTextIndexAside(m_db, TextIndexTable::CallLog);
    // The recorded calls stay: their recordings live only here.
    if (m_db.CallLog_DelAll(nCallKind, true) != DBRET_OK) {
        WriteLog("[ERROR] CHalvickDlg::Download_CallLogAll() CallLog_DelAll() 실패. 기존 통화내역 유지.");
        return false;
    }
    StoreCalls("Download_CallLogAll", list);
    if (CommitDownload(tx, nFaultsBefore))
        return true;
    WriteLog("[ERROR] CHalvickDlg::Download_CallLogAll() CommitTransaction 실패. 기존 통화내역 유지.");
    return false;
}

bool CCallLogService::Download_CallLogOffline()
{
    WriteLog("CHalvickDlg::Download_CallLogOffline()");
    CCallLogTbDataList list;
    int nErrDetail = 0;
    Tellane_GetAbsenceCallList(list, &nErrDetail);
    if (nErrDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_CallLogOffline() 부재중 통화내역 조회 실패. nErrDetail=%d", nErrDetail);
        return !OwedAfterFailure("Download_CallLogOffline", nErrDetail);
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_CallLogOffline"));
    for (const auto &rec : list.m_listData) {
        WriteLog("CHalvickDlg::Download_CallLogOffline() 조회된 통화내역 -> llCallLogNo=%lld, nCallKind=%d, "
                 "strCallTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                 static_cast<long long>(rec->m_llCallLogNo), rec->m_nCallKind, rec->m_strCallTime.c_str(),
                 rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
        const int nRet = m_db.CallLog_Add(*rec);
        if (nRet == DBRET_PK_DUPLICATE) {
            const int nRet2 = m_db.CallLog_Mod_WithoutRecord(*rec);
            WriteLog("CHalvickDlg::Download_CallLogOffline() 이미존재하여 UPDATE함. m_QDBManager.CallLog_Mod() "
                     "nRet2=%d, objCallLogData : m_llCallLogNo=%lld, m_nCallResult=%d, m_nCallKind=%d",
                     nRet2, static_cast<long long>(rec->m_llCallLogNo), rec->m_nCallResult, rec->m_nCallKind);
        } else if (nRet != DBRET_OK) {
            WriteLog("CHalvickDlg::Download_CallLogOffline() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), "
                     "llCallLogNo=%lld, nCallKind=%d, strCallTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                     nRet, static_cast<long long>(rec->m_llCallLogNo), rec->m_nCallKind, rec->m_strCallTime.c_str(),
                     rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
        }
    }
    list.RemoveAll();
    if (CommitDownload(tx, nFaultsBefore))
        return true;
    WriteLog("[ERROR] CHalvickDlg::Download_CallLogOffline() CommitTransaction 실패.");
    return false;
}

bool CCallLogService::FetchSms(const char *where, int nSmsKind, int nStartIdx, int nCount, CSmsLogTbDataList &list,
                               int *pnErrDetail)
{
    int nErrDetail = 0;
    if (pnErrDetail)
        *pnErrDetail = 0;
    try {
        m_smsList(nSmsKind, nStartIdx, nCount, list, &nErrDetail);
    } catch (const std::exception &e) {
        WriteLog("[ERROR] CHalvickDlg::%s() Tellane_GetSmsList() 예외. %s", where, e.what());
        return false;
    }
    if (nErrDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::%s() 문자내역 조회 실패. nErrDetail=%d", where, nErrDetail);
        if (pnErrDetail)
            *pnErrDetail = nErrDetail;
        return false;
    }
    return true;
}

void CCallLogService::StoreSms(const char *where, CSmsLogTbDataList &list)
{
    // Only the download of the newest messages logs each message it stores;
    // the full download's rule logs only what the database refused.
    const bool bLogEach = std::string(where) == "Download_SmsLog";
    // Each record is let go once stored, as the calls' are.
    CFreedHeapGiveBack giveBack;
    for (auto &rec : list.m_listData) {
        StoreOneSms(where, bLogEach, *rec);
        giveBack.Freed(HeldBytes(*rec));
        rec.reset();
    }
    list.RemoveAll();
    giveBack.Rest();
}

void CCallLogService::StoreOneSms(const char *where, bool bLogEach, const CSmsLogTbData &rec)
{
    // The message is the user's correspondence: its length is logged, not its text.
    if (bLogEach)
        WriteLog("CHalvickDlg::%s() llSmsLogNo=%lld, nSmsKind=%d, strSmsTime=%s, strCallerPhone=%s, "
                 "strCalleePhone=%s, nSmsType=%d, strMessage(byte=%zu)",
                 where, static_cast<long long>(rec.m_llSmsLogNo), rec.m_nSmsKind, rec.m_strSmsTime.c_str(),
                 rec.m_strCallerPhone.c_str(), rec.m_strCalleePhone.c_str(), rec.m_nSmsType,
                 Cp949ByteLength(rec.m_strMessage));
    if (rec.m_nBlock > 0) {
        const int nRet = m_db.SmsBlockedLog_Add(rec);
        if (nRet != DBRET_OK)
            WriteLog("CHalvickDlg::%s() SmsBlockedLog DB ERROR. nRet=%d (-10 차단문자아님, -100 SQL에러), "
                     "llSmsLogNo=%lld, nSmsKind=%d, strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                     where, nRet, static_cast<long long>(rec.m_llSmsLogNo), rec.m_nSmsKind, rec.m_strSmsTime.c_str(),
                     rec.m_strCallerPhone.c_str(), rec.m_strCalleePhone.c_str());
        return;
    }
    const int nRet = m_db.SmsLog_Add(rec);
    if (bLogEach)
        WriteLog("CHalvickDlg::Download_SmsLog() m_QDBManager.SmsLog_Add() nRet=%d", nRet);
    if (nRet == DBRET_OK)
        return;
    WriteLog("CHalvickDlg::%s() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), llSmsLogNo=%lld, nSmsKind=%d, "
             "strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
             where, nRet, static_cast<long long>(rec.m_llSmsLogNo), rec.m_nSmsKind, rec.m_strSmsTime.c_str(),
             rec.m_strCallerPhone.c_str(), rec.m_strCalleePhone.c_str());
    if (nRet == DBRET_PK_DUPLICATE) {
        m_db.SmsLog_Mod(rec);
        WriteLog("CHalvickDlg::%s() PK중복발생하여 DB Update로 재처리함. llSmsLogNo=%lld, nSmsKind=%d, "
                 "strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                 where, static_cast<long long>(rec.m_llSmsLogNo), rec.m_nSmsKind, rec.m_strSmsTime.c_str(),
                 rec.m_strCallerPhone.c_str(), rec.m_strCalleePhone.c_str());
    }
}

bool CCallLogService::Download_SmsLog(int nSmsKind, int nCount)
{
    WriteLog("CHalvickDlg::Download_SmsLog() nSmsKind=%d(1 전체, 2 발신, 3 수신, 5 실패, 6 예약, 기타), nCount=%d",
             nSmsKind, nCount);
    if (nCount > kHistoryDownloadLimit) {
        nCount = kHistoryDownloadLimit;
        WriteLog("CHalvickDlg::Download_SmsLog() 문자내역 관리 개수 제한 초과. %d 개만 조회 요청.", nCount);
    }
    CSmsLogTbDataList list;
    // Messages the service holds but this fetch could not bring are owed:
    // they are fetched again once the link is back.
    int nErrDetail = 0;
    if (!FetchSms("Download_SmsLog", nSmsKind, 0, nCount, list, &nErrDetail)) {
        if (!OwedAfterFailure("Download_SmsLog", nErrDetail))
            return true;
        m_owner.Gaps().OweMessages(nSmsKind, nCount);
        return false;
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_SmsLog"));
    if (tx.Begun())
        StoreSms("Download_SmsLog", list);
    if (!CommitDownload(tx, nFaultsBefore)) {
        WriteLog("[ERROR] CHalvickDlg::Download_SmsLog() CommitTransaction 실패.");
        m_owner.Gaps().OweMessages(nSmsKind, nCount);
        return false;
    }
    m_owner.Gaps().MessagesRead(nSmsKind, nCount);
    return true;
}

bool CCallLogService::Download_SmsLogAll(int nSmsKind)
{
    WriteLog("CHalvickDlg::Download_SmsLogAll() nSmsKind=%d(1 전체, 2 발신, 3 수신, 5 실패, 6 예약, 기타)", nSmsKind);
    int nCount = m_tellane.GetSmsCount(static_cast<int16_t>(nSmsKind));
    if (const int nDetail = FailedDetail(); nDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_SmsLogAll() GetSmsCount() 실패. nErrDetail=%d. 기존 문자내역 유지.",
                 nDetail);
        return !OwedAfterFailure("Download_SmsLogAll", nDetail);
    }
    WriteLog("CHalvickDlg::Download_SmsLogAll() m_ctlTellane.GetSmsCount() nSmsKind=%d, nSmsLogCount=%d", nSmsKind,
             nCount);
    if (nCount > kHistoryDownloadLimit) {
        nCount = kHistoryDownloadLimit;
        WriteLog("CHalvickDlg::Download_SmsLogAll() 문자내역 관리 개수 제한 초과. %d 개만 조회 요청.", nCount);
    }
    CSmsLogTbDataList list;
    int nErrDetail = 0;
    if (!FetchSms("Download_SmsLogAll", nSmsKind, 0, nCount, list, &nErrDetail)) {
        WriteLog("[WARN] CHalvickDlg::Download_SmsLogAll() 기존 문자내역 유지.");
        return !OwedAfterFailure("Download_SmsLogAll", nErrDetail);
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_SmsLogAll"));
    // Thirty thousand long messages take the engine seconds even without
    // their text index (set aside for a large replacement: with it they took
    // half a minute): the old rows' removal and the new rows' store run on a
    // thread of their own, inside the same transaction, while the window's
    // thread keeps the windows painted.
    bool bDeleted = false;
    m_db.RunEngineWork([&] {
        if (list.m_listData.size() >= kRowsForTextIndexAside)
            SetTextIndexAside(m_db, TextIndexTable::SmsLog);
        bDeleted = m_db.SmsLog_DelAll(nSmsKind) == DBRET_OK;
        if (bDeleted)
            StoreSms("Download_SmsLogAll", list);
    });
    if (!bDeleted) {
        WriteLog("[ERROR] CHalvickDlg::Download_SmsLogAll() SmsLog_DelAll() 실패. 기존 문자내역 유지.");
        return false;
    }
    if (CommitDownload(tx, nFaultsBefore))
        return true;
    WriteLog("[ERROR] CHalvickDlg::Download_SmsLogAll() CommitTransaction 실패. 기존 문자내역 유지.");
    return false;
}

bool CCallLogService::Download_SmsLogOffline()
{
    WriteLog("CHalvickDlg::Download_SmsLogOffline()");
    CSmsLogTbDataList list;
    int nErrDetail = 0;
    Tellane_GetAbsenceSmsList(list, &nErrDetail);
    if (list.IsEmpty()) {
        WriteLog("CHalvickDlg::Download_SmsLogOffline() (nRet != 0) || (listSmsLog.GetCount() == 0) return.");
        return nErrDetail == 0 || !OwedAfterFailure("Download_SmsLogOffline", nErrDetail);
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_SmsLogOffline"));
    for (const auto &rec : list.m_listData) {
        // An absence message already stored keeps what it has.
        const int nRet = rec->m_nBlock > 0 ? m_db.SmsBlockedLog_Add(*rec) : m_db.SmsLog_Add(*rec);
        if (nRet != DBRET_OK)
            WriteLog("CHalvickDlg::Download_SmsLogOffline() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), "
                     "llSmsLogNo=%lld, nSmsKind=%d, strSmsTime=%s, strCallerPhone=%s, strCalleePhone=%s",
                     nRet, static_cast<long long>(rec->m_llSmsLogNo), rec->m_nSmsKind, rec->m_strSmsTime.c_str(),
                     rec->m_strCallerPhone.c_str(), rec->m_strCalleePhone.c_str());
    }
    list.RemoveAll();
    if (CommitDownload(tx, nFaultsBefore))
        return true;
    WriteLog("[ERROR] CHalvickDlg::Download_SmsLogOffline() CommitTransaction 실패.");
    return false;
}

bool CCallLogService::Download_CallMemoAll_Public()
{
    WriteLog("CHalvickDlg::Download_CallMemoAll_Public()");
    const int nCount = m_tellane.GetCallMemoCount(2);
    if (const int nDetail = FailedDetail(); nDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_CallMemoAll_Public() GetCallMemoCount() 실패. nErrDetail=%d. 기존 "
                 "공유메모 유지.",
                 nDetail);
        return !OwedAfterFailure("Download_CallMemoAll_Public", nDetail);
    }
    WriteLog("CHalvickDlg::Download_CallMemoAll_Public() nCallMemoCount=%d", nCount);
    CCallMemoTbDataList list;
    int nErrDetail = 0;
    Tellane_GetCallMemoList(2, 0, nCount, list, &nErrDetail);
    if (nErrDetail != 0) {
        WriteLog("[WARN] CHalvickDlg::Download_CallMemoAll_Public() 공유메모 조회 실패. nErrDetail=%d. 기존 공유메모 "
                 "유지.",
                 nErrDetail);
        return !OwedAfterFailure("Download_CallMemoAll_Public", nErrDetail);
    }
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, DownloadName("Download_CallMemoAll_Public"));
    if (m_db.CallMemo_DelAll(2) != DBRET_OK) {
        WriteLog("[ERROR] CHalvickDlg::Download_CallMemoAll_Public() CallMemo_DelAll() 실패. 기존 공유메모 유지.");
        return false;
    }
    // Many memos to a statement, and the calls each names (only a memo
    // that is stored) in a few statements: a memo at a time, with its call
    // named after it, took 20,000 memos several times what the engine
    // needs for them.
    const int nRet = m_db.CallMemo_AddSharedNamingCalls(list, [this](const CCallMemoTbData &rec, int nNotStored) {
        WriteLog("CHalvickDlg::Download_CallMemoAll_Public() DB ERROR. nRet=%d (-91 PK중복, -100 SQL에러), "
                 "llCallMemoNo=%lld, nMemoType=%d, strMemoTitle=%s",
                 nNotStored, static_cast<long long>(rec.m_llCallMemoNo), rec.m_nMemoType, rec.m_strMemoTitle.c_str());
    });
    list.RemoveAll();
    if (nRet != DBRET_OK) {
        WriteLog("[ERROR] CHalvickDlg::Download_CallMemoAll_Public() 공유메모 저장 실패. 기존 공유메모 유지.");
        return false;
    }
    if (CommitDownload(tx, nFaultsBefore))
        return true;
    WriteLog("[ERROR] CHalvickDlg::Download_CallMemoAll_Public() CommitTransaction 실패. 기존 공유메모 유지.");
    return false;
}
