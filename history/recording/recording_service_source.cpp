/*
 * Answers the recording windows by passing each request to one of three borrowed objects and
 * handing back what it returns. Recordings, transcripts, summaries, call details and line data
 * come from the telephony service; the search for recorded calls, the clearing of marks and the
 * settings go to the local database. Lists and records are filled in place through the caller's
 * references. The settings methods alone judge a return code here: they log a failure, and the
 * caller is not told of it.
 */
#include "recording_service_source.h"

#include "CQDBManager.h"
#include "CTellaneService.h"
#include "db_result.h"
#include "daily_log.h"

namespace {

constexpr char kGroup[] = "USERDATA";
// Recorded calls without an AI memo.
constexpr int kLogKindRecorded = 5;

RecordingLine ToRecordingLine(const CUserPhone_Info_Data &line)
{
    // Filled by position, so this order must match the member order of RecordingLine; two members
    // of the same type swapped there would still compile and mix up their values.
    return {line.strUserPhone, line.nRecordSvcType, line.nRecordPermission, line.nAiRecord};
}

} // namespace

int CServiceRecordingSource::GetRecord(const std::string &strCallLogNo, CRecordLogTbDataList &list)
{
    return m_service.Records().Tellane_GetRecord(strCallLogNo, list);
}

std::string CServiceRecordingSource::GetRecordFile(const std::string &strCallLogNo, int nRecordingId)
{
    return m_service.Records().Tellane_GetRecordFile(strCallLogNo, nRecordingId);
}

int CServiceRecordingSource::GetRecordText(CScriptTbDataList &list, int *pnDetail)
{
    return m_service.Records().Tellane_GetRecordText(&list, pnDetail);
}

int CServiceRecordingSource::GetRecordSummary(CRecordSummaryData &summary, int *pnDetail)
{
    return m_service.Records().Tellane_GetRecordSummary(&summary, pnDetail);
}

int CServiceRecordingSource::GetRecordSummaryRequest(int64_t llCallLogNo, int *pnDetail)
{
    return m_service.Records().Tellane_GetRecordSummaryRequest(llCallLogNo, pnDetail);
}

int CServiceRecordingSource::GetCall(int64_t llCallLogNo, CCallLogTbData &call)
{
    // The service call demands these four outputs, but they end with this method: the caller gets
    // only the filled call and the return code.
    std::string company;
    std::string spam;
    int nSpamCount = 0;
    int nDetail = 0;
    return m_service.CallLog().Tellane_GetCall(llCallLogNo, call, company, spam, &nSpamCount, &nDetail);
}

int CServiceRecordingSource::FindRecordText(const std::string &strFrom, const std::string &strTo,
                                          const std::string &strNumber, const std::string &strLine,
                                          const std::string &strKeyword, CCallLogTbDataList &list)
{
    // Dropped on return, so a failed search shows the caller its return code alone, unlike
    // GetRecordText, which passes the detail out.
    int nDetail = 0;
    return m_service.Records().Tellane_FindRecordText(strFrom, strTo, strNumber, strLine, strKeyword, &list,
                                                               &nDetail);
}

std::optional<RecordingLine> CServiceRecordingSource::LineOf(const std::string &strNumber)
{
    const CUserPhone_Info_Data *line = m_service.GetUserPhoneInfo(strNumber);
    // A null pointer means the service has no line with this number; it becomes an empty optional,
    // so callers never handle the service's pointer.
    if (!line)
        return std::nullopt;
    return ToRecordingLine(*line);
}

std::vector<RecordingLine> CServiceRecordingSource::Lines()
{
    std::vector<RecordingLine> lines;
    for (const auto &line : m_service.GetUserPhoneList().m_listData)
        lines.push_back(ToRecordingLine(*line));
    return lines;
}

int CServiceRecordingSource::SearchRecordedCalls(const std::string &strLine, const std::string &strNumber,
                                               const std::string &strFrom, const std::string &strTo,
                                               const std::string &strMemo, CCallLogTbDataList &list)
{
    return m_db.CallLog_GetList_ByLogKindWithDateAndMemo(strLine, kLogKindRecorded, strNumber, strFrom, strTo,
                                                                  strMemo, list);
}

int CServiceRecordingSource::ClearRecordMarks(int64_t llCallLogNo)
{
    // The 0 goes in as the call's new record-file value; a failure is returned, not logged here.
    return m_db.CallLog_Mod_RecordFile(llCallLogNo, 0);
}

std::string CServiceRecordingSource::GetSetting(const std::string &strName)
{
    // Starts empty and is returned on every path, so an unset name and a failed read may look
    // alike to the caller; only a negative code other than DBRET_NO_ROW leaves a log line.
    std::string value;
    // An unset folder is no failure: the picker starts at a default.
    if (const int nRet = m_db.SysConfig_Get(m_userId(), kGroup, strName, value); nRet < 0 && nRet != DBRET_NO_ROW)
        WriteLog("SysConfig_Get 실패 " + strName);
    return value;
}

void CServiceRecordingSource::SetSetting(const std::string &strName, const std::string &strValue)
{
    // The method returns nothing, so the log line is the sole trace of a lost setting; it holds
    // the name but not the value.
    if (m_db.SysConfig_Set(m_userId(), kGroup, strName, strValue) < 0)
        WriteLog("SysConfig_Set 실패 " + strName);
}

void CServiceRecordingSource::WriteLog(const std::string &text) { m_log.Write(text); }
