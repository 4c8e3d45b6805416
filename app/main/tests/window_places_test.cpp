// Where windows opened over the main window come up on the screen, opened
// as the user opens them: 내문자 from a conversation window at the top of
// the screen stays inside the work area, and the click-to-call announcement
// comes up in the middle of the screen wherever the main window stands.
#include "CCtcAnnounceDlg.h"
#include "CMyLmsMsgDlg.h"
#include "CSmsChatDlg.h"
#include "cid_popup_fixture.h"

#include <wx/display.h>

namespace {

using namespace cid_popup_test;

// The shots the user looks at, kept beside the test's own output.
std::string ShotPath(const std::string &name)
{
    return TestOutputFolder() + "/" + name + ".png";
}

class WindowPlacesTest : public CidPopupSettledTest {
protected:
    static wxRect WorkArea() { return wxDisplay(0u).GetClientArea(); }
    static wxRect Screen() { return wxDisplay(0u).GetGeometry(); }
};

TEST_F(WindowPlacesTest, SavedMessagesFromAConversationAtTheTopOfTheScreenStayInsideTheWorkArea)
{
    const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "내일 오전 방문 가능할까요?"}});
    CSmsLogTbData stored;
    ASSERT_TRUE(PumpUntil([&] {
        return m_dlg->GetDB().SmsLog_Get(std::stoll(id), stored) == 0 && stored.m_llSmsLogNo == std::stoll(id);
    }));
    m_dlg->OpenSmsChatOfMessage(std::stoll(id));
    CSmsChatDlg *chat = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (chat = m_dlg->SmsChatWindow()) && chat->IsShownOnScreen(); }));
    // The conversation high on the screen: 내문자 opens 100 pixels above it.
    const wxRect work = WorkArea();
    const wxPoint high(work.x + 40, work.y + 50);
    chat->Move(high);
    ASSERT_TRUE(PumpUntil([&] { return chat->GetScreenPosition() == high; }));
    ClickOn(*chat->FindWindow(CSmsChatDlg::IDC_MYLMSMSG));
    CMyLmsMsgDlg *saved = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (saved = ShownWindow<CMyLmsMsgDlg>()) && saved->IsShownOnScreen(); }));
    const wxRect at = saved->GetScreenRect();
    EXPECT_TRUE(work.Contains(at)) << at.x << "," << at.y << " " << at.width << "x" << at.height;
    EXPECT_EQ(at.GetSize(), wxSize(496, 724));
    PumpUntil([] { return false; }, 300ms);
    EXPECT_TRUE(SaveWindowScreenshot(Screen(), ShotPath("keys-saved-messages")));
    saved->Hide();
    chat->OnBnClicked_btnClose();
}

TEST_F(WindowPlacesTest, TheClickToCallAnnouncementComesUpInTheMiddleOfTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(UsePopupClass(1));
    // The main window in a corner, away from the middle of the screen.
    const wxRect work = WorkArea();
    m_dlg->Move(work.GetPosition());
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetScreenPosition() == work.GetPosition(); }));
    ASSERT_EQ(m_dlg->GetService().ClickToCall().CallStart(kOwnLine, kPeer), 0);
    CCtcAnnounceDlg *announce = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (announce = ShownWindow<CCtcAnnounceDlg>()) && announce->IsShownOnScreen(); },
                          kWebWait));
    const wxRect at = announce->GetScreenRect();
    const wxPoint middle(at.x + at.width / 2, at.y + at.height / 2);
    const wxPoint screenMiddle(work.x + work.width / 2, work.y + work.height / 2);
    EXPECT_LE(std::abs(middle.x - screenMiddle.x), 1) << middle.x << " for " << screenMiddle.x;
    EXPECT_LE(std::abs(middle.y - screenMiddle.y), 1) << middle.y << " for " << screenMiddle.y;
    PumpUntil([] { return false; }, 300ms);
    EXPECT_TRUE(SaveWindowScreenshot(Screen(), ShotPath("keys-announcement")));
    announce->Hide();
}

} // namespace
