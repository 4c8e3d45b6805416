// What the recording windows ask of the program: the service's recording
// requests, the user's lines, the local call history and the settings. The
// main window implements it over the telephony-service facade; tests fake
// it. Main thread only, except GetRecordFile.
#pragma once

#include "call_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RecordingLine {
    std::string strUserPhone;
    int nRecordSvcType = -1;
    int nRecordPermission = -1;
    int nAiRecord = 0;
};

class IRecordingService {
public:
    virtual ~IRecordingService() = default;

    // 0 and the recordings (none: 0 and an empty list); negative when the
    // service gave no answer.
    virtual int GetRecord(const std::string &strCallLogNo, CRecordLogTbDataList &list) = 0;
    // The recording's MP3 as Base64; "" for none. Called on the download
    // worker's thread.
    virtual std::string GetRecordFile(const std::string &strCallLogNo, int nRecordingId) = 0;
    // 0 and the lines, negative otherwise; *pnDetail 200 when it answered.
    virtual int GetRecordText(CScriptTbDataList &list, int *pnDetail) = 0;
    virtual int GetRecordSummary(CRecordSummaryData &summary, int *pnDetail) = 0;
    virtual int GetRecordSummaryRequest(int64_t llCallLogNo, int *pnDetail) = 0;
    // 0 and the call's record as the service keeps it.
    virtual int GetCall(int64_t llCallLogNo, CCallLogTbData &call) = 0;
    // Transcribed calls that say the keyword; 0 or negative.
    virtual int FindRecordText(const std::string &strFrom, const std::string &strTo, const std::string &strNumber,
                               const std::string &strLine, const std::string &strKeyword, CCallLogTbDataList &list) = 0;

    // The user's line with exactly this number (digits); nullopt for none.
    virtual std::optional<RecordingLine> LineOf(const std::string &strNumber) = 0;
    virtual std::vector<RecordingLine> Lines() = 0;

    // Recorded calls without AI memo of the local history, newest first:
    // line and number as digits ("" for all), whole days "YYYY-MM-DD ...",
    // memo text ("" for any). 0 or negative.
    virtual int SearchRecordedCalls(const std::string &strLine, const std::string &strNumber,
                                    const std::string &strFrom, const std::string &strTo,
                                    const std::string &strMemo, CCallLogTbDataList &list) = 0;
    // Forgets the call's recording marks in the local history.
    virtual int ClearRecordMarks(int64_t llCallLogNo) = 0;
    // The user's "USERDATA" setting; "" when unset or unreadable.
    virtual std::string GetSetting(const std::string &strName) = 0;
    virtual void SetSetting(const std::string &strName, const std::string &strValue) = 0;
    virtual void WriteLog(const std::string &text) = 0;
};
