// The end of the program by SIGTERM while one of its popup menus is open:
// the address book's "가져오기" drop-down, the call settings' line-state
// menu and the tray icon's menu. The menu closes as Escape would close it,
// no command runs, the main window goes and the run is marked as ended, as
// the end does with a message box open.
#include "CAddressbookMngDlg.h"
#include "CCallSettingDlg.h"
#include "CCallSettingItemDlg.h"
#include "CCallSettingViewDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CTrayIconHelper.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "fake_notification_area.h"
#include "main_window_fixture.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

using namespace main_window_test;

// What the program's own handler of SIGTERM does (CHalvickApp): wx calls it
// from its loop, not from the signal.
void OnTerminateSignal(int)
{
    for (wxWindow *window : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CHalvickDlg *>(window))
            dlg->EndBySignal();
}

class EndWithMenuOpenTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        // The tray icon's menu needs a tray; the other menus do not mind one.
        m_tray = std::make_unique<CFakeNotificationArea>();
    }
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        // The login's events are handled in slices: the menus open once the
        // link's report has been handled.
        ASSERT_TRUE(PumpUntil([&] { return LogText().find("OnEvent_Tellane_Connect() nResult=1") != std::string::npos; },
                              30s));
        ASSERT_TRUE(wxTheApp->SetSignalHandler(SIGTERM, &OnTerminateSignal));
    }
    void TearDown() override
    {
        wxTheApp->SetSignalHandler(SIGTERM, SIG_DFL);
        MainWindowAutoLoginTest::TearDown();
    }

    // Opens a menu with open (which returns once the menu has closed) and
    // sends SIGTERM to this process while it is open.
    void EndWhileMenuOpen(const std::function<void()> &open)
    {
        const std::string strBefore = LogText();
        bool bSawMenu = false;
        bool bSignalled = false;
        auto started = std::chrono::steady_clock::now();
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            const auto waited = std::chrono::steady_clock::now() - started;
            if (!bSignalled && OpenPopupMenu() != nullptr) {
                bSawMenu = true;
                bSignalled = true;
                started = std::chrono::steady_clock::now();
                ::raise(SIGTERM);
            } else if (waited > 30s && OpenPopupMenu() != nullptr) {
                // Still open long after: close it, so that the test fails
                // instead of hanging.
                poll.Stop();
                DismissPopupMenus();
            }
        });
        poll.Start(20);
        open();
        poll.Stop();
        EXPECT_TRUE(bSawMenu) << "the menu never opened";
        EXPECT_EQ(OpenPopupMenu(), nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !m_dlg; }, 30s)) << "the main window did not go";
        const std::string strLog = LogText().substr(strBefore.size());
        EXPECT_NE(strLog.find("CHalvickDlg::EndBySignal() 종료 요청 신호를 받음."), std::string::npos) << strLog;
        EXPECT_NE(strLog.find("CHalvickDlg::EndProgram() 열린 대화상자를 닫고 종료함."), std::string::npos) << strLog;
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        std::string strExit;
        EXPECT_EQ(db.SysConfig_Get("", "COMMON", "PROGRAM_EXIT_CODE", strExit), 0);
        EXPECT_EQ(strExit, "END");
    }

    std::unique_ptr<CFakeNotificationArea> m_tray;
};

TEST_F(EndWithMenuOpenTest, TheAddressBooksImportMenu)
{
    CAddressbookMngDlg *page = m_dlg->AddressbookPage();
    ASSERT_NE(page, nullptr);
    EndWhileMenuOpen([&] { page->OnBnClicked_btnAddressbook_Import(); });
}

TEST_F(EndWithMenuOpenTest, TheCallSettingsLineStateMenu)
{
    CMainAreaDlg &area = *m_dlg->MainArea();
    wxCommandEvent click(wxEVT_BUTTON, IDC_MAINAREA_BTN_LINESTATE);
    click.SetEventObject(area.FindWindow(IDC_MAINAREA_BTN_LINESTATE));
    area.FindWindow(IDC_MAINAREA_BTN_LINESTATE)->ProcessWindowEvent(click);
    CCallSettingDlg *settings = area.CallSettingWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->View().LineItems().empty());
    CHoverButton *state = settings->View().LineItems()[0]->ActionButton();
    ASSERT_TRUE(PumpUntil([&] { return state->IsShownOnScreen(); }));
    EndWhileMenuOpen([&] {
        wxCommandEvent press(wxEVT_BUTTON, state->GetId());
        press.SetEventObject(state);
        state->ProcessWindowEvent(press);
    });
}

TEST_F(EndWithMenuOpenTest, TheTrayIconsMenu)
{
    ASSERT_TRUE(m_tray->IsReady());
    CTrayIconHelper *tray = m_dlg->TrayIcon();
    ASSERT_NE(tray, nullptr) << "no tray icon although a notification area exists";
    EndWhileMenuOpen([&] { EXPECT_TRUE(tray->PopupMenuNow()); });
}

} // namespace
