// Deleting calls and messages of the history: on the service first, then
// here, in one transaction. The checked rows and the delete by period both
// come through here.
//
// A call is deleted here without the service only when the service answers
// that it does not know it (its detail comes back without a call number); a
// detail request that fails (no answer, an unreadable one) leaves the call,
// so a network fault never loses a call the service still keeps. Likewise a
// message whose delete the service does not do goes here only when the
// service then answers that it holds no such message (an earlier run that
// was cut short deleted it there already).
// Recordings go only where the line's permission allows it (2 or more).
//
// Each batch's numbers are kept in the data file while the service deletes
// them (deletes_under_way.h), so that a run cut short is finished at the
// next login.
#pragma once

#include "call_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

// What the deletion asks of the service; 0 is success everywhere.
class IHistoryDeleteService {
public:
    virtual ~IHistoryDeleteService() = default;
    // 0 with the call's detail (number 0 when the service has no such call);
    // anything else: the request failed.
    virtual int GetCall(int64_t llCallLogNo, CCallLogTbData &detail) = 0;
    virtual int DelCall(int64_t llCallLogNo) = 0;
    virtual int DelRecord(int64_t llCallLogNo) = 0;
    virtual int DelSms(int64_t llSmsLogNo) = 0;
    // 0 with bHeld whether the service still holds the message; anything
    // else: the request failed.
    virtual int FindSms(int64_t llSmsLogNo, bool &bHeld) = 0;
    // Line -> recording plan and line -> recording permission, fresh.
    virtual std::map<std::string, int> RecordSvcTypes() = 0;
    virtual std::map<std::string, int> RecordPermissions() = 0;
};

struct HistoryDeleteResult {
    int nDeleted = 0;
    // Rows that stayed because a request to the service failed or was
    // refused (not those kept for the permission below).
    int nNotDeleted = 0;
    // A recorded call stayed because its line may not delete recordings.
    bool bKeptForPermission = false;
};

using DeleteProgressFn = std::function<void(int nPos)>;

class CHistoryDeleter {
public:
    CHistoryDeleter(IHistoryDeleteService &service, CQDBManager &db, CDailyLog &log)
        : m_service(service), m_db(db), m_log(log)
    {
    }

    // strWhere names the caller in the log lines.
    HistoryDeleteResult DeleteCalls(const std::vector<const CCallLogTbData *> &calls, const char *strWhere,
                                    const DeleteProgressFn &progress);
    HistoryDeleteResult DeleteSms(const std::vector<int64_t> &smsNumbers, const DeleteProgressFn &progress);

private:
    enum class Outcome { Deleted, Kept, KeptForPermission };
    Outcome DeleteCall(const CCallLogTbData &call, const std::map<std::string, int> &svc,
                       const std::map<std::string, int> &perm, const char *strWhere);
    Outcome DeleteOneSms(int64_t llSmsLogNo);
    void DeleteLocally(int64_t llCallLogNo);
    static void Count(HistoryDeleteResult &result, Outcome outcome);

    IHistoryDeleteService &m_service;
    CQDBManager &m_db;
    CDailyLog &m_log;
};

// The report at the end of a delete by period; a second line tells how many
// rows could not be deleted, when some could not.
std::string PeriodDeleteReport(bool bSms, const HistoryDeleteResult &result);
