// The call events of the operator control: an incoming call (CID), the end
// of a call, click-to-call and handset-dialled calls, the recording state of
// a live call, and the service's AI summary and automatic call end. Each
// handler stores the call in the local call history first and only then
// tells the popups and the pages. Owned by CTellaneService, which forwards
// the events. Main thread only.
#pragma once

#include "HVDObject.h"
#include "ICallEventViews.h"
#include "ICidPopups.h"
#include "IServiceUi.h"
#include "call_records.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

class CDailyLog;
class CQDBManager;
class CTellaneService;

// Call results the service names.
inline constexpr int kCallResultHandled = 200;
inline constexpr int kCallResultInProgress = 201;
inline constexpr int kCallResultNoForceEnd = 206;
inline constexpr int kCallResultAiMemo = 209;
inline constexpr int kCallResultEnded = 291;
// A click-to-call event names its call only by the two numbers: the call it
// means is the newest of them, and only when it is this recent.
inline constexpr std::chrono::minutes kCtcMatchWindow{10};

extern const char *const kPcClockWarning;
extern const char *const kCallNumbersUnknownText;
extern const char *const kPartialRecordingLimitText;

class CCallEventHandler {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Every reference outlives the handler.
    CCallEventHandler(CTellaneService &owner, IServiceUi &ui, CQDBManager &db, CDailyLog &log, Clock clock);
    CCallEventHandler(const CCallEventHandler &) = delete;
    CCallEventHandler &operator=(const CCallEventHandler &) = delete;

    // Null shows nothing (headless runs).
    void SetWindows(ICidPopups *popups, ICallEventViews *views);

    void OnEvent_Tellane_CID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                             const std::string &sClSeqno, const std::string &sEventData);
    void OnEvent_Tellane_CallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime);
    void OnEvent_Tellane_CTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
                             const std::string &sMiSeqno, const std::string &sEventData);
    void OnEvent_Tellane_DTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                             int32_t nResult, const std::string &sCallId, const std::string &sEventData);
    void OnEvent_Tellane_Record(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee,
                                int32_t nResult, int32_t nSource, const std::string &sEventData);
    void OnEvent_Tellane_V2Summary(const std::string &sDBID);
    void OnEvent_Tellane_V2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &data);
    void OnEvent_Tellane_V2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                               const HVDObject &data);

    // Whether the result is one the popups show for an incoming call.
    static bool IsCidPopupResult(int nResult);
    bool HasResult206(int64_t llCallLogNo) const { return m_setResult206CallLogNo.count(llCallLogNo) > 0; }

private:
    struct FetchedCall {
        bool ok = false;
        CCallLogTbData rec;
        std::string strCompanyName;
        std::string strSpamDesc;
        int nSpamCount = 0;
    };
    FetchedCall FetchCall(int64_t llCallLogNo);
    void StoreCall(const char *where, const CCallLogTbData &rec);
    // One warning per run and flag, when a stored call lies more than five
    // minutes after this one: the PC's clock is likely wrong.
    void CheckPcClock(bool &bCheck, const std::string &strCallTime);
    // The click-to-call's call among the newest outgoing calls; false when none.
    bool FindCtcCall(const std::string &caller, const std::string &callee, CCallLogTbData &found);
    void ShowNotice(const std::string &text);
    void RestartCallLogRefresh();
    void ReloadLinesForAnsweredCall();
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    CTellaneService &m_owner;
    IServiceUi &m_ui;
    CQDBManager &m_db;
    CDailyLog &m_log;
    Clock m_clock;
    ICidPopups *m_popups;
    ICallEventViews *m_views;
    std::set<int64_t> m_setResult206CallLogNo;
    bool m_bPcClockCheckCid = true;
    bool m_bPcClockCheckCallTerminate = true;
};
