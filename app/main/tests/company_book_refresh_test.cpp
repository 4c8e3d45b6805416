// The company book's 새로고침 of a book of 50000 entries, as the user chooses
// it on the address-book page. The service's answer is held while a thread
// of the test reads the screen: the progress window stands drawn with the
// book's text meanwhile, the main window's work holding the main thread.
// Then the tree names the book with its count. The screen while the answer
// is awaited and the page afterwards are left as screenshots. No timer runs
// in the middle of the request meanwhile: one that asked the control for
// something then would wait for the very call it interrupted.
#include "CMainAreaDlg.h"
#include "MainWindowIds.h"
#include "ModalWindows.h"
#include "ScreenCapture.h"
#include "addressbook_menu_rules.h"
#include "addressbook_page_fixture.h"
#include "popup_menu_probe.h"

#include <wx/display.h>
#include <wx/timer.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace main_window_test;
using namespace popup_menu_probe;

constexpr int kBookCompany = 3;
constexpr int kEntries = 50000;
constexpr char kRefreshText[] = "사내주소록 새로고침 중 ... 기다려 주십시오.";

// Holds the service's answer to the company book's list until released,
// and lets a thread wait until one is held.
class CHeldAnswer {
public:
    void Hold(const std::string &method, const Json::Value &args)
    {
        if (method != "GetAddressDataList" || !args.isArray() || args[0].asInt() != kBookCompany)
            return;
        std::unique_lock lock(m_mutex);
        m_bHeld = true;
        m_cv.notify_all();
        m_cv.wait(lock, [this] { return m_bReleased; });
    }
    bool WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return m_bHeld || m_bReleased; }) && m_bHeld;
    }
    bool IsHeld()
    {
        const std::lock_guard lock(m_mutex);
        return m_bHeld && !m_bReleased;
    }
    bool WasHeld()
    {
        const std::lock_guard lock(m_mutex);
        return m_bHeld;
    }
    void Release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_bReleased = true;
        }
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bHeld = false;
    bool m_bReleased = false;
};

// The share of pixels two pictures of one size have alike.
double Likeness(const wxImage &a, const wxImage &b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return 0;
    const size_t pixels = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    size_t same = 0;
    for (size_t i = 0; i < pixels; ++i)
        same += std::equal(a.GetData() + 3 * i, a.GetData() + 3 * i + 3, b.GetData() + 3 * i) ? 1 : 0;
    return static_cast<double>(same) / static_cast<double>(pixels);
}

class CompanyBookRefreshTest : public AddressbookPageFixture {
protected:
    void TearDown() override
    {
        m_held.Release();
        if (m_reader.joinable())
            m_reader.join();
        m_server.Server().SetCallGate({});
        AddressbookPageFixture::TearDown();
    }

    CHeldAnswer m_held;
    std::thread m_reader;
};

TEST_F(CompanyBookRefreshTest, ARefreshOfFiftyThousandEntriesShowsItsProgressWhileTheServiceAnswers)
{
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["kind"] = kBookCompany;
    seed["count"] = kEntries;
    ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
    m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
    ShowAndRaise(m_dlg.get());
    const AbTreeNode *root = Tree().Model().Root(kBookCompany);
    ASSERT_NE(root, nullptr);
    const wxRect label = Tree().TextRect(root);
    ASSERT_FALSE(label.IsEmpty());
    const wxPoint at = Tree().ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));

    // What the screen shows while the service's answer is awaited, read
    // once it has stood still for a while (the windows repaint meanwhile).
    const wxRect screen = wxDisplay(0u).GetGeometry();
    wxImage whileWaiting;
    m_server.Server().SetCallGate(
        [this](const std::string &method, const Json::Value &args) { m_held.Hold(method, args); });
    m_reader = std::thread([&] {
        if (m_held.WaitUntilHeld()) {
            wxImage last;
            for (int nRead = 0; nRead < 100; ++nRead) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                wxImage next = CaptureScreenFromAnyThread(screen);
                if (last.IsOk() && Likeness(last, next) == 1.0)
                    break;
                last = next;
            }
            whileWaiting = last;
        }
        m_held.Release();
    });

    // A timer of the program's kind, due many times while the answer is held.
    bool bTimerRanWhileHeld = false;
    int nTicksAfter = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (m_held.IsHeld())
            bTimerRanWhileHeld = true;
        else if (m_held.WasHeld())
            ++nTicksAfter;
    });
    ticker.Start(20);

    const MenuChoice choice = RightClickMenu(at, EntryWithId(AbCmd::kReGet));
    EXPECT_TRUE(choice.bChosen) << choice.stage;
    const std::string counted = "사내주소록 (" + std::to_string(kEntries) + ")";
    ASSERT_TRUE(PumpUntil([&] { return RootLabel(kBookCompany) == counted; }, 60s)) << RootLabel(kBookCompany);
    m_reader.join();
    ASSERT_TRUE(whileWaiting.IsOk()) << "the service's answer was never awaited";
    SavePicture(whileWaiting, TestOutputFolder() + "/company_book_refresh_waiting.png");
    EXPECT_FALSE(m_dlg->ProgressWindow()->IsRunning());
    EXPECT_FALSE(bTimerRanWhileHeld) << "a timer ran in the middle of the request";
    EXPECT_TRUE(PumpUntil([&] { return nTicksAfter > 0; }, 10s)) << "the timer never ran again";
    ticker.Stop();
    Shot(*m_dlg, "company_book_refreshed");

    // The progress window as it stood: drawn anew with the same text now,
    // where it stood then.
    CProgressDlg &progress = *m_dlg->ProgressWindow();
    m_dlg->Progress_Begin(0, kRefreshText, 0);
    const wxImage drawn =
        PaintedCapture(progress, [](const std::function<bool()> &done) { return PumpUntil(done, 5s); });
    const wxRect where = progress.GetScreenRect();
    m_dlg->Progress_End();
    ASSERT_TRUE(drawn.IsOk());
    const wxImage then = whileWaiting.GetSubImage(where.Intersect(wxRect(wxPoint(0, 0), whileWaiting.GetSize())));
    EXPECT_GT(Likeness(then, drawn), 0.98) << "the progress window was not drawn while the answer was awaited";
}

// The service sends a call and a message every 0.2 s while the book is
// stored: none of them is handled between the store's BEGIN and its COMMIT
// (a store that rolled back would take their rows with it, and a popup
// opened there would wait for the store), nor does a timer run there; every
// one is handled and stored once the store lets go.
TEST_F(CompanyBookRefreshTest, EventsThatComeWhileTheBookIsStoredAreHandledAfterItsTransaction)
{
    Json::Value seed(Json::objectValue);
    seed["user"] = hvsim::kDemoUser;
    seed["kind"] = kBookCompany;
    seed["count"] = kEntries;
    ASSERT_EQ(m_admin.Admin("seed-addresses", seed).status, 200);
    m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
    ShowAndRaise(m_dlg.get());
    const AbTreeNode *root = Tree().Model().Root(kBookCompany);
    ASSERT_NE(root, nullptr);
    const wxRect label = Tree().TextRect(root);
    const wxPoint at = Tree().ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
    const auto rows = [&](const char *table) {
        int count = -1;
        m_dlg->GetDB().GetCount_ByQuery(std::string("SELECT COUNT(*) FROM ") + table + " WHERE szUserID = ?",
                                        {std::string(hvsim::kDemoUser)}, &count);
        return count;
    };
    const int nCallsBefore = rows("CallLog");
    const int nMessagesBefore = rows("SmsLog");

    // The sender starts once the service has begun the book's answer, and
    // goes on until the book is stored, for twelve seconds at most: a busy
    // machine's store would otherwise leave hundreds of calls to handle.
    std::atomic<bool> bStop{false};
    std::atomic<int> nCalls{0}, nMessages{0};
    m_server.Server().SetCallGate([this](const std::string &method, const Json::Value &args) {
        if (method == "GetAddressDataList" && args.isArray() && args[0].asInt() == kBookCompany)
            m_held.Release();
    });
    m_reader = std::thread([&] {
        m_held.WaitUntilHeld();
        hvsim_test::SimClient admin{m_server.Port(), hvsim_test::kClientB};
        for (int i = 0; !bStop.load() && i < 60; ++i) {
            Json::Value body(Json::objectValue);
            body["user"] = hvsim::kDemoUser;
            body["to"] = "07045671001";
            if (i % 2 == 0) {
                body["from"] = "0104400" + std::to_string(1000 + i);
                body["outcome"] = "missed";
                if (admin.Admin("call", body).status == 200)
                    ++nCalls;
            } else {
                body["from"] = "0105500" + std::to_string(1000 + i);
                body["text"] = "새로고침 중 문자 " + std::to_string(i);
                if (admin.Admin("message", body).status == 200)
                    ++nMessages;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // A timer of the program's kind, due many times while the book is
    // stored: it never runs inside the store's transaction.
    int nTicksInside = 0;
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (!m_dlg->GetDB().Connection().isAutoCommit())
            ++nTicksInside;
    });
    ticker.Start(20);
    const MenuChoice choice = RightClickMenu(at, EntryWithId(AbCmd::kReGet));
    EXPECT_TRUE(choice.bChosen) << choice.stage;
    const std::string counted = "사내주소록 (" + std::to_string(kEntries) + ")";
    ASSERT_TRUE(PumpUntil([&] { return RootLabel(kBookCompany) == counted; }, 120s)) << RootLabel(kBookCompany);
    ticker.Stop();
    EXPECT_EQ(nTicksInside, 0) << "a timer ran inside the book's store";
    bStop = true;
    m_reader.join();
    ASSERT_GT(nCalls.load() + nMessages.load(), 2) << "the service sent nothing while the book was stored";
    EXPECT_TRUE(PumpUntil(
        [&] { return rows("CallLog") == nCallsBefore + nCalls && rows("SmsLog") == nMessagesBefore + nMessages; },
        60s))
        << rows("CallLog") - nCallsBefore << " of " << nCalls << " calls, " << rows("SmsLog") - nMessagesBefore
        << " of " << nMessages << " messages";

    // The daily log between the store's BEGIN and its COMMIT.
    const std::string log = LogText();
    const std::string begin = "CQDBManager::BeginTransaction() strWhere=CHalvickDlg::Tellane_ReGetAddress()";
    const std::string commit = "CQDBManager::CommitTransaction() strWhere=CHalvickDlg::Tellane_ReGetAddress()";
    const size_t from = log.rfind(begin);
    ASSERT_NE(from, std::string::npos);
    const size_t to = log.find(commit, from);
    ASSERT_NE(to, std::string::npos);
    const std::string inside = log.substr(from, to - from);
    int nHandledInside = 0;
    for (size_t at = inside.find("CHalvickDlg::OnEvent_Tellane_"); at != std::string::npos;
         at = inside.find("CHalvickDlg::OnEvent_Tellane_", at + 1))
        ++nHandledInside;
    EXPECT_EQ(nHandledInside, 0) << "events handled inside the book's store";
}

} // namespace
