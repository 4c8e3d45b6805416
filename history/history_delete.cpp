#include "history_delete.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "row_texts.h"

#include <memory>

namespace {

// The local deletes are committed a few hundred at a time. A row is gone
// from the service by the time it goes here, and one commit of tens of
// thousands of deletes (the file's write-ahead log copied back with it)
// held the windows unpainted for a second; a commit for each row would
// sync the file thousands of times.
constexpr int kDeletesPerCommit = 500;

class CDeleteBatches {
public:
    CDeleteBatches(CQDBManager &db, CDailyLog &log, const char *strWhere) : m_db(db), m_log(log), m_strWhere(strWhere)
    {
        m_transaction = std::make_unique<CDbTransaction>(m_db, m_strWhere);
    }
    // One more row decided (deleted or kept).
    void RowDone()
    {
        if (++m_nRows % kDeletesPerCommit != 0)
            return;
        Commit();
        m_transaction = std::make_unique<CDbTransaction>(m_db, m_strWhere);
    }
    void Finish() { Commit(); }

private:
    void Commit()
    {
        if (m_transaction && !m_transaction->Commit())
            m_log.WriteF("%s COMMIT 실패.", m_strWhere);
        m_transaction.reset();
    }

    CQDBManager &m_db;
    CDailyLog &m_log;
    const char *m_strWhere;
    std::unique_ptr<CDbTransaction> m_transaction;
    int m_nRows = 0;
};

} // namespace

HistoryDeleteResult CHistoryDeleter::DeleteCalls(const std::vector<const CCallLogTbData *> &calls,
                                                 const char *strWhere, const DeleteProgressFn &progress)
{
    HistoryDeleteResult result;
    const std::map<std::string, int> svc = m_service.RecordSvcTypes();
    const std::map<std::string, int> perm = m_service.RecordPermissions();
    CDeleteBatches batches(m_db, m_log, strWhere);
    int nPos = 0;
    for (const CCallLogTbData *call : calls) {
        const Outcome outcome = DeleteCall(*call, svc, perm, strWhere);
        if (outcome == Outcome::Deleted)
            ++result.nDeleted;
        else if (outcome == Outcome::KeptForPermission)
            result.bKeptForPermission = true;
        batches.RowDone();
        if (progress)
            progress(++nPos);
    }
    batches.Finish();
    return result;
}

CHistoryDeleter::Outcome CHistoryDeleter::DeleteCall(const CCallLogTbData &call, const std::map<std::string, int> &svc,
                                                     const std::map<std::string, int> &perm, const char *strWhere)
{
    const std::string &strUserPhone = CallOwnNumber(call);
    CCallLogTbData detail;
    const int nGet = m_service.GetCall(call.m_llCallLogNo, detail);
    if (nGet != 0) {
        m_log.WriteF("%s 통화 내역 조회 실패. llCallLogNo=%lld, nRet=%d (삭제하지 않음)", strWhere,
                     static_cast<long long>(call.m_llCallLogNo), nGet);
        return Outcome::Kept;
    }
    if (detail.m_llCallLogNo == 0) {
        m_log.WriteF("%s 서비스에 없는 통화. 로컬에서만 삭제. llCallLogNo=%lld", strWhere,
                     static_cast<long long>(call.m_llCallLogNo));
        DeleteLocally(call.m_llCallLogNo);
        return Outcome::Deleted;
    }
    const auto itSvc = svc.find(strUserPhone);
    if (itSvc == svc.end())
        m_log.WriteF("%s iter==mapRecordService->end(). strUserPhone=%s", strWhere, LogMask(strUserPhone).c_str());
    const int nSvc = itSvc == svc.end() ? -1 : itSvc->second;
    if (nSvc >= 1 && detail.m_bIsRecordFile != 0) {
        const auto itPerm = perm.find(strUserPhone);
        if (itPerm == perm.end() || itPerm->second < 2) {
            if (itPerm == perm.end())
                m_log.WriteF("%s iter==mapRecordPermission->end(). strUserPhone=%s", strWhere,
                             LogMask(strUserPhone).c_str());
            return Outcome::KeptForPermission;
        }
        const int nDelRecord = m_service.DelRecord(call.m_llCallLogNo);
        if (nDelRecord != 0) {
            m_log.WriteF("%s 레코딩 삭제 요청 결과: %d", strWhere, nDelRecord);
            return Outcome::Kept;
        }
    }
    if (m_service.DelCall(call.m_llCallLogNo) != 0)
        return Outcome::Kept;
    DeleteLocally(call.m_llCallLogNo);
    return Outcome::Deleted;
}

void CHistoryDeleter::DeleteLocally(int64_t llCallLogNo)
{
    m_db.CallLog_Del(llCallLogNo);
    m_db.RecordLog_Del(llCallLogNo);
}

HistoryDeleteResult CHistoryDeleter::DeleteSms(const std::vector<int64_t> &smsNumbers, const DeleteProgressFn &progress)
{
    HistoryDeleteResult result;
    CDeleteBatches batches(m_db, m_log, "CHistoryDeleter::DeleteSms()");
    int nPos = 0;
    for (const int64_t llSmsLogNo : smsNumbers) {
        if (m_service.DelSms(llSmsLogNo) == 0) {
            m_db.SmsLog_Del(llSmsLogNo);
            ++result.nDeleted;
        }
        batches.RowDone();
        if (progress)
            progress(++nPos);
    }
    batches.Finish();
    return result;
}

std::string PeriodDeleteReport(bool bSms, const HistoryDeleteResult &result)
{
    const std::string count = std::to_string(result.nDeleted);
    if (bSms)
        return count + "건의 문자 내역이 삭제되었습니다.";
    if (result.bKeptForPermission)
        return "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.\n\n" + count +
               "건의 통화 내역이 삭제되었습니다.";
    return count + "건의 통화 내역이 삭제되었습니다.";
}
