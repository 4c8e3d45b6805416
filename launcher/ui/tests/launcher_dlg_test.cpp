// The launcher window under a display of its own: the skipped check and the
// command line it starts the main program with, the once-only starts, the
// download texts, and a screenshot of the window while it downloads.
#include "CRinglogStartDlg.h"
#include "ControlRegistration.h"
#include "LauncherIds.h"
#include "Registry.h"
#include "ScreenCapture.h"
#include "daily_log.h"
#include "main_gui_test_support.h"

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// One start the window asked for, kept by the recording starter so that tests can compare path and
// arguments.
struct Started {
    std::string path;
    std::vector<std::string> args;
};

// Gives each test a temporary folder of its own that is program folder, log folder and, in its
// "config" subfolder, the registry's home, so that no test sees what another left behind.
class LauncherDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ostrand-dlg-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string and
        // holds the real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The closing slash matters: the tests append file names to m_folder directly.
        m_folder = pattern + "/";
        m_log = std::make_unique<CDailyLog>(m_folder, "OstrandLog");
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    // A window whose program starts are recorded instead of made.
    CRinglogStartDlg *MakeWindow(std::vector<std::string> ownArgs)
    {
        LauncherRun run;
        run.strProgramFolder = m_folder;
        run.ownArgs = std::move(ownArgs);
        run.strLauncherToken = "0A1B2C3D-0000-1111-2222-333344445555";
        run.strConfigHome = m_folder + "config";
        auto *dlg = new CRinglogStartDlg(std::move(run), *m_log);
        // The starter keeps a pointer to the fixture, so a window must be gone before its test
        // ends; that is why the tests wait for it. Returning true reports the start as successful.
        dlg->SetStarter([this](const std::string &path, const std::vector<std::string> &args) {
            m_started.push_back({path, args});
            return true;
        });
        return dlg;
    }

    std::string m_folder;
    std::unique_ptr<CDailyLog> m_log;
    std::vector<Started> m_started;
};

TEST_F(LauncherDlgTest, TheMarkerFileSkipsTheCheckAndFlagsTheCommandLine)
{
    {
        // The unnamed stream closes at the end of the statement, so the marker is on disk before
        // Start() looks for it.
        std::ofstream(m_folder + "NO_VERSION_SERVER") << "any content";
    }
    wxWeakRef<CRinglogStartDlg> dlg = MakeWindow({"[LogEnable=Y]", "[TellaneSim=127.0.0.1:5]"});
    dlg->Start();
    // The window destroys itself after the start; the weak reference then turns null, which ends
    // the wait.
    ASSERT_TRUE(PumpUntil([&] { return !dlg; }));
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].path, m_folder + "Halvick");
    // The order is part of the check: the token, the advertisement flag, the window's own
    // arguments as given, and the skipped-check flag last.
    const std::vector<std::string> expected = {"[VerChk=0A1B2C3D-0000-1111-2222-333344445555]", "[AdvertisementH=0]",
                                               "[LogEnable=Y]", "[TellaneSim=127.0.0.1:5]", "[NO_VER_SRV]"};
    EXPECT_EQ(m_started[0].args, expected);
    // The control's registration was missing: the launcher made it.
    std::string folder;
    EXPECT_EQ(GetHvOpenApiDirPath_fromRegistery(CRegistry(m_folder + "config"), folder), CONTROL_DIR_OK);
    EXPECT_EQ(folder, m_folder + "Velmora");
}

TEST_F(LauncherDlgTest, SomethingStartsOnlyOnceWhateverArrivesLater)
{
    // Each entry is a late event that comes after the main program was already started.
    struct Case {
        const char *name;
        std::function<void(CRinglogStartDlg &)> later;
    } cases[] = {
        {"second exit", [](CRinglogStartDlg &d) { d.On_VersionCheck_Exit(1, 0); }},
        {"patch after main", [](CRinglogStartDlg &d) { d.On_VersionCheck_Exit(2, 0); }},
        {"error after main", [](CRinglogStartDlg &d) { d.On_DownloadError(102, ""); }},
        {"cancel after main", [](CRinglogStartDlg &d) { d.Check_CancelExit(); }},
    };
    for (const Case &c : cases) {
        m_started.clear();
        wxWeakRef<CRinglogStartDlg> dlg = MakeWindow({});
        // This makes the one start. No events are pumped before the late call, so the window still
        // exists to receive it.
        dlg->On_VersionCheck_Exit(1, 0);
        c.later(*dlg);
        EXPECT_EQ(m_started.size(), 1u) << c.name;
        EXPECT_TRUE(dlg->AlreadyStarted()) << c.name;
        // Waiting inside the loop lets each window go before the next case clears the record and
        // makes its own.
        ASSERT_TRUE(PumpUntil([&] { return !dlg; })) << c.name;
    }
}

TEST_F(LauncherDlgTest, CancelStartsTheMainProgram)
{
    wxWeakRef<CRinglogStartDlg> dlg = MakeWindow({"[X=1]"});
    dlg->Check_CancelExit();
    ASSERT_EQ(m_started.size(), 1u);
    EXPECT_EQ(m_started[0].path, m_folder + "Halvick");
    // With the check not skipped no flag follows, so the window's own argument is the last one.
    EXPECT_EQ(m_started[0].args.back(), "[X=1]");
    ASSERT_TRUE(PumpUntil([&] { return !dlg; }));
}

TEST_F(LauncherDlgTest, DownloadWindowShowsSizesAndIsPhotographed)
{
    wxWeakRef<CRinglogStartDlg> dlg = MakeWindow({});
    dlg->On_VersionCheck_Show();
    // The total comes first, then the done size: 1024 * 1200 bytes must read "1,200 K".
    dlg->On_VersionCheck_Download(1024 * 2345, 1024 * 1200);
    dlg->On_VersionCheck_Retry(2);
    auto label = [&](int id) { return dynamic_cast<wxStaticText *>(dlg->FindWindow(id))->GetLabel().utf8_string(); };
    EXPECT_EQ(label(IDC_STATIC_DONE_K), "1,200 K");
    EXPECT_EQ(label(IDC_STATIC_TOTAL_K), " / 2,345 K");
    EXPECT_EQ(label(IDC_STATIC_VERSION), "업데이트");
    EXPECT_NE(label(IDC_STATIC_PROCESS).find("재시도 횟수(2/4)"), std::string::npos);
    EXPECT_TRUE(dlg->IsShown());
    // The size is polled because a window manager may apply it only some time after the window is
    // shown.
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetClientSize() == wxSize(kLauncherWidth, kLauncherHeight); }))
        << dlg->GetClientSize().x << "x" << dlg->GetClientSize().y;
    // The condition is never true, so this simply runs the event loop for half a second and lets
    // the window paint before the screenshot.
    PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(SaveWindowScreenshot(dlg->GetScreenRect(), TestOutputFolder() + "/ostrand_download.png"));
    dlg->Check_CancelExit();
    EXPECT_EQ(m_started.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !dlg; }));
}

} // namespace
