// The histories of a time read again (HistoryHeal.h): the service's lists of
// every kind, newest first, a page at a time back to the window's start. The
// window's records are stored in one transaction, each only when its number
// is not stored yet: a stored record keeps what it has (a private memo
// linked here, a peer named here). The stored calls the killed run did not
// see end are asked for one by one and take the service's record in the
// same transaction, as the end of the call would have stored it.
#include "CCallLogService.h"

#include "CQDBManager.h"
#include "HistoryHeal.h"
#include "daily_log.h"

#include <functional>
#include <vector>

namespace {

constexpr int kEveryKind = 1;

template <class List> using PageFetch = std::function<bool(int nStartIdx, int nCount, List &page)>;

// The records of the window into `window`; false when a page could not be
// read.
template <class List, class TimeOf>
bool ReadWindow(const std::string &strFrom, const PageFetch<List> &fetch, TimeOf timeOf, List &window)
{
    for (int nStart = 0; nStart < kHistoryDownloadLimit; nStart += kHistoryHealPageRows) {
        List page;
        if (!fetch(nStart, kHistoryHealPageRows, page))
            return false;
        std::vector<std::string> times;
        for (auto &rec : page.m_listData) {
            times.push_back(timeOf(*rec));
            if (InHistoryHealWindow(times.back(), strFrom))
                window.m_listData.push_back(std::move(rec));
        }
        if (HistoryHealPagingDone(times, kHistoryHealPageRows, strFrom))
            break;
    }
    return true;
}

} // namespace

bool CCallLogService::Download_CallLogSince(const std::string &strFrom)
{
    WriteLog("CHalvickDlg::Download_CallLogSince() strFrom=%s", strFrom.c_str());
    CCallLogTbDataList window;
    const PageFetch<CCallLogTbDataList> fetch = [this](int nStartIdx, int nCount, CCallLogTbDataList &page) {
        int nErrDetail = 0;
        Tellane_GetCallList(kEveryKind, nStartIdx, nCount, page, &nErrDetail);
        if (nErrDetail != 0)
            WriteLog("[WARN] CHalvickDlg::Download_CallLogSince() 통화내역 조회 실패. nErrDetail=%d", nErrDetail);
        return nErrDetail == 0;
    };
    const auto timeOf = [](const CCallLogTbData &rec) { return rec.m_strCallTime; };
    if (!ReadWindow(strFrom, fetch, timeOf, window))
        return false;
    std::vector<EndedCall> ended;
    const bool bAllAnswered = ReadUnendedCalls(ended);
    const bool bStored = StoreWindow("Download_CallLogSince", window.GetCount(), [&] {
        int nAdded = 0;
        for (const auto &rec : window.m_listData) {
            CCallLogTbData stored;
            m_db.CallLog_Get(rec->m_llCallLogNo, stored);
            // A call stored by its number alone, before its time was known,
            // is completed as every download completes it.
            if (stored.m_llCallLogNo > 0 && !stored.m_strCallTime.empty())
                continue;
            const int nRet = m_db.CallLog_Add(*rec);
            if (nRet == DBRET_OK)
                ++nAdded;
            else
                WriteLog("CHalvickDlg::Download_CallLogSince() DB ERROR. nRet=%d, llCallLogNo=%lld", nRet,
                         static_cast<long long>(rec->m_llCallLogNo));
        }
        return nAdded + StoreEndedCalls(ended);
    });
    return bStored && bAllAnswered;
}

bool CCallLogService::ReadUnendedCalls(std::vector<EndedCall> &ended)
{
    CQDBManager::CallLogSearch criteria;
    criteria.results = UnendedCallResults();
    CCallLogTbDataList stored;
    if (m_db.CallLog_Search(criteria, CQDBManager::CallLogOrder::CallTimeDesc, stored) != DBRET_OK)
        return false;
    WriteLog("CHalvickDlg::Download_CallLogSince() 끝나지 않은 채 저장된 통화=%d", stored.GetCount());
    std::vector<int64_t> unended;
    for (const auto &row : stored.m_listData)
        unended.push_back(row->m_llCallLogNo);
    m_unendedTries.KeepOnly(m_db, unended);
    for (const auto &row : stored.m_listData) {
        const int64_t llNo = row->m_llCallLogNo;
        if (!m_unendedTries.MayAsk(m_db, llNo))
            continue;
        EndedCall call;
        call.nStoredResult = row->m_nCallResult;
        std::string strCompany, strSpamDesc;
        int nSpamCount = 0;
        int nErrDetail = 0;
        const int nRet = Tellane_GetCall(llNo, call.rec, strCompany, strSpamDesc, &nSpamCount, &nErrDetail);
        const int nFailDetail = nRet == 0 ? 0 : FailedDetail();
        switch (HealOfUnendedCall(llNo, nRet, call.rec.m_llCallLogNo, nFailDetail)) {
        case UnendedCallHeal::Store:
            m_unendedTries.Settled(m_db, llNo);
            ended.push_back(std::move(call));
            break;
        case UnendedCallHeal::Leave:
            m_unendedTries.Settled(m_db, llNo);
            WriteLog("[WARN] CHalvickDlg::Download_CallLogSince() 서비스에 없는 통화라 저장된 대로 둠. llCallLogNo=%lld, "
                     "nCallResult=%d",
                     static_cast<long long>(llNo), row->m_nCallResult);
            break;
        case UnendedCallHeal::Retry:
            WriteLog("[WARN] CHalvickDlg::Download_CallLogSince() 통화 조회 실패. 다시 읽을 자료로 남김. llCallLogNo=%lld",
                     static_cast<long long>(llNo));
            return false;
        case UnendedCallHeal::Unusable:
            // The older calls are read all the same.
            if (m_unendedTries.Count(m_db, llNo) == UnusableAnswer::Left)
                WriteLog("[WARN] CHalvickDlg::Download_CallLogSince() %d번의 로그인에서 서버 응답을 쓸 수 없어 저장된 "
                         "대로 둠. llCallLogNo=%lld, nErrDetail=%d, nCallResult=%d",
                         kUnusableAnswerLogins, static_cast<long long>(llNo), nFailDetail, row->m_nCallResult);
            else
                WriteLog("[WARN] CHalvickDlg::Download_CallLogSince() 서버 응답을 쓸 수 없음. 다음 로그인에 다시 "
                         "읽음. llCallLogNo=%lld, nErrDetail=%d",
                         static_cast<long long>(llNo), nFailDetail);
            break;
        }
    }
    return true;
}

int CCallLogService::StoreEndedCalls(const std::vector<EndedCall> &ended)
{
    int nStored = 0;
    for (const EndedCall &call : ended) {
        CCallLogTbData stored;
        m_db.CallLog_Get(call.rec.m_llCallLogNo, stored);
        // A call that an event of this run stored since it was read holds
        // what that event brought, which is newer.
        if (stored.m_llCallLogNo <= 0 || stored.m_nCallResult != call.nStoredResult) {
            WriteLog("CHalvickDlg::Download_CallLogSince() 그 사이에 저장된 통화라 그대로 둠. llCallLogNo=%lld",
                     static_cast<long long>(call.rec.m_llCallLogNo));
            continue;
        }
        // The recording and transcript columns stay as the recording events
        // and their synchronisation set them; the memo stays linked.
        CCallLogTbData rec = call.rec;
        rec.m_llCallMemoNo = stored.m_llCallMemoNo;
        const int nRet = m_db.CallLog_Mod_WithoutRecord(rec);
        if (nRet == DBRET_OK)
            ++nStored;
        else
            WriteLog("CHalvickDlg::Download_CallLogSince() DB ERROR. nRet=%d, llCallLogNo=%lld", nRet,
                     static_cast<long long>(rec.m_llCallLogNo));
    }
    WriteLog("CHalvickDlg::Download_CallLogSince() 끝난 통화 반영=%d", nStored);
    return nStored;
}

bool CCallLogService::Download_SmsLogSince(const std::string &strFrom)
{
    WriteLog("CHalvickDlg::Download_SmsLogSince() strFrom=%s", strFrom.c_str());
    CSmsLogTbDataList window;
    const PageFetch<CSmsLogTbDataList> fetch = [this](int nStartIdx, int nCount, CSmsLogTbDataList &page) {
        return FetchSms("Download_SmsLogSince", kEveryKind, nStartIdx, nCount, page);
    };
    const auto timeOf = [](const CSmsLogTbData &rec) { return rec.m_strSmsTime; };
    if (!ReadWindow(strFrom, fetch, timeOf, window))
        return false;
    return StoreWindow("Download_SmsLogSince", window.GetCount(), [&] {
        int nAdded = 0;
        for (const auto &rec : window.m_listData) {
            // The blocked messages' table keeps one row a number whatever is
            // written; the history's refuses a number it holds.
            const int nRet = rec->m_nBlock > 0 ? m_db.SmsBlockedLog_Add(*rec) : m_db.SmsLog_Add(*rec);
            if (nRet == DBRET_OK)
                ++nAdded;
            else if (nRet != DBRET_PK_DUPLICATE)
                WriteLog("CHalvickDlg::Download_SmsLogSince() DB ERROR. nRet=%d, llSmsLogNo=%lld", nRet,
                         static_cast<long long>(rec->m_llSmsLogNo));
        }
        return nAdded;
    });
}

bool CCallLogService::StoreWindow(const char *where, int nRead, const std::function<int()> &storeMissing)
{
    const uint64_t nFaultsBefore = m_db.WriteFaultCount();
    CDbTransaction tx(m_db, std::string("CHalvickDlg::") + where + "()");
    const int nAdded = storeMissing();
    if (!CommitDownload(tx, nFaultsBefore)) {
        WriteLog("[ERROR] CHalvickDlg::%s() CommitTransaction 실패.", where);
        return false;
    }
    WriteLog("CHalvickDlg::%s() 조회=%d, 저장=%d", where, nRead, nAdded);
    return true;
}
