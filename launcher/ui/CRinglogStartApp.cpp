#include "CRinglogStartApp.h"

#include "CRinglogStartDlg.h"
#include "CommandLineTokens.h"
#include "CToolkitStyle.h"
#include "ShownStateFollowsToolkit.h"
#include "CUiLocale.h"
#include "CopyDataSend.h"
#include "InstanceLock.h"
#include "LauncherCommandLine.h"
#include "LauncherSettings.h"
#include "MainProgramEndWait.h"
#include "Registry.h"
#include "ServiceSettings.h"
#include "app_titles.h"
#include "daily_log.h"
#include "module_folder.h"
#include "scroll_bars_shown.h"
#include "toolkit_settings_store.h"
#include "skin_fonts.h"

#include <wx/log.h>

#include <chrono>
#include <thread>

wxIMPLEMENT_APP(CRinglogStartApp);

namespace {

// The title of a main program of the product's earlier name; a running one
// is handed over to as well.
constexpr const char kOldMainWindowTitle[] = "하늘창 - 메인 프로그램.";
// In the order in which they are searched.
constexpr const char *kMainWindowTitles[] = {kMainWindowTitle, kOldMainWindowTitle};

bool MainWindowAnswers()
{
    for (const char *title : kMainWindowTitles)
        if (CopyDataWindowExists(title))
            return true;
    return false;
}

} // namespace

CRinglogStartApp::CRinglogStartApp() : m_strProgramFolder(GetModuleFolder())
{
    // Fontconfig reads its configuration once; the alias must be there first.
    InstallFontAlias(m_strProgramFolder);
    // Read by GTK as it starts.
    KeepScrollBarsInSight();
    KeepToolkitSettingsInMemoryWithoutBus();
}

CRinglogStartApp::~CRinglogStartApp() = default;

bool CRinglogStartApp::HandOverToRunningMain()
{
    for (const char *title : kMainWindowTitles) {
        if (!CopyDataWindowExists(title))
            continue;
        // The main window brings itself to the front when it takes 1048.
        CopyDataSend(title, UM_EXTERNAL_SHOW_NORMAL, {}, kCopyDataSendTimeoutMs);
        m_pLog->WriteF("CRinglogStartApp::InitInstance() 같은 타이틀의 프로그램이 실행중이므로 종료. (%s)", title);
        return true;
    }
    return false;
}

bool CRinglogStartApp::WaitWhileMainProgramEnds()
{
    if (!IsInstanceHeldByAnother(kMainProgramMutexName))
        return true;
    m_pLog->Write("CRinglogStartApp::InitInstance() 메인 프로그램이 종료 중이므로 종료될 때까지 기다림.");
    const MainProgramProbe probe{MainWindowAnswers, [] { return IsInstanceHeldByAnother(kMainProgramMutexName); }};
    switch (WaitForMainProgramEnd(probe, WaitClock::Real())) {
    case MainProgramWait::Free:
        m_pLog->Write("CRinglogStartApp::InitInstance() 메인 프로그램 종료됨. 계속 진행.");
        return true;
    case MainProgramWait::WindowAnswers:
        // A main program that was starting, not ending: it takes the start.
        return !HandOverToRunningMain();
    case MainProgramWait::StillHeld:
        m_pLog->WriteF("CRinglogStartApp::InitInstance() WARN. 메인 프로그램이 %lld초 안에 종료되지 않음. 계속 진행.",
                       static_cast<long long>(
                           std::chrono::duration_cast<std::chrono::seconds>(kMainProgramEndWaitBound).count()));
        return true;
    }
    return true;
}

bool CRinglogStartApp::OnInit()
{
    // Before any window, and after the toolkit has started (it sets the
    // session's locale as it starts): not in the constructor.
    m_pUiLocale = std::make_unique<CUiLocale>();
    m_pToolkitStyle = std::make_unique<CToolkitStyle>();
    KeepShownStatesWithTheToolkit();
    m_pLog = std::make_unique<CDailyLog>(m_strProgramFolder, std::string(kLauncherLogPrefix));
    // A log message box would stop a run that nobody watches.
    delete wxLog::SetActiveTarget(new wxLogStderr);

    m_pInstanceLock = std::make_unique<CInstanceLock>(std::string(kLauncherMutexName));
    if (HandOverToRunningMain())
        return true;
    if (m_pInstanceLock->IsAnotherRunning()) {
        m_pLog->Write("CRinglogStartApp::InitInstance() 이미 실행중인 인스턴스가 있으므로 종료.");
        return true;
    }

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());
    LauncherCommandLine cmd = ParseLauncherArgs(args);

    m_pLog->SetEnabled(cmd.bLogEnable);
    if (cmd.bLogEnable)
        m_pLog->CreateLogFolder();
    m_pLog->WriteF("CRinglogStartApp::InitInstance() strCmdLine=%s", CommandLineForLog(JoinCommandLine(args)).c_str());
    for (const std::string &key : cmd.refusedKeys)
        m_pLog->WriteF("CRinglogStartApp::SetInitialInfo() WARN. [%s=] 값이 올바르지 않아 무시함.", key.c_str());
    if (!m_pUiLocale->IsSet())
        m_pLog->Write("CRinglogStartApp::InitInstance() WARN. 로캘 ko_KR.UTF-8이 없어 툴킷의 창은 기본 언어로 표시됨.");
    if (cmd.bVerSrvGiven)
        m_pLog->WriteF("버전체크서버Ip/Port가 %s로 변경됨.", FormatServerAddress(cmd.verSrv).c_str());
    if (cmd.bAutoRun) {
        m_pLog->Write("컴퓨터 부팅시 자동실행 옵션 사용중이므로 인터넷 연결를 감안하여 잠시 대기 ...");
        // After a fresh login the network may not be up yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(kAutoRunWaitMs));
        m_pLog->Write("대기 마치고 계속 진행 ...");
    }
    if (!WaitWhileMainProgramEnds())
        return true;

    CRegistry registry(CRegistry::DefaultConfigHome());
    const ServiceSettings settings = LoadServiceSettings(registry, *m_pLog);
    cmd.UseSettingHost(LoadVersionServerHost(registry, *m_pLog));

    LauncherRun run;
    run.strProgramFolder = m_strProgramFolder;
    run.ownArgs = args;
    run.strLauncherToken = settings.strLauncherToken;
    run.cmd = cmd;
    run.strPublicKeyHex = LoadPatchPublicKeyHex(registry, *m_pLog);
    run.strConfigHome = CRegistry::DefaultConfigHome();

    auto *dlg = new CRinglogStartDlg(std::move(run), *m_pLog);
    SetTopWindow(dlg);
    m_bRunWindow = true;
    dlg->Start();
    // wx's own texts are first needed in a window the user opens from the
    // first one: loaded once the loop has put that window up.
    CallAfter([this] { m_pUiLocale->LoadToolkitTexts(); });
    return true;
}

int CRinglogStartApp::OnRun()
{
    if (!m_bRunWindow)
        return 0;
    wxApp::OnRun();
    m_pLog->Write("CRinglogStartApp::InitInstance() END");
    return 0;
}

int CRinglogStartApp::OnExit()
{
    return wxApp::OnExit();
}
