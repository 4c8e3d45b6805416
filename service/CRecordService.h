// Recordings, transcripts and summaries of the user's calls as the service
// keeps them, and the recording records the service streams (collected in
// "SyncRecordData.txt" of the user's data folder, applied 1.5 s after the
// last one). Owned by CTellaneService.
//
// Main thread only, except Tellane_GetRecordFile, which the recording
// download also calls from its worker thread: it touches only the control
// (whose calls are serialised) and the log (which is safe from any thread).
#pragma once

#include "IRecordUi.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "SyncRecordFile.h"
#include "call_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class CDailyLog;
class CQDBManager;

// Tellane_GetCall: the call's detail from the service; 0 or an error code, and
// a record whose number stays 0 when the service had none.
using CallFetchFn = std::function<int(int64_t llCallLogNo, CCallLogTbData &rec)>;

// Results of the transcript and summary requests.
inline constexpr int kRecordTextControlFailed = -1;
inline constexpr int kRecordTextNone = -2;
inline constexpr int kRecordSummaryNone = -100;
inline constexpr int kRecordSummaryDetail300 = -300;
inline constexpr int kRecordSummaryFailed = -400;
inline constexpr int kSummaryRequestRefused = -100;
inline constexpr int kSummaryRequestNoText = -200;

// How long a recording record that could not be applied is kept for a later
// apply, counted from the recording's start.
inline constexpr std::chrono::hours kSyncRecordKeepFor{24 * 7};
inline constexpr int kSyncRecordDelayMs = 1500;
inline constexpr int kRefreshCallLogDelayMs = 200;

class CRecordService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Deps {
        ITellane &tellane;
        CQDBManager &db;
        CDailyLog &log;
        IServiceUi &ui;
        IRecordUi &recordUi;
        std::string strSyncRecordFile; // "" when the user has no data folder
        Clock clock;
        CallFetchFn fetchCall;
    };

    explicit CRecordService(Deps deps);

    // 0, or -1 when the control returned no list.
    int Tellane_GetRecord(const std::string &sDBID, CRecordLogTbDataList &list);
    // The Base64 MP3 data as the control gives it; "" for none. Any thread.
    std::string Tellane_GetRecordFile(const std::string &sDBID, int32_t nId);
    // Transcript lines with the user's corrections laid over.
    int Tellane_GetRecordText(CScriptTbDataList *pList, int *pnErrDetail);
    int Tellane_GetRecordSummary(CRecordSummaryData *pSummary, int *pnErrDetail);
    int Tellane_GetRecordSummaryRequest(int64_t llCallLogNo, int *pnErrDetail);
    // Asks the service to send a line's recording records again (they come
    // as SyncRecord events); 0 when it accepted, -1 otherwise
    // (CRecordService_ManualSync.cpp).
    int Tellane_SyncRecordData(const std::string &strSvcNumber);
    // Start or stop recording a live call: the control's result unchanged
    // (200 done, 4004 no recording capacity left) (CRecordService_Control.cpp).
    int Tellane_RecordStart(const std::string &sSvcNumber, const std::string &sDBID, int nSource);
    int Tellane_RecordStop(const std::string &sSvcNumber, const std::string &sDBID, int nSource);
    // First and last day as the search window gives them; 0 or -1.
    int Tellane_FindRecordText(const std::string &sDateStart, const std::string &sDateEnd, const std::string &sCaller,
                               const std::string &sSvcNumber, const std::string &sKeyword, CCallLogTbDataList *pList,
                               int *pnErrDetail);

    // Applies the work file; lines that could not be applied stay in it.
    void InsertRecordDataFromFile();
    void OnEvent_Tellane_SyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                                    const std::string &sEndTime, int32_t nSource, const std::string &sEventData);
    // TIMER_SYNC_RECORD.
    void OnTimer_SyncRecord();

    int GetSyncRecordAddCount() const { return m_nSyncRecordAddCount; }
    int GetSyncRecordInsertCount() const { return m_nSyncRecordInsertCount; }

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    enum class LineOutcome { Applied, Dropped, Kept };
    // One line of the work file: applied; dropped (unreadable, or kept past
    // its time); kept for a later apply.
    LineOutcome ApplySyncRecordLine(const std::string &line);
    bool ApplySyncRecord(const CRecordLogTbData &rec);
    void MaybeShowAiMemoPopup(const CCallLogTbData &call, const std::string &sEventData);

    Deps m_deps;
    CSyncRecordFile m_fileSyncRecordData;
    int m_nSyncRecordAddCount = 0;
    int m_nSyncRecordInsertCount = 0;
};
