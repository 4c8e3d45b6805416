// The main window's life cycle: construction, the initialisation, the check
// of the operator control's version, the reset of the user's state and the
// end of the program.
#include "CHalvickDlg.h"
#include "CMainSmsChatHost.h"
#include "CSmsChatDlg.h"

#include "CMainCtcViews.h"
#include "CMainSmsSendViews.h"
#include "CMainOptionsHost.h"

#include "CCidManagerDlg.h"
#include "CCopyDataListener.h"
#include "CDecryptedBackupFolder.h"
#include "CInputMethodHold.h"
#include "CLoginDlg.h"
#include "CMainAreaDlg.h"
#include "CMainCidActions.h"
#include "CMainCidPopups.h"
#include "CMiniModeDlg.h"
#include "CPostedMessageEvent.h"
#include "CProgressDlg.h"
#include "CRecordWindows.h"
#include "CTellaneService.h"
#include "CTellaneSim.h"
#include "CTellaneWxUi.h"
#include "CTodoMemoInputManagerDlg.h"
#include "CTrayIconHelper.h"
#include "ControlRegistrationCheck.h"
#include "ControlVersionCheck.h"
#include "CopyDataRecords.h"
#include "DatabaseBackup.h"
#include "MainCallLogPage.h"
#include "MainCallLogViews.h"
#include "MainRecordingWindows.h"
#include "MainWindowIds.h"
#include "MainWindowLayout.h"
#include "MessageBoxes.h"
#include "ModalWindows.h"
#include "ProgramRunMark.h"
#include "QuillsetCheck.h"
#include "SavedLogin.h"
#include "SavedPassword.h"
#include "ServiceUiIds.h"
#include "TellaneDailyLog.h"
#include "TellaneDataFile.h"
#include "TrayIconState.h"
#include "text_index_builder.h"
#include "UserDataFolder.h"
#include "WindowEventsYield.h"
#include "app_titles.h"
#include "daily_log.h"
#include "skin_bitmap.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdarg>
#include <chrono>
#include <filesystem>

namespace {

// How soon an end that waits for modal loops to unwind looks again.
constexpr int kEndRetryMs = 20;

// What a build of the text indexes runs once it has ended, on its own
// thread: work handed to the window's thread (the build's memory goes back
// to the system there).
std::function<void()> OnWindowThread(std::function<void()> work)
{
    return [work = std::move(work)] {
        if (wxTheApp)
            wxTheApp->CallAfter(work);
    };
}
// The latest the start-up steps after the login window's first paint run.
constexpr int kFinishStartLatestMs = 2000;
// The control's events are handled in slices of about this long; between
// two slices the loop gets this pause for the user's input and painting (a
// timer that is due would be served before the painting).
constexpr auto kEventSlice = std::chrono::milliseconds(40);
constexpr int kEventPauseMs = 15;

} // namespace

CHalvickDlg::CLongOperation::~CLongOperation()
{
    if (--m_dlg.m_nLongOperationDepth == 0 && m_dlg.m_bPumpDeferred) {
        m_dlg.m_bPumpDeferred = false;
        m_dlg.CallAfter(&CHalvickDlg::PumpTellaneEvents);
    }
}

CHalvickDlg::CHalvickDlg(HalvickStartValues values, CDailyLog &log, std::unique_ptr<CStartDatabase> database)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(kMainWindowTitle), wxPoint(0, 0),
              wxSize(kMainWindowWidth, kMainWindowHeight),
              wxBORDER_NONE | wxMINIMIZE_BOX | wxSYSTEM_MENU | wxFRAME_SHAPED),
      m_values(std::move(values)), m_log(log), m_registry(CRegistry::DefaultConfigHome()),
      m_pDatabase(database ? std::move(database) : std::make_unique<CStartDatabase>()),
      m_QDBManager(m_pDatabase->DB())
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    TellaneSimOptions options;
    options.log = TellaneLogToDailyLog(m_log);
    options.controlFolder = m_values.strProgramFolder + kTellaneControlFolderName;
    options.pictureFolder = ReceivedPictureFolderOf(DefaultUserDataHome());
    m_pTellane =
        std::make_unique<CTellaneSim>(m_values.tellaneSim.host, m_values.tellaneSim.port, m_dispatcher, options);
    m_pTellaneUi = std::make_unique<CTellaneWxUi>();
    m_pTellane->SetUi(m_pTellaneUi.get());
    // The windows repaint while a call waits for the service (a company book
    // takes it seconds to send), and nothing else runs: whoever called is in
    // the middle of its work, and a timer or a page that asked the control
    // for something meanwhile would wait for the very call it interrupted.
    m_pTellane->SetWaitHook(m_paintPace.Hook());
    // The same while the data file works: a long store or read goes on
    // statement after statement.
    m_QDBManager.Connection().setStepHook(m_paintPace.Hook());
    // A commit that carries a whole history or a restore, and a copy of the
    // whole file, run beside it. A history replaced whole may have set its
    // text index aside: once its batch is committed (such a commit runs
    // here), the index is built again beside.
    m_QDBManager.SetEngineWorkAside([this](const std::function<void()> &work) {
        RunWhilePainting(m_paintPace, work);
        if (!m_QDBManager.InTransaction()) {
            auto self = std::make_shared<wxWeakRef<CHalvickDlg>>(this);
            m_pDatabase->CatchUpTextIndexes(OnWindowThread([self] {
                if (CHalvickDlg *dlg = self->get())
                    dlg->ReleaseIdleMemory();
            }));
        }
    });
    // The service finds the control's files in the program folder this window runs for.
    CTellaneService::Environment env = CTellaneService::Environment::Default(m_log);
    env.strProgramFolder = m_values.strProgramFolder;
    m_pService = std::make_unique<CTellaneService>(*m_pTellane, *this, m_QDBManager, m_log, std::move(env));
    m_pAddressbookUi = std::make_unique<CMainAddressbookUi>(m_log, [this] { return m_pProgressDlg; }, m_paintPace);
    m_pService->Addressbook().SetAddressbookUi(m_pAddressbookUi.get());
    m_pCidPopups = std::make_unique<CMainCidPopups>(m_log, [this] { return m_pCidManagerDlg; });
    m_pCidPopups->SetSmsChat(this);
    m_pCidPopups->SetCallLogPageLookup([this] { return MakeCallLogPage(*this); });
    m_pService->SetCallEventWindows(m_pCidPopups.get(), m_pCidPopups.get());
    m_pRecordWindows = std::make_unique<CRecordWindows>(m_log, *m_pCidPopups);
    m_pRecordWindows->SetTranscriptHost(this, *m_pService, m_QDBManager, [this] { return LoginDlg_GetUserID(); });
    m_pService->SetRecordUi(m_pRecordWindows.get());
    m_pRecordingWindows = std::make_unique<CMainRecordingWindows>(*this);
    m_pCidPopups->SetSummaryTargets(
        [this](const CRecordSummaryData &s) { m_pRecordingWindows->SetSummary(s); },
        [this](const CRecordSummaryData &s) { m_pRecordingWindows->SearchUpdateSummary(s); });
    m_pCallLogViews = std::make_unique<CMainCallLogViews>(m_log, [this] { return m_pProgressDlg; });
    m_pService->CallLog().SetViews(m_pCallLogViews.get());
    m_pCtcViews = std::make_unique<CMainCtcViews>(*this, m_log);
    m_pService->ClickToCall().SetViews(m_pCtcViews.get());
    // The options record in force, replaced by the options window and the
    // data server's options: never a copy that could be stale.
    m_pService->ClickToCall().SetCidTypeSource([this] { return m_ProgramUserOptData.m_nCidType; });
    m_pSmsSendViews = std::make_unique<CMainSmsSendViews>(this, m_log, [this](const std::string &text) {
        ShowMessageBox(this, text, kProductTitle, wxOK | wxICON_INFORMATION);
    });
    m_pService->SmsSend().SetViews(m_pSmsSendViews.get());
    m_pCallLogViews->SetEditorHost({this, &m_QDBManager, &m_pService->CallLog(), [this] { return m_mapCallClass; },
                                    [this] {
                                        SetTimer(TIMER_REFRESH_CALLLOG, 200);
                                        m_pCallLogViews->CallMemoView_ReloadData();
                                    },
                                    [this] { Popup_CallClassSetting(); }});
    m_pAddressbookUi->SetBackupDlgParent(this);
    // Called on the stand-in's event thread: it only schedules the pump.
    m_dispatcher.SetWakeup([this] { CallAfter(&CHalvickDlg::PumpTellaneEvents); });

    Bind(HV_EVT_POSTED_MESSAGE, &CHalvickDlg::OnPostedMessage, this);
    Bind(wxEVT_TIMER, &CHalvickDlg::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CHalvickDlg::OnCloseWindow, this);
    Bind(wxEVT_CHAR_HOOK, &CHalvickDlg::OnCharHook, this);
    // A timer, not CallAfter: a call queued again from its own handler would
    // keep wx's pending-event processing from ever returning to the loop
    // that has to end.
    m_timerEndRetry.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { EndProgram(); });
    m_timerFinishStart.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { FinishStartAfterLoginShown(); });
    m_timerPumpRest.Bind(wxEVT_TIMER, [this](wxTimerEvent &) { PumpTellaneEvents(); });
}

wxWindow *CHalvickDlg::ProgressTakingInput()
{
    return m_pProgressDlg && m_pProgressDlg->IsRunning() ? m_pProgressDlg : nullptr;
}

CHalvickDlg::~CHalvickDlg()
{
    // The control's events stop first: no pump is scheduled any more, the
    // facade goes before the control it calls, and the stand-in's worker ends
    // with it. The copy-data worker ends before the window it calls.
    m_dispatcher.SetWakeup(nullptr);
    m_QDBManager.Connection().setStepHook(nullptr);
    m_QDBManager.SetEngineWorkAside(nullptr);
    m_timerPumpRest.Stop();
    m_pRecordingWindows.reset();
    m_pCopyData.reset();
    m_pService.reset();
    m_pTellane.reset();
    for (auto &entry : m_timers)
        entry.second->Stop();
    m_timerEndRetry.Stop();
    m_timerFinishStart.Stop();
    // The conversation window writes its recent search words as it goes:
    // before the database and its host, not with the other children.
    delete m_pSmsChatDlg;
    m_pSmsChatDlg = nullptr;
}

void CHalvickDlg::WriteLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

bool CHalvickDlg::IsLogined() const
{
    return m_pService->IsLogined();
}

int CHalvickDlg::GetConnectStatus() const
{
    return m_pService->GetConnectStatus();
}

void CHalvickDlg::Start(const std::function<void()> &beforeLoginWindow)
{
    WriteLog("CHalvickDlg::OnInitDialog()");
    // Before any window of the start is realised: the login window shows
    // without waiting for the input method to open.
    m_pInputMethodHold = std::make_unique<CInputMethodHold>();
    // The end of the program must see every modal window and popup menu.
    WatchModalWindows();

    if (Fix_OpenAPIVersion() == 1)
        return;

    bool bOpenDB = OpenDatabase();
    RemoveLeftoversOfEndedRuns();

    SetPosition(wxPoint(0, 0));
    SetSize(kMainWindowWidth, kMainWindowHeight);
    SetTitle(wxString::FromUTF8(kMainWindowTitle));
    StartCopyDataListener();

    if (bOpenDB)
        Migration_StartMode();
    WriteLog("CHalvickDlg::OnInitDialog() 마이그레이션 작업 완료.");

    if (bOpenDB) {
        CreateCidManager();
        if (beforeLoginWindow)
            beforeLoginWindow();
        bOpenDB = DatabaseTakesWrites();
        if (bOpenDB)
            CreateLoginWindow();
    }

    WriteLog("CHalvickDlg::OnInitDialog() Debug 1.");
    WriteLog("CHalvickDlg::OnInitDialog() Debug 2.");
    WriteLog("CHalvickDlg::OnInitDialog() Debug 3.");
    WriteLog("CHalvickDlg::OnInitDialog() Debug 4.");

    if (!bOpenDB) {
        WriteLog("CHalvickDlg::OnInitDialog() (! bOpenDB) -> PostMessage(WM_CLOSE);");
        if (m_onDataFileFailure)
            m_onDataFileFailure();
        CallAfter(&CHalvickDlg::EndProgram);
        return;
    }

    WriteLog("CHalvickDlg::OnInitDialog() 자식 윈도우들 재배치.");
    RelayoutChildren(m_deviceArea.IsShown(), kMainWindowWidth, kMainWindowHeight);

    WriteLog("CHalvickDlg::OnInitDialog() 로그인 윈도우 팝업.");
    PostMessage(UM_SHOW_LOGIN_DLG, 0, 0);

    WriteLog("CHalvickDlg::OnInitDialog() end.");
    auto &scheduler = m_timers[TIMER_SCHEDUER_UINT_1MINUTE];
    scheduler = std::make_unique<wxTimer>(this, TIMER_SCHEDUER_UINT_1MINUTE);
    scheduler->Start(kSchedulerPeriodMs, wxTIMER_CONTINUOUS);
    // With a saved password the login window stays hidden and logs in by
    // itself a moment later; that login needs the progress window and the
    // main window's buttons, so nothing waits for a paint.
    if (m_pLoginDlg->IsAutoLogin()) {
        FinishStartAfterLoginShown();
        return;
    }
    // What the login window does not need waits until it has been drawn
    // once; the timer stands in for a paint that never comes (a window the
    // desktop keeps hidden).
    m_pLoginDlg->Bind(wxEVT_PAINT, &CHalvickDlg::OnLoginWindowFirstPaint, this);
    m_timerFinishStart.StartOnce(kFinishStartLatestMs);
}

void CHalvickDlg::OnLoginWindowFirstPaint(wxPaintEvent &event)
{
    event.Skip();
    m_pLoginDlg->Unbind(wxEVT_PAINT, &CHalvickDlg::OnLoginWindowFirstPaint, this);
    // After this paint has reached the screen.
    CallAfter(&CHalvickDlg::FinishStartAfterLoginShown);
}

void CHalvickDlg::FinishStartAfterLoginShown()
{
    // Whatever ends the start, the text boxes get their input method back
    // before anyone types.
    m_pInputMethodHold.reset();
    // An end that came first has already written this run's end mark; a
    // start mark now would make the next start report an abnormal end.
    if (m_bStartFinished || m_bDestroyed || m_bEndPending)
        return;
    m_bStartFinished = true;
    m_timerFinishStart.Stop();
    // Its answers change nothing the user sees (the program goes on with
    // any of them), so the login window does not wait for the library.
    RunQuillsetCheck();
    // The mark's write waits for the disk, which is the slowest step of the
    // start on a busy machine.
    if (MarkProgramStart(m_QDBManager))
        // The spreadsheet component needs no registration on this
        // platform; the line keeps the trace of the abnormal end.
        WriteLog("CHalvickDlg::OnInitDialog() 이전에 프로그램 비정상종료를 감지함. 레지스트리 등록 fpSpr60.ocx");

    WriteLog("CHalvickDlg::OnInitDialog() 트레이아이콘 생성.");
    CreateTrayIcon();

    // The main window stays hidden until the login; its buttons come now.
    CreateChildren();
    RelayoutChildren(m_deviceArea.IsShown(), kMainWindowWidth, kMainWindowHeight);

    // Nothing before the login has a long operation to show.
    m_pProgressDlg = new CProgressDlg(this, [this](const std::string &text) {
        ShowMessageBox(m_pProgressDlg, text, kProductTitle, wxOK | wxICON_INFORMATION);
    });
    m_memoryGiveBack.Start(CMemoryGiveBackTimer::kPeriodMs);
    if (m_pDatabase->TextIndexesMissing()) {
        // The build's memory goes back to the system once it has ended.
        auto self = std::make_shared<wxWeakRef<CHalvickDlg>>(this);
        m_pDatabase->BeginTextIndexBuild(OnWindowThread([self] {
            if (CHalvickDlg *dlg = self->get())
                dlg->ReleaseIdleMemory();
        }));
    }
}

void CHalvickDlg::RunQuillsetCheck()
{
    const QuillsetCheckResult r = RunQuillsetDataFileCheck(m_values.strProgramFolder);
    switch (r.outcome) {
    case QuillsetCheckResult::Outcome::Verified:
        WriteLog("CHalvickApp::InitInstance() DBVerify() Pelta_A.dat=%d, Pelta_D.dat=%d", r.nResultA, r.nResultD);
        break;
    case QuillsetCheckResult::Outcome::NoLibrary:
    case QuillsetCheckResult::Outcome::NoExport:
        // Skipped as designed; the line only helps whoever reads the log.
        WriteLog("CHalvickApp::InitInstance() libQuillset.so DBVerify 생략. %s", r.strLoadError.c_str());
        break;
    }
}

bool CHalvickDlg::OpenDatabase()
{
    // Begun by the application while the toolkit loaded its theme, or now.
    m_pDatabase->Begin(m_values.strProgramFolder, m_log.IsEnabled());
    std::string strError;
    m_bDBOpened = m_pDatabase->Wait(strError);
    if (!m_bDBOpened) {
        ShowMessageBox(this, "데이터 파일 연결에 실패 했습니다.\n\n" + strError, kProductTitle,
                       wxOK | wxICON_INFORMATION);
        return false;
    }
    // The text indexes come later (FinishStartAfterLoginShown), built on a
    // thread of their own: on a long history they take long, and the
    // searches use LIKE until they are whole.
    return true;
}

bool CHalvickDlg::DatabaseTakesWrites()
{
    // The try of a write ran beside the start's reading of the database.
    std::string strError;
    m_bDBOpened = m_pDatabase->WaitWriteProbe(strError);
    if (!m_bDBOpened) {
        ShowMessageBox(this, "데이터 파일 연결에 실패 했습니다.\n\n" + strError, kProductTitle,
                       wxOK | wxICON_INFORMATION);
        return false;
    }
    // A full disk the try met is told when a write of the run fails.
    m_QDBManager.SetWriteFaultHandler([this](DbWriteFault fault) { OnDatabaseWriteFault(fault); });
    return true;
}

int CHalvickDlg::Fix_OpenAPIVersion()
{
    const std::string strModule = m_pService->Tellane_GetModulePath();
    const ControlVersionVerdict verdict = CheckControlModuleText(strModule);
    // The stand-in tells no version of its own; a control that could would
    // be asked here.
    WriteLog("CHalvickDlg::Fix_OpenAPIVersion() Velmora.dll 현재버전정보=%s, Path=%s", "미지원", strModule.c_str());

    const ControlVersionAction action = DecideControlVersionAction(verdict, m_values.tokens.bMainRestartRequested);
    if (action == ControlVersionAction::Accept)
        return 0;

    WriteLog("CHalvickDlg::Fix_OpenAPIVersion() 레지스트리된 이전 버전 Velmora.dll(파일버전정보 %s) 발견됨.",
             strModule.c_str());
    // Registration writes the stand-in's entry in the user's own registry
    // file: nothing runs elevated.
    const std::vector<std::string> files = ControlFilesToRegister(m_values.strProgramFolder);
    for (size_t i = 0; i < files.size(); ++i) {
        if (i == 0)
            WriteLog("CHalvickDlg::Fix_OpenAPIVersion() regsvr32.exe strParameter=/s \"%s\"", files[i].c_str());
        else
            WriteLog("CHalvickDlg::Fix_OpenAPIVersion() Quorvane.ocx strParameter=/s \"%s\"", files[i].c_str());
        if (RegisterControlFile(m_registry, files[i]) == ControlRegistrationOutcome::Failed)
            WriteLog("CHalvickDlg::Fix_OpenAPIVersion() WARN. 컨트롤 등록 실패. %s", files[i].c_str());
    }

    if (action == ControlVersionAction::ReregisterOnly) {
        WriteLog("CHalvickDlg::Fix_OpenAPIVersion() WARN. 이미 재시작 요청으로 실행됨. 다시 재시작하지 않음.");
        return 0;
    }

    const std::string strLauncher = m_values.strProgramFolder + kLauncherProgramFileName;
    if (!std::filesystem::exists(strLauncher)) {
        WriteLog("CHalvickDlg::Fix_OpenAPIVersion() WARN. 런처가 없어 재시작하지 않음. strExeFilePath=%s",
                 strLauncher.c_str());
        return 0;
    }
    std::vector<std::string> args = m_values.args;
    args.emplace_back(kMainRestartFlag);
    std::vector<const char *> argv{strLauncher.c_str()};
    for (const std::string &arg : args)
        argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    const long pid = wxExecute(argv.data(), wxEXEC_ASYNC);
    WriteLog("CHalvickDlg::Fix_OpenAPIVersion() ShellExecute() strExeFilePath=%s, strParameter=%s%s (pid=%ld)",
             strLauncher.c_str(), CommandLineForLog(m_values.strCmdLine).c_str(), std::string(kMainRestartFlag).c_str(),
             pid);
    CallAfter(&CHalvickDlg::EndProgram);
    return 1;
}

void CHalvickDlg::CreateLoginWindow()
{
    WriteLog("CHalvickDlg::OnInitDialog() m_pLoginDlg 생성.");
    WriteLog("CHalvickDlg::OnInitDialog() 자동 로그인 옵션 처리.");
    const SavedLogin saved = LoadSavedLogin(m_QDBManager, GetInstallKeyPath(), m_log);
    WriteLog("CHalvickDlg::OnInitDialog() 자동 로그인 옵션 처리. m_pLoginDlg->Create()");
    m_pLoginDlg = new CLoginDlg(nullptr, *this, saved);
}

void CHalvickDlg::CreateTrayIcon()
{
    if (m_pTrayIcon)
        return;
    if (!CTrayIconHelper::IsAvailable()) {
        // The main window then never hides itself (it minimises instead).
        WriteLog("CHalvickDlg::OnInitDialog() 트레이 영역 없음. 메인창을 숨기지 않고 최소화함.");
        return;
    }
    m_pTrayIcon = std::make_unique<CTrayIconHelper>(this);
    m_pTrayIcon->SetDoubleClickHandler([this] { OnTrayDoubleClick(); });
    m_pTrayIcon->SetMenuFactory([this] { return BuildTrayMenu(); });
    for (const int id : {ID_TRAY_SIGNUP_PAGE, ID_TRAY_NORMAL_MODE, ID_TRAY_MINI_MODE, ID_TRAY_LOGOUT, ID_TRAY_EXIT})
        Bind(
            wxEVT_MENU, [this](wxCommandEvent &event) { OnTrayMenu(event.GetId()); }, id);
    const TrayIconState tray = TrayIconForLoginState(false);
    m_pTrayIcon->AddIcon(tray.strTip, LoadSkinIcon(tray.nIconId), tray.nIconId);
}

void CHalvickDlg::RemoveLeftoversOfEndedRuns()
{
    // A run ended in the middle of a step (killed, a crash, the power gone)
    // could not remove the work files of that step: the decrypted backups'
    // folders and a copy of the data file not yet whole. They go before
    // this run makes its own.
    const int nFolders = CDecryptedBackupFolder::RemoveLeftOvers(CDecryptedBackupFolder::DefaultBase());
    const int nCopies = RemoveUnfinishedBackupCopies(BackupFolderOf(DefaultUserDataHome()));
    if (nFolders > 0 || nCopies > 0)
        WriteLog("CHalvickDlg::OnInitDialog() 이전 실행이 남긴 작업 파일 정리. 폴더=%d, 파일=%d", nFolders, nCopies);
}

void CHalvickDlg::StartCopyDataListener()
{
    // The worker thread only hands the message over; the main thread acts.
    m_pCopyData = std::make_unique<CCopyDataListener>(
        kMainWindowTitle, MainWindowCopyDataRules(), [this](unsigned long dwData, std::vector<std::uint8_t> bytes) {
            CallAfter([this, dwData, bytes = std::move(bytes)] { OnCopyData(dwData, bytes); });
        });
    if (!m_pCopyData->IsListening())
        WriteLog("CHalvickDlg::OnInitDialog() WARN. 메인창 제목의 WM_COPYDATA 수신 준비 실패.");
}

void CHalvickDlg::StopTakingCopyData()
{
    if (!m_pCopyData)
        return;
    // Joins the listener's worker, which only hands messages over.
    m_pCopyData.reset();
    WriteLog("CHalvickDlg::StopTakingCopyData() 종료 중이므로 메인창 제목의 WM_COPYDATA 수신 중지.");
}

void CHalvickDlg::PumpTellaneEvents()
{
    if (m_nLongOperationDepth > 0 || m_bDestroyed) {
        m_bPumpDeferred = !m_bDestroyed;
        return;
    }
    // A burst of events handled in one go would hold the window for all of
    // it: a tab click waited behind hundreds of calls and messages.
    const auto end = std::chrono::steady_clock::now() + kEventSlice;
    m_dispatcher.PumpWhile(*m_pService, [end] { return std::chrono::steady_clock::now() < end; });
    if (!m_bDestroyed && m_dispatcher.Pending() > 0 && !m_timerPumpRest.IsRunning()) {
        // The popups' own window traffic can keep the loop from ever
        // reaching its painting during a burst: what the user changed in
        // this window (a tab clicked) is painted before the next slice.
        Update();
        m_timerPumpRest.StartOnce(kEventPauseMs);
    }
}

void CHalvickDlg::Logout_ResetUserState()
{
    // Windows of the user's session that exist so far: the toast and the
    // progress window. The pages, popups and panels that later hold the
    // user's data are reset here as they come.
    if (m_pProgressDlg)
        m_pProgressDlg->EndProgress();
    if (m_pCidManagerDlg)
        m_pCidManagerDlg->CloseAllCidWindows();
    DestroyNoticeWindows();
    TodoNotes_CloseAll();
    m_bNoticeAbsenceMent = true;
    if (m_pMainArea)
        m_pMainArea->HideAllPopups();
    if (m_pMiniModeDlg)
        m_pMiniModeDlg->Hide();
}

void CHalvickDlg::EndBySignal()
{
    WriteLog("CHalvickDlg::EndBySignal() 종료 요청 신호를 받음.");
    EndProgram();
}

void CHalvickDlg::EndProgram()
{
    if (m_bDestroyed)
        return;
    StopTakingCopyData();
    if (InsideNestedLoop() || m_nLongOperationDepth > 0) {
        if (!m_bEndPending) {
            m_bEndPending = true;
            WriteLog("CHalvickDlg::EndProgram() 열린 대화상자를 닫고 종료함.");
        }
        // One at a time: ending an outer loop while an inner one runs
        // would leave the outer one running. A window already told to end
        // is only waited for. An open popup menu runs its loop innermost:
        // it is closed first, as Escape closes it.
        if (OpenPopupMenu() != nullptr) {
            DismissPopupMenus();
        } else {
            wxDialog *innermost = InnermostModalWindow();
            if (innermost != nullptr && innermost->IsModal())
                innermost->EndModal(wxID_CANCEL);
        }
        m_timerEndRetry.StartOnce(kEndRetryMs);
        return;
    }
    Close(true);
    // The windows go when the loop next idles; make sure it does, whatever
    // woke it for this call (a signal leaves nothing else to do).
    wxWakeUpIdle();
}

void CHalvickDlg::OnCloseWindow(wxCloseEvent &event)
{
    // A close from the window manager while one of the program's windows has
    // the focus only hides the window; every other close ends the program.
    if (event.CanVeto() && wxWindow::FindFocus() != nullptr) {
        WriteLog("CHalvickDlg::OnBnClicked_btnExit()");
        event.Veto();
        HideMainWindow();
        return;
    }
    if (InsideNestedLoop() || m_nLongOperationDepth > 0) {
        event.Veto();
        EndProgram();
        return;
    }
    OnDestroyWindow();
    Destroy();
}

void CHalvickDlg::OnDestroyWindow()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    StopTakingCopyData();
    m_timerEndRetry.Stop();
    if (m_bDBOpened)
        MarkProgramEnd(m_QDBManager);
    m_pTrayIcon.reset();
    Logout_ResetUserState();
    DestroyOptionsWindow();
    DestroySmsChatDlg();
    if (m_pCidManagerDlg) {
        m_pCidManagerDlg->Destroy();
        m_pCidManagerDlg = nullptr;
    }
    if (m_pLoginDlg) {
        m_pLoginDlg->Destroy();
        m_pLoginDlg = nullptr;
    }
    if (m_pProgressDlg) {
        m_pProgressDlg->Destroy();
        m_pProgressDlg = nullptr;
    }
    // A top-level window of its own: it would keep the program running.
    if (m_pMiniModeDlg) {
        m_pMiniModeDlg->Destroy();
        m_pMiniModeDlg = nullptr;
    }
    for (auto &entry : m_timers)
        entry.second->Stop();
}

std::string CHalvickDlg::GetInstallKeyPath()
{
    return InstallKeyPathOf(DefaultUserDataHome());
}
