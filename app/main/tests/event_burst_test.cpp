// A burst of calls and messages while the message popups stay open (auto
// close off): every event is stored, and the main window still switches
// tabs while the burst goes on.
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "main_window_fixture.h"

#include <wx/timer.h>

#include <atomic>
#include <thread>

namespace {

using namespace main_window_test;

constexpr const char *kLine = "07045671001";

class EventBurstTest : public MainWindowAutoLoginTest {
protected:
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown() && m_dlg->CidManager(); }, 60s));
        CProgramUserOptData &opt = m_dlg->UserOptions();
        opt.m_nCidPopupEnable = 2;
        opt.m_nCidAutoClose = 1; // message popups stay until closed
        opt.m_nCidPopupTime = 60;
    }
    int Stored(const char *table)
    {
        int n = -1;
        m_dlg->GetDB().GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?",
                                        {std::string(hvsim::kDemoUser)}, &n);
        return n;
    }
    // The tab's page painted after its button was pressed.
    bool SwitchTab(int nTabCode)
    {
        CMainAreaDlg *area = m_dlg->MainArea();
        const int index = *MainTabIndex(nTabCode);
        wxWindow *page = area->Page(index);
        bool painted = false;
        auto onPaint = [&](wxPaintEvent &event) {
            painted = true;
            event.Skip();
        };
        page->Bind(wxEVT_PAINT, onPaint);
        // The press comes as input does: from the loop's own sources, not
        // from wx's queue of posted calls, which waits until the loop idles.
        wxTimer press;
        press.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            wxCommandEvent click(wxEVT_BUTTON, IDC_MAINAREA_TAB_FIRST + index);
            click.SetEventObject(area->FindWindow(IDC_MAINAREA_TAB_FIRST + index));
            area->FindWindow(IDC_MAINAREA_TAB_FIRST + index)->ProcessWindowEvent(click);
        });
        press.StartOnce(1);
        const bool ok = PumpUntil([&] { return painted && area->CurrentTab() == nTabCode; }, 120s);
        page->Unbind(wxEVT_PAINT, onPaint);
        return ok;
    }
};

TEST_F(EventBurstTest, EveryEventIsStoredAndTheTabsStillSwitch)
{
    constexpr int kEach = 100;
    const int callsBefore = Stored("CallLog");
    const int messagesBefore = Stored("SmsLog");
    std::atomic<int> sent{0};
    std::atomic<bool> failed{false};
    std::jthread burst([&] {
        hvsim_test::SimClient admin{m_server.Port(), hvsim_test::kClientB};
        for (int i = 0; i < kEach; ++i) {
            const std::string peer = "0105555" + std::to_string(1000 + i);
            const auto a = admin.Admin("message", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", peer}, {"to", kLine},
                                                                                       {"text", "몰려온 문자 " + std::to_string(i)}}));
            const auto b = admin.Admin("call", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", peer}, {"to", kLine}}));
            failed = failed || a.status != 200 || b.status != 200;
            ++sent;
        }
    });
    const int tabs[] = {MAINTAB_CALLLOG, MAINTAB_SMSLOG, MAINTAB_ADDRESSBOOK, MAINTAB_CALLMEMO};
    int nSwitches = 0;
    const auto allStored = [&] {
        return Stored("SmsLog") == messagesBefore + kEach && Stored("CallLog") == callsBefore + kEach;
    };
    // Tabs are switched while the events are handled, each switch waiting
    // (by its paint) behind at most a slice of them.
    while (sent < kEach || !allStored()) {
        ASSERT_TRUE(SwitchTab(tabs[nSwitches % 4])) << "switch " << nSwitches;
        ASSERT_LT(nSwitches, 2000) << "the events are never all handled";
        ++nSwitches;
        PumpUntil([] { return false; }, 100ms);
    }
    burst.join();
    ASSERT_FALSE(failed);
    Shot(*m_dlg, "event_burst_after");
    EXPECT_GT(nSwitches, 1) << "the tabs switched while the events were handled";
    // Every message kept its popup (auto close off).
    EXPECT_GE(m_dlg->CidManager()->Core().GetCount(), kEach);
}

} // namespace
