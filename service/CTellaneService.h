// The telephony-service facade: the main window's operations on the operator
// control and its handlers of the control's events. The main window owns one
// for the whole run, hands it the control, the database and the log, and
// implements IServiceUi for what the facade needs of windows.
//
// Everything here runs on the main thread: the requests are called by the
// windows, the events arrive through CTellaneEventDispatcher::Pump. Nothing
// here takes a lock.
//
// The operations keep the system's names; their definitions are split by
// concern: CTellaneService_Login.cpp (login, logout, sign-up, password),
// CTellaneService_Events.cpp (the session events and the events that are only
// logged), CTellaneService_Lines.cpp (the user's lines), ..._Templates.cpp,
// ..._Helpers.cpp (environment, team, control helpers, backup) and
// ..._PendingEvents.cpp (the call, message and recording events, each handed
// to the handler of its concern).
#pragma once

#include "app_titles.h"

#include "CAddressbookService.h"
#include "CBlockReserveService.h"
#include "CCallControlService.h"
#include "CRecordService.h"
#include "CSmsRetrievalService.h"
#include "CTranscriptOpener.h"
#include "CCallEventHandler.h"
#include "CCallLogService.h"
#include "CClickToCallService.h"
#include "CSmsSendService.h"
#include "CSmsEventHandler.h"
#include "IServiceUi.h"
#include "ITellane.h"
#include "ITellaneEvents.h"
#include "RecordUiSlot.h"
#include "ServiceSettings.h"
#include "HistoryHeal.h"
#include "SessionGaps.h"
#include "WriteFaultRetry.h"
#include "UserPhoneInfo.h"
#include "block_notice_template.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CDailyLog;
class CQDBManager;

// Values of m_nLoginState and of the Login event.
inline constexpr int kLoginStateNone = -1;
inline constexpr int kLoginStateLoggedIn = 200;
inline constexpr int kLoginEventLoggedOut = 300;
inline constexpr int kLoginEventForced = 400;
inline constexpr int kLoginEventKeyBlocked = 401;

// Values of m_nConnectStatus (the Connect event's, and -1).
inline constexpr int kConnectNotInUse = -1;
inline constexpr int kConnectNotConnected = 0;
inline constexpr int kConnectConnected = 1;
inline constexpr int kConnectFailed = 2;

// Results of Tellane_Login.
inline constexpr int kLoginRequestAccepted = 0;
inline constexpr int kLoginRequestRefused = -101;
inline constexpr int kLoginRequestKickedOut = -102;
inline constexpr int kLoginRequestPasswordChange = -103;
// The control's result that asks for a new password.
inline constexpr int kLoginResultPasswordChange = 411;

class CTellaneService final : public ITellaneEvents {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Environment {
        std::string strProgramFolder;      // ends with "/"
        std::string strUserDataHome;       // the XDG data home; "" when there is none
        std::string strRegistryConfigHome; // for CRegistry
        ServiceSettings settings;
        Clock clock;

        // The running program's: its folder, the user's folders, the settings
        // (read from the registry), the system clock.
        static Environment Default(CDailyLog &log);
    };

    // All references outlive this object.
    CTellaneService(ITellane &tellane, IServiceUi &ui, CQDBManager &db, CDailyLog &log, Environment env);
    CTellaneService(const CTellaneService &) = delete;
    CTellaneService &operator=(const CTellaneService &) = delete;

    // ---- state ----
    int GetLoginState() const { return m_nLoginState; }
    bool IsLogined() const { return m_nLoginState == kLoginStateLoggedIn; }
    int GetConnectStatus() const { return m_nConnectStatus; }
    int GetLastLoginResult() const { return m_nLastLoginResult; }
    bool IsAutoReloginPending() const { return m_bAutoReloginPending; }
    std::chrono::system_clock::time_point GetLastLogoutTime() const { return m_stLastLogoutTime; }
    int64_t GetMiSeqNo() const { return m_llMiSeqNo; }
    int GetAddressbookAuth() const { return m_nAddressbookAuth; }
    const CUserPhone_Info_DataList &GetUserPhoneList() const { return m_listUserPhone; }
    const CSmsThankTemplateDataList &GetSmsThankTemplateList() const { return m_listSmsThankTemplate; }
    // The key the login window and the line subscription pass.
    const std::string &GetServiceKey() const { return m_env.settings.strServiceKey; }

    // ---- login and logout ----
    // Starts a login; the Login event confirms it. 0 accepted, -101 refused
    // (the login window is shown again), -102 the login at another PC was
    // pushed out (*pnErrDetail 200: log in again), -103 a new password is
    // asked for. *pnErrDetail: 0, or the control's result.
    int Tellane_Login(int32_t nServerType, const std::string &strAuthKey, const std::string &strUserID,
                      const std::string &strUserPassword, int *pnErrDetail);
    // What an accepted login request does; the login window runs it itself
    // after a password change that followed a 411.
    void Tellane_Login_Accepted();
    // TIMER_LOGIN_EVENT_WAIT: the Login event did not come in time after an
    // accepted request. Ends the progress window, drops the half-made login
    // and gives the user the login window back with a notice.
    void OnTimer_LoginEventWait();
    void Tellane_Logout(bool bCloseAddressEntryWindows);
    // Notes a logout request of the program (time and link state); the logout
    // button and the tray menu's exit call it before they ask the control.
    void MarkLogoutRequest();
    int32_t Tellane_LineJoin(const std::string &strAuthKey);
    void Tellane_UserJoinEx(int32_t nType);
    int32_t Tellane_ChangePasswdRequest(const std::string &strOldPasswd, const std::string &strNewPasswd);
    int32_t Tellane_ChangePasswdLater();

    // ---- the user's lines ----
    // Appends one record per line object; 0, or -1 when the control could not
    // give the list (the service was not reached).
    int Tellane_GetUserPhoneList(CUserPhone_Info_DataList &list);
    // Replaces the user's lines and the member number, tells the windows; -1,
    // with the lines known kept, when the list could not be read.
    int Reload_GetUserPhoneList();
    // The first line whose own or operator number is the number; null when
    // none is (never another line).
    const CUserPhone_Info_Data *GetUserPhoneInfo(const std::string &strNumber) const;
    // The one of the two numbers that is not the user's line; "" when neither is.
    std::string GetPeerPhone(const std::string &strNumberA, const std::string &strNumberB) const;
    // A number as the user knows it: a line's operator number becomes the
    // line's own number; every other number stays.
    std::string OwnLineNumber(const std::string &strNumber) const;
    // The call's side on the user's line (the caller of an outgoing call, the
    // callee of an incoming one) by the line's own number, as the history
    // pages filter and show it: the service may name the line by its
    // operator number.
    void UseOwnLineNumber(CCallLogTbData &rec) const;
    // The other party of a call memo's two numbers, either of which may name
    // the user's line by its operator number; "" when neither is a line.
    std::string GetMemoPeerPhone(const std::string &strNumberA, const std::string &strNumberB) const;
    // Operator number to the line's value; the first line wins a shared key.
    std::map<std::string, int> GetUserPhoneMap_RecordPermission() const;
    std::map<std::string, int> GetUserPhoneMap_RecordSvcType() const;

    // ---- thank-you templates ----
    void Reload_GetSmsThankList();
    // The template at a 0-based position for the thank-you send; null when
    // the list holds none there, and then nothing is to be sent.
    const CSmsThankTemplateData *GetSmsThankTemplate(int nIndex);

    // ---- environment, team and control helpers ----
    std::string Tellane_GetEnv(const std::string &strSection, const std::string &strKey);
    // The member number AUTH/SEQNO as a 64-bit number; 0 (with a WARN) when
    // the control gives no decimal number.
    int64_t Tellane_GetMiSeqNo();
    // Compares the user's department in the control's data with the stored
    // one and stores the new one; *pnChanged 1 when it changed. Always 0.
    int Check_UserTeamCode(bool bFirstLogin, int *pnChanged);
    // Copies the live database into the user's backup folder, keeping three.
    void DataBackup();
    void Tellane_FindPasswdEx(int32_t nType);
    // The control's own window of the user's information on a page; returns
    // when the user has closed it, with the flags of what he changed there.
    int32_t Tellane_ShowMyInfo(int32_t nPage);
    int32_t Tellane_GetAddressbookAuth();
    // -1 when the control returned no list, else 0; the two lists stay parallel.
    int Tellane_GetCallTerminateMent(const std::string &strSvcNum, std::vector<std::string> &listId,
                                     std::vector<std::string> &listText);
    std::string Tellane_GetModulePath();

    // ---- address books (CAddressbookService) ----
    CAddressbookService &Addressbook() { return *m_pAddressbook; }
    // ---- recordings, transcripts, block lists, reserved messages, messages ----
    CRecordService &Records() { return m_recordService; }
    CBlockReserveService &BlockReserve() { return m_blockReserveService; }
    // Block-list entries, call extension, cancelled and forced end.
    CCallControlService &CallControl() { return m_callControlService; }
    CSmsRetrievalService &SmsRetrieval() { return m_smsRetrievalService; }
    CTranscriptOpener &TranscriptOpener() { return m_transcriptOpener; }
    // The window side of the record operations; null (the default) shows nothing.
    void SetRecordUi(IRecordUi *recordUi) { m_recordUiSlot.Set(recordUi); }
    // Replaces the call detail the record operations use (the service's
    // Tellane_GetCall); tests hand in their own.
    void SetCallFetcher(CallFetchFn fetchCall) { m_fetchCall = std::move(fetchCall); }

    // ---- sending messages, click-to-call ----
    CSmsSendService &SmsSend() { return *m_pSmsSend; }
    CClickToCallService &ClickToCall() { return *m_pClickToCall; }

    // ---- call and message histories, call memos ----
    CCallLogService &CallLog() { return *m_pCallLog; }

    // ---- the call and message events ----
    // The popup manager and the pages the events reach; null shows nothing.
    void SetCallEventWindows(ICidPopups *popups, ICallEventViews *views);
    CCallEventHandler &CallEvents() { return *m_pCallEvents; }

    // ---- what the session could not read ----
    // The reads that failed since the login (lines, rights, books, histories,
    // sent messages); they are read again once the link is back.
    CSessionGaps &Gaps() { return m_gaps; }
    // The login's loading runs: a link that comes back meanwhile waits for
    // its end. Starts with no first-login mark due.
    void BeginSessionLoading();
    // The loading ended: stores the user's first-login mark when it read
    // everything, else keeps it due until what is missing has been read.
    void EndSessionLoading(const std::string &strUserID);
    bool IsFirstLoginMarkDue() const { return !m_strFirstLoginMarkDue.empty(); }
    bool IsSessionLoading() const { return m_bSessionLoading; }
    // Reads each gap again; the bits of SessionGap read whole, which the
    // windows are told of.
    unsigned ReadAgainWhatWasMissed();
    // At the loading's start, the database's user set: the histories that a
    // run that did not end in order may have lost (HistoryHeal.h) are gaps
    // of this session, their windows fixed before the loading stores
    // anything, and so are received messages an earlier run still owed
    // (OwedReceivedMessages.h). The loading's end asks for
    // TIMER_READ_AGAIN_HISTORIES, whose handler calls
    // ReadAgainHistoriesSinceAbruptEnd.
    void NoteHistoryHealDue();
    void ReadAgainHistoriesSinceAbruptEnd();

    // ---- writes of the database that failed ----
    // A write failed for a cause the user can act on (a full disk, a file
    // that takes no write): while a user is logged in, the call and message
    // histories are owed and read again whole once writes work.
    void OnDataWriteFault();
    // A write of the data file works again after failed ones (called once
    // the database call that worked has returned): reads again what the
    // faults lost, when it is due (see CWriteFaultRetry).
    void OnDataWritesWorkAgain();
    // The scheduler's minute: while a cause is pending, a probe write of the
    // data file tells whether writes work again; when they do, what the
    // faults lost is read again, when it is due.
    void OnWriteFaultMinute();
    bool OwesAfterWriteFault() const { return m_writeFaultRetry.Owed(); }

    // ---- the session events ----
    void OnEvent_Tellane_Login(int32_t nResult);
    void OnEvent_Tellane_Connect(int32_t nResult);
    void OnEvent_Tellane_ChangePasswd(const std::string &sPasswd);

    // ---- ITellaneEvents ----
    void OnConnect(int32_t nResult) override { OnEvent_Tellane_Connect(nResult); }
    void OnLogin(int32_t nResult) override { OnEvent_Tellane_Login(nResult); }
    void OnChangePasswd(const std::string &sPasswd) override { OnEvent_Tellane_ChangePasswd(sPasswd); }
    void OnCID(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
               const std::string &sClSeqno, const std::string &sEventData) override;
    void OnCTC(const std::string &sCaller, const std::string &sCallee, const std::string &sResult,
               const std::string &sMiSeqno, const std::string &sEventData) override;
    void OnCON(const std::string &sCaller, const std::string &sCallee, const std::string &sCallBackID,
               const std::string &sResult) override;
    void OnSyncCallMemo(int32_t nMode, int16_t nCmType, const std::string &sCmSeqno, const std::string &sClSeqno,
                        const std::string &sCaller, const std::string &sCallee, const std::string &sCallName,
                        const std::string &sCallGroup, const std::string &sProgGroup, const std::string &sMemo,
                        const std::string &sIDate, const std::string &sUDate) override;
    void OnSyncAddressGroup(int32_t nMode, int16_t nAgType, const std::string &sAgName,
                            const std::string &sAgParentSeqno, const std::string &sAgSeqno, const std::string &sIDate,
                            const std::string &sUDate) override;
    void OnSyncAddressData(int32_t nMode, int16_t nAdType, const std::string &sAdParentSeqno,
                           const std::string &sAdSeqno, const std::string &sAdName, const std::string &sAdMNumber,
                           const std::string &sAdONumber, const std::string &sAdHNumber, const std::string &sAdFNumber,
                           const std::string &sAdCompany, const std::string &sAdTeam, const std::string &sAdTitle,
                           const std::string &sAdBusiness, const std::string &sAdZipCode, const std::string &sAdAddress,
                           const std::string &sAdEmail, const std::string &sAdMemo, const std::string &sAdBirthDay,
                           const std::string &sAdBirthType, const std::string &sNgName, const std::string &sAdMetChance,
                           const std::string &sAdKeyman, const std::string &sAdFavorite) override;
    void OnAddinCall(int32_t nSelectType, int16_t nAddinType, int16_t nCount) override;
    void OnFaxRecv(int32_t nMsgID, const std::string &sSendFaxNum, const std::string &sRecvFaxNum,
                   const std::string &sRecvTime, int16_t nPageCount) override;
    void OnFaxSendDetail(int16_t nRetCode, int32_t nJobType, int32_t nJobID, int32_t nSubJobID,
                         const std::string &sFaxAddr, const std::string &sStartTime, const std::string &sEndTime,
                         int32_t nDuration, int32_t nPages, const std::string &sRecvFile) override;
    void OnFaxRecvDetail(int16_t nRetCode, int32_t nMbnNo, int32_t nJobID, int32_t nSubJobID,
                         const std::string &sSenderAddr, const std::string &sStartTime, const std::string &sEndTime,
                         int32_t nDuration, int32_t nPages, const std::string &sRecvFile) override;
    void OnMMS(const std::string &sCaller, const std::string &sCallee, const std::string &sMessage,
               const std::string &sSlSeqno, int16_t nType, const std::string &sResult, int16_t nMode) override;
    void OnCallTerminate(const std::string &sDBID, int16_t nMode, int32_t nTime) override;
    void OnRecord(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee, int32_t nResult,
                  int32_t nSource, const std::string &sEventData) override;
    void OnDTC(const std::string &sDBID, const std::string &sCaller, const std::string &sCallee, int32_t nResult,
               const std::string &sCallId, const std::string &sEventData) override;
    void OnSyncRecord(int32_t nMode, const std::string &sDBID, int32_t nID, const std::string &sBeginTime,
                      const std::string &sEndTime, int32_t nSource, const std::string &sEventData) override;
    void OnV2Summary(const std::string &sDBID, const HVDObject &summary) override;
    void OnV2CallTerminate(const std::string &sDBID, const std::string &sCallId, const HVDObject &data) override;
    void OnV2CallTerminateExtend(const std::string &sDBID, const std::string &sCallId, int32_t nRet,
                                 const HVDObject &data) override;

private:
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));
    std::chrono::system_clock::time_point Now() const { return m_env.clock(); }
    void ShowLoginMessage(const std::string &text);
    void ForgetSavedPassword();
    int FetchCall(int64_t llCallLogNo, CCallLogTbData &rec);
    void ForgetSmsThankList();
    void SetConnectStatusButton();
    void OnLinkBack();
    void StoreFirstLoginMark(const std::string &strUserID);
    // Reads a history's owed window again; true once nothing is owed of it.
    bool ReadAgainOwedHistory(HealHistory history);
    // Gaps an earlier run may have left: the histories of a run that did
    // not end in order, received messages owed when it ended.
    bool OwedByEarlierRuns() const;
    void ForgetSessionGaps();
    // Reads again what failed writes lost, when it is due.
    void RetryAfterWriteFault();
    // The sending road and click-to-call (CTellaneService_Sending.cpp).
    void CreateSendingServices();

    ITellane &m_tellane;
    IServiceUi &m_ui;
    CQDBManager &m_db;
    CDailyLog &m_log;
    Environment m_env;

    int m_nLoginState = kLoginStateNone;
    int m_nConnectStatus = kConnectNotInUse;
    std::chrono::system_clock::time_point m_stLastLogoutTime;
    bool m_bAutoReloginPending = false;
    // TIMER_LOGIN_EVENT_WAIT runs: an accepted request's Login event is due.
    bool m_bLoginEventAwaited = false;
    // The last accepted request's Login event was waited for in vain; a late
    // one must not log in behind the login window.
    bool m_bLoginEventGivenUp = false;
    int m_nLastLoginResult = 0;
    int m_nAddressbookAuth = 0;
    int64_t m_llMiSeqNo = 0;
    CUserPhone_Info_DataList m_listUserPhone;
    CSmsThankTemplateDataList m_listSmsThankTemplate;
    std::unique_ptr<CAddressbookService> m_pAddressbook;
    CSessionGaps m_gaps;
    bool m_bSessionLoading = false;
    bool m_bLinkBackWhileLoading = false;
    bool m_bReadingAgain = false;
    CWriteFaultRetry m_writeFaultRetry;
    // The user whose first-login mark waits for the missing reads.
    std::string m_strFirstLoginMarkDue;

    // The record operations (declared after what they use).
    CRecordUiSlot m_recordUiSlot;
    CallFetchFn m_fetchCall;
    CRecordService m_recordService;
    CBlockReserveService m_blockReserveService;
    CCallControlService m_callControlService{m_tellane, m_log};
    CSmsRetrievalService m_smsRetrievalService;
    CTranscriptOpener m_transcriptOpener;
    std::unique_ptr<CCallLogService> m_pCallLog;
    std::unique_ptr<CCallEventHandler> m_pCallEvents;
    std::unique_ptr<CSmsEventHandler> m_pSmsEvents;
    std::unique_ptr<CSmsSendService> m_pSmsSend;
    std::unique_ptr<CClickToCallService> m_pClickToCall;
};
