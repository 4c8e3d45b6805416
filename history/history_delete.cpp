#include "history_delete.h"

#include "CQDBManager.h"
#include "daily_log.h"
#include "deletes_under_way.h"
#include "row_texts.h"

#include <algorithm>
#include <optional>

namespace {

// The local deletes are committed a few hundred at a time. A row is gone
// from the service by the time it goes here, and one commit of tens of
// thousands of deletes (the file's write-ahead log copied back with it)
// held the windows unpainted for a second; a commit for each row would
// sync the file thousands of times.
constexpr std::size_t kDeletesPerCommit = 500;

// One batch of a deletion: its numbers are kept in the data file before the
// service is asked about any of them, and let go in the transaction that
// deletes its rows here. A batch that never commits (the program's end, an
// exception) rolls its rows back and leaves its numbers to the next login.
class CDeleteBatch {
public:
    CDeleteBatch(CQDBManager &db, CDailyLog &log, const char *strWhere, DeletedHistory kind,
                 std::vector<int64_t> numbers)
        : m_db(db), m_log(log), m_strWhere(strWhere), m_kind(kind), m_numbers(std::move(numbers))
    {
        if (!MarkDeletesUnderWay(m_db, m_kind, m_numbers))
            m_log.WriteF("[WARN] %s 삭제 중인 번호를 저장하지 못함. 건수=%zu", m_strWhere, m_numbers.size());
        m_transaction.emplace(m_db, m_strWhere);
    }
    void Commit()
    {
        DeletesDone(m_db, m_kind, m_numbers);
        if (!m_transaction->Commit())
            m_log.WriteF("%s COMMIT 실패.", m_strWhere);
    }

private:
    CQDBManager &m_db;
    CDailyLog &m_log;
    const char *m_strWhere;
    DeletedHistory m_kind;
    std::vector<int64_t> m_numbers;
    std::optional<CDbTransaction> m_transaction;
};

// Calls deleteRow with the index of each number, a batch at a time.
void InBatches(CQDBManager &db, CDailyLog &log, const char *strWhere, DeletedHistory kind,
               const std::vector<int64_t> &numbers, const std::function<void(std::size_t)> &deleteRow)
{
    for (std::size_t first = 0; first < numbers.size(); first += kDeletesPerCommit) {
        const std::size_t end = std::min(numbers.size(), first + kDeletesPerCommit);
        CDeleteBatch batch(db, log, strWhere, kind, {numbers.begin() + first, numbers.begin() + end});
        for (std::size_t i = first; i < end; ++i)
            deleteRow(i);
        batch.Commit();
    }
}

} // namespace

void CHistoryDeleter::Count(HistoryDeleteResult &result, Outcome outcome)
{
    switch (outcome) {
    case Outcome::Deleted:
        ++result.nDeleted;
        break;
    case Outcome::Kept:
        ++result.nNotDeleted;
        break;
    case Outcome::KeptForPermission:
        result.bKeptForPermission = true;
        break;
    }
}

HistoryDeleteResult CHistoryDeleter::DeleteCalls(const std::vector<const CCallLogTbData *> &calls,
                                                 const char *strWhere, const DeleteProgressFn &progress)
{
    HistoryDeleteResult result;
    const std::map<std::string, int> svc = m_service.RecordSvcTypes();
    const std::map<std::string, int> perm = m_service.RecordPermissions();
    std::vector<int64_t> numbers;
    for (const CCallLogTbData *call : calls)
        numbers.push_back(call->m_llCallLogNo);
    InBatches(m_db, m_log, strWhere, DeletedHistory::Calls, numbers, [&](std::size_t i) {
        Count(result, DeleteCall(*calls[i], svc, perm, strWhere));
        if (progress)
            progress(static_cast<int>(i) + 1);
    });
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
    InBatches(m_db, m_log, "CHistoryDeleter::DeleteSms()", DeletedHistory::Messages, smsNumbers, [&](std::size_t i) {
        Count(result, DeleteOneSms(smsNumbers[i]));
        if (progress)
            progress(static_cast<int>(i) + 1);
    });
    return result;
}

CHistoryDeleter::Outcome CHistoryDeleter::DeleteOneSms(int64_t llSmsLogNo)
{
    if (m_service.DelSms(llSmsLogNo) != 0) {
        // Gone from the service already (a run cut short deleted it there),
        // or still there: only the service's answer tells.
        bool bHeld = true;
        const int nFind = m_service.FindSms(llSmsLogNo, bHeld);
        if (nFind != 0 || bHeld) {
            m_log.WriteF("CHistoryDeleter::DeleteSms() 삭제하지 못함. llSmsLogNo=%lld, 조회 결과=%d, 서비스에 있음=%d",
                         static_cast<long long>(llSmsLogNo), nFind, bHeld ? 1 : 0);
            return Outcome::Kept;
        }
        m_log.WriteF("CHistoryDeleter::DeleteSms() 서비스에 없는 문자. 로컬에서만 삭제. llSmsLogNo=%lld",
                     static_cast<long long>(llSmsLogNo));
    }
    m_db.SmsLog_Del(llSmsLogNo);
    return Outcome::Deleted;
}

std::string PeriodDeleteReport(bool bSms, const HistoryDeleteResult &result)
{
    const std::string count = std::to_string(result.nDeleted);
    std::string text;
    if (bSms)
        text = count + "건의 문자 내역이 삭제되었습니다.";
    else if (result.bKeptForPermission)
        text = "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.\n\n" + count +
               "건의 통화 내역이 삭제되었습니다.";
    else
        text = count + "건의 통화 내역이 삭제되었습니다.";
    if (result.nNotDeleted > 0)
        text += "\n" + std::to_string(result.nNotDeleted) + "건은 삭제하지 못했습니다.";
    return text;
}
