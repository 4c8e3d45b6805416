/*
 * Carries one launcher pass from the version check to the start of a program. Start either skips
 * the check or creates the CPatchDownload, whose worker reports through the event overrides;
 * OnWindowThread posts each report to the window's thread, where the On_ handlers update the
 * labels or end the pass. An ending goes through ExeMain or RunPatch and then CloseWindow, in that
 * order, because both starts read their data from m_HttpDown, which CloseWindow destroys.
 * m_bAlready_ExeMain keeps a second start out, and m_bClosing drops reports that run after closing
 * began.
 */
#include "CRinglogStartDlg.h"

#include "CFocusButton.h"
#include "CMessageBox.h"
#include "CProgressBar.h"
#include "ClientVersion.h"
#include "CommandLineTokens.h"
#include "ControlRegistrationCheck.h"
#include "LauncherIds.h"
#include "LauncherSettings.h"
#include "LauncherTexts.h"
#include "MainProgramCommandLine.h"
#include "NoVersionServer.h"
#include "ProcessSpawn.h"
#include "Registry.h"
#include "RunFolder.h"
#include "SavedUserId.h"
#include "app_titles.h"
#include "daily_log.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <stdlib.h>

namespace {

// The labels paint their own background, so these must match the area of the window behind them:
// white for the top 24 pixels, grey-green below.
const wxColour kWhite(255, 255, 255);
const wxColour kGreyGreen(235, 238, 229);
const wxColour kBarColour(255, 189, 129);

// The text must be valid UTF-8: wxString::FromUTF8 gives an empty string for anything else, and
// the label or title would be blank.
wxString U8(const std::string &text)
{
    return wxString::FromUTF8(text.c_str());
}

} // namespace

CRinglogStartDlg::CRinglogStartDlg(LauncherRun run, CDailyLog &log)
    : wxDialog(nullptr, wxID_ANY, U8(kProductTitle), wxDefaultPosition, wxSize(kLauncherWidth, kLauncherHeight),
               // A pop-up without a title bar: the background picture carries
               // the product name, and the window is its own size.
               wxBORDER_NONE),
      m_run(std::move(run)), m_log(log)
{
    // The default starter reports only whether the process was spawned, not how it ends. It is set
    // here so that SetStarter can replace it between construction and Start.
    m_starter = [](const std::string &path, const std::vector<std::string> &args) {
        return SpawnDetached(path, args).has_value();
    };
    // OnPaint draws the whole client area itself; with this style the toolkit does not erase the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    CreateControls();
    Bind(wxEVT_PAINT, &CRinglogStartDlg::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &CRinglogStartDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &CRinglogStartDlg::OnCharHook, this);
    m_btnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent &) { Check_CancelExit(); });
}

CRinglogStartDlg::~CRinglogStartDlg()
{
    // The worker must not outlive the window it reports to.
    m_watchdogTimer.Stop();
    // Does nothing after CloseWindow, which has already reset it; it matters when the window is
    // deleted without passing through there.
    m_HttpDown.reset();
}

void CRinglogStartDlg::CreateControls()
{
    SetIcon(LoadSkinIcon(IDI_LAUNCHER_ICON));
    SetClientSize(kLauncherWidth, kLauncherHeight);
    // Shows through the cancel button's rounded corners.
    SetBackgroundColour(kGreyGreen);
    m_background = LoadSkinBitmap(IDB_LAUNCHER_BACKGROUND);

    wxFont small = GetFont();
    small.SetPixelSize(wxSize(0, 12));
    wxFont large = GetFont();
    large.SetPixelSize(wxSize(0, 16));

    // Lies at y 5 to 20, inside the white band that ends at 24, hence the white background.
    // Without auto-resize the label keeps its 86 pixels whatever version text is set later.
    m_staticVersion = new wxStaticText(this, IDC_STATIC_VERSION, U8("버전 000.000.000"), wxPoint(235, 5),
                                       wxSize(86, 15), wxST_NO_AUTORESIZE);
    m_staticVersion->SetFont(small);
    m_staticVersion->SetBackgroundColour(kWhite);
    m_staticProcess =
        new wxStaticText(this, IDC_STATIC_PROCESS, "staticVersionCheckProcess", wxPoint(25, 80), wxSize(240, 30),
                         wxST_NO_AUTORESIZE);
    m_staticProcess->SetFont(large);
    m_staticProcess->SetBackgroundColour(kGreyGreen);
    m_ctlProgress = new CProgressBar(this, IDC_PROGRESS, wxPoint(20, 120), wxSize(280, 10));
    m_ctlProgress->SetRange(1, 100);
    m_ctlProgress->m_clrBackground = kWhite;
    m_ctlProgress->SetBarColour(kBarColour);
    // Right-aligned and ending at x = 195 + 50 = 245, exactly where the total label begins, so the
    // two read as one text, "0 K/ 0 K", however long the done part grows within its width.
    m_staticDoneK = new wxStaticText(this, IDC_STATIC_DONE_K, "0 K", wxPoint(195, 130), wxSize(50, 15),
                                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_staticDoneK->SetFont(small);
    m_staticDoneK->SetBackgroundColour(kGreyGreen);
    m_staticTotalK =
        new wxStaticText(this, IDC_STATIC_TOTAL_K, "/ 0 K", wxPoint(245, 130), wxSize(60, 15), wxST_NO_AUTORESIZE);
    m_staticTotalK->SetFont(small);
    m_staticTotalK->SetBackgroundColour(kGreyGreen);
    m_btnCancel = new CFocusButton(this, wxID_CANCEL, wxPoint(134, 173), wxSize(58, 21));
    if (!m_btnCancel->LoadBitmaps(IDB_LAUNCHER_BTN_CANCEL, IDB_LAUNCHER_BTN_CANCEL_DOWN,
                                  IDB_LAUNCHER_BTN_CANCEL_FOCUS, IDB_LAUNCHER_BTN_CANCEL))
        m_log.Write("CRinglogStartDlg::OnInitDialog() WARN. 취소 버튼 그림을 읽지 못함.");
}

void CRinglogStartDlg::OnPaint(wxPaintEvent &)
{
    wxPaintDC dc(this);
    if (m_background.IsOk()) {
        dc.DrawBitmap(m_background, 0, 0, false);
        return;
    }
    // Without its picture the window still shows its two bands.
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kWhite));
    dc.DrawRectangle(0, 0, size.x, 24);
    dc.SetBrush(wxBrush(kGreyGreen));
    dc.DrawRectangle(0, 24, size.x, size.y - 24);
}

bool CRinglogStartDlg::IsNoVersionServer() const
{
    return ::IsNoVersionServer(m_run.strProgramFolder);
}

void CRinglogStartDlg::Start()
{
    m_bAlready_ExeMain = false;
    if (IsNoVersionServer()) {
        m_log.Write("CRinglogStartDlg::OnInitDialog() NO_VERSION_SERVER 파일 있음. 버전 검사 없이 메인 프로그램 실행.");
        m_bNoVersionServer = true;
        // Posted rather than called: Start runs inside OnInit, and the ending destroys the window,
        // so it waits until the event loop runs.
        CallAfter([this] { On_VersionCheck_Exit(kExitStartMain, 0); });
        return;
    }
    VersionCheckStart();
}

// Zero from the registry read means success. On any other result the user is told and the check
// goes on with the fallback version, so an unreadable version does not stop the launcher.
std::string CRinglogStartDlg::GetClientVersion()
{
    CRegistry registry(m_run.strConfigHome);
    std::string version;
    if (GetClientVersion_fromRegistry(registry, &version) == 0)
        return version;
    ShowBox("버전 검사를 위한 관리버전값을 정상적으로 읽지 못 했습니다.\n\n실행할 때 마다 이 메시지가 뜨면 고객센터로 "
            "문의하십시오.");
    return std::string(kFallbackClientVersion);
}

// Falls back to a folder beside the program when the system names no temporary one;
// strProgramFolder ends with "/", so "/a/" gives "/a/Temp Files". The result may be empty, which
// VersionCheckStart tests.
std::filesystem::path CRinglogStartDlg::MakeTempFolder()
{
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec || base.empty())
        base = m_run.strProgramFolder + "Temp Files";
    return MakeRunFolder(base);
}

void CRinglogStartDlg::VersionCheckStart()
{
    PatchDownloadSettings settings;
    settings.cmd = m_run.cmd;
    settings.clientVersion = GetClientVersion();
    settings.tempFolder = MakeTempFolder();
    settings.machineId = ReadMachineId();
    settings.userId = ReadSavedUserId(m_run.strProgramFolder);
    settings.publicKeyHex = m_run.strPublicKeyHex;
    // Kept for CloseWindow, which deletes the folder; it has to be copied before settings is moved
    // into the download object below.
    m_tempFolder = settings.tempFolder;
    m_log.WriteF("CRinglogStartDlg::VersionCheckStart() 버전체크서버=%s, 임시폴더=%s, cliVer=%s",
                 FormatServerAddress(m_run.cmd.verSrv).c_str(), settings.tempFolder.c_str(),
                 settings.clientVersion.c_str());
    if (settings.tempFolder.empty()) {
        // No download object exists on this path, so m_HttpDown stays null and the later handlers
        // must test it before use. The error is posted, so its boxes and the closing run from the
        // event loop.
        OnWindowThread([this] { On_DownloadError(kFileCreateError, "임시 폴더"); });
        return;
    }
    m_HttpDown = std::make_unique<CPatchDownload>(std::move(settings), static_cast<IPatchDownloadEvents &>(*this),
                                                  m_log, m_client);
    m_watchdogTimer.SetOwner(this, kWatchdogTimerId);
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent &) {
            if (m_HttpDown)
                m_HttpDown->TimerTick();
        },
        kWatchdogTimerId);
    // Ticks every 1000 ms on the window's thread. The handler tests m_HttpDown because the timer
    // and the download object have separate lifetimes.
    m_watchdogTimer.Start(1000);
    m_HttpDown->NewStartHTTPDown();
}

// Ends only the supervision; the worker is joined when m_HttpDown is reset. ExeMain or RunPatch
// calls this first and CloseWindow calls it again, so it has to bear repetition.
void CRinglogStartDlg::StopVersionCheck()
{
    m_watchdogTimer.Stop();
    if (m_HttpDown)
        m_HttpDown->StopWatchdog();
}

template <typename F> void CRinglogStartDlg::OnWindowThread(F f)
{
    // The worker is joined before the window goes (CloseWindow), so the
    // window lives when this runs; after the close began nothing is handled.
    CallAfter([this, f = std::move(f)] {
        // Tested when the call runs, not when it is posted, so a report already queued at the
        // moment of closing is dropped too.
        if (!m_bClosing)
            f();
    });
}

void CRinglogStartDlg::OnVersionCheckShow()
{
    OnWindowThread([this] { On_VersionCheck_Show(); });
}

void CRinglogStartDlg::OnVersionCheckDownload(std::uint64_t total, std::uint64_t done)
{
    OnWindowThread([this, total, done] { On_VersionCheck_Download(total, done); });
}

void CRinglogStartDlg::OnVersionCheckExit(int nRet)
{
    OnWindowThread([this, nRet] { On_VersionCheck_Exit(nRet, 0); });
}

void CRinglogStartDlg::OnVersionCheckRetry(int restartCount)
{
    OnWindowThread([this, restartCount] { On_VersionCheck_Retry(restartCount); });
}

void CRinglogStartDlg::OnDownloadError(int code, const std::string &detail)
{
    // The detail is captured by value: the caller's string may be gone by the time the window's
    // thread runs this.
    OnWindowThread([this, code, detail] { On_DownloadError(code, detail); });
}

void CRinglogStartDlg::ExeMain()
{
    if (m_bAlready_ExeMain)
        return;
    // Set before any work, so that a cancel or a late result cannot start the main program a
    // second time. It stays set even when the start fails, and the window then closes with only a
    // log line.
    m_bAlready_ExeMain = true;
    StopVersionCheck();

    // Without a download object, after a skipped check or a missing temporary folder, the command
    // line is built from empty reply texts.
    const VersionCheckTexts texts = m_HttpDown ? m_HttpDown->Texts() : VersionCheckTexts{};
    MainProgramCommandLine cmd =
        BuildMainProgramCommandLine(m_run.strLauncherToken, texts, m_run.ownArgs, m_bNoVersionServer);
    for (const std::string &refused : cmd.refused)
        m_log.WriteF("CRinglogStartDlg::ExeMain() WARN. 버전 응답의 값을 명령줄에 넣지 않음: %s", refused.c_str());
    m_mainArgs = std::move(cmd.args);
    // The launcher token never enters the log whole.
    m_log.WriteF("CRinglogStartDlg::ExeMain() strCmdLine=%s", CommandLineForLog(JoinCommandLine(m_mainArgs)).c_str());

    if (m_run.cmd.bMainRestartRequested) {
        m_log.Write("CRinglogStartDlg::ExeMain() [MAIN_RESTART_REQ] 이므로 잠시 대기.");
        // The main program that asked for the restart is still closing.
        std::this_thread::sleep_for(std::chrono::milliseconds(kMainRestartWaitMs));
    }
    // One test decides for all of the control's files, taken before any of
    // them is registered.
    const bool bRegistered = IsControlRegistered(CRegistry(m_run.strConfigHome));
    for (const std::string &file : ControlFilesToRegister(m_run.strProgramFolder))
        RegisterOcx(file, bRegistered);
    const std::string path = m_run.strProgramFolder + kMainProgramFileName;
    if (!m_starter(path, m_mainArgs))
        m_log.WriteF("CRinglogStartDlg::ExeMain() WARN. %s 실행 실패.", path.c_str());
}

// A failed registration is only logged; ExeMain goes on to start the main program either way.
void CRinglogStartDlg::RegisterOcx(const std::string &strFilePath, bool bRegistered)
{
    if (bRegistered)
        return;
    CRegistry registry(m_run.strConfigHome);
    m_log.WriteF("CRinglogStartDlg::RegisterOcx() regsvr32.exe strParameter=/s \"%s\"", strFilePath.c_str());
    switch (RegisterControlFile(registry, strFilePath)) {
    case ControlRegistrationOutcome::Registered:
        m_log.Write("CRinglogStartDlg::RegisterOcx() 컨트롤 등록.");
        break;
    case ControlRegistrationOutcome::NothingToRegister:
        break;
    case ControlRegistrationOutcome::Failed:
        m_log.Write("CRinglogStartDlg::RegisterOcx() WARN. 컨트롤 등록 실패.");
        break;
    }
}

void CRinglogStartDlg::RunPatch()
{
    if (m_bAlready_ExeMain)
        return;
    m_bAlready_ExeMain = true;
    StopVersionCheck();
    const std::string path = m_HttpDown ? m_HttpDown->DownFilePath().string() : std::string();
    m_log.WriteF("CRinglogStartDlg::On_VersionCheck_Exit() 패치 파일 실행: %s", path.c_str());
    // An empty path never reaches the starter. The result also tells CloseWindow whether the run's
    // folder must stay, since a started patch runs from it.
    m_bPatchStarted = !path.empty() && m_starter(path, {});
    if (!m_bPatchStarted) {
        m_log.WriteF("CRinglogStartDlg::On_VersionCheck_Exit() WARN. 패치 파일 실행 실패: %s", path.c_str());
        // Nothing took over: the user still gets the program as it is.
        m_bAlready_ExeMain = false;
        // The flag was cleared just above because ExeMain would otherwise return at its first test
        // and nothing would start.
        ExeMain();
    }
}

void CRinglogStartDlg::CloseWindow()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    StopVersionCheck();
    // Joins the worker: nothing reports to the window after this.
    m_HttpDown.reset();
    // The run's folder goes unless the patch that runs from it started.
    if (!m_tempFolder.empty() && !m_bPatchStarted) {
        std::error_code ec;
        // The error_code overload does not throw on a file that cannot be removed; a leftover
        // folder must not keep the window from closing.
        std::filesystem::remove_all(m_tempFolder, ec);
    }
    // The toolkit defers the deletion of a top-level window, so the handlers still on the call
    // stack can return through this object.
    Destroy();
}

void CRinglogStartDlg::On_VersionCheck_Show()
{
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    // The size is given once the window is shown: before that the toolkit
    // may not keep it.
    Show();
    SetMinClientSize(wxSize(kLauncherWidth, kLauncherHeight));
    SetClientSize(kLauncherWidth, kLauncherHeight);
    // Comes after the sizing, since centring uses the size the window has at that moment.
    CentreOnScreen();
    m_staticVersion->SetLabelText(U8(FormatServerVersionLabel(m_HttpDown ? m_HttpDown->SrvVer() : std::string())));
    m_staticProcess->SetLabel(U8("업데이트 파일을 다운로드 중 입니다.\n잠시만 기다려 주십시오."));
    Raise();
    Refresh();
}

void CRinglogStartDlg::On_VersionCheck_Download(std::uint64_t total, std::uint64_t done)
{
    m_ctlProgress->SetPos(DownloadPercent(total, done));
    m_staticTotalK->SetLabel(U8(TotalKText(total)));
    m_staticDoneK->SetLabel(U8(DoneKText(done)));
}

// Every code other than kExitRunPatch leads to the main program; nErrDetail is only logged. A
// repeated call starts nothing more, because the start and the closing each test their own flag.
void CRinglogStartDlg::On_VersionCheck_Exit(int nRet, int nErrDetail)
{
    m_log.WriteF("CRinglogStartDlg::On_VersionCheck_Exit() nRet=%d, nErrDetail=%d", nRet, nErrDetail);
    if (nRet == kExitRunPatch)
        RunPatch();
    else
        ExeMain();
    CloseWindow();
}

void CRinglogStartDlg::On_VersionCheck_Retry(int restartCount)
{
    m_staticProcess->SetLabel(
        U8(StringFormat("업데이트 파일을 다운로드 중 입니다.\n잠시만 기다려 주십시오. 재시도 횟수(%d/%d)", restartCount,
                        CStallWatchdog::kMaxRestarts)));
}

void CRinglogStartDlg::On_DownloadError(int code, const std::string &detail)
{
    m_log.WriteF("CRinglogStartDlg::On_DownloadError() code=%d", code);
    // Once a program has been started the user gets no box. Otherwise a kFileCreateError shows two
    // in turn, first the file and then the notice that the check is skipped; both are modal, so
    // the main program starts after the user has dismissed them.
    if (!m_bAlready_ExeMain) {
        if (code == kFileCreateError)
            ShowBox(detail + " 에 파일 생성 실패 했습니다.");
        ShowBox(StringFormat("버전 검사를 실패 했습니다.\n인터넷(네트웍)이 사용 가능한지 확인 하십시오.\n\n버전 검사를 "
                             "수행하지 않고 \"%s\"를 실행 합니다",
                             kProductTitle));
        ExeMain();
    }
    CloseWindow();
}

void CRinglogStartDlg::ShowBox(const std::string &text)
{
    // The end-to-end test reads boxes on stderr, as it does the main program's.
    if (std::getenv("HALVICK_ECHO_MESSAGE_BOXES"))
        std::fprintf(stderr, "MessageBox [%s]: %s\n", kProductTitle, text.c_str());
    // While the window is still hidden the box gets no parent, as one tied to an invisible window
    // might not come up properly.
    CMessageBox box(IsShown() ? this : nullptr, text, kProductTitle, wxOK | wxICON_INFORMATION);
    box.ShowModal();
}

void CRinglogStartDlg::Check_CancelExit()
{
    // Takes the same path as a finished check, so cancelling in the middle of a download starts
    // the main program, stops the worker and removes the partial files with the run's folder.
    On_VersionCheck_Exit(kExitStartMain, 0);
}

void CRinglogStartDlg::OnClose(wxCloseEvent &)
{
    Check_CancelExit();
}

void CRinglogStartDlg::OnCharHook(wxKeyEvent &event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Check_CancelExit();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter never closes the window.
        return;
    default:
        // Passes other keys on to the focused control; without this the hook would swallow them,
        // and Space or Tab would no longer work on the button.
        event.Skip();
    }
}
