// A burst of calls and messages while the message popups stay open (auto
// close off): every event is stored, and the main window still switches
// tabs while the burst goes on.
#include "CCidDlg.h"
#include "CCidManagerDlg.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "main_window_fixture.h"

#include <wx/display.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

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

// The display server's side of the popups: every change of a popup
// window's place or stacking is one ConfigureNotify on the root window,
// which a second connection watches.
class ConfigureWatch {
public:
    ConfigureWatch() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~ConfigureWatch()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    ConfigureWatch(const ConfigureWatch &) = delete;
    ConfigureWatch &operator=(const ConfigureWatch &) = delete;
    bool Ok() const { return m_display != nullptr; }

    // The program's requests so far carried out by the server, and every
    // ConfigureNotify they made read; how many were of these windows.
    int CountSince(const std::set<unsigned long> &windows)
    {
        SyncProgram();
        XSync(m_display, False);
        int n = 0;
        while (XPending(m_display)) {
            XEvent e;
            XNextEvent(m_display, &e);
            if (e.type == ConfigureNotify && windows.contains(e.xconfigure.window))
                ++n;
        }
        return n;
    }
    // The popup windows bottom first, as the server stacks them.
    std::vector<unsigned long> Stacking(const std::set<unsigned long> &windows)
    {
        SyncProgram();
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        std::vector<unsigned long> order;
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count; ++i)
                if (windows.contains(children[i]))
                    order.push_back(children[i]);
            XFree(children);
        }
        return order;
    }

    static unsigned long XidOf(wxWindow &window)
    {
        using GetWindowFn = void *(*)(void *);
        using GetXidFn = unsigned long (*)(void *);
        static const auto getWindow = reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
        static const auto getXid = reinterpret_cast<GetXidFn>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
        void *gdk = getWindow ? getWindow(window.GetHandle()) : nullptr;
        return gdk && getXid ? getXid(gdk) : 0;
    }

private:
    static void SyncProgram()
    {
        using DefaultFn = void *(*)();
        using SyncFn = void (*)(void *);
        static const auto display = reinterpret_cast<DefaultFn>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        static const auto sync = reinterpret_cast<SyncFn>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
        if (display && sync)
            sync(display());
    }

    Display *m_display;
};

// Message popups kept on the screen (auto close off), and one of them
// closed by its X button: the others keep their places and their order,
// and the display server is asked to change only what the close changed.
class KeptPopupsCloseTest : public EventBurstTest {
protected:
    static constexpr int kKept = 24;

    CCidManagerCore &Core() { return m_dlg->CidManager()->Core(); }
    CCidDlg &Popup(int index) { return static_cast<CCidDlgView &>(Core().GetView(index)).Dlg(); }
    std::set<unsigned long> PopupWindows()
    {
        std::set<unsigned long> windows;
        for (int i = 0; i < Core().GetCount(); ++i)
            windows.insert(ConfigureWatch::XidOf(Popup(i)));
        return windows;
    }
    std::vector<unsigned long> ListOrder()
    {
        std::vector<unsigned long> order;
        for (int i = 0; i < Core().GetCount(); ++i)
            order.push_back(ConfigureWatch::XidOf(Popup(i)));
        return order;
    }
    // Until whatever the manager left for the end of this turn has run.
    void SettleTurn()
    {
        bool done = false;
        m_dlg->CidManager()->CallAfter([&] { done = true; });
        ASSERT_TRUE(PumpUntil([&] { return done; }, 60s));
    }
    void ScreenShot(const std::string &name)
    {
        wxYield();
        EXPECT_TRUE(SaveWindowScreenshot(wxDisplay(0u).GetGeometry(), TestOutputFolder() + "/" + name + ".png"));
    }
};

TEST_F(KeptPopupsCloseTest, ClosingOneAsksTheServerOnlyForWhatMoved)
{
    // The main window brings itself forward once after the login, when it
    // puts the focus into the address book's search box; the popups come
    // after that, over it.
    ASSERT_TRUE(PumpUntil([&] {
        wxWindow *focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == m_dlg;
    }, 60s));
    hvsim_test::SimClient admin{m_server.Port(), hvsim_test::kClientB};
    for (int i = 0; i < kKept; ++i) {
        const std::string peer = "0106666" + std::to_string(1000 + i);
        ASSERT_EQ(admin.Admin("message", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", peer}, {"to", kLine},
                                                                               {"text", "남은 문자 " + std::to_string(i)}}))
                      .status,
                  200);
    }
    ASSERT_TRUE(PumpUntil([&] { return Core().GetCount() == kKept; }, 120s));
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < kKept; ++i)
            if (!Popup(i).IsShownOnScreen())
                return false;
        return true;
    }, 60s));
    SettleTurn();
    ScreenShot("kept_popups_before_close");
    ConfigureWatch watch;
    ASSERT_TRUE(watch.Ok());

    struct Case {
        const char *name;
        bool newest;  // else the oldest
        int movedMax; // the popups after the closed one move down one place
    };
    const Case cases[] = {
        {"the newest popup closed", true, 0},
        {"the oldest popup closed", false, kKept - 2},
    };
    for (const Case &c : cases) {
        const int count = Core().GetCount();
        std::vector<CidPoint> placesBefore;
        for (int i = 0; i < count; ++i)
            placesBefore.push_back({Popup(i).GetScreenPosition().x, Popup(i).GetScreenPosition().y});
        const std::set<unsigned long> windows = PopupWindows();
        watch.CountSince(windows);
        const int closed = c.newest ? count - 1 : 0;
        CCidDlg &popup = Popup(closed);
        ASSERT_TRUE(popup.IsButtonShown(IDC_CID_CLOSE)) << c.name;
        wxCommandEvent click(wxEVT_BUTTON, IDC_CID_CLOSE);
        click.SetEventObject(&popup);
        popup.ProcessWindowEvent(click);
        ASSERT_TRUE(PumpUntil([&] { return Core().GetCount() == count - 1; }, 60s)) << c.name;
        SettleTurn();
        // A raise or a move of each popup would be one notification each.
        EXPECT_LE(watch.CountSince(windows), c.movedMax + 1) << c.name;
        // The Part's places: each later popup takes the place of the one
        // before it; the earlier ones stay. The order is the list's.
        for (int i = 0; i < count - 1; ++i) {
            const CidPoint want = placesBefore[static_cast<size_t>(i)];
            const wxPoint at = Popup(i).GetScreenPosition();
            EXPECT_EQ(CidPoint({at.x, at.y}), want) << c.name << ", popup " << i;
        }
        EXPECT_EQ(watch.Stacking(PopupWindows()), ListOrder()) << c.name;
        // Still over the main window, as every placed popup.
        std::set<unsigned long> withMain = PopupWindows();
        const unsigned long main = ConfigureWatch::XidOf(*m_dlg);
        withMain.insert(main);
        EXPECT_EQ(watch.Stacking(withMain).front(), main) << c.name;
    }
    ScreenShot("kept_popups_after_close");
}

} // namespace
