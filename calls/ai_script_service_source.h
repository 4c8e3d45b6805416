// The transcript window's source in the program: the facade's recording
// and call requests and the local database's neighbours and corrections.
#pragma once

#include "ai_script_core.h"

#include <functional>
#include <string>

class CQDBManager;
class CTellaneService;

class CAIScriptServiceSource final : public IAIScriptSource {
public:
    // userId: the logged-in user, whose settings keep the save folder.
    CAIScriptServiceSource(CTellaneService &service, CQDBManager &db, std::function<std::string()> userId = {})
        : m_service(service), m_db(db), m_userId(std::move(userId))
    {
    }

    int GetRecordText(CScriptTbDataList &list, int *pnErrDetail) override;
    std::string GetRecordFile(int64_t llCallLogNo, int nRecordingId) override;
    int GetRecords(int64_t llCallLogNo, CRecordLogTbDataList &list) override;
    int GetCall(int64_t llCallLogNo, CCallLogTbData &call) override;
    int GetPrevNext(int64_t llCallLogNo, int64_t *pllPrev, int64_t *pllNext) override;
    int SaveCorrections(const CScriptTbDataList &edits) override;
    int RecordPermissionOf(const std::string &strUserLine) override;
    std::string LastScriptFolder() override;
    bool StoreLastScriptFolder(const std::string &strFolder) override;

private:
    CTellaneService &m_service;
    CQDBManager &m_db;
    std::function<std::string()> m_userId;
};
