// The memo windows on a display of their own: the backup confirmation's
// answers, a to-do note storing itself as the user types, the memo editor
// and the import grid. Screenshots are left in the build folder.
#include "CAddressbookBackupDlg.h"
#include "CCallMemoInputDlg.h"
#include "CDataListCtrl.h"
#include "CDataImportDlg.h"
#include "CTodoMemoInputManagerDlg.h"
#include "ScreenCapture.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "gui_test_support.h"
#include "image_combo_probe.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "todo_note_rules.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <memory>
#include <optional>

namespace {

std::string Shot(const std::string &name) { return TestOutputFolder() + "/" + name; }

class MemoGuiTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_main = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(100, 20), wxSize(400, 600));
        ShowAndSettle(m_main);
    }
    void TearDown() override
    {
        m_main->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        DbFolderTest::TearDown();
    }
    // The note window the manager opened over the main window last.
    CTodoMemoInputDlg *OpenedNote()
    {
        CTodoMemoInputDlg *note = nullptr;
        for (wxWindow *child : m_main->GetChildren())
            if (auto *n = dynamic_cast<CTodoMemoInputDlg *>(child))
                note = n;
        return note;
    }
    CQDBManager m_db;
    CDailyLog m_log{"", "test"};
    wxFrame *m_main = nullptr;
};

// A text pasted into a note with every kind of line break is stored and
// counted with CR LF, the form the to-do memos keep.
TEST_F(MemoGuiTest, NoteStoresAPastedTextWithCrLfLineBreaks)
{
    CTodoMemoInputManagerDlg manager(m_main, m_db, m_log, {});
    manager.OpenTodoMemo(0, 0);
    CTodoMemoInputDlg *note = OpenedNote();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return note->IsShownOnScreen(); }));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("1줄\r2줄\n3줄\r\n4줄\n\r5줄")));
    wxTheClipboard->Close();
    note->MemoEdit()->SetFocus();
    note->MemoEdit()->Paste();
    ASSERT_TRUE(PumpUntil([&] {
        CTodoMemoTbData stored;
        return note->m_TodoMemoData.m_nTodoMemoNo > 0 &&
               m_db.TodoMemo_Get(note->m_TodoMemoData.m_nTodoMemoNo, stored) == 0 &&
               stored.m_strTodoMemo.find("5줄") != std::string::npos;
    }));
    CTodoMemoTbData stored;
    m_db.TodoMemo_Get(note->m_TodoMemoData.m_nTodoMemoNo, stored);
    EXPECT_EQ(stored.m_strTodoMemo, "1줄\r\n2줄\r\n3줄\r\n4줄\r\n\r\n5줄");
    // Five lines of three bytes and five breaks of two.
    EXPECT_EQ(note->CounterText(), "25/2000 byte");
    note->Refresh();
    note->Update();
    wxYield();
    SaveWindowScreenshot(note->GetScreenRect(), Shot("todo_note_pasted_line_breaks.png"));
    // The note goes before its manager.
    wxWeakRef<CTodoMemoInputDlg> weak(note);
    note->Destroy();
    ASSERT_TRUE(PumpUntil([&] { return !weak; }));
}

TEST_F(MemoGuiTest, BackupConfirmationAnswers)
{
    struct Case {
        const char *name;
        int action;  // 0 OK, 1 Cancel, 2 Escape
        std::vector<int> answers;
    } cases[] = {{"backup_ok", 0, {1}}, {"restore_cancel", 1, {2}}, {"backup_escape", 2, {}}};
    for (const Case &c : cases) {
        std::vector<int> answers;
        wxWeakRef<CAddressbookBackupDlg> dlg(new CAddressbookBackupDlg(m_main));
        if (c.action == 1)
            dlg->SetRestoreInfo(12345, "알수없음", "2026-12-01 10:00:00");
        else
            dlg->SetBackupInfo(5, "2026-12-13 05:00:00");
        ShowAndSettle(dlg.get());
        dlg->m_fnResult = [&answers](int n) { answers.push_back(n); };
        EXPECT_EQ(dlg->GetClientSize(), c.action == 1 ? wxSize(230, 210) : wxSize(220, 230));
        SaveWindowScreenshot(dlg->GetScreenRect(), Shot(std::string("memo_") + c.name + ".png"));
        if (c.action == 0) {
            dlg->OnBnClicked_btnOk();
        } else if (c.action == 1) {
            dlg->OnBnClicked_btnCancel();
        } else {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dlg.get());
            dlg->GetEventHandler()->ProcessEvent(escape);
        }
        if (c.action == 2) {
            // Hidden without an answer; the next confirmation destroys it.
            EXPECT_TRUE(dlg && !dlg->IsShown()) << c.name;
            if (dlg)
                dlg->Destroy();
        }
        EXPECT_TRUE(PumpUntil([&] { return !dlg; })) << c.name;
        EXPECT_EQ(answers, c.answers) << c.name;
    }

    wxWeakRef<CAddressbookBackupDlg> none(new CAddressbookBackupDlg(m_main));
    none->SetBackupInfo_NoData();
    ShowAndSettle(none.get());
    EXPECT_EQ(none->GetClientSize(), wxSize(200, 80));
    SaveWindowScreenshot(none->GetScreenRect(), Shot("memo_backup_nodata.png"));
    none->Destroy();
    PumpUntil([&] { return !none; });
}

TEST_F(MemoGuiTest, NoteStoresItsFirstCharacterAndKeepsItsMinimumSize)
{
    CTodoMemoInputManagerDlg manager(m_main, m_db, m_log, {});
    manager.OpenTodoMemo(0, 0);
    ITodoNoteView *view = manager.Book().FindNote(0);
    ASSERT_NE(view, nullptr);
    CTodoMemoInputDlg *note = OpenedNote();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return note->IsShownOnScreen(); }));
    note->MemoEdit()->AppendText(wxString::FromUTF8("가"));
    ASSERT_TRUE(PumpUntil([&] { return note->m_TodoMemoData.m_nTodoMemoNo > 0; }));
    EXPECT_EQ(note->CounterText(), "2/2000 byte");
    CTodoMemoTbData stored;
    m_db.TodoMemo_Get(note->m_TodoMemoData.m_nTodoMemoNo, stored);
    EXPECT_EQ(stored.m_strTodoMemo, "가");

    note->SetColour(5);
    note->SetSize(100, 100);
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_GE(note->GetClientSize().x, 200);
    EXPECT_GE(note->GetClientSize().y, 200);
    const wxPoint inside = note->ClientToScreen(wxPoint(60, 8));
    EXPECT_TRUE(ScreenShows(inside, wxColour(241, 235, 255)));
    SaveWindowScreenshot(note->GetScreenRect(), Shot("memo_todo_note.png"));

    // Emptying a stored note deletes its memo and closes the note.
    const int nNo = note->m_TodoMemoData.m_nTodoMemoNo;
    wxWeakRef<CTodoMemoInputDlg> weak(note);
    note->MemoEdit()->SetValue("");
    ASSERT_TRUE(PumpUntil([&] { return !weak; }));
    m_db.TodoMemo_Get(nNo, stored);
    EXPECT_EQ(manager.Book().OpenCount(), 0u);
    CTodoMemoTbData gone;
    m_db.TodoMemo_Get(nNo, gone);
    EXPECT_EQ(gone.m_nTodoMemoNo, 0);
}

// A manager that ends while its notes are open (the main window closing)
// stores what was typed into them and leaves nothing behind that still
// refers to it: neither the notes' pending saves nor their last events.
TEST_F(MemoGuiTest, NotesOutlivingTheirManagerStoreTheirTextAndGoQuietly)
{
    auto manager = std::make_unique<CTodoMemoInputManagerDlg>(m_main, m_db, m_log, TodoNoteHost{});
    manager->OpenTodoMemo(0, 0);
    CTodoMemoInputDlg *note = OpenedNote();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return note->IsShownOnScreen(); }));
    note->MemoEdit()->AppendText(wxString::FromUTF8("가"));
    ASSERT_TRUE(PumpUntil([&] { return note->m_TodoMemoData.m_nTodoMemoNo > 0; }));
    const int nNo = note->m_TodoMemoData.m_nTodoMemoNo;
    // Typed within the delay of the next save, which is still pending.
    note->MemoEdit()->AppendText(wxString::FromUTF8("나"));
    wxWeakRef<CTodoMemoInputDlg> weak(note);
    manager.reset();
    ASSERT_TRUE(PumpUntil([&] { return !weak; }));
    // Past the pending save's delay: nothing fires into the manager's remains.
    PumpFor(std::chrono::milliseconds(TodoSaveDelayMs(nNo) + 500));
    CTodoMemoTbData stored;
    ASSERT_EQ(m_db.TodoMemo_Get(nNo, stored), 0);
    EXPECT_EQ(stored.m_strTodoMemo, "가나");
    EXPECT_EQ(stored.m_nIsPopup, 1);
}

// The user's right click on the note's text opens its menu, whose colour
// entries show their colour's sample one under the other in the menu's
// order 파랑, 녹색, 분홍, 자주, 회색, 노랑; a click on 분홍's sample recolours
// the note.
TEST_F(MemoGuiTest, NoteMenuShowsEachColoursSampleAndAClickOnOneRecolours)
{
    const unsigned samples[] = {IDB_TODO_MENU_BLUE,   IDB_TODO_MENU_GREEN, IDB_TODO_MENU_PINK,
                                IDB_TODO_MENU_PURPLE, IDB_TODO_MENU_GREY,  IDB_TODO_MENU_YELLOW};
    constexpr size_t kPink = 2;
    CTodoMemoInputManagerDlg manager(m_main, m_db, m_log, {});
    manager.OpenTodoMemo(0, 0);
    CTodoMemoInputDlg *note = OpenedNote();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return note->IsShownOnScreen(); }));
    note->Raise();
    // A new note takes a colour by chance: green, so that the pick changes it.
    note->SetColour(0);
    const wxPoint at = note->MemoEdit()->GetScreenPosition() + wxPoint(40, 40);
    ASSERT_TRUE(MovePointerUntil(at, [&] { return wxGetMousePosition() == at; }));

    // The menu runs its own loop: the probe looks for the samples from a
    // timer inside it, then clicks 분홍's, which ends the menu.
    const wxSize screen = wxGetDisplaySize();
    const wxRect around = wxRect(at.x - 250, at.y - 350, 500, 700).Intersect(wxRect(screen));
    std::vector<std::optional<wxPoint>> found(std::size(samples));
    bool bBusy = false, bClicked = false, bShot = false;
    // Only the bound of a menu that never shows: on a loaded machine the
    // menu and the probe's screen reads take many seconds, and a give-up
    // that comes first fails the case. It stays inside the watchdog's bound
    // (a little under the case's 120 s) with the start and the end around it.
    const auto waitForMenu = std::chrono::seconds(70);
    const auto giveUp = std::chrono::steady_clock::now() + waitForMenu;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        if (bBusy || bClicked)
            return;
        bBusy = true;
        for (size_t i = 0; i < found.size(); ++i)
            if (!found[i])
                found[i] = FindSkinPictureOnScreen(around, samples[i]);
        const bool bAll = std::all_of(found.begin(), found.end(), [](const auto &p) { return p.has_value(); });
        if (bAll && !bShot) {
            bShot = SaveWindowScreenshot(around, Shot("memo_todo_note_menu.png"));
        } else if (bAll || std::chrono::steady_clock::now() > giveUp) {
            // Nowhere found: Escape closes the menu all the same.
            wxUIActionSimulator sim;
            if (found[kPink]) {
                sim.MouseMove(*found[kPink] + wxPoint(6, 6));
                sim.MouseClick();
            } else {
                sim.Char(WXK_ESCAPE);
            }
            bClicked = true;
        }
        bBusy = false;
    });
    probe.Start(200);
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return bClicked; }, waitForMenu + std::chrono::seconds(5)));
    probe.Stop();
    for (size_t i = 0; i < found.size(); ++i) {
        ASSERT_TRUE(found[i].has_value()) << "sample " << samples[i] << " not on the screen";
        if (i == 0)
            continue;
        EXPECT_EQ(found[i]->x, found[0]->x) << samples[i];
        EXPECT_GT(found[i]->y, found[i - 1]->y) << samples[i] << " below " << samples[i - 1];
    }
    EXPECT_TRUE(PumpUntil([&] { return note->m_TodoMemoData.m_nBgColorIdx == 4; }, std::chrono::seconds(20)))
        << note->m_TodoMemoData.m_nBgColorIdx;
    const wxPoint inside = note->ClientToScreen(wxPoint(60, 8));
    EXPECT_TRUE(ScreenShows(inside, wxColour(255, 234, 228)));
    wxWeakRef<CTodoMemoInputDlg> weak(note);
    note->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return !weak; }));
}

TEST_F(MemoGuiTest, ANoteStoredOffTheScreenReopensInsideTheWorkArea)
{
    // Stored where a larger or second display was: right of and below this
    // screen.
    const wxRect area = wxDisplay(0u).GetClientArea();
    CTodoMemoTbData memo;
    memo.m_strTodoMemo = "회의 준비";
    memo.m_nPosX = area.GetRight() + 400;
    memo.m_nPosY = area.GetBottom() + 300;
    memo.m_nWidth = 260;
    memo.m_nHeight = 240;
    ASSERT_EQ(m_db.TodoMemo_Add(&memo), 0);
    ASSERT_GT(memo.m_nTodoMemoNo, 0);

    CTodoMemoInputManagerDlg manager(m_main, m_db, m_log, {});
    manager.OpenTodoMemo(memo.m_nTodoMemoNo, 0);
    CTodoMemoInputDlg *note = OpenedNote();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return note->IsShownOnScreen(); }));
    const wxRect placed = note->GetScreenRect();
    EXPECT_EQ(placed.GetSize(), wxSize(260, 240));
    EXPECT_TRUE(area.Contains(placed)) << placed.x << "," << placed.y;
    EXPECT_EQ(placed.GetBottomRight(), area.GetBottomRight()) << "moved only as far as it had to";
    note->Refresh();
    note->Update();
    wxYield();
    EXPECT_TRUE(SaveWindowScreenshot(area, Shot("memo_todo_note_kept_on_screen.png")));
    // The note goes before its manager.
    wxWeakRef<CTodoMemoInputDlg> weak(note);
    note->Destroy();
    EXPECT_TRUE(PumpUntil([&] { return !weak; }));
}

class NoRequests : public ICallMemoRequests {
public:
    int EditCallMemo(int, int64_t, const std::string &, const std::string &, int *) override { return 0; }
    int NewCallMemo(int, int64_t, const std::string &, const std::string &, int64_t *, int *) override { return 0; }
};

class RecordingUi : public IImportGridUi {
public:
    void Inform(const std::string &text) override { shown.push_back(text); }
    bool Ask(const std::string &, bool) override { return false; }
    std::vector<std::string> shown;
};

TEST_F(MemoGuiTest, EditorClassAndProgressAreImageCombosTheSaveReads)
{
    NoRequests requests;
    FramePtr<CCallMemoInputDlg> editor(new CCallMemoInputDlg(m_main, m_db, m_log, requests));
    editor->SetCallClassNames({{1, "민원"}, {2, "상담"}});
    ASSERT_TRUE(editor->OpenMemo(0, 0, "홍길동(010-1234-5678)", "2026-12-13(일) 05:00:00", nullptr));
    ASSERT_TRUE(PumpUntil([&] { return editor->IsShownOnScreen(); }));

    struct Case {
        CImageComboBox &combo;
        int id;
        const char *name;
        wxSize size;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {editor->ClassList(), 1335, "memo_editor_class", wxSize(100, 22), {" 선택안함", " 민원", " 상담"}},
        {editor->ProgressList(), 1336, "memo_editor_progress", wxSize(136, 22),
         {" 선택안함", " 진행 중", " 이관", " 완료"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.combo.GetId(), c.id) << c.name;
        EXPECT_EQ(c.combo.GetSize(), c.size) << c.name;
        EXPECT_EQ(ImageComboTexts(c.combo), c.items) << c.name;
        EXPECT_EQ(c.combo.GetSelection(), 0) << c.name;
        ExpectLineMarkImages(c.combo, c.name);
        ExpectClosedComboShowsNoMark(c.combo, c.name);
        SaveComboShots(c.combo, *editor, c.name);
    }

    // What the user chooses in the lists is what the save reads.
    ASSERT_TRUE(ClickImageComboItem(editor->ClassList(), 2));
    ASSERT_TRUE(ClickImageComboItem(editor->ProgressList(), 3));
    const CallMemoEditorInput input = editor->ReadInput();
    EXPECT_EQ(input.strClassRow, " 상담");
    EXPECT_EQ(input.nProgressRow, 3);
}

TEST_F(MemoGuiTest, EditorAndImportGridScreenshots)
{
    NoRequests requests;
    auto *editor = new CCallMemoInputDlg(m_main, m_db, m_log, requests);
    editor->SetCallClassNames({{1, "민원"}, {2, "상담"}});
    ASSERT_TRUE(editor->OpenMemo(0, 0, "홍길동(010-1234-5678)", "2026-12-13(일) 05:00:00", nullptr));
    ASSERT_TRUE(PumpUntil([&] { return editor->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(editor->GetSize(), wxSize(260, 450));
    EXPECT_EQ(editor->ReadInput().nKind, 2);
    SaveWindowScreenshot(editor->GetScreenRect(), Shot("memo_call_memo_editor.png"));
    editor->Destroy();

    CImportGridModel model(kImportTodoMemo, {{"장보기", "100", "0", "200", "200", "1", "2026-12-01 09:00:00"},
                                             {"회의 준비", "300", "0", "250", "220", "5", ""}});
    RecordingUi ui;
    auto *grid = new CDataImportDlg(m_main, model, {&m_db, &m_log, nullptr, {}});
    grid->SetUiOverride(&ui);
    ShowAndSettle(grid);
    ASSERT_TRUE(PumpUntil([&] { return !ui.shown.empty(); }));
    EXPECT_NE(ui.shown.front().find("데이터 불러오기를 완료 했습니다."), std::string::npos);
    EXPECT_EQ(grid->Grid()->GetItemCount(), 2);
    EXPECT_EQ(grid->Grid()->GetColumnText(1), "메모");
    grid->OnHeaderClick(0);
    EXPECT_NE(ui.shown.back().find("\"구분\" 열은"), std::string::npos);
    SaveWindowScreenshot(grid->GetScreenRect(), Shot("memo_import_grid.png"));
    grid->Destroy();
    PumpFor(std::chrono::milliseconds(50));
}

} // namespace
