// 문자내역 새로고침 on a disk that fills up during it: the old messages'
// removal and the new ones' store run on a thread of their own, and the
// full disk they meet reaches the main window's fault handler, which notes
// what the service owes and raises the notice, on the window's thread once
// that work has ended. The disk's fault comes through a file layer of the
// database engine that fails writes on demand.
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "MainWindowIds.h"
#include "WriteFaultVfs.h"
#include "addressbook_page_fixture.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"

#include <sqlite3.h>

#include <mutex>
#include <thread>

namespace {

using namespace main_window_test;

// Long messages, in an engine's cache of a few pages: as a long history
// does in the cache the program keeps, the store writes to the file while
// it runs, not only at its commit.
constexpr int kServiceMessages = 200;
constexpr int kCachePages = 8;

class RefreshWriteFaultTest : public MainWindowAutoLoginTest {
protected:
    void BeforeStart() override
    {
        // Every connection of the program goes through the layer.
        m_vfs = std::make_unique<test_support::WriteFaultVfs>(ProgramFolder());
        MainWindowAutoLoginTest::BeforeStart();
    }
    void TearDown() override
    {
        MainWindowAutoLoginTest::TearDown();
        m_vfs.reset();
    }

    std::unique_ptr<test_support::WriteFaultVfs> m_vfs;
};

TEST_F(RefreshWriteFaultTest, AFullDiskMetByTheMessageRefreshIsHandledOnTheWindowsThread)
{
    ASSERT_TRUE(m_vfs && m_vfs->Registered());
    // The login's later work has ended: it writes too.
    ASSERT_TRUE(PumpUntil(
        [&] {
            return m_dlg->IsLogined() && m_dlg->IsShown() && !m_dlg->GetService().IsSessionLoading() &&
                   !m_dlg->MainArea()->IsSearchFocusPending();
        },
        60s));
    Json::Value history(Json::objectValue);
    history["user"] = hvsim::kDemoUser;
    history["calls"] = 0;
    history["messages"] = kServiceMessages;
    history["long"] = true;
    ASSERT_EQ(m_admin.Admin("seed-history", history).status, 200);

    // The page is opened long after the start: its first 새로고침 goes at once.
    CRefreshGate::TimePoint now = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    m_dlg->MainArea()->SetRefreshClock([&now] { return now; });
    auto *tab = dynamic_cast<CHoverButton *>(
        m_dlg->MainArea()->FindWindow(IDC_MAINAREA_TAB_FIRST + *MainTabIndex(MAINTAB_SMSLOG)));
    ASSERT_NE(tab, nullptr);
    ClickPictureButton(*tab);
    CMainAreaPage *page = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        page = m_dlg->MainArea()->MadePage(*MainTabIndex(MAINTAB_SMSLOG));
        return page && page->IsShownOnScreen();
    }));
    CHoverButton *refresh = nullptr;
    for (wxWindow *child : page->GetChildren())
        if (auto *button = dynamic_cast<CHoverButton *>(child); button && button->GetToolTipTextUtf8() == "새로고침")
            refresh = button;
    ASSERT_NE(refresh, nullptr);

    // The window's own handler, with the thread of each call noted.
    std::mutex mutex;
    std::vector<std::thread::id> toldOn;
    CQDBManager &db = m_dlg->GetDB();
    const CQDBManager::WriteFaultHandler windowHandler = db.GetWriteFaultHandler();
    ASSERT_TRUE(windowHandler);
    db.SetWriteFaultHandler([&, windowHandler](DbWriteFault fault) {
        {
            const std::lock_guard lock(mutex);
            toldOn.push_back(std::this_thread::get_id());
        }
        windowHandler(fault);
    });
    // The window's own again whatever this case ends with: the program's
    // end writes too.
    struct HandlerBack {
        CQDBManager &db;
        CQDBManager::WriteFaultHandler handler;
        ~HandlerBack() { db.SetWriteFaultHandler(handler); }
    } handlerBack{db, windowHandler};
    ASSERT_TRUE(db.ExecQuery("PRAGMA cache_size = " + std::to_string(kCachePages)));
    int nMessagesBefore = 0;
    db.SmsLog_GetCount(nMessagesBefore);
    const size_t nRefreshesBefore = LogCount("CHalvickDlg::Download_SmsLogAll() nSmsKind=1");
    const size_t nKeptBefore = LogCount("기존 문자내역 유지.");

    // The disk fills up as the user clicks: nothing else of the program
    // runs between.
    MessageBoxAnswerer boxes(wxID_NO);
    ASSERT_TRUE(PointerOverPictureButton(*refresh));
    m_vfs->FailWrites(SQLITE_FULL);
    wxUIActionSimulator().MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return LogCount("기존 문자내역 유지.") > nKeptBefore || !boxes.boxes.empty(); }, 60s))
        << "the refresh did not end on the full disk";
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes.front();
    EXPECT_EQ(LogCount("CHalvickDlg::Download_SmsLogAll() nSmsKind=1"), nRefreshesBefore + 1);
    ASSERT_TRUE(PumpUntil([&] { return LogCount("CHalvickDlg::ShowWriteFaultNotice() ") > 0; }, 30s));
    const std::thread::id windowThread = std::this_thread::get_id();
    {
        const std::lock_guard lock(mutex);
        ASSERT_FALSE(toldOn.empty());
        for (const std::thread::id &thread : toldOn)
            EXPECT_EQ(thread, windowThread) << "the fault handler ran on the refresh's own thread";
    }
    EXPECT_TRUE(m_dlg->GetService().OwesAfterWriteFault());
    EXPECT_TRUE(m_dlg->GetService().Gaps().Has(SessionGap::SmsHistoryAll));
    // What the PC held stays whole.
    int nMessagesAfter = 0;
    db.SmsLog_GetCount(nMessagesAfter);
    EXPECT_EQ(nMessagesAfter, nMessagesBefore);
    Shot(*m_dlg, "refresh_full_disk_notice");
    m_vfs->Disarm();
}

} // namespace
