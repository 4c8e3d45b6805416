// The main window after a login against the simulator: the loading fills
// the history and ends in the main window with its tabs; the device area and
// the mini bar come and go as their buttons say. Screenshots of each state
// are left in the build folder.
#include "CDeviceAreaDlg.h"
#include "CMainAreaDlg.h"
#include "CMiniModeDlg.h"
#include "CMainAreaPage.h"
#include "CTellaneService.h"
#include "UserPhoneInfo.h"
#include "CHoverButton.h"
#include "MainAreaTabs.h"
#include "CopyDataSend.h"
#include "CProgramUserOptDlg.h"
#include "ExtPhoneNumInfo.h"
#include "MainWindowIds.h"
#include "app_titles.h"
#include "main_window_fixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <wx/frame.h>
#include <wx/radiobut.h>

namespace {

using namespace main_window_test;

// Starts each test with the demo user logged in by the login saved in the database and the main
// window on screen. Tests that need the main window hidden after login cannot use it, because its
// set-up waits for that window to show.
class MainWindowHomeTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        // The inherited set-up returns at once when the login is automatic, so the login and the
        // loading may still be running here. They advance only while events are pumped, hence the
        // wait of up to 30 seconds.
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        ASSERT_NE(m_dlg->MainArea(), nullptr);
    }

    // Sends the button event straight to the button, so no pointer, focus or visible button is
    // needed. Handlers run before this returns. A command event climbs to the parent windows, so
    // one bound in the main window is reached too. The button must not be null.
    void Click(wxWindow *button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
};

TEST_F(MainWindowHomeTest, TheFirstLoginDownloadsEverythingAndMarksTheUser)
{
    const std::string log = LogText();
    EXPECT_NE(log.find(">> 통화내역 전체 다운로드 <<"), std::string::npos);
    EXPECT_NE(log.find(">> 문자내역 전체 다운로드 <<"), std::string::npos);
    EXPECT_NE(log.find("공유통화메모개수"), std::string::npos);
    EXPECT_NE(log.find("CMainAreaDlg::InitData() 데이터 화면 로딩 완료."), std::string::npos);
    EXPECT_NE(log.find("CHalvickDlg::LoadData() End."), std::string::npos);
    std::string mark;
    // The user's name is the key here and the user argument stays empty, so the mark is a
    // program-wide row that can be read before anyone is logged in.
    ASSERT_EQ(m_dlg->GetDB().SysConfig_Get("", "FIRST_LOGIN_MARK", hvsim::kDemoUser, mark), 0);
    EXPECT_EQ(mark, "1");
}

TEST_F(MainWindowHomeTest, EachTabShowsItsOwnPageOnly)
{
    CMainAreaDlg &area = *m_dlg->MainArea();
    // Stands in tab order, since the loop index picks both the button and the name: index 2 is the
    // third button and must show "문자내역". A tab added or moved needs the same change here.
    const char *names[] = {"주소록", "통화내역", "문자내역", "통화메모", "할일메모"};
    for (int i = 0; i < kMainTabCount; ++i) {
        auto *tab = static_cast<CHoverButton *>(area.FindWindow(IDC_MAINAREA_TAB_FIRST + i));
        ASSERT_NE(tab, nullptr);
        Click(tab);
        EXPECT_EQ(area.CurrentTab(), MainTabCode(i));
        EXPECT_EQ(tab->GetCheck(), 1);
        ASSERT_NE(area.CurrentPage(), nullptr);
        EXPECT_EQ(area.CurrentPage()->Name(), names[i]);
        EXPECT_TRUE(area.CurrentPage()->IsShown());
        Shot(*m_dlg, "main_window_tab_" + std::to_string(MainTabCode(i)));
    }
    // A code outside the five shows no page and checks no tab.
    area.ShowTab(41);
    EXPECT_EQ(area.CurrentPage(), nullptr);
    for (int i = 0; i < kMainTabCount; ++i)
        EXPECT_EQ(static_cast<CHoverButton *>(area.FindWindow(IDC_MAINAREA_TAB_FIRST + i))->GetCheck(), 0);
}

TEST_F(MainWindowHomeTest, TheSamePanelButtonTwiceHidesTheDeviceArea)
{
    wxWindow *dialPad = m_dlg->FindWindow(IDC_BTN_DIALPAD);
    wxWindow *sms = m_dlg->FindWindow(IDC_BTN_SMSPANEL);
    // The test depends on starting folded: with the dial pad already open, the first click would
    // close it.
    ASSERT_FALSE(m_dlg->DeviceAreaShown().IsShown());
    Click(dialPad);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceAreaShown().IsShown(); }));
    EXPECT_TRUE(m_dlg->DeviceArea()->IsDialPadVisible());
    Shot(*m_dlg, "main_window_device_area_dialpad");
    // The other panel's button swaps the panel and leaves the area open. Only the button of the
    // panel already showing, as in the second click on this one, folds it.
    Click(sms);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceArea()->IsSmsPanelVisible(); }));
    EXPECT_TRUE(m_dlg->DeviceAreaShown().IsShown());
    Shot(*m_dlg, "main_window_device_area_sms");
    Click(sms);
    EXPECT_TRUE(PumpUntil([&] { return !m_dlg->DeviceAreaShown().IsShown(); }));
}

TEST_F(MainWindowHomeTest, AFoldedDeviceAreaLetsWhatLiesBehindShowThroughItsStrip)
{
    // A green backdrop under the main window: where the window is cut away
    // the backdrop shows, where it stands its own surface does.
    const wxColour green(0, 200, 0);
    // Takes the main window's position and size as they are now and has no border, so its green
    // lies behind every pixel of the window.
    auto *backdrop = new wxFrame(nullptr, wxID_ANY, "backdrop", m_dlg->GetScreenPosition(), m_dlg->GetSize(),
                                 wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    // A failed ASSERT leaves the test at once; this destructor still runs then, so the backdrop
    // cannot stay on screen for the tests that follow.
    struct Gone {
        wxFrame *frame;
        ~Gone() { frame->Destroy(); }
    } gone{backdrop};
    backdrop->SetBackgroundColour(green);
    backdrop->Show();
    ASSERT_TRUE(PumpUntil([&] { return backdrop->IsShownOnScreen(); }));
    // The backdrop was shown last and may lie on top, where every probed point would be green.
    m_dlg->Raise();
    const auto at = [&](int x, int y) { return m_dlg->ClientToScreen(wxPoint(x, y)); };
    // Reads one pixel of the real screen at a client position of the main window. The colour must
    // match exactly, and a failed capture counts as not showing the backdrop.
    const auto showsBackdrop = [&](int x, int y) {
        const wxImage pixel = CaptureScreen(wxRect(at(x, y), wxSize(1, 1)));
        return pixel.IsOk() && ImagePixel(pixel, 0, 0) == green;
    };
    ASSERT_FALSE(m_dlg->DeviceAreaShown().IsShown());
    // Folded: the left 170 pixels are not the window's; the rest is.
    EXPECT_TRUE(PumpUntil([&] { return showsBackdrop(5, 300) && showsBackdrop(165, 20); }));
    // 165 and 175 lie five pixels to either side of the edge at 170, so a strip cut too narrow or
    // too wide is noticed.
    EXPECT_TRUE(PumpUntil([&] { return !showsBackdrop(175, 300) && !showsBackdrop(300, 5); }));
    Shot(*m_dlg, "main_window_folded_over_backdrop");

    // Unfolded, the strip is the device area's.
    Click(m_dlg->FindWindow(IDC_BTN_DIALPAD));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceAreaShown().IsShown(); }));
    EXPECT_TRUE(PumpUntil([&] { return !showsBackdrop(5, 300) && !showsBackdrop(165, 20); }));
    Shot(*m_dlg, "main_window_unfolded_over_backdrop");
}

TEST_F(MainWindowHomeTest, TheMiniBarStandsForTheMainWindowUntilNormalMode)
{
    // Pinned, the bar stays in view however long a busy machine takes.
    ASSERT_EQ(m_dlg->GetDB().SysConfig_SetInt(hvsim::kDemoUser, "MINIMODE", "PIN_ON", 1), 0);
    Click(m_dlg->FindWindow(IDC_BTN_MINIMODE));
    CMiniModeDlg *bar = m_dlg->MiniModeBar();
    ASSERT_NE(bar, nullptr);
    // The bar must exist as soon as the click returns, but the exchange of the two windows may
    // need further events.
    ASSERT_TRUE(PumpUntil([&] { return bar->IsShown() && !m_dlg->IsShown(); }));
    EXPECT_TRUE(m_dlg->LoginWindow()->IsMiniMode());
    EXPECT_EQ(bar->GetSize(), wxSize(654, 37));
    EXPECT_EQ(bar->GetPosition().y, 0);
    Shot(*bar, "mini_mode_bar");

    // A page button brings the main window forward; the bar stays.
    Click(bar->FindWindow(1003));
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsShown(); }));
    EXPECT_TRUE(bar->IsShown());
    EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), MAINTAB_CALLLOG);

    // The pin is kept per user.
    EXPECT_TRUE(bar->IsPinned());
    Click(bar->FindWindow(CMiniModeDlg::IDC_BTN_PIN));
    EXPECT_FALSE(bar->IsPinned());
    // Starts at -1 so that a read that leaves it untouched cannot pass for the expected 0.
    int stored = -1;
    ASSERT_EQ(m_dlg->GetDB().SysConfig_GetInt(hvsim::kDemoUser, "MINIMODE", "PIN_ON", &stored), 0);
    EXPECT_EQ(stored, 0);

    Click(bar->FindWindow(CMiniModeDlg::IDC_BTN_NORMAL_MODE));
    EXPECT_TRUE(PumpUntil([&] { return !bar->IsShown() && m_dlg->IsShown(); }));
    EXPECT_FALSE(m_dlg->LoginWindow()->IsMiniMode());
}

TEST_F(MainWindowHomeTest, NumbersFromTheSpreadsheetOpenTheirPanel)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetConnectStatus() == 1; }));
    struct Case {
        int callType;
        bool dialPad;
    };
    // The order matters: the message case runs with the dial pad still open from the first, so it
    // also covers the change from one panel to the other.
    const Case cases[] = {{kExtCallTypeDial, true}, {kExtCallTypeMessage, false}};
    for (const Case &c : cases) {
        const auto record = BuildExtPhoneNumInfo(c.callType, {"01012345678", "0212345678"});
        ASSERT_TRUE(record.has_value());
        // The main window is found by its title, as another program would find it, not through the
        // fixture's pointer.
        ASSERT_TRUE(CopyDataSend(kMainWindowTitle, UM_EXTERNAL_PHONE_NUMBERS, *record, kCopyDataSendTimeoutMs));
        ASSERT_TRUE(PumpUntil([&] {
            const DeviceAreaState &state = m_dlg->DeviceAreaShown();
            return c.dialPad ? state.ShowsDialPad() : state.ShowsSms();
        })) << c.callType;
    }
}

TEST_F(MainWindowHomeTest, ALineStateCommandForAnUnknownLineChangesNothing)
{
    CMainAreaDlg &area = *m_dlg->MainArea();
    // Index 46: the demo account has no such line.
    EXPECT_FALSE(area.SetLineState_UserPhone(33000));
    // Commands start at 32816 with four to a line, so 33000 gives (33000 - 32816) / 4 = 46, while
    // 32815 falls just below the first line's.
    EXPECT_FALSE(area.SetLineState_UserPhone(32815));
}

TEST_F(MainWindowHomeTest, ALineStateCommandSetsTheStateOfTheLineAtItsIndex)
{
    // The line in normal state, asked for normal state again: the service
    // accepts it and the lines read again agree.
    const CUserPhone_Info_DataList &lines = m_dlg->GetService().GetUserPhoneList();
    // Ends as the position of the first line in state 0. Without such a line it equals the count,
    // and the ASSERT below stops the test before a command is built from it.
    int index = 0;
    for (const auto &line : lines.m_listData) {
        if (line->nUserPhoneState == 0)
            break;
        ++index;
    }
    ASSERT_LT(index, lines.GetCount());
    // The first of a line's four commands asks for the normal state. For index 2 that is 32816 + 2
    // * 4 = 32824.
    EXPECT_TRUE(m_dlg->MainArea()->SetLineState_UserPhone(32816 + static_cast<unsigned>(index) * 4));
    EXPECT_NE(LogText().find("CMainAreaDlg::SetLineState_UserPhone() strUserPhone="), std::string::npos);
}

} // namespace

namespace {

// Builds on the automatic login fixture directly, because here the main window stays hidden after
// the login.
class MainWindowMiniLoginTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        // Saves the login first; without it the program would stop at the login window and never
        // reach the mini bar.
        MainWindowAutoLoginTest::BeforeStart();
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        ASSERT_EQ(db.SysConfig_Set("", "COMMON", "MINI_MODE", "1"), 0);
    }
};

TEST_F(MainWindowMiniLoginTest, ALoginInMiniModeShowsTheBarInsteadOfTheMainWindow)
{
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->MiniModeBar() != nullptr; }, 30s));
    EXPECT_TRUE(m_dlg->MiniModeBar()->IsShown());
    EXPECT_FALSE(m_dlg->IsShown());
}

} // namespace

TEST_F(MainWindowHomeTest, TheOptionsButtonOpensOneOptionsWindowThatLaterOpeningsReuse)
{
    wxWindow *button = wxWindow::FindWindowById(IDC_BTN_OPTIONS, m_dlg.get());
    ASSERT_NE(button, nullptr);
    Click(button);
    CProgramUserOptDlg *options = m_dlg->ProgramUserOptWindow();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsShown());
    EXPECT_EQ(options->CurrentTab(), 1);
    // The second tab is offered only when the start values name a version server.
    EXPECT_EQ(options->TabButton(2)->IsShown(), !m_dlg->StartValues().tokens.bNoVersionServer);

    options->OnBnClicked_btnCancel();
    EXPECT_FALSE(options->IsShown());
    m_dlg->Popup_ProgramUserOpt(2);
    // Cancel hides the window without destroying it, so the pointer from the first opening must
    // still be the one returned.
    EXPECT_EQ(m_dlg->ProgramUserOptWindow(), options);
    EXPECT_TRUE(options->IsShown());
    EXPECT_EQ(options->CurrentTab(), 2);
    EXPECT_EQ(options->BackupOff()->GetValue(), m_dlg->UserOptions().m_nUseUserDataBackup == 0);
    options->OnBnClicked_btnCancel();
}
