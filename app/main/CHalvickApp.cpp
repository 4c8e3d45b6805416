#include "CHalvickApp.h"

#include "CFontWarmUp.h"
#include "CHalvickDlg.h"
#include "CLoginDlg.h"
#include "CToolkitStyle.h"
#include "CUiLocale.h"
#include "CWxLogTarget.h"
#include "CopyDataSend.h"
#include "CrashDump.h"
#include "InstanceLock.h"
#include "MessageBoxes.h"
#include "ModalWindows.h"
#include "Registry.h"
#include "ServiceSettings.h"
#include "StartupPlan.h"
#include "ShownStateFollowsToolkit.h"
#include "TooltipMoment.h"
#include "UserDataFolder.h"
#include "app_titles.h"
#include "daily_log.h"
#include "data_file_types.h"
#include "module_folder.h"
#include "scroll_bars_shown.h"
#include "toolkit_settings_store.h"
#include "skin_fonts.h"
#include "web_compositing.h"

#include <wx/image.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <cstdio>

wxIMPLEMENT_APP(CHalvickApp);

namespace {

// The process's status when the program ended because its data file could
// not be used (a crash ends with 128 and the signal's number).
constexpr int kExitDataFileFailure = 3;

std::string DumpFolder()
{
    const std::string home = DefaultUserDataHome();
    return home.empty() ? std::string() : home + "/" + std::string(kUserFolderName);
}

// The fonts of the first window with text, the login window: the controls'
// own font first (every control starts with it), measured and laid out in a
// line of the windows' text, then the window's own.
std::vector<ToolkitFontUse> FirstWindowFonts()
{
    std::vector<ToolkitFontUse> fonts{{CToolkitStyle::DefaultFont(), true, "아이디 비밀번호 로그인 Login 0123"}};
    for (ToolkitFontUse &font : CLoginDlg::FirstShowFonts())
        fonts.push_back(std::move(font));
    return fonts;
}

} // namespace

CHalvickApp::CHalvickApp() : m_strProgramFolder(GetModuleFolder())
{
    // First of all, so that a crash anywhere later (the toolkit's start
    // included) leaves its report.
    InstallCrashDumpHandler(DumpFolder(), std::string("Halvick ") + HALVICK_FILE_VERSION);
    // Fontconfig reads its configuration once, when the toolkit first needs a
    // font; the alias of "돋움" must be in place before that.
    InstallFontAlias(m_strProgramFolder);
    // The web engine reads how its views draw from the environment. Set
    // before any thread starts: changing the environment while another
    // thread reads it (a transfer reading its proxy settings) is unsafe.
    DrawWebViewsWithoutCompositing();
    // Read by GTK as it starts.
    KeepScrollBarsInSight();
    KeepToolkitSettingsInMemoryWithoutBus();
    // Read by the toolkit's file windows, the import wizard's included,
    // which would otherwise open the data files to learn their type and,
    // closing them, drop the engine's locks on them.
    NameDataFileTypes(m_strProgramFolder);
}

CHalvickApp::~CHalvickApp() = default;

bool CHalvickApp::OnInit()
{
    // Before any window, and after the toolkit has started (it sets the
    // session's locale as it starts): not in the constructor.
    m_pUiLocale = std::make_unique<CUiLocale>();
    // The environment is final from here on (the locale was the last to
    // set it).
    m_pFontWarmUp = std::make_unique<CFontWarmUp>(FirstWindowFonts());
    m_pLog = std::make_unique<CDailyLog>(m_strProgramFolder, "HalvickLog");
    // Told once per run, on whatever thread wrote the line; the box belongs
    // to the main thread.
    m_pLog->SetOpenFailureHandler([](const std::string &path, const std::string &text) {
        wxTheApp->CallAfter([path, text] {
            // Owned by the main window, or by the login window that stands
            // for it while nobody is logged in.
            auto *dlg = dynamic_cast<CHalvickDlg *>(wxGetApp().GetTopWindow());
            ShowMessageBox(dlg ? dlg->MessageBoxParent() : nullptr,
                           "로그 파일을 열 수 없습니다. 프로그램 폴더의 Log 폴더에 쓰기 권한이 있는지 확인 "
                           "하십시오.\n\n" +
                               path + "\n\n" + text,
                           "로그파일 오픈 실패", wxOK | wxICON_INFORMATION);
        });
    });
    // A log message box would stop a run that nobody watches.
    delete wxLog::SetActiveTarget(new CWxLogTarget(*m_pLog));

    // What this start is to do is decided before the toolkit loads its
    // theme: a start that runs opens its database meanwhile.
    m_pInstanceLock = std::make_unique<CInstanceLock>(kMainProgramMutexName);

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i].utf8_string());

    CRegistry registry(CRegistry::DefaultConfigHome());
    const ServiceSettings settings = LoadServiceSettings(registry, *m_pLog);
    HalvickStartValues values = MakeStartValues(m_strProgramFolder, std::move(args),
                                                LoadVersionServerHost(registry, *m_pLog), HALVICK_FILE_VERSION);

    const StartupAction action = PlanStartup(m_pInstanceLock->IsAnotherRunning(), values.tokens,
                                             settings.strLauncherToken);
    std::unique_ptr<CStartDatabase> database;
    if (action == StartupAction::Run) {
        m_pLog->SetEnabled(values.tokens.LogEnabled());
        if (m_pLog->IsEnabled())
            m_pLog->CreateLogFolder();
        for (const std::string &key : values.tokens.refusedKeys)
            m_pLog->WriteF("CHalvickApp::ParseCommandLine() WARN. [%s=] 값이 올바르지 않아 무시함.", key.c_str());
        if (!m_pUiLocale->IsSet())
            m_pLog->Write("CHalvickApp::InitInstance() WARN. 로캘 ko_KR.UTF-8이 없어 툴킷의 창은 기본 언어로 표시됨.");
        WriteStartBanner(values);
        database = std::make_unique<CStartDatabase>();
        database->Begin(values.strProgramFolder, m_pLog->IsEnabled());
    }

    m_pToolkitStyle = std::make_unique<CToolkitStyle>();
    m_pFontWarmUp->UseScreenFontOptions();
    // Ending the program waits for every modal window, so they are watched
    // from the first one on.
    WatchModalWindows();
    KeepTooltipsToTheirMoment();
    KeepShownStatesWithTheToolkit();
    wxInitAllImageHandlers();

    switch (action) {
    case StartupAction::EndSilently:
        // The running program shows its window; this one leaves without a word.
        CopyDataSend(kMainWindowTitle, UM_EXTERNAL_SHOW_NORMAL, {}, kCopyDataSendTimeoutMs);
        return true;
    case StartupAction::RefuseWithoutLauncher:
        ShowMessageBox(nullptr, LauncherTokenMessage(), kProductTitle, wxOK | wxICON_INFORMATION);
        return true;
    case StartupAction::Run:
        break;
    }

    auto *dlg = new CHalvickDlg(std::move(values), *m_pLog, std::move(database));
    SetTopWindow(dlg);
    m_bRunMainWindow = true;
    dlg->SetDataFileFailureHandler([this] { m_nExitCode = kExitDataFileFailure; });
    // wx calls these from its loop, not from the signal itself.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        SetSignalHandler(signal, &CHalvickApp::OnTerminateSignal);
    dlg->Start([this] { m_pFontWarmUp->TakeFontMap(); });
    // wx's own texts are first needed in a window the user opens from the
    // first one: loaded once the loop has put that window up.
    CallAfter([this] { m_pUiLocale->LoadToolkitTexts(); });
    return true;
}

void CHalvickApp::OnTerminateSignal(int)
{
    if (auto *dlg = dynamic_cast<CHalvickDlg *>(wxGetApp().GetTopWindow()))
        dlg->EndBySignal();
    else
        wxGetApp().ExitMainLoop();
}

int CHalvickApp::OnRun()
{
    if (!m_bRunMainWindow)
        return 0;
    const int nResponse = wxApp::OnRun();
    m_pLog->WriteF("############ CHalvickApp::InitInstance() END, nResponse = %d ##############", nResponse);
    return m_nExitCode;
}

int CHalvickApp::OnExit()
{
    // The daily log goes with the application object; what wx still says
    // while it cleans up goes to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return wxApp::OnExit();
}

void CHalvickApp::OnAssertFailure(const wxChar *file, int line, const wxChar *func, const wxChar *cond,
                                  const wxChar *msg)
{
    const std::string text = StringFormat("%s:%d %s: %s %s", wxString(file).utf8_string().c_str(), line,
                                          wxString(func).utf8_string().c_str(), wxString(cond).utf8_string().c_str(),
                                          wxString(msg).utf8_string().c_str());
    std::fprintf(stderr, "Halvick: wx assertion failed: %s\n", text.c_str());
    if (m_pLog)
        m_pLog->WriteF("CHalvickApp::OnAssertFailure() ERROR. %s", text.c_str());
}

void CHalvickApp::WriteStartBanner(const HalvickStartValues &v)
{
    int parts[4] = {0, 0, 0, 0};
    std::sscanf(v.strFileVersion.c_str(), "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
    m_pLog->Write("");
    m_pLog->Write(std::string(96, '#'));
    m_pLog->WriteF("CHalvickApp::InitInstance() %s %s 파일버전=%d.%d.%d.%d\r\n    strCmdLine=%s\r\n    strVerChk=%s, "
                   "strSmsReplyPermit=%s, nAdvertisementH=%d, strLogEnable=%s, m_strVercheckerServerIp=%s:%d, "
                   "m_bNoVersionServer=%d",
                   kMainProgramFileName, kMainProgramFileName, parts[0], parts[1], parts[2], parts[3],
                   CommandLineForLog(v.strCmdLine).c_str(), LogLength(v.tokens.strVerChk).c_str(),
                   v.tokens.strSmsReply.c_str(), v.tokens.nAdvertisementH, v.tokens.strLogEnable.c_str(),
                   v.servers.Host().c_str(), v.servers.Port(), v.tokens.bNoVersionServer ? 1 : 0);
    m_pLog->WriteF("CHalvickApp::InitInstance() strPopups=%s", v.tokens.strPopups.c_str());
    m_pLog->Write("CHalvickDlg::InitInstance() dlg.DoModal() before");
}
