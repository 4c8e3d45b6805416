// What the call and message events need of the caller-popup manager: its
// entry points, as the facade calls them. The main window implements it by
// forwarding to its popup manager; tests fake it. Main thread only.
#pragma once

#include "cid_event.h"

#include <cstdint>
#include <string>

class CSmsLogTbData;

class ICidPopups {
public:
    virtual ~ICidPopups() = default;

    virtual void RecvCid_Call(const CidCallEvent &ev) = 0;
    // record: the stored message, read only during the call.
    virtual void RecvCid_Sms(int nCidKind, const std::string &strCallerPhone, const std::string &strCalleePhone,
                             int64_t llLogNo, const std::string &strLogTime, const std::string &strSmsMsg,
                             int nUserPhoneState, const std::string &strForwardPhone, const CSmsLogTbData *record) = 0;
    virtual void ChangeCidLogNo(int64_t llNewLogNo, int64_t llOldLogNo) = 0;
    virtual void SetRecordingState(int64_t llLogNo, bool bStarted, bool bHideButton) = 0;
    virtual void ShowCallEndNotice(int64_t llLogNo, const std::string &strCallId, int nExecTime, int nNotiTime) = 0;
    virtual void SetCallEndTime(int64_t llLogNo, int nExecTime, int nNotiTime) = 0;
    virtual void DisableCallExtend(int64_t llLogNo) = 0;
};
