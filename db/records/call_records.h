// Call records: calls, call memos, recordings, transcript lines and the
// transcript summary of a recorded call.
#pragma once

#include "record_list.h"

#include <cstdint>
#include <string>
#include <vector>

// One row of CallLog, plus what the service's call detail adds.
class CCallLogTbData {
public:
    void Copy(const CCallLogTbData* src)
    {
        if (src)
            *this = *src;
    }
    void Clear() { *this = CCallLogTbData{}; }
    bool operator==(const CCallLogTbData&) const = default;

    std::string m_strUserID;
    int64_t m_llCallLogNo = 0;
    int m_nCallDirect = 0;  // 1 outgoing, 2 incoming
    std::string m_strCallTime;
    std::string m_strCallerPhone;
    std::string m_strCalleePhone;
    int m_nCallResult = 0;
    int m_nCallKind = 0;
    int m_nAgType = 0;
    int64_t m_llArNo = 0;
    std::string m_strPeerName;
    int64_t m_llCallMemoNo = 0;
    std::string m_strCallIdForRecord;
    int m_nRecordFlag = 0;
    int m_nRecordUsed = 0;
    int m_bIsRecordFile = 0;
    int m_nAiRecord = 0;
    int m_nAiMemo = 0;
    // Not stored: filled from the service's call detail and table CallClass.
    int m_nStatus = 0;
    int m_nClass = 0;
    int m_nDetailValue = 0;
    std::string m_strDetailText;
};

// One row of CallMemo, plus the memo's values kept in the side tables.
class CCallMemoTbData {
public:
    void Copy(const CCallMemoTbData* src)
    {
        if (src)
            *this = *src;
    }
    void Clear() { *this = CCallMemoTbData{}; }
    bool operator==(const CCallMemoTbData&) const = default;

    std::string m_strUserID;
    int64_t m_llCallMemoNo = 0;
    int m_nMemoType = 0;  // 1 private, 2 shared
    std::string m_strCallTitle;
    std::string m_strPeerPhone;
    std::string m_strMemoTitle;
    std::string m_strMemoGroup;
    std::string m_strProgStatus;
    std::string m_strMemo;
    int64_t m_llCallLogNo = 0;
    std::string m_strInsTime;
    std::string m_strModTime;
    // From CallMemoProgress, CallClass and CallMemoData.
    int m_nProgress = 0;
    int m_nClass = 0;
    std::string m_strEditor;
    std::string m_strAge;
};

// One row of RecordLog; also one line of "SyncRecordData.txt".
class CRecordLogTbData {
public:
    void Copy(const CRecordLogTbData* src)
    {
        if (src)
            *this = *src;
    }
    // The line is not quoted or escaped: a comma inside a value shifts the
    // fields after it when the line is read back.
    std::string SaveAsCsv() const;
    // False, with the record untouched, when a field is missing.
    bool LoadFromCsv(const char* line);
    bool operator==(const CRecordLogTbData&) const = default;

    std::string m_strUserID;
    int64_t m_llCallLogNo = 0;
    int m_nRecordingId = 0;
    std::string m_strBeginTime;
    std::string m_strEndTime;
    int m_nSource = 0;
    std::string m_strEventData;  // not stored in the table; only in the sync file
};

// One line of a call transcript.
class CScriptTbData {
public:
    void Clear() { *this = CScriptTbData{}; }
    bool operator==(const CScriptTbData&) const = default;

    int m_nScriptNo = -1;  // 0-based position in the transcript
    int m_nType = -1;      // 2 the user, 4 the other party
    int m_nStartTime = -1;
    int m_nEndTime = -1;
    std::string m_strScript;
    std::string m_strInfo1;
    std::string m_strInfo2;
    std::string m_strModifyDate;  // empty for lines the user never edited
};

// The transcript of one recording.
class CScriptTbDataList : public CRecordList<CScriptTbData> {
public:
    // Also forgets which recording the transcript belonged to.
    void RemoveAll();

    int64_t m_llCallLogNo = 0;
    int m_nRecordingId = 0;
};

// The transcript summary of one recorded call.
class CRecordSummaryData {
public:
    bool operator==(const CRecordSummaryData&) const = default;

    int64_t m_llCallLogNo = -1;
    std::string m_strTitle;
    std::vector<std::string> m_listSummary;
};

class CCallLogTbDataList : public CRecordList<CCallLogTbData> {};
class CCallMemoTbDataList : public CRecordList<CCallMemoTbData> {};
class CRecordLogTbDataList : public CRecordList<CRecordLogTbData> {};
