// The main area's list pages are made when first needed: after the login
// only the address book, which shows, exists; a tab shows its page at once,
// loaded from the database; what reaches a page before it was ever shown (a
// call arriving, a recording's state, a search from a caller popup) leaves
// the page as it would have been had it been open all along. The compose
// panel of the device strip likewise.
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoMngDlg.h"
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "CSmsLogMngDlg.h"
#include "CSmsDeviceDlg.h"
#include "CSmsLogViewDlg.h"
#include "CTodoMemoMngDlg.h"
#include "MainAreaTabs.h"
#include "CMainSmsDeviceHost.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainSmsLogPage.h"
#include "MainWindowIds.h"
#include "call_log_rows.h"
#include "cid_popup_fixture.h"

namespace {

using namespace cid_popup_test;

class MainAreaPagesTest : public CidPopupTest {
protected:
    CMainAreaDlg &Area() { return *m_dlg->MainArea(); }

    void ClickTab(int nTabIndex)
    {
        wxWindow *tab = Area().FindWindow(IDC_MAINAREA_TAB_FIRST + nTabIndex);
        ASSERT_NE(tab, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, tab->GetId());
        click.SetEventObject(tab);
        tab->ProcessWindowEvent(click);
    }

    bool CallShown(CCallLogMngDlg &page, const std::string &id)
    {
        CCallLogRowSource &rows = page.View().Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i)->m_llCallLogNo == std::stoll(id))
                return true;
        return false;
    }
};

TEST_F(MainAreaPagesTest, ATabShowsItsPageLoadedTheFirstTimeAndTheSamePageAfter)
{
    // Only the page the login shows is made.
    ASSERT_NE(Area().MadePage(0), nullptr);
    EXPECT_TRUE(Area().MadePage(0)->IsShown());
    for (int i = 1; i < kMainTabCount; ++i)
        EXPECT_EQ(Area().MadePage(i), nullptr) << i;
    EXPECT_EQ(FindCallLogPage(), nullptr);
    EXPECT_EQ(FindSmsLogPage(), nullptr);
    EXPECT_EQ(FindCallMemoPage(), nullptr);
    EXPECT_EQ(FindTodoMemoPage(), nullptr);

    // A call and a message arrive while their pages do not exist.
    Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}});
    Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "안녕하세요"}});
    ASSERT_TRUE(PumpUntil([&] {
        int nCalls = 0;
        int nMessages = 0;
        return m_dlg->GetDB().CallLog_GetCount(nCalls) == 0 && nCalls > 0 &&
               m_dlg->GetDB().SmsLog_GetCount(nMessages) == 0 && nMessages > 0;
    }, 20s));
    for (int i = 1; i < kMainTabCount; ++i)
        EXPECT_EQ(Area().MadePage(i), nullptr) << i;

    struct Case {
        int nIndex;
        const char *name;
        std::function<int()> shownRows; // rows the page's list shows; -1 without rows to count
    };
    const Case cases[] = {
        {1, "통화내역", [] { return FindCallLogPage()->View().Rows().ShownCount(); }},
        {2, "문자내역", [] { return FindSmsLogPage()->View().Rows().ShownCount(); }},
        {3, "통화메모", [] { return -1; }},
        {4, "할일메모", [] { return -1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string loaded = std::string("CMainAreaDlg::InitData() ") + c.name + " 로딩 완료.";
        EXPECT_EQ(LogText().find(loaded), std::string::npos);
        ClickTab(c.nIndex);
        CMainAreaPage *page = Area().MadePage(c.nIndex);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Area().CurrentPage(), page);
        EXPECT_EQ(page->Name(), c.name);
        EXPECT_TRUE(page->IsShown());
        // It takes the area's room below the tabs, as the pages made with
        // the area did.
        EXPECT_EQ(page->GetSize().x, Area().GetClientSize().x);
        EXPECT_EQ(page->GetPosition().y, 64);
        EXPECT_NE(LogText().find(loaded), std::string::npos);
        if (const int nShown = c.shownRows(); nShown >= 0) {
            EXPECT_GT(nShown, 0);
        }
        Shot(*m_dlg, std::string("main_area_page_made_") + std::to_string(c.nIndex));
        // The page made is the one every road finds, and showing the tab
        // again makes no second one.
        ClickTab(0);
        EXPECT_FALSE(page->IsShown());
        ClickTab(c.nIndex);
        EXPECT_EQ(Area().MadePage(c.nIndex), page);
        EXPECT_TRUE(page->IsShown());
    }
    // A tab index outside the five names no page.
    EXPECT_EQ(Area().Page(kMainTabCount), nullptr);
    EXPECT_EQ(Area().Page(-1), nullptr);
    EXPECT_EQ(Area().MadePage(kMainTabCount), nullptr);
}

TEST_F(MainAreaPagesTest, ACallThatArrivedBeforeTheHistoryWasOpenedShowsWhenItOpens)
{
    ASSERT_EQ(FindCallLogPage(), nullptr);
    const std::string id =
        Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}});
    ASSERT_TRUE(PumpUntil([&] {
        CCallLogTbData stored;
        return m_dlg->GetDB().CallLog_Get(std::stoll(id), stored) == 0 && stored.m_llCallLogNo == std::stoll(id);
    }, 20s));
    // The list's reload found no page to reload; none was made for it.
    EXPECT_EQ(FindCallLogPage(), nullptr);
    Area().ShowTab(MAINTAB_CALLLOG);
    CCallLogMngDlg *page = FindCallLogPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(CallShown(*page, id));
}

TEST_F(MainAreaPagesTest, ARecordingsStateReachesTheHistoryBeforeItWasOpened)
{
    ASSERT_EQ(FindCallLogPage(), nullptr);
    const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true},
                                        {"end", false}});
    // The page is made for the state its rows keep, though it is not shown.
    ASSERT_TRUE(PumpUntil([&] {
        CCallLogMngDlg *page = FindCallLogPage();
        return page && page->View().Rows().RecordStateOf(std::stoll(id)) >= 0;
    }, 20s));
    EXPECT_FALSE(FindCallLogPage()->IsShown());
    const int nState = FindCallLogPage()->View().Rows().RecordStateOf(std::stoll(id));
    // Opening it shows that same page, with the call and its state.
    CCallLogMngDlg *made = FindCallLogPage();
    Area().ShowTab(MAINTAB_CALLLOG);
    EXPECT_EQ(FindCallLogPage(), made);
    EXPECT_EQ(made->View().Rows().RecordStateOf(std::stoll(id)), nState);
    EXPECT_TRUE(PumpUntil([&] { return CallShown(*made, id); }, 20s));
}

TEST_F(MainAreaPagesTest, TheComposePanelIsMadeLoadedWhenItsButtonFirstShowsIt)
{
    CDeviceAreaDlg &strip = *m_dlg->DeviceArea();
    EXPECT_EQ(strip.MadeSmsDevicePanel(), nullptr);
    EXPECT_FALSE(strip.IsSmsPanelVisible());
    wxWindow *button = m_dlg->FindWindow(IDC_BTN_SMSPANEL);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->DeviceAreaShown().IsShown(); }));
    auto *panel = dynamic_cast<CSmsDeviceDlg *>(strip.MadeSmsDevicePanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(strip.IsSmsPanelVisible());
    EXPECT_EQ(panel->GetSize(), wxSize(170, panel->GetSize().y));
    // It read the user's lines as it was made, as a panel made at the start
    // reads them at the login.
    const std::string reply = panel->GetReplyPhoneText();
    EXPECT_FALSE(reply.empty());
    panel->ReplyPhone_Init();
    EXPECT_EQ(panel->GetReplyPhoneText(), reply);
    // Every road finds this one panel.
    EXPECT_EQ(SmsDeviceOf(*m_dlg), panel);
    Shot(*m_dlg, "main_area_compose_panel_made");
}

} // namespace
