// The wizard under a display: a 50-row file driven through the four steps by
// real clicks (XTest), with a screenshot of each step in the build folder.
#include "gui_test_support.h"

#include "CDataListCtrl.h"
#include "CAddressGroupInputDlg.h"
#include "CImportAddrbook.h"
#include "QExDBManager.h"
#include "CImportStep1Dlg.h"
#include "CImportStep2Dlg.h"
#include "CImportStep3Dlg.h"
#include "CImportStep4Dlg.h"
#include "CMessageBox.h"
#include "CSideBarMenu.h"
#include "CppSQLite3.h"
#include "ScreenCapture.h"
#include "ShownLabels.h"
#include "SorrelIds.h"
#include "TempFolder.h"
#include "delivered_files.h"
#include "gtk_symbols.h"
#include "skin_bitmap.h"
#include "skin_names.h"
#include "skin_picture_probe.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Half the size is added to the top left corner in screen coordinates: a window at (100, 50) of 80
// by 20 gives (140, 60).
wxPoint CentreOf(wxWindow *window)
{
    return window->GetScreenRect().GetPosition() + window->GetSize() / 2;
}

// The pointer really moves, so the click goes to whatever window lies under the point. Callers
// must have the target on screen and uncovered.
void ClickAt(const wxPoint &at)
{
    wxUIActionSimulator sim;
    sim.MouseMove(at);
    sim.MouseClick();
}

constexpr char kMarkedCompany[] = "a&b_c 상사";
// Step 3's field of the imported row's company.
constexpr int kStep3ImportedCompany = 14049;

// The 50 records of a file in the export's column order, after a heading.
ImportRows FixtureRows()
{
    // Each record below must fill the same 20 columns in this order, since the wizard maps columns
    // by position.
    ImportRows rows = {{"성명", "그룹", "휴대폰 전화번호", "사무실 전화번호", "집 전화번호", "팩스 전화번호", "회사명",
                        "부서", "직책", "담당업무", "우편번호", "주소", "이메일", "인물메모", "생년월일", "양(1)/음(0)",
                        "인맥분류", "만난상황", "추천인", "관심사"}};
    for (int i = 1; i <= 50; ++i) {
        // Record 5 shares its name with the entry stored in the main database, while its phone
        // number differs. It is the single row expected in Step 3.
        const std::string name = i == 5 ? "김영희" : "사람" + std::to_string(i);
        // Three forms of group text take turns: record 3 has a leading slash, record 1 has two
        // levels without one, and record 2 has none. The first names a group the main database
        // holds already; the second makes two new ones.
        const std::string group = i % 3 == 0 ? "/친구" : i % 3 == 1 ? "거래처/서울" : "";
        // The row the book holds already has a company whose name the
        // toolkit could take for marks of keys.
        const std::string company = i == 5 ? std::string(kMarkedCompany) : "회사" + std::to_string(i);
        rows.push_back({name, group, "010-2000-" + std::to_string(1000 + i), "", "", "", company, "", "", "", "",
                        "서울시, 중구", "", "메모\r\n둘째 줄", "19900101", "1", "", "", "", ""});
    }
    return rows;
}

// Plays the user: answers every box with its default button and takes each
// step's actions once that step's first notice is gone.
class WizardDriver : public wxTimer {
public:
    using Action = std::function<bool()>;  // true when the step is done with
    explicit WizardDriver(std::vector<std::pair<std::string, Action>> script) : m_script(std::move(script)) {}

    void Notify() override
    {
        // A click or a wait inside an action may let the event loop run, so a nested tick must not
        // start the same action again. The second test stops the work once the script is through.
        if (m_busy || m_next >= m_script.size())
            return;
        m_busy = true;
        // A box comes before the script, as it blocks the step beneath it. Its text is kept before
        // the click, because the box is gone afterwards.
        if (CMessageBox *box = ShownBox()) {
            m_boxes.push_back(box->GetMessage().utf8_string());
            // Yes is looked for first, so a question is answered with Yes and a plain notice with
            // OK.
            for (int id : {wxID_YES, wxID_OK})
                if (auto *button = dynamic_cast<wxButton *>(box->FindWindow(id))) {
                    ClickAt(CentreOf(button));
                    break;
                }
        } else if (m_script[m_next].second()) {
            // An action that returns false is called again on the next tick. Actions can therefore
            // wait for a state by returning early instead of blocking.
            ++m_next;
        }
        m_busy = false;
    }

    static CMessageBox *ShownBox()
    {
        for (wxWindow *top : wxTopLevelWindows)
            if (auto *box = dynamic_cast<CMessageBox *>(top); box && box->IsShownOnScreen())
                return box;
        return nullptr;
    }
    // Gives null while any message box is up, so a step's action holds still until the driver has
    // answered it.
    template <class T> static T *ShownStep()
    {
        for (wxWindow *top : wxTopLevelWindows)
            if (auto *dlg = dynamic_cast<T *>(top); dlg && dlg->IsShownOnScreen() && !ShownBox())
                return dlg;
        return nullptr;
    }

    // Searches the boxes answered so far, which lets an action wait for a notice that has already
    // come and gone.
    bool Seen(const std::string &part) const
    {
        for (const std::string &text : m_boxes)
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> m_boxes;
    size_t m_next = 0;
    const std::vector<std::pair<std::string, Action>> m_script;

private:
    bool m_busy = false;
};

std::string Shot(const std::string &name)
{
    return TestOutputFolder() + "/" + name;
}

// One clearly red pixel is enough. Pure red (255, 0, 0) counts, while a pale red such as (255,
// 128, 128) fails on green and blue.
bool HasRedText(const wxImage &image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90)
                return true;
    return false;
}

TEST(SorrelWizard, FiftyRowsThroughTheFourStepsByClicks)
{
    TempFolder folder("sorrel-gui");
    std::string error;
    ASSERT_TRUE(CreateDeliveredDatabases(folder.Path().string() + "/", true, error)) << error;
    const std::string mainDb = (folder.Path() / "Halvick.dat").string();
    const std::string workDb = (folder.Path() / "AddressbookImport.dat").string();
    {
        // The inner scope closes this connection before the wizard opens the same file.
        CppSQLite3DB db;
        db.open(mainDb);
        // The personal group has the name that every third record gives, so those records need no
        // new group.
        db.execDML("INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, nAgParentNo, szAgName) VALUES "
                   "('demo01', 1, 10, 0, '친구'), ('demo01', 2, 20, 0, '팀')");
        // Entry number 7 is what the overwritten row must carry at the end; the closing query
        // looks for it.
        db.execDML("INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone) VALUES "
                   "('demo01', 1, 10, 7, '김영희', '01090001111')");
    }
    const ImportRows rows = FixtureRows();
    ASSERT_EQ(rows.size(), 51u);

    FramePtr<wxFrame> page(new wxFrame(nullptr, wxID_ANY, "address book", wxPoint(0, 0), wxSize(300, 200)));
    ShowAndSettle(page.get());

    bool redHeader = false;
    // Counts on through the steps. Each phase does one thing and leaves the check of its effect to
    // a later tick, when the window has had time to react.
    int phase = 0;
    // The actions need the driver before it is built, so they capture this pointer. It is set
    // before the timer starts, and no action runs earlier.
    WizardDriver *driver = nullptr;
    std::string step3Choice;
    std::string step3Company;
    WizardDriver script({
        {"step 1",
         [&] {
             auto *dlg = WizardDriver::ShownStep<CImportStep1Dlg>();
             if (!dlg || !driver->Seen("데이터 불러오기를 완료 했습니다."))
                 return false;
             CDataListCtrl *list = dlg->GetListCtrl();
             if (phase == 0) {
                 // Waits until the heading row is unticked and the first record ticked, the state
                 // in which the heading has been told apart from the data.
                 if (list->IsRowChecked(0) || !list->IsRowChecked(1))
                     return false;
                 SaveWindowScreenshot(dlg->GetScreenRect(), Shot("sorrel_step1.png"));
                 // The interests column is not wanted: choose "선택 안 함" for it.
                 list->GetList()->EnsureVisible(0);
                 // Item 2 is the column with the group texts: phase 4 waits for it to read "그룹"
                 // again.
                 const wxRect item = list->GetHeader()->GetItemRect(2);
                 ClickAt(list->GetHeader()->ClientToScreen(item.GetPosition() + item.GetSize() / 2));
                 phase = 1;
             } else if (phase == 1) {
                 CSideBarMenu *menu = dlg->FieldMenu();
                 if (!menu || !menu->IsShownOnScreen())
                     return false;
                 SaveWindowScreenshot(menu->GetScreenRect(), Shot("sorrel_step1_menu.png"));
                 // The last menu item is the one that unmaps the column, as the text awaited in
                 // phase 2 confirms.
                 const wxRect item = menu->GetItemRect(menu->GetItemCount() - 1);
                 ClickAt(menu->ClientToScreen(item.GetPosition() + item.GetSize() / 2));
                 phase = 2;
             } else if (phase == 2) {
                 if (list->GetColumnText(2) != "선택 안 함")
                     return false;
                 // Repaints the header at once, so that the capture below reads the colour of the
                 // new title and not of the old one.
                 list->GetHeader()->Update();
                 const wxRect item = list->GetHeader()->GetItemRect(2);
                 redHeader = HasRedText(CaptureScreen(wxRect(list->GetHeader()->ClientToScreen(item.GetPosition()),
                                                              item.GetSize())));
                 SaveWindowScreenshot(dlg->GetScreenRect(), Shot("sorrel_step1_unmapped.png"));
                 // Put the group back where it belongs before going on.
                 ClickAt(list->GetHeader()->ClientToScreen(item.GetPosition() + item.GetSize() / 2));
                 phase = 3;
             } else if (phase == 3) {
                 CSideBarMenu *menu = dlg->FieldMenu();
                 if (!menu || !menu->IsShownOnScreen())
                     return false;
                 const wxRect item = menu->GetItemRect(1);  // "그룹"
                 ClickAt(menu->ClientToScreen(item.GetPosition() + item.GetSize() / 2));
                 phase = 4;
             } else if (phase == 4) {
                 if (list->GetColumnText(2) != "그룹")
                     return false;
                 // Clicked only after the group column is mapped again; otherwise the group texts
                 // would be missing and the later count of new groups would not hold.
                 ClickAt(CentreOf(dlg->Button(SorrelIds::kStep1Next)));
                 phase = 5;
                 // Step 1 may still be closing on the next tick. That does no harm, since the next
                 // action returns early until its own window is shown.
                 return true;
             }
             return false;
         }},
        {"step 2",
         [&] {
             auto *dlg = WizardDriver::ShownStep<CImportStep2Dlg>();
             // Fifty and not 51 rows: the heading must not have been imported.
             if (!dlg || dlg->GetListCtrl()->GetItemCount() != 50 || !driver->Seen("그룹 지정이나 변경이 필요한"))
                 return false;
             if (phase == 5) {
                 SaveWindowScreenshot(dlg->GetScreenRect(), Shot("sorrel_step2.png"));
                 // The next phase waits for row 49, the last one counted from zero, so Next is not
                 // clicked before the ticks reach the end of the list.
                 ClickAt(CentreOf(dlg->Button(SorrelIds::kStep2SelectAll)));
                 phase = 6;
             } else if (phase == 6 && dlg->GetListCtrl()->IsRowChecked(49)) {
                 ClickAt(CentreOf(dlg->Button(SorrelIds::kStep2Next)));
                 phase = 7;
                 return true;
             }
             return false;
         }},
        {"step 3",
         [&] {
             auto *dlg = WizardDriver::ShownStep<CImportStep3Dlg>();
             // One row is listed here, the record whose name the main database holds.
             if (!dlg || dlg->GetListCtrl()->GetItemCount() != 1 || !driver->Seen("기존 주소록에 이미 등록된"))
                 return false;
             CDataListCtrl *list = dlg->GetListCtrl();
             if (phase == 7) {
                 const wxRect row = [&] {
                     wxRect r;
                     list->GetList()->GetItemRect(0, r);
                     return r;
                 }();
                 // Aims at the row's text well right of its left edge, halfway down its height.
                 // The next phase waits for the tick, so this also shows that a click on the row
                 // itself ticks it.
                 ClickAt(list->GetList()->ClientToScreen(wxPoint(row.x + 200, row.y + row.height / 2)));
                 phase = 8;
             } else if (phase == 8 && list->IsRowChecked(0)) {
                 // The overwrite applies to ticked rows, hence the wait for the tick before this
                 // click.
                 ClickAt(CentreOf(dlg->Button(SorrelIds::kStep3Overwrite)));
                 phase = 9;
             } else if (phase == 9 && list->GetCellText(0, 1) == "덮어쓰기") {
                 // Selecting the row should fill the detail fields. They are read one tick later,
                 // after the selection has been handled.
                 list->GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                 phase = 10;
             } else if (phase == 10) {
                 step3Choice = list->GetCellText(0, 1);
                 // Without the field the text stays empty, and the comparison after the run fails
                 // instead of the driver crashing inside a modal loop.
                 if (wxWindow *company = dlg->FindWindow(kStep3ImportedCompany))
                     step3Company = ShownLabelText(*company);
                 SaveWindowScreenshot(dlg->GetScreenRect(), Shot("sorrel_step3.png"));
                 ClickAt(CentreOf(dlg->Button(SorrelIds::kStep3Next)));
                 phase = 11;
                 return true;
             }
             return false;
         }},
        {"step 4",
         [&] {
             auto *dlg = WizardDriver::ShownStep<CImportStep4Dlg>();
             // An empty list means the summary is not filled in yet, so the screenshot and the
             // click wait.
             if (!dlg || dlg->AddList()->GetItemCount() == 0)
                 return false;
             SaveWindowScreenshot(dlg->GetScreenRect(), Shot("sorrel_step4.png"));
             ClickAt(CentreOf(dlg->Button(SorrelIds::kStep4Finish)));
             return true;
         }},
    });
    driver = &script;
    // Started before the wizard because the call below returns only when the wizard has ended; the
    // ticks arrive inside its event loops.
    script.Start(150);

    CImportAddrbook import;
    const int result = import.Sorrelbook(page.get(), "demo01", rows, mainDb, workDb, 0);
    script.Stop();

    EXPECT_EQ(result, 1);
    // All four actions reported done, so the wizard did not end by some shorter way.
    EXPECT_EQ(script.m_next, 4u);
    EXPECT_TRUE(redHeader);
    EXPECT_EQ(step3Choice, "덮어쓰기");
    // The company shows as the file has it.
    EXPECT_EQ(step3Company, std::string(" ") + kMarkedCompany);
    CppSQLite3DB db;
    db.open(workDb);
    // SQLite comparisons yield 0 or 1, so each SUM counts the rows that fit: 49 added, one
    // overwritten, and one that carries the stored entry's number 7.
    CppSQLite3Query counts = db.execQuery(
        "SELECT COUNT(*), SUM(nOpFlag = 1), SUM(nOpFlag = 2), SUM(nArNo = 7) FROM Address WHERE szUserID = 'demo01'");
    EXPECT_EQ(counts.getIntField(0), 50);
    EXPECT_EQ(counts.getIntField(1), 49);
    EXPECT_EQ(counts.getIntField(2), 1);
    EXPECT_EQ(counts.getIntField(3), 1);
    // The personal group from the main database receives rows as well, but it was not made by the
    // import and so stays unmarked.
    CppSQLite3Query groups =
        db.execQuery("SELECT COUNT(*) FROM AddressGroup WHERE nAddFlag = 1 AND szUserID = 'demo01'");
    EXPECT_EQ(groups.getIntField(0), 2);  // /거래처 and /거래처/서울
    bool askedForDuplicates = false;
    for (const std::string &text : script.m_boxes)
        askedForDuplicates |= text.find("중복 검사를 하시겠습니까?") != std::string::npos;
    EXPECT_TRUE(askedForDuplicates);
}

}  // namespace

namespace {

// The group selection over a work database with one shared group.
class GroupSelection : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CreateDeliveredDatabases(m_folder.Path().string() + "/", true, error)) << error;
        const std::string work = (m_folder.Path() / "AddressbookImport.dat").string();
        {
            CppSQLite3DB db;
            db.open(work);
            // Group 21 lies under group 20, and 20 alone is stored as expanded. The selection test
            // relies on both.
            db.execDML("INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, nAgParentNo, szAgName, nExpandFlag) "
                       "VALUES ('demo01', 2, 20, 0, '팀', 1), ('demo01', 2, 21, 20, '하위', 0)");
        }
        ASSERT_TRUE(m_db.OpenDB(work, "demo01"));
        m_page.reset(new wxFrame(nullptr, wxID_ANY, "page", wxPoint(0, 0), wxSize(200, 100)));
        ShowAndSettle(m_page.get());
    }

    // Runs the dialog; `act` is called once it is on screen, then every box
    // is answered with OK. The dialog's result.
    int Run(CAddressGroupInputDlg &dlg, const std::function<void()> &act)
    {
        bool acted = false;
        wxTimer timer;
        // ShowModal blocks, so the test acts from a timer that ticks inside the dialog's own loop.
        // Each tick does at most one thing, with an open box first.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            if (CMessageBox *box = WizardDriver::ShownBox()) {
                m_boxes.push_back(box->GetMessage().utf8_string());
                box->EndModal(wxID_OK);
            } else if (!acted && dlg.IsShownOnScreen()) {
                // Set before the call, since act may wait in an event loop where this timer ticks
                // again and would start it a second time.
                acted = true;
                act();
            } else if (acted && !m_boxes.empty() && dlg.IsModal()) {
                // After an answered box the dialog is still open because the choice was refused;
                // it is cancelled here. A run without a box has to end the dialog by its own
                // action.
                dlg.EndModal(wxID_CANCEL);
            }
        });
        timer.Start(150);
        const int result = dlg.ShowModal();
        timer.Stop();
        return result;
    }
    // Goes depth first and gives the first item with this text, so the texts in a test's tree must
    // differ. The hidden or shown root itself is not compared; an invalid id means nothing was
    // found.
    static wxTreeItemId Find(wxTreeCtrl *tree, const std::string &text)
    {
        std::function<wxTreeItemId(wxTreeItemId)> find = [&](wxTreeItemId parent) -> wxTreeItemId {
            // The cookie holds the position among one parent's children, so each level of the
            // recursion needs its own.
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie)) {
                if (tree->GetItemText(c).utf8_string() == text)
                    return c;
                if (wxTreeItemId deeper = find(c); deeper.IsOk())
                    return deeper;
            }
            return {};
        };
        return find(tree->GetRootItem());
    }
    // The ASSERT macros return from this function alone. After a failure here the dialog stays
    // open unless a box appears.
    void SelectAndClick(CAddressGroupInputDlg &dlg, const std::string &text)
    {
        wxTreeCtrl *tree = dlg.GetTree();
        const wxTreeItemId item = Find(tree, text);
        ASSERT_TRUE(item.IsOk()) << text;
        wxRect rect;
        // With true the rectangle covers the label and not the whole row, so its centre is a point
        // on the text. The call fails for an item that is not visible.
        ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
        ClickAt(tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        // The button acts on the current selection, so the click on it waits until the tree has
        // taken the new one.
        ASSERT_TRUE(PumpUntil([&] { return tree->GetSelection() == item; }));
        ClickAt(CentreOf(dlg.FindWindow(SorrelIds::kGroupSelect)));
    }

    // Members are destroyed in reverse order: the database object goes before the folder its file
    // lies in.
    TempFolder m_folder{"sorrel-group"};
    QExDBManager m_db;
    FramePtr<wxFrame> m_page;
    std::vector<std::string> m_boxes;
};

TEST_F(GroupSelection, ABookItselfIsChosenOnlyWhenAllowed)
{
    struct Case {
        int rootSelectable;
        int result;
        std::string box;
    };
    for (const Case &c : {Case{1, wxID_OK, ""}, Case{0, wxID_CANCEL, "주소록 그룹을 선택 해 주십시오.\n선택할 수 없는 항목임"}}) {
        // A box left from an earlier case would make Run cancel this dialog right after its
        // action.
        m_boxes.clear();
        CAddressGroupInputDlg dlg(m_page.get());
        dlg.m_pDBManager = &m_db;
        dlg.m_bShowPersonal = 1;
        dlg.m_bShowShared = 1;
        dlg.m_bRootSelectable = c.rootSelectable;
        // With the root allowed, the button ends the dialog with OK. Otherwise a box refuses the
        // choice and the cancel comes from Run.
        EXPECT_EQ(Run(dlg, [&] { SelectAndClick(dlg, "공유주소록"); }), c.result);
        if (c.result == wxID_OK) {
            EXPECT_EQ(dlg.m_nAgType, 2);
            EXPECT_EQ(dlg.m_llAgNo, 0);
            EXPECT_EQ(dlg.m_strAgName, "공유주소록");
        } else {
            // Checked with ASSERT, as the next line reads the first box.
            ASSERT_EQ(m_boxes.size(), 1u);
            EXPECT_EQ(m_boxes[0], c.box);
        }
    }
}

// Each row of the tree shows its picture of the strip before its text: a
// book's root its book's root folder, a group its book's closed folder.
TEST_F(GroupSelection, RootsAndGroupsShowTheirBooksPictures)
{
    struct Row {
        const char *text;
        int image;
    };
    const Row rows[] = {{"개인주소록", 8}, {"공유주소록", 11}, {"팀", 12}, {"하위", 12}};
    const wxImage strip = LoadSkinBitmap(IDB_SORREL_TREE_IMAGES).ConvertToImage();
    // The strip is a single row of 21 square pictures, so picture n starts at n times the picture
    // size; the cut below depends on it.
    ASSERT_EQ(strip.GetSize(), wxSize(21 * kSorrelTreeImageSize, kSorrelTreeImageSize));
    CAddressGroupInputDlg dlg(m_page.get());
    dlg.m_pDBManager = &m_db;
    dlg.m_bShowPersonal = 1;
    dlg.m_bShowShared = 1;
    EXPECT_EQ(Run(dlg,
                  [&] {
                      // The pictures are searched for in what the screen shows, so no other window
                      // may cover the tree.
                      dlg.Raise();
                      wxTreeCtrl *tree = dlg.GetTree();
                      for (const Row &row : rows) {
                          const wxTreeItemId item = Find(tree, row.text);
                          ASSERT_TRUE(item.IsOk()) << row.text;
                          EXPECT_EQ(tree->GetItemImage(item), row.image) << row.text;
                          wxRect text;
                          ASSERT_TRUE(tree->GetBoundingRect(item, text, true)) << row.text;
                          // The row's band left of its text.
                          const wxRect band(tree->ClientToScreen(wxPoint(0, text.y)),
                                            wxSize(text.x, text.height));
                          const wxImage picture = strip.GetSubImage(wxRect(
                              row.image * kSorrelTreeImageSize, 0, kSorrelTreeImageSize, kSorrelTreeImageSize));
                          std::optional<wxPoint> at;
                          // Painting may lag behind the dialog's showing, so the search is
                          // repeated while events are handled. The last position found stays in
                          // at.
                          EXPECT_TRUE(PumpUntil([&] { return (at = FindImageOnScreen(band, picture)).has_value(); }))
                              << row.text << " shows no picture " << row.image;
                          if (at) {
                              // The distance runs from the picture's left edge to the start of the
                              // text. It may be the picture's width and up to 6 pixels of gap.
                              EXPECT_LE(text.x - (at->x - band.x), kSorrelTreeImageSize + 6)
                                  << row.text << ": the picture stands right before the text";
                          }
                      }
                      SaveWindowScreenshot(dlg.GetScreenRect(), Shot("sorrel_group_pictures.png"));
                      // No box appears in this run, so the action has to end the dialog itself.
                      dlg.EndModal(wxID_CANCEL);
                  }),
              wxID_CANCEL);
}

// Escape after the keys moved through the tree, and the close box, end the
// dialog as a cancel: nothing is chosen.
TEST_F(GroupSelection, EscapeAndTheCloseBoxCancel)
{
    enum class Ending { Escape, CloseBox };
    for (const Ending ending : {Ending::Escape, Ending::CloseBox}) {
        SCOPED_TRACE(ending == Ending::Escape ? "Escape" : "close box");
        CAddressGroupInputDlg dlg(m_page.get());
        dlg.m_pDBManager = &m_db;
        dlg.m_bShowPersonal = 1;
        dlg.m_bShowShared = 1;
        dlg.m_bRootSelectable = 1;
        // The keys as the user gives them.
        const auto keys = [&] {
            wxTreeCtrl *tree = dlg.GetTree();
            const wxTreeItemId first = Find(tree, "개인주소록");
            const wxTreeItemId next = Find(tree, "공유주소록");
            ASSERT_TRUE(first.IsOk() && next.IsOk());
            wxRect rect;
            ASSERT_TRUE(tree->GetBoundingRect(first, rect, true));
            // The click gives the tree the keyboard focus as well as the selection; the simulated
            // keys go to whatever window has the focus.
            ClickAt(tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
            ASSERT_TRUE(PumpUntil([&] { return tree->GetSelection() == first && tree->HasFocus(); }));
            wxUIActionSimulator().Char(WXK_DOWN);
            // The second book is next below the first because the work database holds no personal
            // groups. Waiting for the move makes sure the ending comes after a changed selection.
            ASSERT_TRUE(PumpUntil([&] { return tree->GetSelection() == next; })) << "Down moved nothing";
            // Escape travels as a key press, while the close request goes to the native window
            // handle; both must come out as the same cancel.
            if (ending == Ending::Escape)
                wxUIActionSimulator().Char(WXK_ESCAPE);
            else // as the window manager asks it
                gtk_symbols::Lookup<void (*)(void *)>("gtk_window_close")(dlg.GetHandle());
        };
        // A dialog the key leaves open is ended otherwise after a while, so
        // that the run goes on and the result tells. (It must end in its
        // own loop, not inside a wait of the test's.)
        std::optional<std::chrono::steady_clock::time_point> sent;
        wxTimer bound;
        bound.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
            // The abort code differs from the expected cancel, so a dialog that had to be forced
            // shut fails the test. The clock starts once the keys have been sent.
            if (sent && dlg.IsModal() && std::chrono::steady_clock::now() - *sent > std::chrono::seconds(20))
                dlg.EndModal(wxID_ABORT);
        });
        bound.Start(200);
        EXPECT_EQ(Run(dlg,
                      [&] {
                          keys();
                          sent = std::chrono::steady_clock::now();
                      }),
                  wxID_CANCEL);
        // The tree's selection had reached the shared book, yet the fields keep their initial
        // values: moving through the tree is not a choice.
        EXPECT_EQ(dlg.m_nAgType, 0);
        EXPECT_EQ(dlg.m_llAgNo, 0);
        EXPECT_EQ(dlg.m_strAgName, "");
    }
}

TEST_F(GroupSelection, ExpandedGroupsOpenAndTheGivenGroupIsSelected)
{
    CAddressGroupInputDlg dlg(m_page.get());
    dlg.m_pDBManager = &m_db;
    dlg.m_bShowShared = 1;
    // Set before the dialog is shown, these name the group it should start on; the same fields
    // carry the result afterwards.
    dlg.m_nAgType = 2;
    dlg.m_llAgNo = 21;
    EXPECT_EQ(Run(dlg,
                  [&] {
                      SaveWindowScreenshot(dlg.GetScreenRect(), Shot("sorrel_group_selection.png"));
                      wxTreeCtrl *tree = dlg.GetTree();
                      EXPECT_EQ(tree->GetItemText(tree->GetSelection()).utf8_string(), "하위");
                      // The start group lies one level down, so its parent must be open for it to
                      // be seen and clicked.
                      EXPECT_TRUE(tree->IsExpanded(tree->GetItemParent(tree->GetSelection())));
                      SelectAndClick(dlg, "하위");
                  }),
              wxID_OK);
    EXPECT_EQ(dlg.m_llAgNo, 21);
    EXPECT_EQ(dlg.m_strAgName, "하위");
}

}  // namespace
