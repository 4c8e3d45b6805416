// The main window's ✕ where the desktop has no notification area (a bare X
// server): the window is never hidden with nothing to bring it back; the
// user is asked whether to end the program. With a notification area the ✕
// hides the window behind the tray icon, as before.
#include "CHoverButton.h"
#include "CTrayIconHelper.h"
#include "MainWindowIds.h"
#include "fake_notification_area.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <memory>

namespace {

using namespace main_window_test;

constexpr const char *kEndQuestion = "'HV 누리벨 Plus' 프로그램을 종료하겠습니까?";

class CloseWithoutTrayTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
    }
    // The user's click on the main window's ✕.
    void ClickClose() { ClickOn(*m_dlg->FindWindow(IDC_BTN_CLOSE)); }
};

TEST_F(CloseWithoutTrayTest, TheCloseButtonAsksAndNoKeepsTheWindowShown)
{
    ASSERT_FALSE(CTrayIconHelper::IsAvailable()) << "the test display has no notification area";
    {
        MessageBoxAnswerer answer(MessageBoxAnswerer::Answer::Click, wxID_NO);
        answer.onBox = [&](CMessageBox &box) {
            box.Update();
            SaveWindowScreenshot(m_dlg->GetScreenRect().Union(box.GetScreenRect()),
                                 TestOutputFolder() + "/close_without_tray_question.png");
        };
        ClickClose();
        ASSERT_TRUE(PumpUntil([&] { return !answer.boxes.empty() && InnermostModalWindow() == nullptr; }, 30s));
        EXPECT_EQ(answer.boxes, std::vector<std::string>{kEndQuestion});
    }
    // 아니오: the window stays where the user can reach it.
    ASSERT_TRUE(m_dlg);
    EXPECT_TRUE(m_dlg->IsShown());
    EXPECT_FALSE(m_dlg->IsIconized());
    EXPECT_TRUE(m_dlg->IsLogined());

    // The window manager's close asks the same.
    {
        MessageBoxAnswerer answer(wxID_NO);
        m_dlg->SetFocus();
        ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != nullptr; }, 10s));
        m_dlg->Close(false);
        ASSERT_TRUE(PumpUntil([&] { return !answer.boxes.empty() && InnermostModalWindow() == nullptr; }, 30s));
        EXPECT_EQ(answer.boxes, std::vector<std::string>{kEndQuestion});
    }
    ASSERT_TRUE(m_dlg);
    EXPECT_TRUE(m_dlg->IsShown());
    EXPECT_FALSE(m_dlg->IsIconized());
}

TEST_F(CloseWithoutTrayTest, TheCloseButtonAndYesEndTheProgram)
{
    ASSERT_FALSE(CTrayIconHelper::IsAvailable());
    MessageBoxAnswerer answer(MessageBoxAnswerer::Answer::Click, wxID_YES);
    ClickClose();
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg; }, 30s)) << "the program ends";
    EXPECT_EQ(answer.boxes, std::vector<std::string>{kEndQuestion});
    // As the tray's 종료: the session is logged out on the way.
    EXPECT_NE(LogText().find("CHalvickDlg::OnMenu_Try_Exit()"), std::string::npos);
}

class CloseWithTrayTest : public CloseWithoutTrayTest {
protected:
    void BeforeStart() override
    {
        MainWindowAutoLoginTest::BeforeStart();
        m_tray = std::make_unique<CFakeNotificationArea>();
    }
    std::unique_ptr<CFakeNotificationArea> m_tray;
};

TEST_F(CloseWithTrayTest, TheCloseButtonHidesTheWindowBehindTheTrayIcon)
{
    ASSERT_TRUE(m_tray->IsReady());
    ASSERT_TRUE(CTrayIconHelper::IsAvailable());
    MessageBoxAnswerer answer;
    ClickClose();
    ASSERT_TRUE(PumpUntil([&] { return !m_dlg->IsShown(); }, 30s));
    EXPECT_TRUE(answer.boxes.empty()) << "no question where the tray icon brings the window back";
    EXPECT_TRUE(m_dlg->IsLogined());
}

} // namespace
