// The main window against the simulator: a fixture that starts the main
// window with its login window, and helpers of its tests.
#pragma once

#include "CHalvickDlg.h"
#include "CLoginDlg.h"
#include "CProgressDlg.h"
#include "CQDBManager.h"
#include "CTellaneService.h"
#include "CTellaneNoticeDlg.h"
#include "DemoSeed.h"
#include "Q_Edit.h"
#include "Registry.h"
#include "SavedPassword.h"
#include "ScopedEnv.h"
#include "ScreenCapture.h"
#include "ServiceSettings.h"
#include "SimTestServer.h"
#include "StartValues.h"
#include "UserDataFolder.h"
#include "daily_log.h"
#include "delivered_files.h"
#include "main_gui_test_support.h"
#include "main_window_end.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace main_window_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline void Shot(wxWindow &window, const std::string &name)
{
    PumpUntil([&] { return window.IsShownOnScreen(); });
    // Painted anew, what changed just now included, before the screen is
    // read. A window that moves by itself (a page's pulse) never comes to
    // rest: it is taken as it stands after a few seconds.
    wxImage picture = PaintedCapture(window, [](const std::function<bool()> &done) { return PumpUntil(done, 5s); });
    if (!picture.IsOk())
        picture = CaptureScreen(window.GetScreenRect());
    EXPECT_TRUE(SavePicture(picture, TestOutputFolder() + "/" + name + ".png")) << name;
}

// The shown top-level windows.
inline std::set<wxWindow *> ShownTopLevels()
{
    std::set<wxWindow *> shown;
    for (wxWindow *w : wxTopLevelWindows)
        if (w->IsShown())
            shown.insert(w);
    return shown;
}

// A real click through the display server on a point of the screen, as the
// user's.
inline void ClickAt(const wxPoint &at)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    // On a busy machine the press could reach the server before the move:
    // it goes once the server has the pointer there.
    PumpUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(10));
    sim.MouseClick();
}

// The same on the middle of a window.
inline void ClickOn(wxWindow &window)
{
    const wxRect r = window.GetScreenRect();
    ClickAt(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

class MainWindowLoginTest : public ::testing::Test {
protected:
    MainWindowLoginTest()
        : m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
          m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
          m_log(ProgramFolder(), "HalvickLog")
    {
    }
    // What the program finds saved before it starts.
    virtual void BeforeStart() {}
    // The start values as a test wants them (servers, say).
    virtual void AdjustStartValues(HalvickStartValues &) {}

    void SetUp() override
    {
        fs::create_directories(m_folder.Path() / "Log");
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(ProgramFolder(), false, error)) << error;
        m_log.SetEnabled(true);
        // The shortest wait the setting allows keeps the test quick.
        CRegistry registry((m_folder.Path() / "config").string());
        ASSERT_TRUE(
            registry.SetDword(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kLoginEventWaitValueName, 1));

        HalvickStartValues values = SimStartValues();
        BeforeStart();
        AdjustStartValues(values);
        m_dlg = new CHalvickDlg(values, m_log);
        m_dlg->Start();
        if (Login().IsAutoLogin())
            return;
        // The progress window comes once the login window has been drawn.
        ASSERT_TRUE(PumpUntil([&] { return Login().IsShown() && m_dlg->ProgressWindow(); }, 10s));
    }
    void TearDown() override
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (dynamic_cast<CTellaneNoticeDlg *>(w))
                w->Destroy();
        EndMainWindow(m_dlg);
    }

    // The program folder's start values against the fixture's simulator,
    // which is also the version and data server.
    HalvickStartValues SimStartValues() const
    {
        HalvickStartValues values;
        values.strProgramFolder = ProgramFolder();
        values.strFileVersion = "1.0.0.0";
        values.tellaneSim = {"127.0.0.1", m_server.Port()};
        values.servers.SetServer("127.0.0.1", m_server.Port());
        return values;
    }
    std::string ProgramFolder() const { return m_folder.Path().string() + "/"; }
    CLoginDlg &Login() { return *m_dlg->LoginWindow(); }
    Q_Edit &Box(int id) { return *dynamic_cast<Q_Edit *>(Login().FindWindow(id)); }
    void LogIn(const std::string &user, const std::string &password)
    {
        Box(CLoginDlg::IDC_EDIT_USERID).SetText(user);
        Box(CLoginDlg::IDC_EDIT_PASSWORD).SetText(password);
        Login().OnBnClicked_btnLogin();
    }
    void Press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(Login().FindWindow(id));
        Login().ProcessWindowEvent(click);
    }
    int Admin(const char *command, bool withheld)
    {
        Json::Value body(Json::objectValue);
        body["user"] = hvsim::kDemoUser;
        body["withheld"] = withheld;
        return m_admin.Admin(command, body).status;
    }
    // A personal address-book entry stored through the facade, its number set.
    CAddressTbData AddPersonalEntry(const std::string &name, const std::string &mobile)
    {
        CAddressTbData entry;
        entry.m_nAgType = 1;
        entry.m_strArName = name;
        entry.m_strMobilePhone = mobile;
        int nResult = 0;
        EXPECT_EQ(m_dlg->GetService().Addressbook().AddrMng_Address_Add(&entry, &nResult), 0) << name;
        return entry;
    }
    // What the program last marked of its run in its database: "START"
    // while it runs, "END" once it ended.
    std::string RunMark()
    {
        CQDBManager db;
        std::string error, mark;
        if (!db.OpenDB(ProgramFolder(), "Halvick.dat", error))
            return "not opened: " + error;
        db.SysConfig_Get("", "COMMON", "PROGRAM_EXIT_CODE", mark);
        return mark;
    }
    // Every line the daily logs of the program folder hold.
    std::string LogText()
    {
        std::string all;
        for (const auto &entry : fs::recursive_directory_iterator(m_folder.Path() / "Log")) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    // How many times the daily logs hold a text.
    size_t LogCount(const std::string &text)
    {
        const std::string all = LogText();
        size_t n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }

    hvsim_test::TempFolder m_folder;
    ScopedEnv m_config;
    ScopedEnv m_data;
    CDailyLog m_log;
    hvsim_test::TempFolder m_simDir;
    hvsim_test::SimTestServer m_server{m_simDir.Path()};
    hvsim_test::SimClient m_admin{m_server.Port(), hvsim_test::kClientB};
    wxWeakRef<CHalvickDlg> m_dlg;
};

class MainWindowAutoLoginTest : public MainWindowLoginTest {
protected:
    void BeforeStart() override
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        const std::string cipher = GetEncryptedPassword(InstallKeyPathOf(DefaultUserDataHome()), hvsim::kDemoPassword);
        ASSERT_FALSE(cipher.empty());
        ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", hvsim::kDemoUser), 0);
        ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", cipher), 0);
    }
};

} // namespace main_window_test
