/*
 * Joins the transcript window's logic to its two stores. Recordings, transcripts, call details and
 * line permissions come from the service, while neighbouring calls, corrections and the last save
 * folder live in the local database. Most methods pass the result code on unchanged for
 * CAIScriptCore to judge.
 */
#include "ai_script_service_source.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "ai_script_text.h"

int CAIScriptServiceSource::GetRecordText(CScriptTbDataList &list, int *pnErrDetail)
{
    return m_service.Records().Tellane_GetRecordText(&list, pnErrDetail);
}

std::string CAIScriptServiceSource::GetRecordFile(int64_t llCallLogNo, int nRecordingId)
{
    return m_service.Records().Tellane_GetRecordFile(std::to_string(llCallLogNo), nRecordingId);
}

int CAIScriptServiceSource::GetRecords(int64_t llCallLogNo, CRecordLogTbDataList &list)
{
    return m_service.Records().Tellane_GetRecord(std::to_string(llCallLogNo), list);
}

int CAIScriptServiceSource::GetCall(int64_t llCallLogNo, CCallLogTbData &call)
{
    std::string companyName, spamDesc;
    int spamCount = 0, detail = 0;
    const int ret =
        m_service.CallLog().Tellane_GetCall(llCallLogNo, call, companyName, spamDesc, &spamCount, &detail);
    // A request that succeeds but leaves call number 0 brought no call; it becomes -1, so that
    // MoveToCall reports a failure.
    return ret == 0 && call.m_llCallLogNo == 0 ? -1 : ret;
}

int CAIScriptServiceSource::GetPrevNext(int64_t llCallLogNo, int64_t *pllPrev, int64_t *pllNext)
{
    return m_db.CallLog_GetCallLogNo_AIRecordPrevNext(llCallLogNo, pllPrev, pllNext);
}

int CAIScriptServiceSource::SaveCorrections(const CScriptTbDataList &edits)
{
    return m_db.AiScriptMod_Add(edits);
}

int CAIScriptServiceSource::RecordPermissionOf(const std::string &strUserLine)
{
    const CUserPhone_Info_Data *line = m_service.GetUserPhoneInfo(strUserLine);
    // An unknown line gets 0, which CheckScriptSave refuses like any permission below 2.
    return line ? line->nRecordPermission : 0;
}

std::string CAIScriptServiceSource::LastScriptFolder()
{
    std::string folder;
    // Without a user callback the setting is read under an empty user id. StoreLastScriptFolder
    // builds user, group and key the same way, which is what lets a stored folder be found again.
    if (m_db.SysConfig_Get(m_userId ? m_userId() : std::string(), kScriptSaveGroup, kScriptSaveKey, folder) != DBRET_OK)
        return {};
    return folder;
}

bool CAIScriptServiceSource::StoreLastScriptFolder(const std::string &strFolder)
{
    return m_db.SysConfig_Set(m_userId ? m_userId() : std::string(), kScriptSaveGroup, kScriptSaveKey, strFolder) ==
           DBRET_OK;
}
