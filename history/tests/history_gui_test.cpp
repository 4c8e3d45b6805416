// The call-history page on a display of its own: it opens on 100,000 calls,
// pages and scrolls; the delete of checked rows, the delete by period, the
// export and the manual recording sync, with the boxes they raise.
// Screenshots are left in the build folder.
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CDateDeleteDlg.h"
#include "CDateTimeCtrl.h"
#include "CHoverButton.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "CRecordSyncSelfDlg.h"
#include "ScreenCapture.h"
#include "body_drag_probe.h"
#include "SpreadsheetReader.h"
#include "image_combo_probe.h"
#include "daily_log.h"
#include "db_fixture.h"
#include "list_row_layout.h"
#include "skin_names.h"
#include "skin_picture_probe.h"
#include "gui_test_support.h"
#include "quiet_history_host.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kLine[] = "0211110000";
constexpr char kLine2[] = "0222220000";

// The program around the page: a database of the test's own, two lines, the
// service's answers, and the boxes, answered as the test says.
class FakeHost final : public QuietHistoryHost {
public:
    using QuietHistoryHost::QuietHistoryHost;

    int GetCall(int64_t no, CCallLogTbData &detail) override
    {
        detail.m_llCallLogNo = no;
        detail.m_bIsRecordFile = recorded.count(no) ? 1 : 0;
        return 0;
    }
    int DelCall(int64_t no) override
    {
        deletedOnService.push_back(no);
        return 0;
    }
    std::map<std::string, int> RecordSvcTypes() override { return {{kLine, 2000}, {kLine2, 2000}}; }
    std::map<std::string, int> RecordPermissions() override { return {{kLine, 1}, {kLine2, 2}}; }
    std::vector<HistoryLine> Lines() override
    {
        return {{kLine, "07011110000", 2000, 1}, {kLine2, "07022220000", 2000, 2}, {"0233330000", "07033330000", 0, 0}};
    }
    std::map<int, std::string> CallClassNames() override { return classNames; }
    std::vector<std::string> ThankSubjects() override { return {"감사 인사", "", ""}; }
    bool RecordAutoSync() override { return autoSync; }
    int SyncRecordData(const std::string &hv) override
    {
        synced.push_back(hv);
        if (onSync)
            onSync(hv);
        return hv == "07033330000" ? -1 : 0;
    }
    std::string RecordSummaryTitle(int64_t no) override { return summaries.count(no) ? summaries[no] : std::string(); }
    int RecordStart(const std::string &line, const std::string &id, int source) override
    {
        commands.push_back("start " + line + " " + id + " " + std::to_string(source));
        return recordResult;
    }
    int RecordStop(const std::string &line, const std::string &id, int source) override
    {
        commands.push_back("stop " + line + " " + id + " " + std::to_string(source));
        return recordResult;
    }
    void CidSetRecordButton(int64_t no, int state) override
    {
        commands.push_back("cid " + std::to_string(no) + " " + std::to_string(state));
    }
    void Dial(const std::string &peer) override { commands.push_back("dial " + peer); }
    void SendSms(const std::string &, const std::string &peer) override { commands.push_back("sms " + peer); }
    void PlayRecording(const CCallLogTbData &call, const std::string &, bool bAi) override
    {
        commands.push_back(std::string(bAi ? "play ai " : "play ") + std::to_string(call.m_llCallLogNo));
    }
    void ShowAIScript(int64_t no, int index, int aiMemo) override
    {
        commands.push_back("transcript " + std::to_string(no) + " " + std::to_string(index) + " " +
                           std::to_string(aiMemo));
    }

    std::set<int64_t> recorded;
    std::vector<int64_t> deletedOnService;
    std::vector<std::string> synced, commands;
    // Runs inside each sync request, while the window waits for it.
    std::function<void(const std::string &)> onSync;
    bool autoSync = true;
    int recordResult = 200;
    std::map<int64_t, std::string> summaries;
    std::map<int, std::string> classNames{{1, "상담"}, {2, "불만"}};
};

// The room a static text's label takes in its own face, line breaks kept.
wxSize NoteExtent(wxWindow &note)
{
    wxClientDC dc(&note);
    dc.SetFont(note.GetFont());
    return dc.GetMultiLineTextExtent(note.GetLabel());
}

class HistoryGuiTest : public DbFolderTest {
protected:
    // The manual recording sync window of an account without automatic
    // sync, opened by its button and shown; null when it did not open.
    CRecordSyncSelfDlg *OpenRecordSyncWindow()
    {
        m_host.autoSync = false;
        m_host.mainAreaCorner = {215, 40};
        ShowAndSettle(m_frame);
        m_page->InitData();
        m_page->View().OnBnClicked_btnRecordSync();
        CRecordSyncSelfDlg *dlg = m_page->View().RecordSyncWindow();
        if (dlg)
            ShowAndSettle(dlg);
        return dlg;
    }
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_frame = new wxFrame(nullptr, wxID_ANY, "history", wxPoint(20, 20), wxSize(560, 700));
        m_page = new CCallLogMngDlg(m_frame, m_host);
        m_page->Show();
        m_frame->SetClientSize(560, 700);
        m_page->SetSize(m_frame->GetClientSize());
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpFor(std::chrono::milliseconds(50));
        m_db.CloseDB();
        DbFolderTest::TearDown();
    }

    void AddCalls(int count, int recordEvery = 0, const std::function<void(CCallLogTbData &)> &tweak = {})
    {
        m_db.BeginTransaction("test");
        for (int i = 0; i < count; ++i) {
            CCallLogTbData c;
            c.m_llCallLogNo = 1000 + i;
            c.m_nCallDirect = i % 3 == 0 ? 1 : 2;
            c.m_nCallKind = i % 3 == 0 ? 2 : (i % 3 == 1 ? 3 : 4);
            c.m_nCallResult = i % 3 == 2 ? 202 : 200;
            char time[32];
            std::snprintf(time, sizeof time, "2026-12-%02d %02d:%02d:00", 12 - (i / 60) % 12, 23 - (i % 60) / 3,
                          (i * 7) % 60);
            c.m_strCallTime = time;
            c.m_strCallerPhone = c.m_nCallDirect == 1 ? kLine : "01012345678";
            c.m_strCalleePhone = c.m_nCallDirect == 1 ? "0298765432" : kLine;
            c.m_strPeerName = i % 2 ? "홍길동" : "";
            c.m_bIsRecordFile = recordEvery > 0 && i % recordEvery == 0 ? 1 : 0;
            if (tweak)
                tweak(c);
            m_db.CallLog_Add(c);
        }
        ASSERT_TRUE(m_db.CommitTransaction("test"));
    }

    void Screenshot(wxWindow *window, const char *name)
    {
        PumpFor(std::chrono::milliseconds(300));
        const std::string path = TestOutputFolder() + "/" + name;
        EXPECT_TRUE(SaveWindowScreenshot(window->GetScreenRect(), path)) << path;
    }

    // The button shows that picture at its place, on the screen.
    void ExpectPictureAt(CHoverButton &button, const SkinInfo *skin, const wxRect &place)
    {
        ASSERT_NE(skin, nullptr);
        const std::string_view name(skin->name);
        EXPECT_EQ(button.GetBitmapName(), name);
        EXPECT_EQ(button.GetRect(), place);
        EXPECT_EQ(wxSize(skin->cellWidth, skin->cellHeight), place.GetSize());
        const wxPoint at = button.GetScreenPosition();
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, name) > 0.95; }))
            << name << " " << SkinPictureShare(at, name);
    }
    void ExpectPictureAt(CHoverButton &button, unsigned picture, const wxRect &place)
    {
        ExpectPictureAt(button, FindSkin(picture), place);
    }
    // The user's click in the middle of the button.
    void ClickOn(wxWindow &button)
    {
        const wxPoint middle = button.GetScreenRect().GetPosition() + button.GetSize() / 2;
        ASSERT_TRUE(MovePointerUntil(middle, [&] { return button.GetScreenRect().Contains(wxGetMousePosition()); }));
        wxUIActionSimulator().MouseClick();
    }

    // The window's delete shows its picture at its place; a click of the
    // mouse on it then runs the delete (the question answered Yes).
    void ClickDeleteButton(CDateDeleteDlg &dlg, unsigned picture, const wxRect &place)
    {
        CHoverButton &del = dlg.DeleteButton();
        EXPECT_EQ(del.GetId(), CDateDeleteDlg::ID_BTN_DELETE);
        const SkinInfo *skin = FindSkin(picture);
        ASSERT_NE(skin, nullptr) << picture;
        EXPECT_EQ(del.GetBitmapName(), skin->name);
        EXPECT_EQ(wxRect(0, 0, skin->cellWidth, skin->cellHeight), wxRect(wxPoint(), place.GetSize()));
        EXPECT_EQ(del.GetRect(), place);
        const wxPoint at = dlg.ClientToScreen(place.GetPosition());
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, picture) > 0.95; })) << SkinPictureShare(at, picture);
        wxUIActionSimulator sim;
        const wxPoint middle = at + wxPoint(place.width / 2, place.height / 2);
        ASSERT_TRUE(MovePointerUntil(middle, [&] { return del.GetScreenRect().Contains(wxGetMousePosition()); }));
        sim.MouseClick();
    }

    CQDBManager m_db;
    CDailyLog m_log{"", "HistoryGuiLog"};
    FakeHost m_host{m_db, m_log};
    wxFrame *m_frame = nullptr;
    CCallLogMngDlg *m_page = nullptr;
};

} // namespace

TEST_F(HistoryGuiTest, OneHundredThousandCallsOpenPageAndScroll)
{
    AddCalls(100000);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListDlg &list = m_page->View().List();
    EXPECT_EQ(list.Model().PageCount(), 1000);
    EXPECT_EQ(list.CurPageNo(), 1);
    EXPECT_EQ(list.Page().Count(), 100);
    EXPECT_EQ(list.Model().ButtonTexts().back(), "10");
    EXPECT_FALSE(list.Page().HeaderOf(0).empty());
    list.Page().ScrollToRow(50);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(list.Page().GetVisibleRowsBegin(), 50u);
    Screenshot(m_frame, "history_page_100000.png");
    list.ClickNext();
    EXPECT_EQ(list.CurPageNo(), 11);
    EXPECT_EQ(list.Model().ButtonTexts()[0], "11");
    list.ClickLast();
    EXPECT_EQ(list.CurPageNo(), 1000);
    EXPECT_EQ(list.Page().Count(), 100);
    list.ClickFirst();
    EXPECT_EQ(list.CurPageNo(), 1);
}

TEST_F(HistoryGuiTest, PagesOfOneHundredAndOneCallsWithTheirDayHeaders)
{
    AddCalls(101);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListDlg &list = m_page->View().List();
    EXPECT_EQ(list.Model().PageCount(), 2);
    EXPECT_EQ(list.Page().HeaderOf(0), "2026년 12월 12일 (토)");
    EXPECT_EQ(list.Page().HeaderOf(1), "");
    EXPECT_EQ(list.Page().HeaderOf(60), "2026년 12월 11일 (금)");
    Screenshot(m_frame, "history_page.png");
    list.ClickPageButton(1);
    EXPECT_EQ(list.CurPageNo(), 2);
    EXPECT_EQ(list.Page().Count(), 1);
    // Paging hands the keyboard to the new page's first row.
    EXPECT_TRUE(PumpUntil([&] { return list.Page().FocusedIndex() == 100; }));
}

TEST_F(HistoryGuiTest, CheckedCallsAreDeletedButARecordingTheLineMayNotDelete)
{
    AddCalls(3);
    m_db.CallLog_Mod_IsRecordFile(1001, 1);
    m_host.recorded = {1001};
    ShowAndSettle(m_frame);
    m_page->InitData();
    m_page->View().SetCheckAll(true);
    m_page->View().OnBnClicked_btnDelete();
    ASSERT_EQ(m_host.boxes.size(), 2u);
    EXPECT_EQ(m_host.boxes[0], "레코딩이 포함된 통화내역을 삭제하면 레코딩 정보도 함께 삭제됩니다.\n\n선택한 통화내역을 "
                               "삭제하겠습니까?");
    EXPECT_EQ(m_host.boxes[1], "레코딩 삭제 권한이 없습니다.\n레코딩 이력을 제외한 통화 내역을 삭제했습니다.");
    EXPECT_EQ(m_page->View().List().Model().ItemCount(), 1);
    EXPECT_EQ(m_page->View().Rows().Record(0)->m_llCallLogNo, 1001);

    m_host.boxes.clear();
    m_page->View().OnBnClicked_btnDelete(); // nothing checked after the reload
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(HistoryGuiTest, DeleteByPeriodReportsItsCountAndReloads)
{
    AddCalls(30, 10);
    ShowAndSettle(m_frame);
    m_page->InitData();
    // The loaded list takes the keyboard a moment later, which on the test
    // display (no window manager keeps the window above its opener) would
    // bring the page over a window opened before.
    ASSERT_TRUE(PumpUntil([&] { return m_page->View().List().Page().FocusedIndex() == 0; }));
    m_page->View().OnBnClicked_btnDateDelete();
    CDateDeleteDlg *dlg = m_page->View().DateDeleteWindow();
    ASSERT_NE(dlg, nullptr);
    PeriodDeleteFilter filter{"2026-12-12", "2026-12-12", 2, kLine, "", true};
    dlg->SetFilter(filter);
    EXPECT_EQ(dlg->Filter().strLine, kLine);
    EXPECT_EQ(dlg->Filter().nDirection, 2);
    ShowAndSettle(dlg);
    Screenshot(dlg, "history_date_delete.png");
    // The delete is the picture button at its place, and the user's click
    // on it deletes.
    ClickDeleteButton(*dlg, IDB_PERIOD_DELETE_BTN_CALLS, wxRect(107, 200, 110, 26));
    ASSERT_TRUE(PumpUntil([&] { return m_host.boxes.size() == 2u; }));
    // Incoming calls on the line, without the recorded ones (every tenth).
    EXPECT_EQ(m_host.boxes[1], "18건의 통화 내역이 삭제되었습니다.");
    EXPECT_EQ(m_page->View().List().Model().ItemCount(), 12);
    EXPECT_TRUE(PumpUntil([&] { return !dlg->IsShown(); }));
}

// In the message mode the delete shows its own picture, two pixels shorter,
// higher up in the shorter window; a click on it deletes the period's
// messages.
TEST_F(HistoryGuiTest, DeleteByPeriodOfMessagesShowsItsPictureAndAClickDeletes)
{
    for (int64_t no : {1, 2, 3}) {
        CSmsLogTbData m;
        m.m_llSmsLogNo = no;
        m.m_nSmsKind = no == 3 ? 3 : 2;
        m.m_nSmsDirect = no == 3 ? 2 : 1;
        m.m_strCallerPhone = no == 3 ? "01012345678" : kLine;
        m.m_strCalleePhone = no == 3 ? kLine : "01012345678";
        m.m_nSmsType = 1;
        m.m_strMessage = "문자 " + std::to_string(no);
        m.m_nSmsResult = 2200;
        m.m_strSmsTime = m.m_strReserveTime = "2026-12-0" + std::to_string(no) + " 10:00:00";
        ASSERT_EQ(m_db.SmsLog_Add(m), DBRET_OK);
    }
    int reloads = 0;
    FramePtr<CDateDeleteDlg> dlg(new CDateDeleteDlg(m_frame, m_host, [&] { ++reloads; }));
    dlg->SetSmsLogMode();
    dlg->SetFilter(PeriodDeleteFilter{"2026-12-01", "2026-12-02", 0, "", "", false});
    ShowAndSettle(dlg.get());
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetClientSize() == wxSize(325, 225); }));
    Screenshot(dlg.get(), "history_date_delete_sms.png");
    ClickDeleteButton(*dlg, IDB_PERIOD_DELETE_BTN_SMS, wxRect(107, 175, 110, 24));
    ASSERT_TRUE(PumpUntil([&] { return m_host.boxes.size() == 2u; }));
    EXPECT_EQ(m_host.boxes[1], "2건의 문자 내역이 삭제되었습니다.");
    EXPECT_EQ(reloads, 1);
    std::vector<int64_t> left;
    ASSERT_EQ(QueryPeriodSms(m_db, PeriodDeleteFilter{"2020-01-01", "2030-12-31", 0, "", "", false}, left), 0);
    EXPECT_EQ(left, std::vector<int64_t>{3});
}

TEST_F(HistoryGuiTest, DeleteByPeriodWindowHasItsCloseButtonSizeAndYearMonthDayPickers)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    m_page->View().OnBnClicked_btnDateDelete();
    CDateDeleteDlg *dlg = m_page->View().DateDeleteWindow();
    ASSERT_NE(dlg, nullptr);
    ShowAndSettle(dlg);
    EXPECT_TRUE(PumpUntil([&] { return dlg->GetClientSize() == wxSize(325, 250); })) << dlg->GetClientSize().x
                                                                                      << "x" << dlg->GetClientSize().y;
    wxWindow *close = dlg->FindWindow(CDateDeleteDlg::ID_BTN_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetRect(), wxRect(301, 9, 16, 16));
    EXPECT_TRUE(close->IsShown());

    const wxString today = wxDateTime::Now().Format("%Y-%m-%d");
    EXPECT_EQ(dlg->FromPicker().GetText(), today);
    EXPECT_EQ(dlg->ToPicker().GetText(), today);
    dlg->SetFilter(PeriodDeleteFilter{"2024-02-09", "2024-03-01", 0, "", "", true});
    EXPECT_EQ(dlg->FromPicker().GetText(), "2024-02-09");
    EXPECT_EQ(dlg->ToPicker().GetText(), "2024-03-01");
    EXPECT_EQ(dlg->Filter().strFromDay, "2024-02-09");
    EXPECT_EQ(dlg->Filter().strToDay, "2024-03-01");

    // A first day chosen later than the last day: the last day follows it.
    dlg->FromPicker().ChooseDay(wxDateTime(15, wxDateTime::Mar, 2024));
    EXPECT_EQ(dlg->ToPicker().GetText(), "2024-03-15");

    // Every label shows its whole text.
    for (int id : {1191, 1300, 1301, 1302}) {
        auto *label = dynamic_cast<wxStaticText *>(dlg->FindWindow(id));
        ASSERT_NE(label, nullptr) << id;
        EXPECT_LE(label->GetBestSize().x, label->GetSize().x) << label->GetLabel();
    }
    PumpFor(std::chrono::milliseconds(200));
    Screenshot(dlg, "history_date_delete_window.png");

    // The calendar drops down on the first day's month.
    dlg->FromPicker().DropDown();
    EXPECT_TRUE(PumpUntil([&] { return dlg->FromPicker().IsDroppedDown(); }));
    PumpFor(std::chrono::milliseconds(300));
    const wxRect around = dlg->GetScreenRect().Union(wxRect(dlg->FromPicker().GetScreenPosition(), wxSize(260, 240)));
    EXPECT_TRUE(SaveWindowScreenshot(around, TestOutputFolder() + "/history_date_delete_calendar.png"));
    dlg->FromPicker().CloseUp();
    EXPECT_TRUE(PumpUntil([&] { return !dlg->FromPicker().IsDroppedDown(); }));
    EXPECT_EQ(dlg->FromPicker().GetText(), "2024-03-15");

    // The close button only hides the window; its opener keeps it.
    dynamic_cast<CHoverButton *>(close)->PostClick();
    EXPECT_TRUE(PumpUntil([&] { return !dlg->IsShown(); }));
    EXPECT_EQ(m_page->View().DateDeleteWindow(), dlg);
}

TEST_F(HistoryGuiTest, TheLineAndClassFiltersAreImageCombosThatFilterWhenChosen)
{
    AddCalls(30);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListDlg &list = m_page->View().List();
    ASSERT_EQ(list.Model().ItemCount(), 30);

    struct Case {
        CImageComboBox &combo;
        const char *name;
        wxRect rect;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {m_page->LineFilter(), "history_line_filter", wxRect(20, 10, 112, 18),
         {" 전체 회선", " 02-1111-0000", " 02-2222-0000", " 02-3333-0000"}},
        {m_page->ClassFilter(), "history_class_filter", wxRect(135, 10, 90, 18), {" 통화구분", " 상담", " 불만"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.combo.GetRect(), c.rect) << c.name;
        EXPECT_EQ(ImageComboTexts(c.combo), c.items) << c.name;
        EXPECT_EQ(c.combo.GetSelection(), 0) << c.name;
        ExpectLineMarkImages(c.combo, c.name);
        ExpectClosedComboShowsNoMark(c.combo, c.name);
        SaveComboShots(c.combo, *m_frame, c.name);
    }

    // Chosen from the open list: the other line has none of the calls; back
    // on all lines, a class none of them has.
    ASSERT_TRUE(ClickImageComboItem(m_page->LineFilter(), 2));
    EXPECT_TRUE(PumpUntil([&] { return list.Model().ItemCount() == 0; }));
    ASSERT_TRUE(ClickImageComboItem(m_page->LineFilter(), 0));
    EXPECT_TRUE(PumpUntil([&] { return list.Model().ItemCount() == 30; }));
    ASSERT_TRUE(ClickImageComboItem(m_page->ClassFilter(), 2));
    EXPECT_TRUE(PumpUntil([&] { return m_page->CallClass() == 2 && list.Model().ItemCount() == 0; }));
}

// Opened by the user, the class filter offers to drop the filter in its
// first row and keeps the class shown chosen, also when the class numbers
// have gaps; that first row then shows every call again.
TEST_F(HistoryGuiTest, TheOpenedClassFilterOffersNoFilterFirstAndKeepsTheChosenClass)
{
    m_host.classNames = {{1, "상담"}, {4, "불만"}, {9, "칭찬"}};
    AddCalls(6);
    for (int64_t no : {1000, 1001})
        ASSERT_EQ(m_db.CallClass_Set(no, 4), DBRET_OK);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CQListDlg &list = m_page->View().List();
    ASSERT_EQ(list.Model().ItemCount(), 6);
    CImageComboBox &filter = m_page->ClassFilter();
    ASSERT_EQ(ImageComboTexts(filter), (std::vector<std::string>{" 통화구분", " 상담", " 불만", " 칭찬"}));

    ASSERT_TRUE(ClickImageComboItem(filter, 2));
    EXPECT_TRUE(PumpUntil([&] { return m_page->CallClass() == 4 && list.Model().ItemCount() == 2; }));

    ASSERT_TRUE(OpenImageComboByClick(filter));
    EXPECT_EQ(ImageComboTexts(filter), (std::vector<std::string>{" 선택안함", " 상담", " 불만", " 칭찬"}));
    EXPECT_EQ(filter.GetSelection(), 2);
    auto *rows = dynamic_cast<wxVListBox *>(filter.GetPopupControl()->GetControl());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetSelection(), 2);
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(SaveWindowScreenshot(m_frame->GetScreenRect().Union(filter.GetPopupWindow()->GetScreenRect()),
                                     TestOutputFolder() + "/history_class_filter_no_filter_row.png"));
    filter.Dismiss();
    ASSERT_TRUE(PumpUntil([&] { return !filter.IsPopupShown(); }));
    // Closed without a choice, the filter stays on its class (the timer of
    // a choice, run now, finds the same class).
    m_page->OnClassFilterTimer();
    EXPECT_EQ(m_page->CallClass(), 4);
    EXPECT_EQ(list.Model().ItemCount(), 2);

    ASSERT_TRUE(ClickImageComboItem(filter, 0));
    EXPECT_TRUE(PumpUntil([&] { return m_page->CallClass() == 0 && list.Model().ItemCount() == 6; }));
}

TEST_F(HistoryGuiTest, DeleteByPeriodLineAndDirectionAreImageCombosTheDeleteReads)
{
    ShowAndSettle(m_frame);
    m_page->InitData();
    m_page->View().OnBnClicked_btnDateDelete();
    CDateDeleteDlg *dlg = m_page->View().DateDeleteWindow();
    ASSERT_NE(dlg, nullptr);
    ShowAndSettle(dlg);

    struct Case {
        CImageComboBox &combo;
        int id;
        const char *name;
        wxRect rect;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {dlg->LineCombo(), 1202, "history_date_delete_line", wxRect(100, 78, 190, 18),
         {" 전체 회선", " 02-1111-0000", " 02-2222-0000", " 02-3333-0000"}},
        {dlg->DirectionCombo(), 1203, "history_date_delete_direction", wxRect(100, 138, 190, 16),
         {" 전체 이력 삭제", " 발신 이력 삭제", " 수신 이력 삭제"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.combo.GetId(), c.id) << c.name;
        EXPECT_EQ(c.combo.GetRect(), c.rect) << c.name;
        EXPECT_EQ(ImageComboTexts(c.combo), c.items) << c.name;
        EXPECT_EQ(c.combo.GetSelection(), 0) << c.name;
        ExpectLineMarkImages(c.combo, c.name);
        ExpectClosedComboShowsNoMark(c.combo, c.name);
        SaveComboShots(c.combo, *dlg, c.name);
    }

    // What the user chooses in the lists is what the delete reads.
    EXPECT_EQ(dlg->Filter().strLine, "");
    EXPECT_EQ(dlg->Filter().nDirection, 0);
    ASSERT_TRUE(ClickImageComboItem(dlg->LineCombo(), 1));
    ASSERT_TRUE(ClickImageComboItem(dlg->DirectionCombo(), 2));
    EXPECT_EQ(dlg->Filter().strLine, kLine);
    EXPECT_EQ(dlg->Filter().nDirection, 2);
}

TEST_F(HistoryGuiTest, ExportSaysWhyItFailedAndOffersTheFileOnlyWhenWritten)
{
    AddCalls(5);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    // The save window as the user sees it, closed by Escape: nothing is written.
    wxUIActionSimulator sim;
    bool bShot = false;
    wxTimer shot;
    shot.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        // The toolkit's own save window is no wx window: the whole screen.
        bShot = SaveWindowScreenshot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                                     TestOutputFolder() + "/history_export_window.png");
        sim.Char(WXK_ESCAPE);
    });
    shot.StartOnce(1500);
    view.OnBnClicked_btnExport();
    EXPECT_TRUE(bShot);
    EXPECT_TRUE(m_host.boxes.empty());

    const std::string path = (m_dir / "calls.xlsx").string();
    std::string defaultName;
    view.SetChooseFile([&](const std::string &name) {
        defaultName = name;
        return path;
    });
    std::vector<std::string> opened;
    view.SetOpenFile([&](const std::string &p) { opened.push_back(p); });
    size_t rows = 0;
    view.SetWriteTable([&](const std::filesystem::path &, const ExportTableRows &, const ExportRowProducer &produce,
                           std::string *err) {
        produce([&](const std::vector<std::string> &) { return ++rows > 0; });
        *err = "디스크가 가득 찼습니다.";
        return false;
    });
    view.OnBnClicked_btnExport();
    EXPECT_EQ(rows, 5u);
    EXPECT_NE(defaultName.find(" - 통화내역("), std::string::npos);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], "통화내역을 내보내지 못했습니다.\n\n디스크가 가득 찼습니다.");
    EXPECT_TRUE(opened.empty());

    m_host.boxes.clear();
    view.SetWriteTable([](const std::filesystem::path &, const ExportTableRows &, const ExportRowProducer &,
                          std::string *) { return true; });
    view.OnBnClicked_btnExport();
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], "통화내역을 내보내기 완료하였습니다.\n\n" + path + "\n\ncalls.xlsx 파일을 열어 보시겠습니까?");
    EXPECT_EQ(opened, std::vector<std::string>{path});
}

TEST_F(HistoryGuiTest, TheExportedWorkbookReadsBackWithItsHeaderAndRows)
{
    AddCalls(3, 1);
    m_db.CallLog_Mod_RecordFile(1000, 2);
    CRecordLogTbData rec;
    rec.m_llCallLogNo = 1000;
    rec.m_nRecordingId = 0;
    rec.m_strBeginTime = "2026-12-12 10:00:00";
    rec.m_strEndTime = "2026-12-12 11:02:05";
    ASSERT_EQ(m_db.RecordLog_Add(rec), 0);
    ASSERT_TRUE(m_db.ExecQuery("UPDATE CallLog SET nRecordFlag = 2 WHERE nCallLogNo = 1000", {}));
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    const std::filesystem::path path = m_dir / "통화내역.xlsx";
    view.SetChooseFile([&](const std::string &) { return path.string(); });
    view.SetOpenFile([](const std::string &) {});
    m_host.answerYes = false;
    view.OnBnClicked_btnExport();
    // The workbook is compressed aside while the windows keep painting.
    EXPECT_EQ(m_host.ranAside, 1);
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].rfind("통화내역을 내보내기 완료하였습니다.", 0), 0u);
    const SpreadsheetRows sheet = ReadSpreadsheet(path);
    ASSERT_TRUE(sheet.Ok()) << sheet.strError;
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[0][0], "발/착신");
    EXPECT_EQ(sheet.rows[0][9], "레코딩 시간(시:분:초)");
    const auto full = std::find_if(sheet.rows.begin(), sheet.rows.end(),
                                   [](const std::vector<std::string> &row) { return row[8] == "전수"; });
    ASSERT_NE(full, sheet.rows.end());
    EXPECT_EQ((*full)[9], "01:02:05");
    EXPECT_EQ((*full)[0], "발신");

    // A folder that cannot be written: the reason, never the completion.
    m_host.boxes.clear();
    view.SetChooseFile([&](const std::string &) { return (m_dir / "missing" / "x.xlsx").string(); });
    view.OnBnClicked_btnExport();
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0].rfind("통화내역을 내보내지 못했습니다.\n\n", 0), 0u);
    EXPECT_GT(m_host.boxes[0].size(), std::string("통화내역을 내보내지 못했습니다.\n\n").size());

    // Calls that cannot be read: said so, no file chosen.
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE CallLog RENAME TO CallLogAway", {}));
    bool chosen = false;
    view.SetChooseFile([&](const std::string &) {
        chosen = true;
        return (m_dir / "unread.xlsx").string();
    });
    m_host.boxes.clear();
    view.OnBnClicked_btnExport();
    ASSERT_TRUE(m_db.ExecQuery("ALTER TABLE CallLogAway RENAME TO CallLog", {}));
    EXPECT_EQ(m_host.boxes, std::vector<std::string>{"통화내역을 내보내지 못했습니다.\n\n저장된 통화내역을 읽지 못했습니다."});
    EXPECT_FALSE(chosen);
}

TEST_F(HistoryGuiTest, TheListHoldsOnePageWhileCheckAllDeleteAndExportReachTheRowsTheyAreFor)
{
    AddCalls(250);
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    CQListDlg &list = view.List();
    // One page in memory, the count only as far as the page bar needs it.
    EXPECT_EQ(view.Rows().ShownCount(), 100);
    EXPECT_EQ(list.Model().CountedItems(), 250);
    list.ClickPageButton(2);
    ASSERT_EQ(list.CurPageNo(), 3);
    EXPECT_EQ(view.Rows().ShownCount(), 50);
    EXPECT_EQ(view.Rows().FirstShown(), 200);
    EXPECT_FALSE(list.Page().HeaderOf(200).empty()); // a page's first row opens its day
    Screenshot(m_frame, "history_page_3_of_250.png");

    // The export writes every call, read as the file is written.
    const std::filesystem::path path = m_dir / "all_calls.xlsx";
    view.SetChooseFile([&](const std::string &) { return path.string(); });
    view.SetOpenFile([](const std::string &) {});
    m_host.answerYes = false;
    view.OnBnClicked_btnExport();
    const SpreadsheetRows sheet = ReadSpreadsheet(path);
    ASSERT_TRUE(sheet.Ok()) << sheet.strError;
    EXPECT_EQ(sheet.rows.size(), 251u);

    // "전체선택" checks the rows of the page shown; "삭제" deletes those.
    list.ClickFirst();
    view.SetCheckAll(true);
    EXPECT_EQ(list.Page().GetCheckedItemCount(nullptr), 100);
    std::set<int64_t> firstPage;
    for (int i = 0; i < 100; ++i)
        firstPage.insert(view.Rows().Record(i)->m_llCallLogNo);
    m_host.answerYes = true;
    m_host.boxes.clear();
    view.OnBnClicked_btnDelete();
    EXPECT_EQ(std::set<int64_t>(m_host.deletedOnService.begin(), m_host.deletedOnService.end()), firstPage);
    EXPECT_EQ(list.Model().ItemCount(), 150);
    EXPECT_EQ(list.CurPageNo(), 1);
    EXPECT_EQ(firstPage.count(view.Rows().Record(0)->m_llCallLogNo), 0u);
}

TEST_F(HistoryGuiTest, ManualRecordSyncOfAllLinesNamesTheFailedLine)
{
    m_host.autoSync = false;
    ShowAndSettle(m_frame);
    m_page->InitData();
    Screenshot(m_frame, "history_page_manual_sync.png");
    m_page->View().OnBnClicked_btnRecordSync();
    CRecordSyncSelfDlg *dlg = m_page->View().RecordSyncWindow();
    ASSERT_NE(dlg, nullptr);
    PumpFor(std::chrono::milliseconds(200));
    Screenshot(dlg, "history_record_sync.png");
    dlg->ChoosePerLine(false);
    dlg->OnBnClickedOk();
    EXPECT_EQ(m_host.synced, (std::vector<std::string>{"07011110000", "07022220000", "07033330000"}));
    ASSERT_EQ(m_host.boxes.size(), 1u);
    EXPECT_EQ(m_host.boxes[0], "레코딩 동기화를 완료하였습니다.\n\n동기화를 실패한 회선이 있습니다.\n02-3333-0000");
    EXPECT_TRUE(PumpUntil([&] { return m_page->View().RecordSyncWindow() == nullptr; }));
}

TEST_F(HistoryGuiTest, PerLineRecordSyncRetriesAFailedLine)
{
    CRecordSyncSelfDlg *dlg = OpenRecordSyncWindow();
    ASSERT_NE(dlg, nullptr);
    // The choice: confirm and cancel are their pictures at their places.
    ExpectPictureAt(dlg->OkButton(), IDB_RECSYNC_BTN_OK, wxRect(91, 223, 86, 26));
    ExpectPictureAt(dlg->CancelButton(), FindSkin(std::string_view(kCallEndCancelSkin)), wxRect(182, 223, 86, 26));
    dlg->ChoosePerLine(true);
    ClickOn(dlg->OkButton());
    ASSERT_TRUE(PumpUntil([&] { return dlg->LineCount() == 3; }));
    dlg->OnBnClickedOk(); // Enter again builds no second list
    ASSERT_EQ(dlg->LineCount(), 3);
    // The list's note stays wrapped inside its box.
    wxWindow *note = dlg->FindWindow(1026);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetRect(), wxRect(25, 45, 310, 40));
    EXPECT_EQ(note->GetLabel().Freq('\n'), 2) << "three lines";
    const wxSize extent = NoteExtent(*note);
    EXPECT_LE(extent.x, 310);
    EXPECT_LE(extent.y, 40);
    // The list's cancel takes its own picture below the list.
    ExpectPictureAt(dlg->CancelButton(), IDB_RECSYNC_BTN_CLOSE, wxRect(136, 380, 86, 26));
    for (int i = 0; i < 3; ++i)
        ExpectPictureAt(*dlg->LineButton(i), IDB_RECSYNC_LINE_SYNC, wxRect(240, 10 + 25 * i, 68, 20));
    ShowAndSettle(dlg);
    Screenshot(dlg, "history_record_sync_lines.png");

    // While a line syncs its button is disabled and shows the syncing face.
    std::vector<std::string> facesDuringSync;
    int nClicked = 0;
    m_host.onSync = [&](const std::string &) {
        CHoverButton *btn = dlg->LineButton(nClicked);
        facesDuringSync.push_back(btn->IsEnabled() ? "enabled" : btn->GetBitmapName());
    };
    ClickOn(*dlg->LineButton(0));
    ASSERT_TRUE(PumpUntil([&] { return m_host.synced.size() == 1u; }));
    EXPECT_EQ(m_host.synced[0], "07011110000");
    EXPECT_EQ(facesDuringSync, std::vector<std::string>{std::string(FindSkin(IDB_RECSYNC_LINE_SYNCING)->name)});
    ExpectPictureAt(*dlg->LineButton(0), IDB_RECSYNC_LINE_DONE, wxRect(240, 10, 68, 20));
    EXPECT_FALSE(dlg->LineButton(0)->IsEnabled());

    // A failed line says so and offers its sync again.
    facesDuringSync.clear();
    nClicked = 2;
    ClickOn(*dlg->LineButton(2));
    ASSERT_TRUE(PumpUntil([&] { return m_host.boxes.size() == 1u; }));
    EXPECT_EQ(m_host.boxes, std::vector<std::string>{"통화 레코딩 수동 동기화를 실패했습니다."});
    EXPECT_EQ(facesDuringSync, std::vector<std::string>{std::string(FindSkin(IDB_RECSYNC_LINE_SYNCING)->name)});
    EXPECT_TRUE(dlg->LineButton(2)->IsEnabled());
    ExpectPictureAt(*dlg->LineButton(2), IDB_RECSYNC_LINE_SYNC, wxRect(240, 60, 68, 20));
    Screenshot(dlg, "history_record_sync_lines_done.png");
    m_host.onSync = nullptr;

    // The list's cancel closes the window.
    ClickOn(dlg->CancelButton());
    EXPECT_TRUE(PumpUntil([&] { return m_page->View().RecordSyncWindow() == nullptr; }));
}

// Its buttons are pictures, which the dialog's own keys do not reach: the
// window takes Enter as 확인 while the choice shows and Escape as 취소, from
// the keyboard.
TEST_F(HistoryGuiTest, RecordSyncWindowTakesEnterAsConfirmAndEscapeAsCancel)
{
    CRecordSyncSelfDlg *dlg = OpenRecordSyncWindow();
    ASSERT_NE(dlg, nullptr);
    // Keys go to the window under the pointer when there is no window
    // manager: the pointer rests on the window's white body.
    const wxPoint body = dlg->ClientToScreen(wxPoint(180, 210));
    ASSERT_TRUE(MovePointerUntil(body, [&] { return dlg->GetScreenRect().Contains(wxGetMousePosition()); }));
    wxUIActionSimulator sim;
    dlg->ChoosePerLine(true);
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return dlg->LineCount() == 3; }));
    // Once the lines show, Enter syncs nothing and builds no second list:
    // the Escape after it closes the window only once both are handled.
    sim.Char(WXK_RETURN);
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return m_page->View().RecordSyncWindow() == nullptr; }));
    EXPECT_TRUE(m_host.synced.empty());
}

// The notes and the radios stand in their designed boxes with their texts
// whole: each note wrapped to its box's width, three lines in its 40
// pixels, and each radio's mark and text within its 80 x 16.
TEST_F(HistoryGuiTest, RecordSyncWindowShowsItsNotesAndChoicesWholeInTheirBoxes)
{
    CRecordSyncSelfDlg *dlg = OpenRecordSyncWindow();
    ASSERT_NE(dlg, nullptr);
    struct Note {
        int id;
        const char *text;
        wxRect box;
    };
    const Note notes[] = {
        {1026,
         "레코딩에 가입된 회선이 50회선 이상인 경우 레코딩 내역이 자동으로 동기화되지 않습니다.\n수동으로 "
         "동기화를 진행해 주세요.",
         {25, 45, 310, 40}},
        {1027,
         "※ 전체 회선을 한 번에 동기화할 경우 레코딩에 가입된 회선이 많을 수록 소요 시간이 오래 걸릴 수 "
         "있습니다. 가능한 회선별로 진행해 주세요.",
         {25, 100, 310, 40}},
    };
    for (const Note &n : notes) {
        auto *note = dynamic_cast<wxStaticText *>(dlg->FindWindow(n.id));
        ASSERT_NE(note, nullptr) << n.id;
        EXPECT_EQ(note->GetRect(), n.box) << n.id;
        // Wrapped only where a line was full: the words are the text's.
        wxString joined = note->GetLabel();
        joined.Replace("\n", "");
        wxString plain = wxString::FromUTF8(n.text);
        plain.Replace("\n", "");
        plain.Replace(" ", "");
        joined.Replace(" ", "");
        EXPECT_EQ(joined, plain) << n.id;
        EXPECT_EQ(note->GetLabel().Freq('\n'), 2) << n.id << " takes three lines";
        const wxSize extent = NoteExtent(*note);
        EXPECT_LE(extent.x, n.box.width) << n.id;
        EXPECT_LE(extent.y, n.box.height) << n.id;
    }
    struct Radio {
        int id;
        const char *text;
        wxRect box;
    };
    const Radio radios[] = {{CRecordSyncSelfDlg::ID_RDO_PER_LINE, "회선별", {91, 170, 80, 16}},
                            {CRecordSyncSelfDlg::ID_RDO_ALL_LINES, "전체 회선", {195, 170, 80, 16}}};
    for (const Radio &r : radios) {
        wxWindow *radio = dlg->FindWindow(r.id);
        ASSERT_NE(radio, nullptr) << r.text;
        EXPECT_EQ(radio->GetLabel().utf8_string(), r.text);
        EXPECT_EQ(radio->GetRect(), r.box) << r.text;
        // The toolkit asks no more room than the box gives.
        EXPECT_LE(radio->GetBestSize().x, r.box.width) << r.text;
        EXPECT_LE(radio->GetBestSize().y, r.box.height) << r.text;
        EXPECT_EQ(radio->GetFont(), dlg->FindWindow(1026)->GetFont()) << r.text << " has the notes' face";
    }
    Screenshot(dlg, "history_record_sync_notes.png");
}

TEST_F(HistoryGuiTest, RecordSyncWindowIsPurpleFramedWithItsCrossAndMovesByItsBody)
{
    CRecordSyncSelfDlg *dlg = OpenRecordSyncWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetClientSize(), wxSize(360, 280));
    EXPECT_EQ(dlg->GetSize(), dlg->GetClientSize()) << "no caption or border of the toolkit's";
    // It opens a little right of and below the main area's corner, which
    // lies elsewhere than the page's.
    EXPECT_EQ(dlg->GetPosition(), wxPoint(m_host.mainAreaCorner.x + 30, m_host.mainAreaCorner.y + 120));

    // The purple frame around the white body, the choice's grey band, the
    // title in white.
    const wxColour purple(92, 91, 215);
    struct Probe {
        const char *where;
        wxPoint at;
        wxColour colour;
    };
    const Probe probes[] = {
        {"title band", {250, 20}, purple},     {"left edge", {4, 150}, purple},
        {"right edge", {355, 150}, purple},    {"bottom edge", {180, 275}, purple},
        {"body", {15, 40}, *wxWHITE},          {"under the buttons", {30, 262}, *wxWHITE},
        {"choice band", {30, 160}, wxColour(245, 245, 245)},
    };
    for (const Probe &p : probes)
        EXPECT_TRUE(ScreenShows(dlg->ClientToScreen(p.at), p.colour))
            << p.where << " " << ScreenPixel(dlg->ClientToScreen(p.at)).GetAsString().utf8_string();
    wxWindow *title = dlg->FindWindow(1025);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetForegroundColour(), *wxWHITE);
    EXPECT_EQ(title->GetRect(), wxRect(10, 10, 200, 20));
    ExpectPictureAt(dlg->CloseButton(), FindSkin(std::string_view(kTitleCloseSkin)), wxRect(335, 9, 16, 16));
    EXPECT_EQ(dlg->CloseButton().GetId(), CRecordSyncSelfDlg::ID_BTN_X);
    Screenshot(dlg, "history_record_sync_frame.png");

    // Dragged by the body beside the radio buttons, the window follows the
    // pointer and takes its cross along.
    EXPECT_EQ(DragWindowBody(*dlg, wxPoint(40, 210), wxPoint(60, 40)), wxPoint(60, 40));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    const wxPoint cross = dlg->CloseButton().GetScreenPosition();
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(cross, kTitleCloseSkin) > 0.95; }))
        << SkinPictureShare(cross, kTitleCloseSkin);
    // So does a press on the title.
    EXPECT_EQ(DragWindowBody(*dlg, wxPoint(30, 18), wxPoint(-30, 20)), wxPoint(-30, 20));

    // The cross closes the window as 취소 does: nothing synced.
    ClickOn(dlg->CloseButton());
    EXPECT_TRUE(PumpUntil([&] { return m_page->View().RecordSyncWindow() == nullptr; }));
    EXPECT_TRUE(m_host.synced.empty());
    EXPECT_TRUE(m_host.boxes.empty());
}

TEST_F(HistoryGuiTest, RowMenuAndPlayFollowTheRowAndItsLine)
{
    AddCalls(3, 1); // all recorded, on the line with permission 1
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    // The class change shows once stored.
    view.RunRowCommand(0, 32879);
    CCallLogTbData stored;
    stored.m_llCallLogNo = view.Rows().Record(0)->m_llCallLogNo;
    m_db.CallClass_Get(stored);
    EXPECT_EQ(stored.m_nClass, 1);
    EXPECT_EQ(view.Rows().Row(0).strClassText, "상담");
    view.RunRowCommand(0, 32810);
    EXPECT_EQ(m_host.commands.back(), "dial " + std::string(view.Rows().Record(0)->m_nCallDirect == 1
                                                                  ? view.Rows().Record(0)->m_strCalleePhone
                                                                  : view.Rows().Record(0)->m_strCallerPhone));
    view.PlayRow(0);
    EXPECT_EQ(m_host.commands.back(), "play " + std::to_string(view.Rows().Record(0)->m_llCallLogNo));

    // The menu on the screen, closed again by Escape.
    wxUIActionSimulator sim;
    bool bShot = false;
    wxTimer shot;
    shot.Bind(wxEVT_TIMER, [&](wxTimerEvent &) {
        bShot = SaveWindowScreenshot(m_frame->GetScreenRect(), TestOutputFolder() + "/history_row_menu.png");
        sim.Char(WXK_ESCAPE);
    });
    shot.StartOnce(700);
    const wxPoint at = view.List().Page().ClientToScreen(wxPoint(200, 60));
    view.ShowRowMenu(0, at);
    EXPECT_TRUE(bShot);
}

// A row's button acts as a push button does: when the mouse button comes up
// on it, not at the press (a command that opens a box while the button is
// still down takes the release away from the list), and not when the
// pointer left the button before the release.
TEST_F(HistoryGuiTest, ARowButtonActsWhenTheMouseButtonComesUpOnIt)
{
    AddCalls(3, 1); // all recorded, on the line with permission 1
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    CQListPageDlg &page = view.List().Page();
    ASSERT_TRUE(PumpUntil([&] { return view.Rows().ShownCount() >= 2 && !page.RowArea(1).IsEmpty(); }));
    // The screen place of a row's play button.
    const auto playOf = [&](int nIndex) {
        const wxRect row = page.RowArea(nIndex);
        const RowRect play = LayoutListRow(view.Rows().Row(nIndex), row.width).play;
        return wxRect(page.ClientToScreen(row.GetPosition() + wxPoint(play.x, play.y)), wxSize(play.w, play.h));
    };
    const wxRect first = playOf(0);
    const wxRect second = playOf(1);
    ASSERT_FALSE(first.IsEmpty());
    ASSERT_FALSE(second.IsEmpty());
    const auto pointTo = [](const wxRect &place) {
        return MovePointerUntil(place.GetPosition() + place.GetSize() / 2,
                                [&] { return place.Contains(wxGetMousePosition()); });
    };
    // Presses and releases the list has seen (kept apart from the test's
    // frame: the page outlives this body). A second press soon after a click
    // comes as a double click.
    struct Seen {
        int nDowns = 0;
        int nUps = 0;
    };
    const auto seen = std::make_shared<Seen>();
    const auto countDown = [seen](wxMouseEvent &event) {
        ++seen->nDowns;
        event.Skip();
    };
    page.Bind(wxEVT_LEFT_DOWN, countDown);
    page.Bind(wxEVT_LEFT_DCLICK, countDown);
    page.Bind(wxEVT_LEFT_UP, [seen](wxMouseEvent &event) {
        ++seen->nUps;
        event.Skip();
    });
    m_host.commands.clear();
    wxUIActionSimulator sim;

    ASSERT_TRUE(pointTo(first));
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return seen->nDowns == 1; }));
    EXPECT_TRUE(m_host.commands.empty()) << "the press alone played the recording";
    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return seen->nUps == 1; }));
    EXPECT_EQ(m_host.commands,
              std::vector<std::string>{"play " + std::to_string(view.Rows().Record(0)->m_llCallLogNo)});

    // Pressed on the first row's button, released on the second's: neither
    // plays.
    m_host.commands.clear();
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] { return seen->nDowns == 2; }));
    ASSERT_TRUE(pointTo(second));
    sim.MouseUp();
    ASSERT_TRUE(PumpUntil([&] { return seen->nUps == 2; }));
    EXPECT_TRUE(m_host.commands.empty());
}

// The play button's place holds the button of the call's kind of recording:
// the plain player, the player with its AI buttons, or the AI memo, which
// opens the transcript of the call's first recording.
TEST_F(HistoryGuiTest, ThePlayButtonOfAnAiMemoOpensTheTranscript)
{
    AddCalls(3, 1, [](CCallLogTbData &c) {
        c.m_nAiRecord = c.m_llCallLogNo == 1001 ? 1 : 0;
        c.m_nAiMemo = c.m_llCallLogNo == 1002 ? 1 : 0;
    });
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    std::map<int64_t, std::string> expected = {
        {1000, "play 1000"}, {1001, "play ai 1001"}, {1002, "transcript 1002 0 1"}};
    for (int i = 0; i < 3; ++i) {
        const int64_t no = view.Rows().Record(i)->m_llCallLogNo;
        view.PlayRow(i);
        EXPECT_EQ(m_host.commands.back(), expected.at(no)) << no;
    }
}

TEST_F(HistoryGuiTest, ALiveCallsRecordButtonsFollowTheServiceAndTheFirstRowTakesTheFocus)
{
    // 1000 is live with a recording identifier, 1001 has none; 1002 carries
    // an AI summary.
    AddCalls(3, 0, [](CCallLogTbData &c) {
        if (c.m_llCallLogNo == 1000)
            c.m_strCallIdForRecord = "REC-1000";
        if (c.m_llCallLogNo == 1002)
            c.m_nAiRecord = 1;
    });
    m_host.summaries[1002] = "배송 일정 문의";
    ShowAndSettle(m_frame);
    m_page->InitData();
    CCallLogViewDlg &view = m_page->View();
    CQListPageDlg &page = view.List().Page();
    EXPECT_TRUE(PumpUntil([&] { return page.FocusedIndex() == 0; }));
    const auto indexOf = [&](int64_t no) {
        for (int i = view.Rows().FirstShown(); i < view.Rows().FirstShown() + view.Rows().ShownCount(); ++i)
            if (view.Rows().Record(i)->m_llCallLogNo == no)
                return i;
        return -1;
    };
    EXPECT_EQ(view.Rows().Row(indexOf(1002)).strContentText, "배송 일정 문의");
    view.SetRecordState(1000, 0);
    view.SetRecordState(1001, 0);

    struct Case {
        int64_t no;
        int result;
        int stateAfter;
        std::string command; // last command reaching the host
        size_t boxes;
    };
    const Case cases[] = {
        {1001, 200, 0, "", 0},                                // no identifier: nothing asked
        {1000, 200, 1, "cid 1000 1", 0},                      // started
        {1000, 4004, 2, "stop " + std::string(kLine) + " REC-1000 1", 1}, // stop refused: no capacity
    };
    for (const Case &c : cases) {
        m_host.commands.clear();
        m_host.boxes.clear();
        m_host.recordResult = c.result;
        const int index = indexOf(c.no);
        ASSERT_GE(index, 0);
        view.RecordRow(index);
        EXPECT_EQ(view.Rows().Row(index).nRecordState, c.stateAfter) << c.no << " " << c.result;
        EXPECT_EQ(m_host.commands.empty() ? std::string() : m_host.commands.back(), c.command) << c.no;
        EXPECT_EQ(m_host.boxes.size(), c.boxes) << c.no;
    }
    // A state-2 row takes no further press.
    m_host.commands.clear();
    view.RecordRow(indexOf(1000));
    EXPECT_TRUE(m_host.commands.empty());

    // Checking a row blinks the send button five times, then it stops.
    view.SetRecordState(1000, 1);
    const ListRowLayout first = LayoutListRow(view.Rows().Row(0), page.GetClientSize().x - 6);
    wxUIActionSimulator sim;
    sim.MouseMove(page.ClientToScreen(wxPoint(3 + first.check.x + 5, kDateHeaderHeight + first.check.y + 5)));
    sim.MouseClick();
    EXPECT_TRUE(PumpUntil([&] { return page.IsChecked(0); }));
    EXPECT_TRUE(view.IsSendButtonBlinking());
    // The button's face changes to the blink picture and back, and ends on
    // its own picture.
    const CHoverButton &send = view.SendSmsButton();
    EXPECT_EQ(send.GetBitmapName(), FindSkin(IDB_PAGE_BTN_SEND_SMS)->name);
    EXPECT_TRUE(PumpUntil([&] { return send.GetShownBitmapName() == FindSkin(IDB_PAGE_BTN_SEND_SMS_BLINK)->name; }));
    Screenshot(m_frame, "history_record_summary_blink.png");
    EXPECT_TRUE(PumpUntil([&] { return send.GetShownBitmapName() == send.GetBitmapName(); }));
    EXPECT_TRUE(PumpUntil([&] { return !view.IsSendButtonBlinking(); }));
    EXPECT_EQ(send.GetShownBitmapName(), send.GetBitmapName());
}
