// One line of the logged-in user as the service lists it, and how it is read
// from the control's line object (HVDUserPhoneData: one property per field,
// named exactly as the field; texts as strings, numbers as numbers).
#pragma once

#include "HVDObject.h"
#include "record_list.h"

#include <functional>
#include <string>

class CUserPhone_Info_Data {
public:
    std::string strUserPhone; // the number the user knows and dials
    std::string strHVPhone;   // the operator's number of the line; may be empty
    int nPermitCtc = 0;
    int nPermitInterCtc = 0;
    int nPermitTollLineCtc = 0;
    int nPermitLocalCtc = 0;
    int nPermitMobileCtc = 0;
    int nPermitCid = 0;
    int nPermitSmsSend = 0; // 1: the line may send messages
    int nPermitSmsRecv = 0;
    int nIsMainCallerPhone = 0; // 1: the user's main caller number
    int nUserPhoneState = -1;   // 0 normal, 1 forwarding, 2 forwarding when unanswered, 3 absence announcement
    std::string strForwardPhone;
    int nSmsCount_SendLimit = 0;
    int nSmsCount_Sent = 0;
    int nSmsCount_FreeRemained = 0;
    int nRecordSvcType = -1; // 2000, 4000, 6000 or 16000: a recording plan
    int nRecordFlag = -1;
    int nRecordUsed = -1;
    int nRecordPermission = -1; // 1: play recordings, 2: also download them
    int nAiRecord = -1;
    int nAiMemo = -1;
    int nForwardRecord = -1;
    int nCallTermEnable = -1;
    int nCallTermEnableInc = -1;
    int nCallTermEnableOut = -1;
    int nCallTermExecTime = -1;
    int nCallTermNotiTime = -1;
    int nCallTermMentTime = -1;
};

class CUserPhone_Info_DataList : public CRecordList<CUserPhone_Info_Data> {};

using ServiceWarnFn = std::function<void(const std::string &)>;

// Reads the 29 properties of a line object. A property that is missing, of
// the other kind, or a number beyond 32 bits leaves its field at the start
// value above and is reported through warn.
CUserPhone_Info_Data ReadUserPhoneInfo(const HVDObject &line, const ServiceWarnFn &warn);

// Every field, "name=value" in field order, for the log.
std::string DescribeUserPhoneInfo(const CUserPhone_Info_Data &line);

// The main window's status line: "%s님  %d 개 회선 사용중" with the user's
// name as the service gives it (isolated), "%d 개 회선 사용중" without one.
std::string UserPhoneStatusText(const std::string &strUserName, int nCount);
