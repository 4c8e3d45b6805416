// The pages with a 새로고침 button count its first press from the making of
// the main area, at the program's start, though a page itself is made only
// when its tab is first shown: a page opened long after the start refreshes
// at its first press, and a second press within three seconds is refused.
// The area's clock runs ahead of the steady clock, as a page opened a minute
// after the start would find it, without the test waiting that minute.
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "MainWindowIds.h"
#include "addressbook_page_fixture.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <functional>

namespace {

using namespace main_window_test;

// The shown picture button of a window whose tip or name is the text.
CHoverButton *ShownButtonNamed(wxWindow &root, const std::string &text)
{
    if (!root.IsShownOnScreen())
        return nullptr;
    if (auto *button = dynamic_cast<CHoverButton *>(&root);
        button && (button->GetToolTipTextUtf8() == text || button->GetName().utf8_string() == text))
        return button;
    for (wxWindow *child : root.GetChildren())
        if (CHoverButton *found = ShownButtonNamed(*child, text))
            return found;
    return nullptr;
}

class FirstRefreshTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PumpUntil(
            [&] { return m_dlg->IsLogined() && m_dlg->IsShown() && !m_dlg->GetService().IsSessionLoading(); }, 60s));
        m_dlg->MainArea()->SetRefreshClock([this] { return m_now; });
    }
    // The tab's button, then the page's 새로고침, each clicked as the user
    // clicks them.
    CMainAreaPage *OpenTab(int nTabIndex)
    {
        wxWindow *tab = m_dlg->MainArea()->FindWindow(IDC_MAINAREA_TAB_FIRST + nTabIndex);
        auto *button = dynamic_cast<CHoverButton *>(tab);
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        ClickPictureButton(*button);
        PumpUntil([&] {
            CMainAreaPage *page = m_dlg->MainArea()->MadePage(nTabIndex);
            return page && page->IsShownOnScreen();
        });
        return m_dlg->MainArea()->MadePage(nTabIndex);
    }
    void ClickRefresh(CMainAreaPage &page)
    {
        CHoverButton *refresh = ShownButtonNamed(page, "새로고침");
        ASSERT_NE(refresh, nullptr) << page.Name();
        ClickPictureButton(*refresh);
    }

    CRefreshGate::TimePoint m_now = std::chrono::steady_clock::now();
};

TEST_F(FirstRefreshTest, APageOpenedLongAfterTheStartRefreshesAtOnceAndRefusesASecondPressWithinThreeSeconds)
{
    struct Case {
        int nTabIndex;
        // A line each refresh writes.
        const char *ran;
        const char *refused;
    };
    const Case cases[] = {
        {1, "CHalvickDlg::Download_CallLogAll() nCallKind=1", "통화내역 '새로고침'을 잠시 후에 하십시오."},
        {2, "CHalvickDlg::Download_SmsLogAll() nSmsKind=1", "문자내역 '새로고침'을 잠시 후에 하십시오."},
        {3, "CCallMemoViewDlg::InitData() start.", "통화메모내역 '새로고침'을 잠시 후에 하십시오."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refused);
        ASSERT_EQ(m_dlg->MainArea()->MadePage(c.nTabIndex), nullptr) << "made before its tab was shown";
        // A minute after the start the user opens the tab, made now, and
        // presses 새로고침 at once.
        m_now = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        CMainAreaPage *page = OpenTab(c.nTabIndex);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->IsShownOnScreen());
        MessageBoxAnswerer boxes(wxID_NO);
        const size_t nRanBefore = LogCount(c.ran);
        ClickRefresh(*page);
        ASSERT_TRUE(PumpUntil([&] { return LogCount(c.ran) > nRanBefore || !boxes.boxes.empty(); }, 30s));
        ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes.front();
        EXPECT_GT(LogCount(c.ran), nRanBefore) << "the refresh did not run";
        Shot(*m_dlg, "first_refresh_" + page->Name());

        // A second press a second later is refused, and refreshes nothing.
        m_now += std::chrono::seconds(1);
        const size_t nRanFirst = LogCount(c.ran);
        ClickRefresh(*page);
        ASSERT_TRUE(PumpUntil([&] { return !boxes.boxes.empty(); }, 30s)) << "the second press was not refused";
        EXPECT_EQ(boxes.boxes, std::vector<std::string>{c.refused});
        EXPECT_EQ(LogCount(c.ran), nRanFirst);
    }
}

} // namespace
