// The call-memo and to-do pages on a display of their own: the rows shown
// through the paged list, a checked delete, the filters and the export
// read back. Screenshots are left in the build folder.
#include "CCallMemoInputDlg.h"
#include "CCallMemoMngDlg.h"
#include "CCallMemoViewDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CTodoMemoMngDlg.h"
#include "CTodoMemoViewDlg.h"
#include "IMemoPageHost.h"
#include "ScreenCapture.h"
#include "SpreadsheetReader.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "image_combo_probe.h"
#include "skin_picture_probe.h"
#include "list_row_layout.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "text_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

std::string Shot(const std::string &name) { return TestOutputFolder() + "/" + name; }

// Stands in for the main window behind the pages. Requests that would open a window or reload
// something are only recorded, in fields the tests read, while the two deletes go to the real
// database, so a page that reads its list again finds the row gone.
class FakeMemoHost final : public IMemoPageHost {
public:
    FakeMemoHost(CQDBManager &db, CDailyLog &log) : m_db(db), m_log(log) {}
    CQDBManager &Db() override { return m_db; }
    CDailyLog &Log() override { return m_log; }
    std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
    std::map<int, std::string> CallClassNames() override { return {{1, "상담"}, {2, "민원"}}; }
    // Questions and plain notices both land here: the kind of box is ignored, the text is kept in
    // order, and the caller gets whatever the test last put in answer. A test that expects a No
    // must set answer before the click.
    bool MessageBox(const std::string &text, HistoryBox) override
    {
        boxes.push_back(text);
        return answer;
    }
    void ProgressBegin(int, const std::string &) override {}
    void ProgressSetPos(int) override {}
    void ProgressEnd() override {}
    // Work the program runs aside: on a thread of its own here, as there,
    // while this thread does what whileAside says (the window's thread
    // paints meanwhile).
    void RunAside(const std::function<void()> &work) override
    {
        ++ranAside;
        std::atomic<bool> bDone{false};
        std::thread aside([&] {
            work();
            bDone = true;
        });
        if (whileAside) {
            // The body runs before the flag is looked at, so whileAside is called at least once
            // even when the work finishes at once. The flag is atomic because the other thread
            // sets it.
            do
                whileAside();
            while (!bDone);
        }
        // The work is finished when RunAside returns, so a test can read an exported file straight
        // after the click that wrote it. With no whileAside set, this thread simply waits here.
        aside.join();
    }
    int CallMemoDel(int64_t llCallMemoNo) override { return m_db.CallMemo_Del(llCallMemoNo); }
    void CallMemoEdit(const CCallMemoTbData &memo) override
    {
        // The number is recorded before onEdit runs, so edits are counted in tests that set no
        // editor too. Calling an empty std::function would throw, hence the check.
        edited.push_back(memo.m_llCallMemoNo);
        if (onEdit)
            onEdit(memo);
    }
    void CallMemoResync(const CCallMemoTbDataList &all) override { resynced = all.GetCount(); }
    void CallLogReload() override { ++callLogReloads; }
    void TodoMemoOpen(int nTodoMemoNo) override { opened.push_back(nTodoMemoNo); }
    // Focus requests share the list with the opened notes, as -1, so that one comparison proves
    // both what was asked for and in which order.
    void FocusListPage() override { opened.push_back(-1); }
    int TodoMemoDel(int nTodoMemoNo) override { return m_db.TodoMemo_Del(nTodoMemoNo); }
    void ImportCallMemos() override {}
    void ImportTodoMemos() override {}

    std::vector<std::string> boxes;
    int ranAside = 0;
    std::function<void()> whileAside;
    std::vector<int> opened;
    std::vector<int64_t> edited;
    // What the main window does with an edit: its memo editor.
    std::function<void(const CCallMemoTbData &)> onEdit;
    bool answer = true;
    // The starting value -1 means that no resync was asked for, which a resync of an empty list,
    // 0, could not be told from.
    int resynced = -1;
    int callLogReloads = 0;

private:
    CQDBManager &m_db;
    CDailyLog &m_log;
};

// Each test gets a database of its own, a fake host over it and a real frame that serves as the
// parent of the pages. The tests create pages with new and don't delete them, because wxWidgets
// destroys child windows together with their parent in TearDown.
class MemoPagesGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(100, 20), wxSize(420, 640));
        ShowAndSettle(m_main);
    }
    void TearDown() override
    {
        // Destroy on a frame only marks it for deletion, which happens once events are handled
        // again. The short pump lets the frame and its pages go while the database, log and host
        // they use still exist; those are members and outlive TearDown.
        m_main->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        DbFolderTest::TearDown();
    }
    void AddCallMemo(int nKind, const std::string &title, const std::string &text, const std::string &time)
    {
        CCallMemoTbData memo;
        memo.m_nMemoType = nKind;
        memo.m_strCallTitle = "홍길동";
        memo.m_strPeerPhone = "01012345678";
        memo.m_strMemoTitle = title;
        memo.m_strMemo = text;
        memo.m_strInsTime = time;
        memo.m_strModTime = time;
        ASSERT_EQ(m_db.CallMemo_AddPrivate(memo), 0);
    }
    // The call-memo page over the main window, filled and shown.
    CCallMemoMngDlg *ShowCallMemoPage(CRefreshGate::Clock clock)
    {
        auto *page = new CCallMemoMngDlg(m_main, m_host, CRefreshGate(std::move(clock)));
        page->SetSize(m_main->GetClientSize());
        page->Show();
        page->InitData();
        ShowAndSettle(m_main);
        return page;
    }
    // The place of a button of a shown row, on the screen; empty when the
    // row has no such button.
    static wxRect RowButtonOnScreen(CCallMemoViewDlg &view, int nIndex, RowHit hit)
    {
        CQListPageDlg &list = view.List().Page();
        const wxRect area = list.RowArea(nIndex);
        // The row is laid out again here for the width of its area, and the button rectangles that
        // come back are relative to that area. Adding the area's corner and converting to screen
        // coordinates gives a place where a simulated mouse can click.
        for (const RowButton &b :
             RowButtons(view.Rows().Row(nIndex), LayoutListRow(view.Rows().Row(nIndex), area.width)))
            if (b.hit == hit)
                return wxRect(list.ClientToScreen(area.GetPosition() + wxPoint(b.rect.x, b.rect.y)),
                              wxSize(b.rect.w, b.rect.h));
        return wxRect();
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    // The host keeps references to the database and the log, so it has to stay declared after
    // both: members are built in this order and destroyed in the reverse one.
    FakeMemoHost m_host{m_db, m_log};
    wxFrame *m_main = nullptr;
};

TEST_F(MemoPagesGuiTest, TodoPageShowsDeletesAndExports)
{
    for (int i = 0; i < 3; ++i) {
        CTodoMemoTbData memo;
        // Only the last note has a line break. The list must show it as a space, and the workbook
        // read back must have it as a single \n.
        memo.m_strTodoMemo = "할 일 " + std::to_string(i) + (i == 2 ? "\r\n둘째 줄" : "");
        memo.m_nPosX = 10 * i;
        memo.m_strInsTime = "2026-12-1" + std::to_string(i) + " 09:00:00";
        ASSERT_EQ(m_db.TodoMemo_Add(&memo), 0);
    }
    auto *page = new CTodoMemoMngDlg(m_main, m_host);
    page->SetSize(m_main->GetClientSize());
    page->Show();
    page->InitData();
    ShowAndSettle(m_main);
    CTodoMemoViewDlg &view = page->View();
    ASSERT_EQ(view.List().Model().ItemCount(), 3);
    EXPECT_EQ(view.Rows().Row(0).strContentText, "할 일 2 둘째 줄");  // newest first, on one line
    SaveWindowScreenshot(m_main->GetScreenRect(), Shot("memo_todo_page.png"));

    const std::string path = TestOutputFolder() + "/todo_export.xlsx";
    // Both functions replace steps that would need a user: the first answers with a fixed path
    // after checking the proposed name, the second does nothing with the finished file. The path
    // is captured by reference, so no export may start after this test body ends.
    view.SetChooseFile([&path](const std::string &name) {
        EXPECT_NE(name.find("Todo메모("), std::string::npos);
        return path;
    });
    view.SetOpenFile([](const std::string &) {});
    // The rows are read and the workbook written aside while the windows
    // keep painting: no statement of the export steps on this thread (the
    // hook runs only for the steps of the thread that set it).
    int nStepsHere = 0;
    m_host.Db().Connection().setStepHook([&nStepsHere] { ++nStepsHere; });
    view.OnBnClicked_btnExport();
    // The hook refers to a local counter and has to be removed before that goes out of scope.
    // Removing it right after the click also keeps later statements on this thread out of the
    // count.
    m_host.Db().Connection().setStepHook({});
    EXPECT_EQ(m_host.ranAside, 1);
    EXPECT_EQ(nStepsHere, 0);
    const SpreadsheetRows sheet = ReadSpreadsheet(path);
    ASSERT_TRUE(sheet.Ok()) << sheet.strError;
    // One heading row and three notes, newest first, so the note with two lines is in row 1.
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[0][0], "메모");
    EXPECT_EQ(sheet.rows[1][0], "할 일 2\n둘째 줄");

    // Rows 0 and 1 are the two newest notes, "할 일 2" and "할 일 1", which leaves "할 일 0" after the
    // delete.
    view.List().Page().SetCheck(0, true);
    view.List().Page().SetCheck(1, true);
    view.OnBnClicked_btnDelete();
    EXPECT_EQ(m_host.boxes.back(), "선택한 Todo메모를 삭제하겠습니까?");
    ASSERT_EQ(view.List().Model().ItemCount(), 1);
    EXPECT_EQ(view.Rows().RecordAt(0)->m_strTodoMemo, "할 일 0");

    view.OnBnClicked_btnNew();
    // The new note opens, then the list takes the keyboard back.
    EXPECT_EQ(m_host.opened, (std::vector<int>{0, -1}));
}

TEST_F(MemoPagesGuiTest, CallMemoFiltersAreImageCombosThatFilterWhenChosen)
{
    AddCallMemo(1, "", "첫 메모", "2026-12-10 09:00:00");
    AddCallMemo(1, "", "둘째 메모", "2026-12-11 09:00:00");
    auto now = std::chrono::steady_clock::now();
    auto *page = new CCallMemoMngDlg(m_main, m_host, CRefreshGate([&now] { return now; }));
    page->SetSize(m_main->GetClientSize());
    page->Show();
    page->InitData();
    ShowAndSettle(m_main);
    CQListDlg &list = page->View().List();
    ASSERT_EQ(list.Model().ItemCount(), 2);

    struct Case {
        CImageComboBox &combo;
        const char *name;
        wxRect rect;
        std::vector<std::string> items;
    };
    // These are the texts before a list is first opened, when row 0 still carries the filter's
    // caption. The two class names come from the fake host's CallClassNames.
    const Case cases[] = {
        {page->ClassFilter(), "memo_class_filter", wxRect(7, 10, 90, 18), {" 통화구분", " 상담", " 민원"}},
        {page->ProgressFilter(), "memo_progress_filter", wxRect(100, 10, 90, 18),
         {" 진행상황", " 진행 중", " 이관", " 완료"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.combo.GetRect(), c.rect) << c.name;
        // The texts have to be compared before SaveComboShots below, because opening the list
        // replaces the caption in row 0 by " 선택안함".
        EXPECT_EQ(ImageComboTexts(c.combo), c.items) << c.name;
        EXPECT_EQ(c.combo.GetSelection(), 0) << c.name;
        ExpectLineMarkImages(c.combo, c.name);
        ExpectClosedComboShowsNoMark(c.combo, c.name);
        // Opened by the user, the list offers to drop the filter first.
        SaveComboShots(c.combo, *m_main, c.name);
        EXPECT_EQ(c.combo.GetString(0).utf8_string(), " 선택안함") << c.name;
        EXPECT_EQ(c.combo.GetSelection(), 0) << c.name;
    }

    // Chosen from the open lists: no memo has a progress or a class.
    ASSERT_TRUE(ClickImageComboItem(page->ProgressFilter(), 3));
    EXPECT_TRUE(PumpUntil([&] { return page->Filters().Progress() == 3 && list.Model().ItemCount() == 0; }));
    ASSERT_TRUE(ClickImageComboItem(page->ProgressFilter(), 0));
    // The progress filter is dropped, and the full list awaited, before a class is chosen.
    // Otherwise the list would still be empty from the first filter and the class filter's 0 rows
    // would prove nothing.
    EXPECT_TRUE(PumpUntil([&] { return page->Filters().Progress() == 0 && list.Model().ItemCount() == 2; }));
    ASSERT_TRUE(ClickImageComboItem(page->ClassFilter(), 2));
    EXPECT_TRUE(PumpUntil([&] { return page->Filters().Class() == 2 && list.Model().ItemCount() == 0; }));
}

TEST_F(MemoPagesGuiTest, CallMemoPageFiltersDeletesAndExports)
{
    AddCallMemo(1, "", "첫 메모", "2026-12-10 09:00:00");
    AddCallMemo(1, "제목", "둘째\r\n메모", "2026-12-11 09:00:00");
    AddCallMemo(1, "", "셋째 메모", "2026-12-12 09:00:00");
    auto now = std::chrono::steady_clock::now();
    auto *page = new CCallMemoMngDlg(m_main, m_host, CRefreshGate([&now] { return now; }));
    page->SetSize(m_main->GetClientSize());
    page->Show();
    page->InitData();
    ShowAndSettle(m_main);
    CCallMemoViewDlg &view = page->View();
    ASSERT_EQ(view.List().Model().ItemCount(), 3);
    EXPECT_EQ(view.Rows().Row(1).strContentText, "[제목] 둘째 메모");
    EXPECT_EQ(page->ClassFilter().GetString(1), wxString::FromUTF8(" 상담"));
    SaveWindowScreenshot(m_main->GetScreenRect(), Shot("memo_call_memo_page.png"));

    // An opened filter list offers " 선택안함" as its first row, keeping the
    // filter chosen; choosing that row shows every class again.
    page->ClassFilter().SetSelection(1);
    // The handler is called by hand because wxWidgets sends no event for a selection that is set
    // from code.
    page->OnClassSelected();
    EXPECT_NE(page->Filters().Class(), 0);
    page->OnFilterDropDown(page->ClassFilter());
    EXPECT_EQ(page->ClassFilter().GetString(0), wxString::FromUTF8(" 선택안함"));
    EXPECT_EQ(page->ClassFilter().GetSelection(), 1);
    page->ClassFilter().SetSelection(0);
    page->OnClassSelected();
    EXPECT_EQ(page->Filters().Class(), 0);
    EXPECT_EQ(static_cast<size_t>(view.List().Model().ItemCount()), 3u);
    page->OnFilterDropDown(page->ProgressFilter());
    EXPECT_EQ(page->ProgressFilter().GetString(0), wxString::FromUTF8(" 선택안함"));
    EXPECT_EQ(page->ProgressFilter().GetSelection(), 0);

    // A row with nTab of -1 runs a search, any other switches to that tab. The rows build on each
    // other: the search leaves one memo, tab 2 must clear the search box and shows none, since all
    // three memos are of kind 1, and tab 0 brings back all three. The mode is 2 while a search is
    // shown and 1 for a tab.
    struct Case {
        const char *search;
        int nTab;
        size_t rows;
        int mode;
    } cases[] = {{"셋째", -1, 1, 2}, {"", 2, 0, 1}, {"", 0, 3, 1}};
    for (const Case &c : cases) {
        if (c.nTab >= 0) {
            page->OnKindTab(c.nTab);
            EXPECT_TRUE(page->SearchBox().IsEmpty());
        } else {
            page->SearchByKeyword(c.search);
        }
        // A search the text index cannot serve shows once its scan is done.
        EXPECT_TRUE(PumpUntil([&] { return static_cast<size_t>(view.List().Model().ItemCount()) == c.rows; }))
            << c.search << c.nTab << ": " << view.List().Model().ItemCount();
        EXPECT_EQ(view.ListMode(), c.mode);
    }
    // Blanks alone count as no search text: the user gets the prompt, and the list from the last
    // tab is what the refresh below works on.
    page->SearchByKeyword("   ");
    EXPECT_EQ(m_host.boxes.back(), kCallMemoSearchPrompt);

    // Refresh pacing: the first press is measured from the list's creation.
    now += std::chrono::seconds(1);
    view.RefreshCallMemo();
    EXPECT_EQ(m_host.boxes.back(), kCallMemoRefreshRefused);
    now += std::chrono::seconds(11);
    view.RefreshCallMemo();
    EXPECT_EQ(m_host.resynced, 3);

    const std::string path = TestOutputFolder() + "/call_memo_export.xlsx";
    view.SetChooseFile([&path](const std::string &) { return path; });
    view.SetOpenFile([](const std::string &) {});
    page->OnKindTab(1);
    // The count is taken here so that only a run started by this export can make the difference of
    // one, whatever the searches above have used.
    const int ranAsideBefore = m_host.ranAside;
    int nStepsHere = 0;
    m_host.Db().Connection().setStepHook([&nStepsHere] { ++nStepsHere; });
    view.OnBnClicked_btnExport();
    m_host.Db().Connection().setStepHook({});
    EXPECT_EQ(m_host.ranAside, ranAsideBefore + 1);
    EXPECT_EQ(nStepsHere, 0);
    const SpreadsheetRows sheet = ReadSpreadsheet(path);
    ASSERT_TRUE(sheet.Ok()) << sheet.strError;
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[1][0], "3");
    EXPECT_EQ(sheet.rows[1][2], "");  // no call in the local history
    // Row 2 is the middle memo. Its title is not part of this column, unlike in the list row,
    // where it stands in brackets before the text.
    EXPECT_EQ(sheet.rows[2][10], "둘째\n메모");

    view.List().Page().SetCheck(0, true);
    m_host.answer = false;
    view.OnBnClicked_btnDelete();
    EXPECT_EQ(static_cast<size_t>(view.List().Model().ItemCount()), 3u);
    m_host.answer = true;
    // The row is not checked again: the mark has to survive the refused question, or this click
    // would have nothing to delete. The single reload at the end shows that the refused attempt
    // caused none.
    view.OnBnClicked_btnDelete();
    EXPECT_EQ(m_host.boxes.back(), "선택한 통화메모를 삭제하겠습니까?");
    EXPECT_EQ(static_cast<size_t>(view.List().Model().ItemCount()), 2u);
    EXPECT_EQ(m_host.callLogReloads, 1);
}

// The page's export into the test's output folder, read back.
template <class View> SpreadsheetRows ExportAndRead(View &view, const std::string &name)
{
    const std::string path = TestOutputFolder() + "/" + name;
    view.SetChooseFile([&path](const std::string &) { return path; });
    view.SetOpenFile([](const std::string &) {});
    view.OnBnClicked_btnExport();
    return ReadSpreadsheet(path);
}

// The window's thread goes on with its own connection to the data file
// while an export reads its rows beside it (a page read again, a call
// looked up): each export reads through a connection of its own, and its
// workbook holds every row, each with its own call's line and name.
TEST_F(MemoPagesGuiTest, ExportsAreWholeWhileTheWindowReadsThroughItsConnection)
{
    constexpr int kRows = 3000;
    constexpr int64_t kFirstCall = 700000;
    constexpr int64_t kOtherCall = 699999;
    // Phone and name are both built from the call number, so a workbook row can be checked against
    // itself. Call 700005 has the phone 0212700005 and the name "이름 700005", and a row mixed from
    // two calls would not fit.
    const auto callee = [](int64_t llCallLogNo) { return "0212" + std::to_string(llCallLogNo); };
    int nOtherTodo = 0;
    m_db.BeginTransaction("test");
    // The round with i = -1 stores a call and a to-do that no memo refers to, for the window's
    // thread to look up during the exports. The to-do is exported like the others, which is why
    // that workbook has one row more than the memos'.
    for (int i = -1; i < kRows; ++i) {
        CCallLogTbData call;
        call.m_llCallLogNo = i < 0 ? kOtherCall : kFirstCall + i;
        call.m_nCallDirect = 2;
        call.m_strCalleePhone = callee(call.m_llCallLogNo);
        call.m_strPeerName = "이름 " + std::to_string(call.m_llCallLogNo);
        call.m_strCallTime = "2026-12-01 10:00:00";
        ASSERT_EQ(m_db.CallLog_Add(call), DBRET_OK);
        CTodoMemoTbData todo;
        todo.m_strTodoMemo = "할 일 " + std::to_string(i);
        todo.m_nPosX = i;
        // The + 1 keeps the time valid for i = -1, which becomes 09:00:00 and so the oldest; the
        // last, i = 2999, gets 09:50:00. Every to-do has a second of its own, so the order has no
        // ties.
        todo.m_strInsTime = todo.m_strModTime = StringFormat("2026-12-01 09:%02d:%02d", (i + 1) / 60, (i + 1) % 60);
        ASSERT_EQ(m_db.TodoMemo_Add(&todo), DBRET_OK);
        if (i < 0) {
            nOtherTodo = todo.m_nTodoMemoNo;
            continue;
        }
        CCallMemoTbData memo;
        memo.m_llCallMemoNo = 900001 + i;
        memo.m_nMemoType = 1;
        memo.m_llCallLogNo = call.m_llCallLogNo;
        memo.m_strPeerPhone = "010" + std::to_string(30000000 + i);
        memo.m_strMemo = "메모 " + std::to_string(i);
        memo.m_strInsTime = memo.m_strModTime = StringFormat("2026-12-02 09:%02d:%02d", i / 60, i % 60);
        ASSERT_EQ(m_db.CallMemo_Add(memo), DBRET_OK);
    }
    ASSERT_TRUE(m_db.CommitTransaction("test"));

    int nReads = 0;
    bool bReadRight = true;
    // This runs on the test's own thread inside RunAside, so plain variables are enough. Once a
    // read fails or returns another record the flag stays false, and it is checked after both
    // exports.
    m_host.whileAside = [&] {
        CCallLogTbData call;
        CTodoMemoTbData todo;
        bReadRight = bReadRight && m_db.CallLog_Get(kOtherCall, call) == DBRET_OK &&
                     call.m_llCallLogNo == kOtherCall && m_db.TodoMemo_Get(nOtherTodo, todo) == DBRET_OK &&
                     todo.m_strTodoMemo == "할 일 -1";
        ++nReads;
    };

    auto *callPage = ShowCallMemoPage([] { return std::chrono::steady_clock::now(); });
    const SpreadsheetRows memos = ExportAndRead(callPage->View(), "call_memo_export_beside.xlsx");
    ASSERT_TRUE(memos.Ok()) << memos.strError;
    ASSERT_EQ(memos.rows.size(), static_cast<size_t>(kRows) + 1);
    std::set<std::string> calls;
    int nWrong = 0;
    for (size_t r = 1; r < memos.rows.size(); ++r) {
        const auto &row = memos.rows[r];
        // The columns below are read by index up to 12, so a shorter row has to end the test here.
        ASSERT_EQ(row.size(), 13u) << r;
        const int64_t llCallLogNo = std::stoll(row[12]);
        // The memo's number is worked out from the row's own call: 700005 gives i = 5 and so the
        // text "메모 5". Mismatches are added up instead of reported one by one, since a fault could
        // touch thousands of rows.
        const int i = static_cast<int>(llCallLogNo - kFirstCall);
        calls.insert(row[12]);
        nWrong += row[2] != FormatPhoneNumber(callee(llCallLogNo)) || row[4] != "이름 " + row[12] ||
                  row[10] != "메모 " + std::to_string(i);
    }
    EXPECT_EQ(nWrong, 0);
    // The check above trusts the call number in the row, so one right row repeated 3000 times
    // would pass it. As many different calls as rows means that none is missing and none appears
    // twice.
    EXPECT_EQ(calls.size(), static_cast<size_t>(kRows));

    auto *todoPage = new CTodoMemoMngDlg(m_main, m_host);
    todoPage->SetSize(m_main->GetClientSize());
    todoPage->Show();
    todoPage->InitData();
    ShowAndSettle(m_main);
    const SpreadsheetRows todos = ExportAndRead(todoPage->View(), "todo_export_beside.xlsx");
    ASSERT_TRUE(todos.Ok()) << todos.strError;
    ASSERT_EQ(todos.rows.size(), static_cast<size_t>(kRows) + 2);
    nWrong = 0;
    for (size_t r = 1; r < todos.rows.size(); ++r) {
        // Newest first: the one read beside the export is the oldest.
        const int i = kRows - static_cast<int>(r);
        nWrong += todos.rows[r].empty() || todos.rows[r][0] != "할 일 " + std::to_string(i) ||
                  todos.rows[r][1] != std::to_string(i);
    }
    EXPECT_EQ(nWrong, 0);

    EXPECT_EQ(m_host.ranAside, 2);
    EXPECT_GT(nReads, 0);
    EXPECT_TRUE(bReadRight);
    // The size is tested first because back() on an empty vector is undefined. The last box has to
    // be about the to-do list, whose export ran second.
    EXPECT_TRUE(m_host.boxes.size() >= 2 && m_host.boxes.back().find("Todo메모") != std::string::npos);
}

// The main area's clean-up of too many memos: the last page, every row of
// it checked, then the list's own question before anything goes.
TEST_F(MemoPagesGuiTest, DeletingOldItemsClearsTheLastPageAfterTheQuestion)
{
    // One memo a second from 09:00:00 to 09:01:44 gives a fixed order, with 100 memos on the first
    // page and the five oldest, 0 to 4, on the second.
    for (int i = 0; i < 105; ++i)
        AddCallMemo(1, "", "메모 " + std::to_string(i), StringFormat("2026-12-10 09:%02d:%02d", i / 60, i % 60));
    auto *page = new CCallMemoMngDlg(m_main, m_host, CRefreshGate());
    page->SetSize(m_main->GetClientSize());
    page->Show();
    page->InitData();
    ShowAndSettle(m_main);
    CCallMemoViewDlg &view = page->View();
    ASSERT_EQ(static_cast<size_t>(view.List().Model().ItemCount()), 105u);
    ASSERT_EQ(view.List().CurPageNo(), 1);

    struct Case {
        bool answer;
        size_t left;
    } cases[] = {{false, 105}, {true, 100}};
    for (const Case &c : cases) {
        m_host.answer = c.answer;
        // The question may come only after DeleteOldItems has returned, so the test notes how many
        // boxes there were and pumps events until there is one more.
        const size_t asked = m_host.boxes.size();
        page->DeleteOldItems();
        ASSERT_TRUE(PumpUntil([&] { return m_host.boxes.size() > asked; })) << c.answer;
        EXPECT_EQ(m_host.boxes.back(), kCallMemoDeleteQuestion);
        // The condition is never true, so this pumps events for the full 50 ms. After a No there
        // is no change to wait for, and a wrong delete needs this time to show itself.
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(static_cast<size_t>(view.List().Model().ItemCount()), c.left) << c.answer;
    }
    // The oldest five were on the last page.
    CCallMemoTbDataList left;
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::InsTimeDesc, 0, left), 0);
    for (const auto &memo : left.m_listData)
        for (const char *oldest : {"메모 0", "메모 1", "메모 2", "메모 3", "메모 4"})
            EXPECT_NE(memo->m_strMemo, oldest);
    EXPECT_EQ(view.List().Model().PageCount(), 1);
}

} // namespace

// A memo row's delete and edit buttons show their pictures at the row's
// right edge; delete asks first and deletes only on Yes, edit opens the
// memo's editor.
TEST_F(MemoPagesGuiTest, MemoRowButtonsShowTheirPicturesAndDeleteOrEdit)
{
    AddCallMemo(1, "", "첫 메모", "2026-12-10 09:00:00");
    AddCallMemo(1, "배송", "긴 메모가 버튼 밑으로 흘러가지 않고 버튼 앞에서 끊겨 보이는지 확인하는 아주 긴 통화메모 내용입니다",
                "2026-12-11 09:00:00");
    auto now = std::chrono::steady_clock::now();
    CCallMemoMngDlg *page = ShowCallMemoPage([&now] { return now; });
    CCallMemoViewDlg &view = page->View();
    CQListPageDlg &list = view.List().Page();
    ASSERT_EQ(list.Count(), 2);
    const int first = list.FirstIndex();
    // The memo dated later is the first row. Both numbers are kept now because the row indexes
    // change meaning after the delete.
    const int64_t llFirstNo = view.Rows().RecordAt(first)->m_llCallMemoNo;
    const int64_t llSecondNo = view.Rows().RecordAt(first + 1)->m_llCallMemoNo;
    const auto place = [&](int nIndex, RowHit hit) { return RowButtonOnScreen(view, nIndex, hit); };
    for (const int nIndex : {first, first + 1}) {
        for (const auto &[hit, id] : {std::pair{RowHit::MemoDelete, IDB_ROW_MEMO_DELETE},
                                      std::pair{RowHit::MemoEdit, IDB_ROW_MEMO_EDIT}}) {
            const wxRect at = place(nIndex, hit);
            ASSERT_EQ(at.GetSize(), wxSize(13, 13)) << nIndex;
            // The picture is read from the screen, so the row must have been painted first; the
            // pump gives it the time.
            EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at.GetPosition(), id) > 0.95; })) << nIndex << " " << id;
        }
    }
    SaveWindowScreenshot(m_main->GetScreenRect(), Shot("memo_row_buttons.png"));

    wxUIActionSimulator sim;
    auto click = [&](const wxRect &at) {
        // Six pixels in from the corner is the middle of a 13 by 13 button. The callers ask for
        // the place anew before each click, so a list that has changed can't leave them with an
        // old one.
        sim.MouseMove(at.GetPosition() + wxPoint(6, 6));
        sim.MouseClick();
    };
    // Edit: the editor of that memo.
    click(place(first + 1, RowHit::MemoEdit));
    ASSERT_TRUE(PumpUntil([&] { return !m_host.edited.empty(); }));
    EXPECT_EQ(m_host.edited, std::vector<int64_t>{llSecondNo});
    // Delete answered No: asked, nothing deleted.
    m_host.boxes.clear();
    m_host.answer = false;
    click(place(first, RowHit::MemoDelete));
    ASSERT_TRUE(PumpUntil([&] { return !m_host.boxes.empty(); }));
    EXPECT_EQ(m_host.boxes.back(), "통화메모를 삭제하겠습니까?");
    EXPECT_EQ(list.Count(), 2);
    // Answered Yes: that memo goes, the list and the call history reload.
    m_host.answer = true;
    const int reloads = m_host.callLogReloads;
    click(place(first, RowHit::MemoDelete));
    ASSERT_TRUE(PumpUntil([&] { return list.Count() == 1; }));
    EXPECT_EQ(m_host.boxes.size(), 2u);
    EXPECT_EQ(view.Rows().RecordAt(list.FirstIndex())->m_llCallMemoNo, llSecondNo);
    EXPECT_NE(llFirstNo, llSecondNo);
    EXPECT_EQ(m_host.callLogReloads, reloads + 1);
}

// A memo of a party whose name leaves a right-to-left override open is
// stored with the name as typed; the list row and the editor that its edit
// button opens isolate the name, so the number after it keeps its order.
TEST_F(MemoPagesGuiTest, ATurnedNameLeavesTheNumberInOrderInTheRowAndTheEditor)
{
    // These are U+2068, first strong isolate, and U+2069, pop directional isolate. In the Unicode
    // rules the closing mark also ends an override opened after the first one, so text that
    // follows keeps its own direction.
    const std::string fsi = "\xE2\x81\xA8", pdi = "\xE2\x81\xA9";
    // The three bytes are U+202E, the right-to-left override, which makes "gpj.exe" appear as
    // "exe.jpg". The escape ends at AE only because g is not a hexadecimal digit; a digit or a
    // letter from a to f in its place would be taken into it.
    const std::string name = "사진\xE2\x80\xAEgpj.exe";
    CCallMemoTbData memo;
    memo.m_nMemoType = 1;
    memo.m_strCallTitle = name + "\r\n(010-7777-2360)";
    memo.m_strPeerPhone = "01077772360";
    memo.m_strMemo = "견적서 회신";
    memo.m_strInsTime = memo.m_strModTime = "2026-12-11 09:00:00";
    ASSERT_EQ(m_db.CallMemo_AddPrivate(memo), 0);

    // The editor needs someone to send its requests to. This test only opens a memo and saves
    // nothing, so both requests do nothing and return 0.
    class NoRequests : public ICallMemoRequests {
    public:
        int EditCallMemo(int, int64_t, const std::string &, const std::string &, int *) override { return 0; }
        int NewCallMemo(int, int64_t, const std::string &, const std::string &, int64_t *, int *) override { return 0; }
    } requests;
    CCallMemoInputDlg *editor = nullptr;
    // Plays the main window's part: the first edit creates the editor, later ones would use it
    // again. The title is passed on as stored, without the isolating marks, so adding them is left
    // to the editor.
    m_host.onEdit = [&](const CCallMemoTbData &edited) {
        if (!editor)
            editor = new CCallMemoInputDlg(m_main, m_db, m_log, requests);
        editor->OpenMemo(edited.m_llCallMemoNo, edited.m_llCallLogNo, edited.m_strCallTitle, edited.m_strInsTime,
                         &edited);
    };
    CCallMemoViewDlg &view = ShowCallMemoPage([] { return std::chrono::steady_clock::now(); })->View();
    CQListPageDlg &list = view.List().Page();
    ASSERT_EQ(list.Count(), 1);
    const int first = list.FirstIndex();
    // Only the name is enclosed; the line break and the number stay outside the marks.
    EXPECT_EQ(view.Rows().Row(first).strPeerText, fsi + name + pdi + "\r\n(010-7777-2360)");
    list.Refresh();
    PumpFor(std::chrono::milliseconds(300));
    SaveWindowScreenshot(m_main->GetScreenRect(), Shot("memo_turned_name_row.png"));

    // The row's edit button, pressed as the user presses it.
    const wxRect edit = RowButtonOnScreen(view, first, RowHit::MemoEdit);
    // With an empty rectangle the click would go to the top left of the screen, and the wait below
    // would fail without showing why.
    ASSERT_FALSE(edit.IsEmpty());
    wxUIActionSimulator sim;
    sim.MouseMove(edit.GetPosition() + wxPoint(6, 6));
    sim.MouseClick();
    // The click arrives as an event, so editor is still null until the pump has handled it, and
    // the pointer must be tested before it is used.
    ASSERT_TRUE(PumpUntil([&] { return editor && editor->IsShownOnScreen(); }));
    const auto *header = dynamic_cast<wxStaticText *>(editor->FindWindow(1129));
    ASSERT_NE(header, nullptr);
    // The header is a single line: the line break of the stored title is gone and the number
    // follows the closing mark directly.
    EXPECT_EQ(header->GetLabel().utf8_string(), fsi + name + pdi + "(010-7777-2360)");
    PumpFor(std::chrono::milliseconds(300));
    SaveWindowScreenshot(editor->GetScreenRect(), Shot("memo_turned_name_editor.png"));
    editor->Destroy();
}
