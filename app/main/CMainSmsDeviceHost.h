// The compose panel's side of the main window: the data, the lines, the
// sending road, the message history and the boxes.
#pragma once

#include "ISmsDeviceHost.h"
#include "my_lms_msg.h"

#include <memory>

class CHalvickDlg;
class CSmsDeviceDlg;

// Holds no message data of its own: apart from the store slot below, what the panel asks for is
// fetched from the main window at the time of the call, so a change there shows at the next call.
class CMainSmsDeviceHost final : public ISmsDeviceHost {
public:
    explicit CMainSmsDeviceHost(CHalvickDlg &host) : m_host(host) {}

    CQDBManager &SmsDevice_DB() override;
    CDailyLog &SmsDevice_Log() override;
    const CUserPhone_Info_DataList &SmsDevice_UserPhones() override;
    std::string SmsDevice_SignatureEnv() override;
    // The path ends without a slash, as does the paste folder's, so a file name needs one put
    // before it.
    std::string SmsDevice_MmsFolder() override;
    std::string SmsDevice_MmsPasteFolder() override;
    int SmsDevice_SmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                          const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                          int &nSentCount) override;
    int SmsDevice_LmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                          const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                          int &nSentCount) override;
    int SmsDevice_MmsSend(const std::string &strCallerPhone, const std::string &strMsg,
                          const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                          const std::string &strReplyPhone, int &nSentCount) override;
    // strReserveDateTime is passed on as text without being checked or reformatted here, so the
    // caller must already have it in the form the service takes.
    int SmsDevice_ReserveSend(const std::string &strCallerPhone, const std::string &strMsg,
                              const std::vector<std::string> &listCallee, const std::string &strReplyPhone,
                              const std::string &strReserveDateTime, int &nSentCount) override;
    // nReserveSmsType 1 means the SMS edit and any other value the LMS edit; llNo is the number
    // handed to the service for the reservation to change.
    int SmsDevice_EditReserve(int nReserveSmsType, const std::string &strCallerPhone, int64_t llNo,
                              const std::string &strMsg, const std::string &strReserveDateTime,
                              int *pnError) override;
    void SmsDevice_DownloadSmsLog(int nSmsKind, int nCount) override;
    void SmsDevice_DownloadSmsLogAll(int nSmsKind) override;
    void SmsDevice_ReloadSmsLog(bool bFocus) override;
    void SmsDevice_ShowUserMsg(const std::string &text, int width, int height, int milliseconds) override;
    void SmsDevice_ShowBox(const std::string &text, bool bWarning) override;
    // True only for Yes; closing the box another way counts as No.
    bool SmsDevice_AskYesNo(const std::string &text) override;
    std::string SmsDevice_EmoticonUrl() override;
    std::string SmsDevice_ServerAuthority() override;
    IMyLmsMsgStore *SmsDevice_MyLmsMsgStore() override;

private:
    // Not owned: the main window must outlive this object, since nearly every override reaches
    // through it.
    CHalvickDlg &m_host;
    // Owns the store that SmsDevice_MyLmsMsgStore hands out as a plain pointer; that pointer is
    // dead once this host is destroyed.
    std::unique_ptr<IMyLmsMsgStore> m_myLmsMsgs;
};

// The main window's compose panel; null before the device area exists.
CSmsDeviceDlg *SmsDeviceOf(CHalvickDlg &host);
// The compose panel when it has been made, else null.
CSmsDeviceDlg *MadeSmsDeviceOf(CHalvickDlg &host);
