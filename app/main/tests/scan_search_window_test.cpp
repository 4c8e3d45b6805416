// A message search the text index cannot serve (one emoji) over a long
// history: the search's scan runs beside the window, which goes on handling
// its events and paints until the page comes, and then shows that search's
// rows; the end of the program while such a scan runs ends cleanly.
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CSmsLogMngDlg.h"
#include "CSmsLogViewDlg.h"
#include "MainAreaTabs.h"
#include "MainSmsLogPage.h"
#include "main_window_end.h"
#include "main_window_fixture.h"
#include "message_box_answerer.h"
#include "schema_upgrade.h"
#include "sms_log_query.h"
#include "text_index.h"

#include <wx/textctrl.h>

namespace main_window_test {
namespace {

constexpr int kStoredRows = 40000;
const char kKeyword[] = "🎉";

class ScanSearchWindowTest : public MainWindowLoginTest {
protected:
    void BeforeStart() override
    {
        CQDBManager db;
        std::string error;
        ASSERT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        PrepareDatabaseBeforeTextIndexes(db);
        ASSERT_TRUE(db.ExecQuery("BEGIN"));
        ASSERT_TRUE(db.ExecQuery(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?2 - 1) "
            "INSERT INTO SmsLog SELECT ?1, 5000000000 + i, 2, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds'), "
            "'0212345678', '01012345678', '', 1, '안녕하세요 ' || CASE WHEN i % 97 = 3 THEN '축하 🎉 드려요' ELSE "
            "'주문 확인' END || ' ' || i, 1200, 3, 0, 0, '', 0, DATETIME('2026-01-01', '+' || (i * 37) || ' seconds') "
            "FROM n",
            {std::string(hvsim::kDemoUser), int64_t{kStoredRows}}));
        ASSERT_TRUE(db.ExecQuery("COMMIT"));
        Create_TextIndexes(db);
    }

    // The search's list as a connection of the test's own reads it.
    std::pair<int, std::vector<int64_t>> Expected(int nPageSize)
    {
        CQDBManager db;
        std::string error;
        EXPECT_TRUE(db.OpenDB(ProgramFolder(), "Halvick.dat", error)) << error;
        db.SetUserID(hvsim::kDemoUser);
        CSmsLogPageSource source(db, SmsLogLoad::Search, "", kSmsLogKindAll, kKeyword);
        CSmsLogTbDataList page;
        source.ReadPage(0, nPageSize, page);
        std::vector<int64_t> numbers;
        for (const auto &sms : page.m_listData)
            numbers.push_back(sms->m_llSmsLogNo);
        return {source.CountUpTo(0), numbers};
    }

    CSmsLogMngDlg *OpenMessages()
    {
        EXPECT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShownOnScreen(); }, 60s));
        {
            // The long history's warning box, answered.
            MessageBoxAnswerer answer;
            m_dlg->MainArea()->ShowTab(MAINTAB_SMSLOG);
        }
        CSmsLogMngDlg *page = FindSmsLogPage();
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(PumpUntil([&] { return page->IsShownOnScreen() && page->View().List().Page().Count() > 0; },
                                  60s));
        }
        return page;
    }

    static std::vector<int64_t> Shown(CSmsLogViewDlg &view)
    {
        std::vector<int64_t> numbers;
        CQListPageDlg &list = view.List().Page();
        for (int i = list.FirstIndex(); i < list.FirstIndex() + list.Count(); ++i)
            if (const CSmsLogTbData *sms = view.Rows().Record(i))
                numbers.push_back(sms->m_llSmsLogNo);
        return numbers;
    }

    int m_nPaints = 0;
};

TEST_F(ScanSearchWindowTest, TheWindowAnswersWhileAOneCharacterSearchScansAndThenShowsItsPage)
{
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    CSmsLogMngDlg *page = OpenMessages();
    ASSERT_NE(page, nullptr);
    CSmsLogViewDlg &view = page->View();
    const auto [expectedCount, expectedPage] = Expected(kSmsLogPageSize);
    ASSERT_GT(expectedCount, kSmsLogPageSize);

    // Counted in the fixture: the page may still paint as the window ends.
    int &paints = m_nPaints;
    view.List().Page().Bind(wxEVT_PAINT, [this](wxPaintEvent &event) {
        ++m_nPaints;
        event.Skip();
    });
    bool answered = false;
    int rowsWhenAnswered = -1;
    bool waitedWhenAnswered = false;
    page->SearchBox().ChangeValue(wxString::FromUTF8(kKeyword));
    page->OnBnClicked_btnSearch();
    // Posted after the search was asked for: handled before its page comes.
    page->CallAfter([&] {
        answered = true;
        rowsWhenAnswered = view.List().Page().Count();
        waitedWhenAnswered = view.ListWaits();
        view.List().Page().Refresh();
    });
    const int paintsBefore = paints;
    ASSERT_TRUE(PumpUntil([&] { return answered; }, 60s));
    EXPECT_TRUE(waitedWhenAnswered);
    EXPECT_EQ(rowsWhenAnswered, 0) << "the search's page came before the window answered";
    // The list repaints while the scan runs (the page's rows are drawn once
    // they come).
    EXPECT_TRUE(PumpUntil([&] { return paints > paintsBefore; }, 60s));

    ASSERT_TRUE(PumpUntil([&] { return !view.ListWaits() && view.List().Page().Count() > 0; }, 60s));
    EXPECT_EQ(view.List().Model().CountedItems() >= kSmsLogPageSize, true);
    EXPECT_EQ(Shown(view), expectedPage);
    EXPECT_EQ(view.SearchKeyword(), kKeyword);
    Shot(*m_dlg, "scan_search_page");
}

TEST_F(ScanSearchWindowTest, AnEndWhileASearchScansEndsCleanly)
{
    LogIn(hvsim::kDemoUser, hvsim::kDemoPassword);
    CSmsLogMngDlg *page = OpenMessages();
    ASSERT_NE(page, nullptr);
    page->SearchBox().ChangeValue(wxString::FromUTF8(kKeyword));
    page->OnBnClicked_btnSearch();
    ASSERT_TRUE(page->View().ListWaits());
    EndMainWindow(m_dlg);
    EXPECT_FALSE(m_dlg);
}

} // namespace
} // namespace main_window_test
