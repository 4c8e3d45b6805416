// The main window: the object through which every other window reaches the
// services of the run. It owns the database, the options record, the operator
// control's stand-in with its event dispatcher, the telephony-service facade,
// the copy-data listener of the main window's title, the login window, the
// progress window, the tray icon and the timers, and implements what the
// facade (IServiceUi), the options record (IUserOptHost) and the login window
// (ILoginHost) need of it.
//
// Everything here runs on the main thread. Work from other threads (the
// control's events, copy-data messages, the login log's reply) arrives by
// CallAfter. While a long operation polls its progress window, the control's
// events and the one-shot timers wait for its end, so that no handler runs in
// the middle of it.
//
// The definitions are split by concern: CHalvickDlg.cpp (life cycle),
// CHalvickDlg_Service.cpp (IServiceUi, ILoginHost, IUserOptHost),
// CHalvickDlg_Messages.cpp (posted messages, commands, tray),
// CHalvickDlg_CopyData.cpp,
// CHalvickDlg_Timers.cpp, CHalvickDlg_LoadData.cpp and
// CHalvickDlg_Layout.cpp (layout, painting, moving and resizing).
#pragma once

#include "BackupScheduler.h"
#include "CAdvertisementDlg.h"
#include "CallSettingDeps.h"
#include "CallSettingNumbers.h"
#include "CMainAddressbookUi.h"
#include "CMemoryGiveBackTimer.h"
#include "CMouseCapture.h"
#include "CProgramUserOptData.h"
#include "CUserCallSettingData.h"
#include "CUserDataServerManager.h"
#include "IUserDataRestore.h"
#include "CQDBManager.h"
#include "CStartDatabase.h"
#include "ICallEventViews.h"
#include "CTellaneEventDispatcher.h"
#include "DeviceAreaState.h"
#include "ILoginHost.h"
#include "IServiceUi.h"
#include "LoginLogReply.h"
#include "Registry.h"
#include "StartValues.h"
#include "TrayMenuState.h"
#include "CWriteFaultNoticeDlg.h"
#include "WindowEventsYield.h"

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAddressBlockDlg;
class CCallClassSettingDlg;
class CCidManagerDlg;
class CCopyDataListener;
class CDailyLog;
class CDeviceAreaDlg;
class CAddressbookMngDlg;
class CMainAreaDlg;
class CMiniModeDlg;
class CInputMethodHold;
class CHoverButton;
class CLoginDlg;
class CPostedMessageEvent;
class CProgressDlg;
class CMainCidActions;
class CMainCidPopups;
class CMainCtcViews;
class CMainSmsSendViews;
class CMainSmsChatHost;
class CSmsChatDlg;
class CRecordWindows;
class CMainRecordingWindows;
class CWebPopupDlg;
class CProgramUserHelpDlg;
class CClientNotiPopup;
class CDecryptedBackupFolder;
struct BridgeRequest;
class CMainCallLogViews;
class CMainOptionsHost;
class CProgramUserOptDlg;
class CTodoMemoInputManagerDlg;
class CTellaneService;
class CTellaneSim;
class CTellaneWxUi;
class CDecryptedBackupFolder;
struct _MIGRATION_APP_INFO;
class CTrayIconHelper;
class wxMenu;
class wxStaticText;

class CHalvickDlg final : public wxFrame, public IServiceUi, public ILoginHost {
public:
    // Tray menu commands (TrayMenuState.h).
    static constexpr int ID_TRAY_SIGNUP_PAGE = ::ID_TRAY_SIGNUP_PAGE;
    static constexpr int ID_TRAY_NORMAL_MODE = ::ID_TRAY_NORMAL_MODE;
    static constexpr int ID_TRAY_MINI_MODE = ::ID_TRAY_MINI_MODE;
    static constexpr int ID_TRAY_LOGOUT = ::ID_TRAY_LOGOUT;
    static constexpr int ID_TRAY_EXIT = ::ID_TRAY_EXIT;

    // log outlives this window (the application object owns it). database:
    // the database the application began opening, if it did; the window
    // begins it at its start otherwise.
    CHalvickDlg(HalvickStartValues values, CDailyLog &log, std::unique_ptr<CStartDatabase> database = nullptr);
    ~CHalvickDlg() override;

    // The initialisation: database, settings, login window, tray icon,
    // scheduler. Ends the program when the database cannot be opened.
    // beforeLoginWindow runs just before the login window is made.
    void Start(const std::function<void()> &beforeLoginWindow = {});
    // Told when the program ends because its data file could not be used,
    // so that the process's status says so.
    void SetDataFileFailureHandler(std::function<void()> handler) { m_onDataFileFailure = std::move(handler); }

    // ---- IServiceUi ----
    IServiceUi::MsgBoxAnswer MessageBox(const std::string &text, const std::string &caption,
                                        IServiceUi::MsgBoxKind kind) override;
    void ShowUserMsg(const std::string &text, int width, int height, int milliseconds) override;
    void SetTimer(int timerId, int milliseconds) override;
    void KillTimer(int timerId) override;
    void PostMessage(int message, intptr_t wParam, intptr_t lParam) override;
    void Progress_Begin(int total, const std::string &text, int position) override;
    void Progress_End() override;
    void PaceLongWork() override { m_paintPace(); }
    void LoadData() override;
    void Logout_ResetUserSession() override;
    void TrayIcon_Update() override;
    void SetConnectStatusButton(int bitmapId, const std::string &tooltip) override;
    void SetUserPhoneStatusText(const std::string &text) override;
    void UserPhoneList_Changed() override;
    void SessionDataReadAgain(unsigned readKinds) override;
    void Addressbook_CloseEntryWindows() override;
    std::string LoginDlg_GetUserID() override;
    void LoginDlg_ClearPassword() override;
    void LoginDlg_ShowNotice(const std::string &text) override;

    // ---- ILoginHost ----
    CQDBManager &GetDB() override { return m_QDBManager; }
    CRegistry &GetRegistry() override { return m_registry; }
    CTellaneService &GetService() override { return *m_pService; }
    // The server ("host[:port]") the notice, help and postal-code pages come from.
    std::string NoticeServerAuthority() const;
    CDailyLog &GetLog() override { return m_log; }
    // The pace through which long work on the window's thread keeps the
    // program's windows painted.
    CPaintPace &PaintPace() { return m_paintPace; }
    int32_t Tellane_GetLastResult() override;
    std::string GetVersionServerAddress() override;
    int GetIsNotiTest() override { return m_values.nIsNotiTest; }
    int GetLoginNotiReq() override { return m_values.nLoginNotiReq; }
    std::string GetProgramVersion() override { return m_values.strFileVersion; }
    std::string GetLoginHelpUrl() override { return m_values.servers.UrlHelpLogin(); }
    void MessageBox(const std::string &text, ILoginHost::MsgBoxKind kind) override;
    void LoginLog_Response(const LoginLogReply &reply) override;

    // The daily log ("CHalvickDlg::WriteLog").
    void WriteLog(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // The key file of the saved password (InstallKeyPathOf).
    std::string GetInstallKeyPath();
    bool IsLogined() const;
    // The facade's link state of call and message notification.
    int GetConnectStatus() const;
    const HalvickStartValues &StartValues() const { return m_values; }
    CProgramUserOptData &UserOptions() { return m_ProgramUserOptData; }
    CProgressDlg *ProgressWindow() { return m_pProgressDlg; }
    CLoginDlg *LoginWindow() { return m_pLoginDlg; }

    // The top-left corner of the main area on the screen, moved so that a
    // window of the given size placed there stays on the screen.
    wxPoint GetMainAreaPos(int childWidth, int childHeight);

    // The reset of everything that belongs to the logged-in user.
    void Logout_ResetUserState();

    // The caller-popup manager; null when the database could not be opened.
    CCidManagerDlg *CidManager() { return m_pCidManagerDlg; }
    // The notification-area icon; null where the desktop has no such area.
    CTrayIconHelper *TrayIcon() { return m_pTrayIcon.get(); }

    // A termination request from outside (SIGTERM, SIGINT, SIGHUP): the
    // program ends as by a close (EndProgram), marking the run as ended
    // normally.
    void EndBySignal();

    // The window that owns a box raised for the program as a whole: the
    // login window while nobody is logged in (it stands for the program
    // then, even while it is about to show), else this window.
    wxWindow *MessageBoxParent();

    // The options record's view of the main window.
    IUserOptHost &UserOptHost() { return m_userOptHost; }

    // ---- areas and openers of other windows (CHalvickDlg_Openers.cpp) ----
    CMainAreaDlg *MainArea() { return m_pMainArea; }
    // The address-book page of the main area; null before it is made.
    CAddressbookMngDlg *AddressbookPage();
    CDeviceAreaDlg *DeviceArea() { return m_pDeviceArea; }
    CMiniModeDlg *MiniModeBar() { return m_pMiniModeDlg; }
    const DeviceAreaState &DeviceAreaShown() const { return m_deviceArea; }
    // The operator control's own information window on a page
    // (kMyInfoPage*), then what the user changed there: the main caller
    // number, the lines, the templates, a login with a new password.
    void Popup_SetMyInfo(int nPage);
    // Removes the earlier program's start-up entry; every error is ignored.
    void DeleteLegacyShortcut();
    // The options window on tab 1 to 3 (CHalvickDlg_Options.cpp).
    void Popup_ProgramUserOpt(int nTab);
    CProgramUserOptDlg *ProgramUserOptWindow() { return m_pProgramUserOptDlg; }
    // The switch of the backups on the data server (on from construction).
    bool UserDataServer_BackupServiceEnabled() const { return m_bUserDataServer_ServicEnable3; }
    // The program itself never turns the switch off; tests do, to see what
    // the windows that depend on it show then.
    void SetUserDataServer_BackupServiceEnabled(bool bOn) { m_bUserDataServer_ServicEnable3 = bOn; }
    // Runs the import-source chooser for a page: kImportFromPc or
    // kImportFromServer, or -1 when the user cancelled.
    int ChooseUserDataImportSource(wxWindow *page, const std::string &strServerItemText);
    void Popup_CallClassSetting();
    // The call-history page, the call-memo page and an open memo editor
    // refill their call-class lists from the names in force.
    void Reload_CallClass();
    // ---- call settings (CHalvickDlg_CallSettings.cpp) ----
    // Opens the blocking of a number on every line over rcCaller (empty:
    // the main window's area right of the device area).
    void Popup_AddressBlock(const std::string &strPhone, wxRect rcCaller);
    CAddressBlockDlg *AddressBlockWindow() { return m_pAddressBlockDlg; }
    CCallClassSettingDlg *CallClassSettingWindow() { return m_pCallClassSettingDlg; }
    // The call-setting data from the data server (once per login), else the
    // local copy; the registered forwarding numbers follow it.
    void UserDataServer_Download_UserCallSettingData();
    // Stores the call-setting data locally and uploads it.
    void UserDataServer_Upload_UserCallSettingData();
    CUserCallSettingData &UserCallSettingData() { return m_UserCallSettingData; }
    // ---- user data on the data server (CHalvickDlg_UserData*.cpp) ----
    // A backed-up kind downloaded and decrypted into a file of scratch.
    int UserDataServer_DownloadFile(const std::string &strKind, CDecryptedBackupFolder &scratch,
                                    std::string &strPath, int &nErrDetail);
    int UserDataServer_Upload_UserMyInfo(CProgramUserOptData *pOpt, int nCheckUserDataFlag);
    int UserDataServer_Request_UserMyInfo(std::string &strReply);
    void UserDataServer_Response_UserMyInfo(const std::string &strReply);
    void UserDataServer_SyncCheck();
    // 0, 1, 2, 11 or a negative code (userdata/UserDataBackupProcess.h).
    int UserDataServer_BackupProcess(bool bForce, bool bSkipIfEmpty, bool bShowMessage);
    CCallSettingNumbers &CallSettingNumbers() { return m_callSettingNumbers; }
    // What the call-settings page needs of this window.
    CallSettingDeps MakeCallSettingDeps();
    const std::map<int, std::string> &CallClasses() const { return m_mapCallClass; }
    void Popup_RecordSearch();
    CMainRecordingWindows &RecordingWindows() { return *m_pRecordingWindows; }
    // Brings the main window back in front (the mini bar's buttons).
    void ShowNormal();
    // Leaves mini mode: the bar closes, the main window shows.
    void OnMenu_NormalMode();
    // The mini bar is the program's window; the main window hides.
    void ShowMiniMode();
    // Recordings of the call history are synchronised without a button.
    bool IsRecordAutoSync() const { return m_bRecordAutoSync; }
    // The user's call-class names, class number (1-8) to name.
    const std::map<int, std::string> &CallClassNames() const { return m_mapCallClass; }
    // The operator's notices in their windows, unless one is kept away.
    void Popup_ClientNoti(const std::vector<CClientNotiPopup> &list);
    // The user guide at the given chapters.
    void Popup_Help(const std::string &menu1, const std::string &menu2, const std::string &menu3);

    // ---- the conversation window (CHalvickDlg_SmsChat.cpp) ----
    // The only one, hidden: created on first use, else emptied for reuse.
    CSmsChatDlg *GetSmsChatDlg();
    // The window closed itself: forgotten, so nothing reaches it any more.
    void ClearSmsChatDlg();
    CSmsChatDlg *SmsChatWindow() { return m_pSmsChatDlg; }
    // Opens the conversation of a message at that message, the rows of the
    // line (empty: every line).
    void OpenSmsChat(const CSmsLogTbData &rec, const std::string &strUserPhone);
    // The popups' opener: the stored message's conversation on its own line,
    // brought to the front. Nothing for a message that is not stored.
    void OpenSmsChatOfMessage(int64_t llSmsLogNo);
    // A chosen text for the conversation's editor; nothing while it is closed.
    void SmsChat_SetSmsMsg(const std::string &text);
    std::optional<SmsChatPeer> SmsChat_Peer() const;
    void SmsChat_AddRecvMessage(const CSmsLogTbData &record);
    void SmsChat_RefreshMessageResult(int64_t llSmsLogNo, int nResult);

private:
    // The memo pages open and delete to-do notes through the note manager.
    friend class CMainMemoPageHost;

    // What the options record needs. Its own object: its password-box
    // operations touch only the box, while the facade's LoginDlg_ClearPassword
    // also forgets the remembered password, and the two share a name.
    class CUserOptHost final : public IUserOptHost {
    public:
        explicit CUserOptHost(CHalvickDlg &dlg) : m_dlg(dlg) {}
        CQDBManager &GetDB() override { return m_dlg.m_QDBManager; }
        std::string GetLoginUserID() override { return m_dlg.LoginDlg_GetUserID(); }
        std::string GetModuleFolder() override { return m_dlg.m_values.strProgramFolder; }
        CRegistry &GetRegistry() override { return m_dlg.m_registry; }
        void GetEncryptedPassword(std::string &out) override;
        void LoginDlg_ClearPassword() override;
        void LoginDlg_RestorePassword() override;

    private:
        CHalvickDlg &m_dlg;
    };

    // ---- life cycle (CHalvickDlg.cpp) ----
    bool OpenDatabase();
    // Once the start has read what it needs: whether the file takes writes
    // (refused with a box when it takes none).
    bool DatabaseTakesWrites();
    // ---- writes of the database that fail (CHalvickDlg_WriteFaults.cpp) ----
    // Called by the database right after a failed write (or the first that
    // works again): notes what is owed and queues what the user is told.
    void OnDatabaseWriteFault(DbWriteFault fault);
    void ShowWriteFaultNotice(DbWriteFault fault);
    // A notice held while the loading ran, shown once it has ended.
    void ShowWriteFaultNoticeHeldByLoading();
    int Fix_OpenAPIVersion();
    void CreateLoginWindow();
    void CreateTrayIcon();
    // The work files that ended runs left, removed at the start.
    void RemoveLeftoversOfEndedRuns();
    void StartCopyDataListener();
    // From the moment the end is decided the window no longer answers to
    // its title: a launcher started meanwhile must not take the ending
    // program for a running one and hand over to it, but wait for its end
    // and start the program again.
    void StopTakingCopyData();
    // The start-up steps the login window does not need: the run's start
    // mark, the operator control's data-file check, the tray icon, the main
    // window's buttons and the progress window, once the login window has
    // been drawn.
    void FinishStartAfterLoginShown();
    // The data-file check of the operator control, written to the log.
    void RunQuillsetCheck();
    void OnLoginWindowFirstPaint(wxPaintEvent &event);
    // The end of the program: OnDestroy's steps, then the window goes.
    // Every end comes here. From inside a modal window's loop (a box, the
    // password-change window) or a long operation it cancels the innermost
    // modal window and comes back later: windows destroyed inside a loop
    // would be returned into when it ends.
    void EndProgram();
    void OnDestroyWindow();
    void OnCloseWindow(wxCloseEvent &event);
    void PumpTellaneEvents();
    // Marks a long operation that polls its progress window: the control's
    // events and the one-shot timers wait until it ends.
    class CLongOperation {
    public:
        explicit CLongOperation(CHalvickDlg &dlg) : m_dlg(dlg) { ++m_dlg.m_nLongOperationDepth; }
        ~CLongOperation();
        CLongOperation(const CLongOperation &) = delete;
        CLongOperation &operator=(const CLongOperation &) = delete;

    private:
        CHalvickDlg &m_dlg;
    };

    // The options window is told of the program's end, then goes.
    void DestroyOptionsWindow();

    // ---- caller popups (CHalvickDlg_Cid.cpp) ----
    void CreateCidManager();

    // ---- messages and commands (CHalvickDlg_Messages.cpp) ----
    void OnPostedMessage(CPostedMessageEvent &event);
    void OnShowLoginDlg(intptr_t wParam);
    void OnShowClientNoti(intptr_t wParam);
    void OnUserTeam_Changed();
    void OnCopyData(unsigned long dwData, const std::vector<uint8_t> &bytes);
    void OnExternalPhoneNumbers(const std::vector<uint8_t> &bytes);
    void ShowFromOutside();
    void OnBnClicked_btnExit(wxCommandEvent &event);
    void OnBnClicked_btnMinimize(wxCommandEvent &event);
    void OnBnClicked_btnLogout(wxCommandEvent &event);
    void OnBnClicked_btnMiniMode(wxCommandEvent &event);
    void OnSetFocus_QListPageDlg_Checking();
    void OnBnClicked_btnOptions(wxCommandEvent &event);
    void OnBnClicked_btnHelp(wxCommandEvent &event);
    void OnBnClicked_btnCustomerCenter(wxCommandEvent &event);
    void OnBnClicked_btnDevicePanel(wxCommandEvent &event);
    void OnMenu_Try_Exit();
    void OnMenu_SignupPage();
    void OnTrayDoubleClick();
    void OnTrayMenu(int id);
    wxMenu *BuildTrayMenu();
    void OnCharHook(wxKeyEvent &event);
    void Logout();

    // ---- notices and help (CHalvickDlg_Notices.cpp) ----
    void PlaceNoticeWindows(bool sized);
    void OnNoticeLoaded(CWebPopupDlg &dlg);
    // The logout's clean-up: every notice window goes, and the login's
    // notices with them.
    void DestroyNoticeWindows();
    void OnNoticeRequest(CWebPopupDlg &dlg, const BridgeRequest &request);
    void CloseNotice(CWebPopupDlg &dlg, const std::string &callbackText);
    void PerformNoticeAction(int code);
    // "Button_SetMyInfo": the control's window on the page, then (when asked)
    // the notice closes.
    void OpenMyInfoFromNotice(CWebPopupDlg &dlg, int nPage, bool bCloseNotice);
    // "Button_Call": the number into the dial pad, the dial pad shown, and
    // the main window brought forward when asked.
    void DialFromNotice(const std::string &strNumber, bool bBringForward);

    // ---- timers (CHalvickDlg_Timers.cpp) ----
    void OnTimer(wxTimerEvent &event);
    void OnSchedulerMinute();
    void ShowAbsenceMentNotice();
    void NavigateAdvertisement();
    // What the advertisement panel's page may ask of the main window.
    CAdvertisementDlg::Host AdvertisementHost();
    void OnPasswordChangedRelogin();

    // ---- loading after login (CHalvickDlg_LoadData.cpp) ----
    // What the program no longer uses (the database's cached pages, the
    // heap's free pages) goes back to the system: after a long piece of work,
    // before the program waits for the user (the loading's end, and
    // m_memoryGiveBack once any long step has ended).
    void ReleaseIdleMemory();
    void Migration_TodoMemo();
    void Migration_StartMode();
    void Migration_TakeOverAppInfo(const _MIGRATION_APP_INFO &info);
    // The to-do notes (CHalvickDlg_TodoNotes.cpp): the main window's to-do
    // operations and the notes reopened after a login and kept at logout.
    CTodoMemoInputManagerDlg &TodoNotes();
    int TodoMemoOpen(int nTodoMemoNo, int64_t llCallMemoNo);
    void TodoNotes_OpenAfterLogin();
    void TodoNotes_CloseAll();
    UserDataClientSettings UserDataSettings();
    std::unique_ptr<IUserDataTransport> MakeUserDataTransport() const;
    IUserDataRestore &UserDataRestore();
    void UserCallSettingData_LoadLocal();
    void UserCallSettingData_StoreLocal();
    void ShowDeviceAndMainArea();
    void OnShowDeviceArea(intptr_t wParam);
    void ProgressStep(const char *text, int position);
    void Load_CallClass();
    // The shared and company books of the service into local copies that
    // hold nothing of them yet.
    void LoadEmptyServiceBooks();
    void UpdateConnectStatusButton();

    // ---- layout (CHalvickDlg_Layout.cpp) ----
    void CreateChildren();
    void RelayoutChildren(bool bDeviceAreaShown, int cx, int cy);
    void OnPaint(wxPaintEvent &event);
    void OnSize(wxSizeEvent &event);
    void OnLeftDown(wxMouseEvent &event);
    void OnLeftUp(wxMouseEvent &event);
    void OnMotion(wxMouseEvent &event);
    void OnCaptureLost();
    // Timer 23: the sizing cursor while the pointer is over the grip.
    void ShowResizeCursorOverGrip();
    // Hides the main window; where no tray icon could bring it back, asks
    // whether to end the program instead and otherwise leaves it shown.
    void HideMainWindow();

    // Members in the order of their destruction's needs: the window
    // pointers are released in OnDestroyWindow, the facade before the
    // control's stand-in, the database last.
    HalvickStartValues m_values;
    CDailyLog &m_log;
    CRegistry m_registry;
    std::unique_ptr<CStartDatabase> m_pDatabase;
    CQDBManager &m_QDBManager; // m_pDatabase's
    CProgramUserOptData m_ProgramUserOptData;
    CUserOptHost m_userOptHost{*this};
    CTellaneEventDispatcher m_dispatcher;
    // What the control shows its user; outlives the control that calls it.
    std::unique_ptr<CTellaneWxUi> m_pTellaneUi;
    std::unique_ptr<CTellaneSim> m_pTellane;
    // The address-book facade's window side; outlives m_pService, which calls it.
    std::unique_ptr<CMainAddressbookUi> m_pAddressbookUi;
    // The popups and pages of the call and message events; the record windows
    // and the service hold it, so it is declared before both.
    std::unique_ptr<CMainCidPopups> m_pCidPopups;
    // The roads the caller popups' buttons lead to; the popup manager and
    // its popups hold it.
    std::unique_ptr<CMainCidActions> m_pCidActions;
    // Declared before the service, which holds it, so it outlives the service.
    std::unique_ptr<CRecordWindows> m_pRecordWindows;
    // The recording page and search; they go first, their downloads with them.
    std::unique_ptr<CMainRecordingWindows> m_pRecordingWindows;
    // The history views of the service; outlives m_pService, which calls them.
    std::unique_ptr<CMainCallLogViews> m_pCallLogViews;
    // The click-to-call windows; outlives m_pService, which calls them.
    std::unique_ptr<CMainCtcViews> m_pCtcViews;
    std::unique_ptr<CMainSmsSendViews> m_pSmsSendViews;
    std::unique_ptr<CTellaneService> m_pService;
    std::unique_ptr<CCopyDataListener> m_pCopyData;
    std::function<void()> m_onDataFileFailure;
    std::unique_ptr<CTrayIconHelper> m_pTrayIcon;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
    // Brings EndProgram back while modal loops still unwind.
    wxTimer m_timerEndRetry;
    // Runs FinishStartAfterLoginShown when the login window is never drawn.
    wxTimer m_timerFinishStart;
    // The toolkit's input method, held back from the start until the login
    // window has been drawn once.
    std::unique_ptr<CInputMethodHold> m_pInputMethodHold;
    // Takes up the control's events a slice left queued, after a pause in
    // which the loop handles input and paints.
    wxTimer m_timerPumpRest;

    // Windows; wx owns and deletes them.
    CLoginDlg *m_pLoginDlg = nullptr;
    CProgressDlg *m_pProgressDlg = nullptr;
    // The progress window while it shows: it takes its Cancel meanwhile.
    wxWindow *ProgressTakingInput();
    // Keeps the windows painted while long work holds the main thread: the
    // data file's statements and the control's waits call it, and the
    // progress window takes its Cancel through it.
    CPaintPace m_paintPace{[this] { return ProgressTakingInput(); }};
    // Gives back what a long step left behind, once it has ended.
    CMemoryGiveBackTimer m_memoryGiveBack{[this] { ReleaseIdleMemory(); }};
    CCidManagerDlg *m_pCidManagerDlg = nullptr;
    // Call settings: children of this window, replaced at each opening.
    CCallClassSettingDlg *m_pCallClassSettingDlg = nullptr;
    CAddressBlockDlg *m_pAddressBlockDlg = nullptr;
    // The options window, made at its first opening; its host outlives it.
    std::unique_ptr<CMainOptionsHost> m_pOptionsHost;
    CProgramUserOptDlg *m_pProgramUserOptDlg = nullptr;
    CCallSettingNumbers m_callSettingNumbers;
    CUserCallSettingData m_UserCallSettingData;
    // The data server's services: my-info upload, call-setting data, backups.
    bool m_bUserDataServer_ServicEnable1 = true;
    bool m_bUserDataServer_ServicEnable2 = true;
    bool m_bUserDataServer_ServicEnable3 = true;
    std::unique_ptr<IUserDataRestore> m_pUserDataRestore;
    CHoverButton *m_pBtnHelp = nullptr;
    CHoverButton *m_pBtnOptions = nullptr;
    CHoverButton *m_pBtnLogout = nullptr;
    CHoverButton *m_pBtnMiniMode = nullptr;
    CHoverButton *m_pBtnMinimize = nullptr;
    CHoverButton *m_pBtnClose = nullptr;
    CHoverButton *m_pBtnDialPad = nullptr;
    CHoverButton *m_pBtnSmsPanel = nullptr;
    CHoverButton *m_pBtnConnectStatus = nullptr;
    CHoverButton *m_pBtnCustomerCenter = nullptr;
    CMainAreaDlg *m_pMainArea = nullptr;
    CDeviceAreaDlg *m_pDeviceArea = nullptr;
    CMiniModeDlg *m_pMiniModeDlg = nullptr;
    wxWindow *m_pNoticePanel = nullptr;
    CAdvertisementDlg *m_pAdvertisementDlg = nullptr; // the notice panel's page
    wxStaticText *m_pStatusText = nullptr;

    bool m_bDBOpened = false;
    CDbWriteFaultNotice m_writeFaultNotice;
    // The loading runs (LoadData): its progress window covers the middle of
    // the main window, where the toast shows, and the main window comes up
    // over the toast when the loading ends.
    bool m_bLoadingData = false;
    DbWriteFault m_writeFaultHeldByLoading = DbWriteFault::None;
    // The one notice of a failed write, while the user has not closed it.
    wxWeakRef<CWriteFaultNoticeDlg> m_pWriteFaultNoticeDlg;
    bool m_bDestroyed = false;
    bool m_bEndPending = false;
    bool m_bStartFinished = false;
    bool m_bStartupNoticeScheduled = false;
    bool m_bNoticeAbsenceMent = true;
    // Long operations under way, and whether the control's events waited.
    int m_nLongOperationDepth = 0;
    bool m_bPumpDeferred = false;
    BackupScheduler m_scheduler;
    DeviceAreaState m_deviceArea;
    bool m_bRecordAutoSync = true;
    // The notices of the last login-log reply, shown by UM_SHOW_CLIENTNOTI.
    std::vector<LoginNotice> m_listLoginNotice;
    // The notice windows in creation order, and the help window (children
    // of this window, which destroys them).
    std::vector<CWebPopupDlg *> m_listWebPopupDlg;
    CProgramUserHelpDlg *m_pProgramUserHelpDlg = nullptr;
    // The user's call-class names 1 to 8.
    std::map<int, std::string> m_mapCallClass;

    // Moving by the body and resizing by the grip.
    bool m_bMoving = false;
    bool m_bResizing = false;
    // Held while the body moves the window or the grip sizes it.
    CMouseCapture m_capture{this, [this] { OnCaptureLost(); }};
    wxPoint m_ptDragOffset;
    wxSize m_szResizeOffset;

    // The conversation window (a child of this window) and what it needs of it.
    CSmsChatDlg *m_pSmsChatDlg = nullptr;
    std::unique_ptr<CMainSmsChatHost> m_pSmsChatHost;
    void DestroySmsChatDlg();

    // Last, so that the notes store their places before anything they use goes.
    std::unique_ptr<CTodoMemoInputManagerDlg> m_pTodoMemoInputManagerDlg;
};
