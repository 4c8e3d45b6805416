// What one native caller popup shows and keeps: filled by the manager, read
// by the popup window. No toolkit here.
#pragma once

#include "cid_types.h"
#include "sms_records.h"

#include <cstdint>
#include <string>

struct CidPopupData {
    // Identity of the popup for the posted messages (never reused in a run).
    uint64_t nPopupId = 0;

    int nCidKind = 0;
    int nCallResult = 0;
    std::string strCallerPhone;
    std::string strCalleePhone;
    int64_t llLogNo = 0;
    std::string strLogTime;
    std::string strTimeText;
    int nAgType = 0;
    int64_t llArNo = 0;
    int nTitleIndex = 0;
    int nDisplayState = 0;
    int nSizeIndex = 1;
    int bNameFromCallerInfo = 0;
    std::string strCallerInfo;
    std::string strCalleeInfo;
    std::string strCompanyInfo;
    std::string strCallMemoCountMent;
    std::string strLastCallMemoTime;
    std::string strLastCallMemo;
    std::string strMemoInsTime = "2201-01-01 00:00:00";
    int nAutoCloseMs = 0;
    std::string strCallId;
    int nRecordFlag = 0;
    int nRecordUsed = 0;
    int nEventCount = 0;
    CSmsLogTbData smsLog;
    int bCallEndEnable = 0;
    int nCallTermExecTime = 0;
    int nCallTermNotiTime = 0;

    // Kept by the popup itself.
    int nRecordStatus = -1;

    bool IsOutgoing() const { return nCidKind == CIDKIND_CALL_SEND; }
    bool IsCall() const { return nCidKind == CIDKIND_CALL_RECV || nCidKind == CIDKIND_CALL_SEND; }
    bool IsMessage() const { return nCidKind == CIDKIND_SMS || nCidKind == CIDKIND_MMS; }
    bool IsAiMemo() const { return nCidKind == CIDKIND_AIMEMO || nCidKind == CIDKIND_AIMEMO_SYNC; }
    // The other party: the callee of an outgoing call, the caller otherwise.
    const std::string &PeerPhone() const { return IsOutgoing() ? strCalleePhone : strCallerPhone; }
    // The other party's display text, and the user's line text.
    const std::string &PeerText() const { return IsOutgoing() ? strCalleeInfo : strCallerInfo; }
    const std::string &OwnLineText() const { return IsOutgoing() ? strCallerInfo : strCalleeInfo; }
};

// The window title: the title index's format with the text it shows.
std::string CidWindowTitle(const CidPopupData &data);
// The badge text of a display state; empty from 12 on.
std::string CidBadgeText(int nDisplayState);
// The time box: the last 8 bytes (code page 949) of the time text, no
// character split.
std::string CidTimeBoxText(const std::string &strTimeText);
