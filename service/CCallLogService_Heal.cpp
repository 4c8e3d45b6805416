// The histories of a time read again (HistoryHeal.h): the service's lists of
// every kind, newest first, a page at a time back to the window's start. The
// window's records are stored in one transaction, each only when its number
// is not stored yet: a stored record keeps what it has (a private memo
// linked here, a peer named here).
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
    return StoreWindow("Download_CallLogSince", window.GetCount(), [&] {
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
        return nAdded;
    });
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
