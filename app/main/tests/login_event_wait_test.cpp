// The main window against the simulator: a login whose Login event the
// service withholds hands the windows back after the wait, with a notice in
// the login window; the operator control's stand-in shows its own windows for
// what the program leaves unsaid (a refused login, sign-up, password recovery,
// line subscription).
#include "CCidManagerDlg.h"
#include "CHalvickDlg.h"
#include "CQDBManager.h"
#include "CLoginDlg.h"
#include "CProgressDlg.h"
#include "CTellaneNoticeDlg.h"
#include "DemoSeed.h"
#include "Q_Edit.h"
#include "Registry.h"
#include "SavedLogin.h"
#include "SavedPassword.h"
#include "ScreenCapture.h"
#include "ServiceSettings.h"
#include "SimTestServer.h"
#include "StartValues.h"
#include "UserDataFolder.h"
#include "daily_log.h"
#include "delivered_files.h"
#include "main_gui_test_support.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <wx/stattext.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using namespace main_window_test;

// The shown windows of the control's stand-in, by title.
CTellaneNoticeDlg *ShownNotice(const std::string &title)
{
    for (wxWindow *w : wxTopLevelWindows)
        if (auto *dlg = dynamic_cast<CTellaneNoticeDlg *>(w);
            dlg && dlg->IsShown() && !dlg->IsBeingDeleted() && dlg->GetTitle().utf8_string() == title)
            return dlg;
    return nullptr;
}

std::string NoticeBody(CTellaneNoticeDlg &dlg)
{
    return static_cast<wxStaticText *>(dlg.FindWindow(CTellaneNoticeDlg::IDC_BODY))->GetLabel().utf8_string();
}

// Whether the display shows the control's window (its white face) rather
// than what lies under it: mapping and painting follow Show a moment later.
bool ControlWindowOnScreen(const wxWindow &window)
{
    const wxImage pixel = CaptureScreen(wxRect(window.GetScreenPosition() + wxPoint(4, 4), wxSize(1, 1)));
    return pixel.IsOk() && ImagePixel(pixel, 0, 0) == *wxWHITE;
}

TEST_F(MainWindowLoginTest, AnUnconfirmedLoginGivesTheWindowsBackWithANotice)
{
    ASSERT_EQ(Admin("withhold-login-event", true), 200);
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);

    // Accepted: the progress window runs and locks the login window (the
    // main window stays hidden until a login completes).
    CProgressDlg &progress = *m_dlg->ProgressWindow();
    ASSERT_TRUE(progress.IsRunning());
    EXPECT_FALSE(Login().IsEnabled());

    ASSERT_TRUE(PumpUntil([&] { return !progress.IsRunning() && Login().IsShown(); }, 20s));
    EXPECT_FALSE(m_dlg->IsShown());
    EXPECT_TRUE(Login().IsEnabled());
    EXPECT_TRUE(Login().FindWindow(CLoginDlg::IDC_BTN_LOGIN)->IsEnabled());
    EXPECT_EQ(Login().GetNotice(), "서버 응답이 없어 로그인하지 못했습니다. 다시 로그인해 주십시오.");
    // The typed password is back for the next attempt (the answer to the
    // program's own logout may show the window first).
    EXPECT_TRUE(PumpUntil([&] { return Box(CLoginDlg::IDC_EDIT_PASSWORD).GetText() == hvsim::kDemoPassword; }, 5s));
    EXPECT_FALSE(m_dlg->IsLogined());
    Shot(Login(), "login_window_unconfirmed_login");
}

TEST_F(MainWindowLoginTest, TheControlShowsWhatTheProgramLeavesUnsaid)
{
    LogIn(hvsim::kDemoUser, "wrong-password");
    CTellaneNoticeDlg *refusal = ShownNotice("누리벨 로그인 안내");
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(NoticeBody(*refusal), "비밀번호가 맞지 않습니다.\n5회 연속 틀리면 로그인이 제한됩니다.");
    // The login window comes back after the call, and the control's box
    // stays above it.
    ASSERT_TRUE(PumpUntil([&] { return Login().IsShown(); }));
    EXPECT_TRUE(PumpUntil([&] { return ControlWindowOnScreen(*refusal); }));
    Shot(*refusal, "tellane_login_refusal");
    EXPECT_FALSE(m_dlg->ProgressWindow()->IsRunning());

    const struct {
        int button;
        const char *title;
        const char *shot;
    } windows[] = {
        {CLoginDlg::IDC_BTN_JOIN, "회원 가입", "tellane_user_join"},
        {CLoginDlg::IDC_BTN_FIND_PASSWORD, "비밀번호 찾기", "tellane_find_password"},
        {CLoginDlg::IDC_BTN_LINE_JOIN, "회선청약", "tellane_line_join"},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.title);
        Press(w.button);
        CTellaneNoticeDlg *dlg = ShownNotice(w.title);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return ControlWindowOnScreen(*dlg); }));
        Shot(*dlg, w.shot);
        // Asked again, the open window comes to the front instead of a second.
        Press(w.button);
        int count = 0;
        for (wxWindow *top : wxTopLevelWindows)
            if (auto *tlw = dynamic_cast<wxTopLevelWindow *>(top); tlw && tlw->IsShown())
                count += tlw->GetTitle().utf8_string() == w.title ? 1 : 0;
        EXPECT_EQ(count, 1);
        dlg->Close(true);
        EXPECT_TRUE(PumpUntil([&] { return ShownNotice(w.title) == nullptr; }, 5s));
    }
}

// With a saved password the login window stays hidden and logs in by itself
// at once: what that login needs may not wait for the window's first paint.
TEST_F(MainWindowAutoLoginTest, TheSavedLoginFindsTheProgressWindowAndEndsInTheMainWindow)
{
    ASSERT_TRUE(Login().IsAutoLogin());
    EXPECT_NE(m_dlg->ProgressWindow(), nullptr) << "made before the automatic login starts";
    // The loading after the login asks the servers for the user's data; a
    // busy machine takes a while.
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    // The main window shows while the loading runs inside the login request;
    // the login window goes once that request returns.
    EXPECT_TRUE(PumpUntil([&] { return !Login().IsShown(); }, 30s));
}

} // namespace

TEST_F(MainWindowLoginTest, ThePopupManagerComesWithTheDatabaseAndTheLogoutResetClosesItsPopups)
{
    CCidManagerDlg *manager = m_dlg->CidManager();
    ASSERT_NE(manager, nullptr);
    manager->RecvCid_Call(1, "01011112222", "0212345678", 7, "2024-05-01 10:20:30", 201, 0, "", "", "", 0, "", false);
    ASSERT_EQ(manager->Core().GetCount(), 1);
    m_dlg->Logout_ResetUserState();
    EXPECT_EQ(manager->Core().GetCount(), 0);
}
