// What the call and message events need of the history pages, the recording
// windows and the conversation window. The main window implements it; until
// those windows exist, its parts only write to the log. Main thread only.
#pragma once

#include "call_records.h"
#include "sms_records.h"

#include <cstdint>
#include <optional>
#include <string>

// What the message events compare with the open conversation window.
struct SmsChatPeer {
    std::string strPeerPhone; // display form (dashed)
    std::string strUserPhone; // the own line; may be empty
    bool bSearchMode = false; // it shows search results
};

class ICallEventViews {
public:
    virtual ~ICallEventViews() = default;

    // ---- the call-history page's list ----
    // 0 start button, 1 stop button, 2 start button disabled, other: hidden;
    // a negative state forgets the call's remembered state.
    virtual void CallList_SetRecordState(int64_t llCallLogNo, int nState) = 0;
    virtual void CallList_ChangeRecordCallLogNo(int64_t llNewLogNo, int64_t llOldLogNo) = 0;
    virtual void CallLogView_ReloadData(bool bListFocus) = 0;

    // ---- the recording windows: each shows the summary when it shows that call ----
    virtual void RecordList_SetSummary(const CRecordSummaryData &summary) = 0;
    virtual void RecordSearch_UpdateRecordSummary(const CRecordSummaryData &summary) = 0;

    // ---- the conversation window ----
    // nullopt when it is closed.
    virtual std::optional<SmsChatPeer> SmsChat_Peer() = 0;
    virtual void SmsChat_AddRecvMessage(const CSmsLogTbData &record) = 0;
    virtual void SmsChat_RefreshMessageResult(int64_t llSmsLogNo, int nResult) = 0;
};
