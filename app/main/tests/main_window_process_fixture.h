// The main window against the simulator run as a child process, so that a
// test can kill it in the middle of the program's work and start it again
// on the same file and port, as an outage of the service would.
#pragma once

#include "main_window_fixture.h"
#include "sim_process.h"

#include <wx/stattext.h>

namespace main_window_test {

class MainWindowSimProcessTest : public ::testing::Test {
protected:
    MainWindowSimProcessTest()
        : m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
          m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
          m_log(ProgramFolder(), "HalvickLog")
    {
    }

    // What a test seeds on the simulator before the program starts.
    virtual void SeedSimulator() {}

    void SetUp() override
    {
        fs::create_directories(m_folder.Path() / "Log");
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(ProgramFolder(), false, error)) << error;
        m_log.SetEnabled(true);
        CRegistry registry((m_folder.Path() / "config").string());
        ASSERT_TRUE(
            registry.SetDword(RegistryRoot::HKEY_CURRENT_USER, kServiceSettingsKeyPath, kLoginEventWaitValueName, 1));
        {
            CQDBManager db;
            ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
            const std::string cipher =
                GetEncryptedPassword(InstallKeyPathOf(DefaultUserDataHome()), hvsim::kDemoPassword);
            ASSERT_FALSE(cipher.empty());
            ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_ID", hvsim::kDemoUser), 0);
            ASSERT_EQ(db.SysConfig_Set("", "AUTO_LOGIN", "USER_PASSWORD", cipher), 0);
        }
        ASSERT_GT(m_sim.Port(), 0);
        SeedSimulator();
    }
    void TearDown() override
    {
        for (wxWindow *w : wxTopLevelWindows)
            if (dynamic_cast<CTellaneNoticeDlg *>(w))
                w->Destroy();
        EndMainWindow(m_dlg);
    }

    // The main window, logging in by itself with the saved login.
    void StartProgram()
    {
        HalvickStartValues values;
        values.strProgramFolder = ProgramFolder();
        values.strFileVersion = "1.0.0.0";
        values.tellaneSim = {"127.0.0.1", m_sim.Port()};
        values.servers.SetServer("127.0.0.1", m_sim.Port());
        m_dlg = new CHalvickDlg(values, m_log);
        m_dlg->Start();
    }

    Json::Value AdminOk(const std::string &command, Json::Value body)
    {
        body["user"] = hvsim::kDemoUser;
        hvsim_test::SimClient admin{m_sim.Port(), hvsim_test::kClientB};
        const hvsim_test::Answer answer = admin.Admin(command, body);
        EXPECT_EQ(answer.status, 200) << command << ": " << answer.body.toStyledString();
        return answer.body;
    }

    std::string ProgramFolder() const { return m_folder.Path().string() + "/"; }
    std::string LogText()
    {
        std::string all;
        for (const auto &entry : fs::recursive_directory_iterator(m_folder.Path() / "Log")) {
            std::ifstream in(entry.path());
            all.append(std::istreambuf_iterator<char>(in), {});
        }
        return all;
    }
    bool LogHas(const std::string &text) { return LogText().find(text) != std::string::npos; }
    // Rows of a table of the user, read as the program stores them.
    int Rows(const char *table)
    {
        int count = -1;
        m_dlg->GetDB().GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?",
                                        {std::string(hvsim::kDemoUser)}, &count);
        return count;
    }
    bool FirstLoginMarked()
    {
        std::string mark;
        return m_dlg->GetDB().SysConfig_Get("", "FIRST_LOGIN_MARK", hvsim::kDemoUser, mark) == 0 && mark == "1";
    }
    // The main window's text of the user's lines ("... 개 회선 사용중").
    std::string LinesText()
    {
        std::string found;
        std::function<void(wxWindow *)> walk = [&](wxWindow *w) {
            if (auto *text = dynamic_cast<wxStaticText *>(w)) {
                const std::string label = text->GetLabel().utf8_string();
                if (label.find("회선 사용중") != std::string::npos)
                    found = label;
            }
            for (wxWindow *child : w->GetChildren())
                walk(child);
        };
        walk(m_dlg);
        return found;
    }

    hvsim_test::TempFolder m_folder;
    ScopedEnv m_config;
    ScopedEnv m_data;
    CDailyLog m_log;
    hvsim_test::TempFolder m_simDir;
    SimProcess m_sim{m_simDir.Path() / "sim.db"};
    wxWeakRef<CHalvickDlg> m_dlg;
};

} // namespace main_window_test
