// The end of the program by SIGTERM while one of its popup menus is open:
// the address book's "가져오기" drop-down, the call settings' line-state
// menu and the tray icon's menu, also when the service's events are handled
// under the menu. The menu closes as Escape would close it, no command runs,
// the main window goes and the run is marked as ended, as the end does with
// a message box open.
#include "CAddressbookMngDlg.h"
#include "CCallSettingDlg.h"
#include "CCallSettingItemDlg.h"
#include "CCallSettingViewDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CTrayIconHelper.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "TrayIconState.h"
#include "fake_notification_area.h"
#include "main_window_fixture.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>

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
        ASSERT_TRUE(wxTheApp->SetSignalHandler(SIGTERM, &OnTerminateSignal));
    }
    void TearDown() override
    {
        wxTheApp->SetSignalHandler(SIGTERM, SIG_DFL);
        MainWindowAutoLoginTest::TearDown();
    }

    // What happens while the menu is open, before the signal: `start` runs
    // once from inside the menu's loop, and the signal comes once `done`
    // says so.
    struct UnderMenu {
        std::function<void()> start;
        std::function<bool()> done;
    };

    // Opens a menu with open (which returns once the menu has closed) and
    // sends SIGTERM to this process while it is open.
    void EndWhileMenuOpen(const std::function<void()> &open, const UnderMenu &under = {})
    {
        const std::string strBefore = LogText();
        bool bSawMenu = false;
        bool bSignalled = false;
        bool bStillOpen = false;
        // Alive while its caller's loop runs: the caller deletes it after.
        wxWeakRef<wxMenu> seen;
        auto started = std::chrono::steady_clock::now();
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            const auto waited = std::chrono::steady_clock::now() - started;
            wxMenu *menu = OpenPopupMenu();
            if (!bSawMenu && menu != nullptr) {
                bSawMenu = true;
                seen = menu;
                started = std::chrono::steady_clock::now();
                if (under.start)
                    under.start();
            } else if (bSawMenu && !bSignalled && (!under.done || under.done())) {
                // The menu's loop runs still, whatever opened above it.
                bSignalled = true;
                started = std::chrono::steady_clock::now();
                ::raise(SIGTERM);
            } else if (waited > 30s && (seen || InnermostModalWindow() != nullptr)) {
                // Still open long after: close it, so that the test fails
                // instead of hanging. A menu whose window has gone is no
                // longer waited for by the toolkit's hide (nor seen to
                // close), so the wait is released here too.
                bStillOpen = true;
                started = std::chrono::steady_clock::now();
                if (InnermostModalWindow() != nullptr) {
                    InnermostModalWindow()->EndModal(wxID_CANCEL);
                } else {
                    DismissPopupMenus();
                    seen->m_popupShown = false;
                }
            }
        });
        poll.Start(20);
        open();
        poll.Stop();
        EXPECT_TRUE(bSawMenu) << "the menu never opened";
        EXPECT_TRUE(bSignalled) << "what happens under the menu never came to an end";
        EXPECT_FALSE(bStillOpen) << "the menu or a box was still open long after "
                                 << (bSignalled ? "the signal" : "the menu opened");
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

    // How often the program has handled the service's report that the
    // notification link is up.
    size_t LinkReportsHandled()
    {
        const std::string strLog = LogText();
        const std::string strLine = "OnEvent_Tellane_Connect() nResult=1";
        size_t count = 0;
        for (size_t at = strLog.find(strLine); at != std::string::npos; at = strLog.find(strLine, at + 1))
            ++count;
        return count;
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

// The service reports the link while the tray icon's menu is open: the
// program handles the report under the menu and shows the icon of the new
// state. The menu must still close as Escape closes it, and the end come.
TEST_F(EndWithMenuOpenTest, TheTrayIconsMenuWhenTheLinkIsReportedUnderIt)
{
    ASSERT_TRUE(m_tray->IsReady());
    CTrayIconHelper *tray = m_dlg->TrayIcon();
    ASSERT_NE(tray, nullptr) << "no tray icon although a notification area exists";
    size_t nReportsBefore = 0;
    int nIconsUnderMenu = 0;
    unsigned nIconUnderMenu = 0;
    EndWhileMenuOpen([&] { EXPECT_TRUE(tray->PopupMenuNow()); },
                     {[&] {
                          nReportsBefore = LinkReportsHandled();
                          Json::Value body(Json::objectValue);
                          body["user"] = hvsim::kDemoUser;
                          body["state"] = kConnectConnected;
                          EXPECT_EQ(m_admin.Admin("link-state", body).status, 200);
                      },
                      [&] {
                          // Handled, and whatever the handling let go of is
                          // gone (the toolkit deletes windows when idle).
                          if (LinkReportsHandled() == nReportsBefore || !wxPendingDelete.IsEmpty())
                              return false;
                          nIconsUnderMenu = tray->GetAddCount();
                          nIconUnderMenu = tray->GetIconId();
                          return true;
                      }});
    EXPECT_GT(LinkReportsHandled(), nReportsBefore);
    EXPECT_EQ(nIconsUnderMenu, 1);
    EXPECT_EQ(nIconUnderMenu, TrayIconForLoginState(true).nIconId) << "not the icon of the logged-in state";
}

// The service ends the login by force while the tray icon's menu is open:
// under the menu the program shows the logged-out icon and its box telling
// so. The end closes the box and the menu, innermost first.
TEST_F(EndWithMenuOpenTest, TheTrayIconsMenuWithTheForcedLogoutsBoxOpenedUnderIt)
{
    ASSERT_TRUE(m_tray->IsReady());
    CTrayIconHelper *tray = m_dlg->TrayIcon();
    ASSERT_NE(tray, nullptr) << "no tray icon although a notification area exists";
    EndWhileMenuOpen([&] { EXPECT_TRUE(tray->PopupMenuNow()); },
                     {[&] {
                          Json::Value body(Json::objectValue);
                          body["user"] = hvsim::kDemoUser;
                          EXPECT_EQ(m_admin.Admin("force-logout", body).status, 200);
                      },
                      [&] { return InnermostModalWindow() != nullptr; }});
}

} // namespace
