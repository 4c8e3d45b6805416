// What the compose panel needs of the main window: the data, the user's
// lines, the control's signature value, the picture folders, the sending
// road, the message history's download and reload, the reservation edits,
// toasts and boxes. The main window implements it; tests fake it. No wx here.
#pragma once

#include "UserPhoneInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;
class IMyLmsMsgStore;

class ISmsDeviceHost {
public:
    virtual ~ISmsDeviceHost() = default;

    virtual CQDBManager &SmsDevice_DB() = 0;
    virtual CDailyLog &SmsDevice_Log() = 0;
    virtual const CUserPhone_Info_DataList &SmsDevice_UserPhones() = 0;
    // The control's "CONF"/"SMS_SIGN".
    virtual std::string SmsDevice_SignatureEnv() = 0;
    // "<data>/HV Halvick/MMS" and "<data>/HV Halvick/MMS_Paste".
    virtual std::string SmsDevice_MmsFolder() = 0;
    virtual std::string SmsDevice_MmsPasteFolder() = 0;

    // The sending road (codes of CSmsSendService: 0 done).
    virtual int SmsDevice_SmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                                  int &nSentCount) = 0;
    virtual int SmsDevice_LmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                                  int &nSentCount) = 0;
    virtual int SmsDevice_MmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                                  const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                                  const std::string &strReplyPhone, int &nSentCount) = 0;
    virtual int SmsDevice_ReserveSend(const std::string &strCallerPhone, const std::string &strMsg,
                                      const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                                      const std::string &strReserveDateTime, int &nSentCount) = 0;
    // One member of a reserved message: its group (a short one) or its
    // message number (a long one).
    virtual int SmsDevice_EditReserve(int nReserveSmsType, const std::string &strCallerPhone, int64_t llNo,
                                      const std::string &strMsg, const std::string &strReserveDateTime,
                                      int *pnError) = 0;

    // The newest nCount messages of a kind (2 sent, 5 failed) into the
    // local history; all of a kind (6 reserved).
    virtual void SmsDevice_DownloadSmsLog(int nSmsKind, int nCount) = 0;
    virtual void SmsDevice_DownloadSmsLogAll(int nSmsKind) = 0;
    // The message-history list reads again; bFocus hands it the focus.
    virtual void SmsDevice_ReloadSmsLog(bool bFocus) = 0;

    virtual void SmsDevice_ShowUserMsg(const std::string &text, int width, int height, int milliseconds) = 0;
    // An information (or warning) box titled with the product's name.
    virtual void SmsDevice_ShowBox(const std::string &text, bool bWarning = false) = 0;
    // A Yes/No question with No as the default; true for Yes.
    virtual bool SmsDevice_AskYesNo(const std::string &text) = 0;

    // ---- the tool windows ----
    // The emoticon page's address and the one server ("host[:port]") the
    // window loads from; "" where there is none.
    virtual std::string SmsDevice_EmoticonUrl() { return {}; }
    virtual std::string SmsDevice_ServerAuthority() { return {}; }
    // The user's saved messages, refreshed from the data server first; null
    // where none are kept.
    virtual IMyLmsMsgStore *SmsDevice_MyLmsMsgStore() { return nullptr; }
};
