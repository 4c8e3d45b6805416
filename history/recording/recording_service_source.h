// The recording windows' requests over the telephony-service facade, the
// local database and the daily log.
#pragma once

#include "IRecordingService.h"

#include <functional>

// Declarations are enough here because the class keeps only references; the full types are needed
// where the methods are defined.
class CDailyLog;
class CQDBManager;
class CTellaneService;

class CServiceRecordingSource final : public IRecordingService {
public:
    // All outlive the source; userId gives the logged-in user, whose
    // settings keep the save folders.
    CServiceRecordingSource(CTellaneService &service, CQDBManager &db, CDailyLog &log,
                            std::function<std::string()> userId)
        : m_service(service), m_db(db), m_log(log), m_userId(std::move(userId))
    {
    }

    int GetRecord(const std::string &strCallLogNo, CRecordLogTbDataList &list) override;
    std::string GetRecordFile(const std::string &strCallLogNo, int nRecordingId) override;
    // No call number is passed, so whatever names the wanted call must already be in the list when
    // the caller hands it over; the same holds for the summary below.
    int GetRecordText(CScriptTbDataList &list, int *pnDetail) override;
    int GetRecordSummary(CRecordSummaryData &summary, int *pnDetail) override;
    int GetRecordSummaryRequest(int64_t llCallLogNo, int *pnDetail) override;
    int GetCall(int64_t llCallLogNo, CCallLogTbData &call) override;
    int FindRecordText(const std::string &strFrom, const std::string &strTo, const std::string &strNumber,
                       const std::string &strLine, const std::string &strKeyword, CCallLogTbDataList &list) override;
    // Empty when the service knows no such line, so test the result before reading it.
    std::optional<RecordingLine> LineOf(const std::string &strNumber) override;
    std::vector<RecordingLine> Lines() override;
    // The line comes first here, but after the number in FindRecordText; all are strings, so a
    // mixed-up order compiles and searches wrongly.
    int SearchRecordedCalls(const std::string &strLine, const std::string &strNumber, const std::string &strFrom,
                            const std::string &strTo, const std::string &strMemo, CCallLogTbDataList &list) override;
    int ClearRecordMarks(int64_t llCallLogNo) override;
    std::string GetSetting(const std::string &strName) override;
    void SetSetting(const std::string &strName, const std::string &strValue) override;
    void WriteLog(const std::string &text) override;

private:
    CTellaneService &m_service;
    CQDBManager &m_db;
    CDailyLog &m_log;
    // Called at each read or write of a setting, not once at construction, so the settings follow
    // whichever user it names at that moment. It must hold a callable: an empty std::function
    // throws on the first such call.
    std::function<std::string()> m_userId;
};
