// The call-history page's recording sync switch follows the account that
// logged in, from one login to the next in one run: an account whose service
// does not synchronise its recordings by itself (AUTH/RECORD_SYNC "false")
// gets the page's notice and its 수동 동기화 button, which opens the manual
// sync window over the main area; the account logged in after it gets
// neither again.
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CMainAreaDlg.h"
#include "CRecordSyncSelfDlg.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainWindowIds.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

namespace {

using namespace main_window_test;

constexpr char kSyncUser[] = "sync01";
constexpr char kSyncPassword[] = "sync1234!";
// The notice box's fill, beside its first line.
const wxColour kNoticeFill(244, 216, 211);

class RecordSyncSwitchTest : public MainWindowLoginTest {
protected:
    void SetUp() override
    {
        MainWindowLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        Json::Value env(Json::arrayValue);
        env[0]["section"] = "AUTH";
        env[0]["key"] = "RECORD_SYNC";
        env[0]["value"] = "false";
        Json::Value lines(Json::arrayValue);
        lines[0]["strUserPhone"] = "0212340000";
        lines[0]["strHVPhone"] = "07040000001";
        lines[0]["nRecordSvcType"] = 2000;
        lines[0]["nRecordPermission"] = 2;
        Json::Value body(Json::objectValue);
        body["user"] = kSyncUser;
        body["password"] = kSyncPassword;
        body["env"] = env;
        body["lines"] = lines;
        const hvsim_test::Answer a = m_admin.Admin("add-account", body);
        ASSERT_EQ(a.status, 200) << a.body;
    }

    // Logged in through the login window, the main window at the screen's
    // corner at its smallest, the call history shown by its tab; null when
    // any of it did not come.
    CCallLogViewDlg *LogInAndShowCallHistory(const std::string &user, const std::string &password)
    {
        LogIn(user, password);
        if (!PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s))
            return nullptr;
        m_dlg->SetSize(0, 0, 637, 610);
        if (!PumpUntil([&] { return m_dlg->GetScreenRect() == wxRect(0, 0, 637, 610); }))
            return nullptr;
        CMainAreaDlg &area = *m_dlg->MainArea();
        ClickOn(*area.FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_CALLLOG)));
        if (!PumpUntil([&] {
                return area.CurrentTab() == MAINTAB_CALLLOG && FindCallLogPage() != nullptr &&
                       FindCallLogPage()->IsShownOnScreen();
            }))
            return nullptr;
        return &FindCallLogPage()->View();
    }
    void LogOut()
    {
        MessageBoxAnswerer yes(MessageBoxAnswerer::Answer::Click, wxID_YES);
        ClickOn(*m_dlg->FindWindow(IDC_BTN_LOGOUT));
        ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsLogined() && Login().IsShownOnScreen(); }, 30s));
    }
    static wxWindow *SyncButton(CCallLogViewDlg &view)
    {
        wxWindow *button = view.FindWindow(wxString::FromUTF8("수동 동기화"));
        return button != nullptr && button->IsShown() ? button : nullptr;
    }
    static bool NoticeShows(CCallLogViewDlg &view)
    {
        const wxImage pixel = CaptureScreen(wxRect(view.ClientToScreen(wxPoint(10, 64)), wxSize(1, 1)));
        return pixel.IsOk() && ImagePixel(pixel, 0, 0) == kNoticeFill;
    }
    // The page as an account with automatic sync has it: no notice, no button.
    void ExpectAutomatic(CCallLogViewDlg &view, const std::string &shot)
    {
        EXPECT_EQ(SyncButton(view), nullptr);
        EXPECT_TRUE(PumpUntil([&] { return !NoticeShows(view); }, 10s)) << "the notice stays";
        Shot(*m_dlg, shot);
    }
    void ExpectManual(CCallLogViewDlg &view, const std::string &shot)
    {
        EXPECT_NE(SyncButton(view), nullptr);
        EXPECT_TRUE(PumpUntil([&] { return NoticeShows(view); }, 10s)) << "no notice";
        Shot(*m_dlg, shot);
    }
};

// The page is made at the first login and loaded again at each later one:
// it shows what the account of each login has, off to on and on to off.
TEST_F(RecordSyncSwitchTest, TheSwitchFollowsTheAccountAtEveryLoginOfTheRun)
{
    CCallLogViewDlg *view = LogInAndShowCallHistory(kSyncUser, kSyncPassword);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(LogText().find("RECORD_SYNC 자동동기화=0"), std::string::npos);
    ExpectManual(*view, "record_sync_switch_manual_account");

    // Its button opens the manual sync window 30 pixels right of and 120
    // below the main area's corner, where the options window opens.
    wxWindow *button = SyncButton(*view);
    ASSERT_NE(button, nullptr);
    ClickOn(*button);
    ASSERT_TRUE(PumpUntil([&] {
        CRecordSyncSelfDlg *dlg = view->RecordSyncWindow();
        return dlg != nullptr && dlg->IsShownOnScreen();
    }));
    CRecordSyncSelfDlg &sync = *view->RecordSyncWindow();
    const wxRect placed = sync.GetScreenRect();
    EXPECT_EQ(placed, wxRect(245, 144, 360, 280)) << placed.x << "," << placed.y;
    EXPECT_EQ(placed.GetPosition(), m_dlg->GetMainAreaPos(360, 320) + wxPoint(30, 120));
    PumpUntil([] { return false; }, 300ms); // let it paint
    EXPECT_TRUE(SaveWindowScreenshot(m_dlg->GetScreenRect().Union(sync.GetScreenRect()),
                                     TestOutputFolder() + "/record_sync_window_over_main_area.png"));
    ASSERT_NO_FATAL_FAILURE(LogOut());
    EXPECT_EQ(view->RecordSyncWindow(), nullptr) << "the logout closes it";

    view = LogInAndShowCallHistory(hvsim::kDemoUser, hvsim::kDemoPassword);
    ASSERT_NE(view, nullptr);
    ExpectAutomatic(*view, "record_sync_switch_automatic_account");
    ASSERT_NO_FATAL_FAILURE(LogOut());

    view = LogInAndShowCallHistory(kSyncUser, kSyncPassword);
    ASSERT_NE(view, nullptr);
    ExpectManual(*view, "record_sync_switch_manual_account_again");
}

} // namespace
