// The sending road: short (SMS), long (LMS) and picture (MMS) messages to a
// list of recipients in batches of 32, reserved sends, the thank-you send and
// the attachment reset. The compose windows call it with the sending line's
// operator number (caller) and user number (reply), and act on the code.
//
// Codes: 0 done (or, for a reserved send, accepted: its completion notice
// follows on TIMER_SMS_RESERVE_DONE), -2 over the quota, -101 a list could
// not be cleared, -102 a recipient was refused, -103 the send was refused,
// -104 a picture was refused, -105 a picture file is missing, -106 the
// caller number is none of the user's lines (nothing is sent). Every failure
// shows one message box. nSentCount: see each operation.
//
// Owned by CTellaneService. Main thread only.
#pragma once

#include "ISmsSendViews.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "UserPhoneInfo.h"
#include "block_notice_template.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;

inline constexpr int kSmsSendOk = 0;
inline constexpr int kSmsSendOverQuota = -2;
inline constexpr int kSmsSendClearFailed = -101;
inline constexpr int kSmsSendRecipientFailed = -102;
inline constexpr int kSmsSendRefused = -103;
inline constexpr int kSmsSendAttachFailed = -104;
inline constexpr int kSmsSendFileMissing = -105;
inline constexpr int kSmsSendUnknownLine = -106;
inline constexpr int kSmsBatchSize = 32;
// A text of more bytes than this (CP949) goes as a long message.
inline constexpr std::size_t kSmsShortMaxBytes = 80;
inline constexpr int kSmsReserveDoneDelayMs = 2000;

enum class SmsKind { Short, Long, Picture };

class CSmsSendService {
public:
    struct Deps {
        ITellane &tellane;
        CDailyLog &log;
        IServiceUi &ui;
        // Reloads the user's lines from the control (their quotas with them).
        std::function<void()> reloadUserPhones;
        std::function<const CUserPhone_Info_DataList &()> userPhones;
        // The line whose user or operator number is the number; null for none.
        std::function<const CUserPhone_Info_Data *(const std::string &)> findLine;
        // The thank-you template at a position; null when there is none.
        std::function<const CSmsThankTemplateData *(int)> thankTemplate;
        // Fetches the newest sent messages after a send.
        std::function<void(int nSmsKind, int nCount)> downloadSmsLog;
        // The message numbers of the last reservation's recipients, in order.
        std::function<std::vector<std::string>()> reservedSmsLogNos;
        // Stores a reservation batch (group key, message numbers).
        std::function<void(const std::string &, const std::vector<std::string> &)> storeReserveBatch;
    };

    explicit CSmsSendService(Deps deps);

    // Null (the default) shows no progress and reloads no page.
    void SetViews(ISmsSendViews *views) { m_views = views; }

    // nSentCount counts every number handed over, the one that closes a
    // batch only once its batch was sent.
    int SmsSend(const std::string &strCallerPhone, const std::string &strSmsMsg,
                const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone, int &nSentCount);
    int LmsSend(const std::string &strCallerPhone, const std::string &strLmsMsg,
                const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone, int &nSentCount);
    int MmsSend(const std::string &strCallerPhone, const std::string &strMmsMsg,
                const std::vector<std::string> &listCalleePhone, const std::vector<std::string> &listFilePath,
                const std::string &strReplyPhone, int &nSentCount);
    // strReserveDateTime: "YYYYMMDDHHMM". nSentCount counts the batches
    // reserved. The completion notice comes 2 s later from the timer, so the
    // window stays responsive meanwhile.
    int SmsReserveSend(const std::string &strCallerPhone, const std::string &strSmsMsg,
                       const std::vector<std::string> &listCalleePhone, const std::string &strReplyPhone,
                       const std::string &strReserveDateTime, int &nSentCount);
    void OnTimer_ReserveSendDone();
    // 0, or -101 with the control's result in nResult.
    int Tellane_RemoveAllMmsFile(int &nResult);
    // Template nIndex (0 to 2) to one number from the first line allowed to
    // send; a missing template sends nothing.
    void SmsThankSend(int nIndex, const std::string &strPeerPhone);

    // Whether a text goes as a long message.
    static bool IsLongText(const std::string &text);

private:
    int BatchSend(SmsKind kind, const std::string &strCallerPhone, const std::string &strMsg,
                  const std::vector<std::string> &listCallee, const std::vector<std::string> &listFile,
                  const std::string &strReplyPhone, int &nSentCount);
    // -106 when the line is unknown, -2 over the quota (the box shown), else 0.
    int CheckQuota(const std::string &strCallerPhone, std::size_t nRecipients, bool bReserved);
    int ClearRecipients(SmsKind kind, bool bReserved);
    int AttachPictures(const std::vector<std::string> &listFile);
    int SendBatch(SmsKind kind, const std::string &strCallerPhone, const std::string &strReplyPhone,
                  const std::string &strMsg);
    int ReserveBatch(const std::string &strCallerPhone, const std::string &strReplyPhone, const std::string &strMsg,
                     const std::string &strReserveDateTime);
    int Fail(int code, const std::string &text);
    void EndProgress(bool bDestroy);
    void Progress(const std::function<void(ISmsProgressView &)> &fn);
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    Deps m_deps;
    ISmsSendViews *m_views = nullptr;
    std::unique_ptr<ISmsProgressView> m_pSmsProgressDlg;
};
