// The transcript window's source in the program: the facade's recording
// and call requests and the local database's neighbours and corrections.
#pragma once

#include "ai_script_core.h"

class CQDBManager;
class CTellaneService;

class CAIScriptServiceSource final : public IAIScriptSource {
public:
    CAIScriptServiceSource(CTellaneService &service, CQDBManager &db) : m_service(service), m_db(db) {}

    int GetRecordText(CScriptTbDataList &list, int *pnErrDetail) override;
    std::string GetRecordFile(int64_t llCallLogNo, int nRecordingId) override;
    int GetRecords(int64_t llCallLogNo, CRecordLogTbDataList &list) override;
    int GetCall(int64_t llCallLogNo, CCallLogTbData &call) override;
    int GetPrevNext(int64_t llCallLogNo, int64_t *pllPrev, int64_t *pllNext) override;
    int SaveCorrections(const CScriptTbDataList &edits) override;
    int RecordPermissionOf(const std::string &strUserLine) override;

private:
    CTellaneService &m_service;
    CQDBManager &m_db;
};
