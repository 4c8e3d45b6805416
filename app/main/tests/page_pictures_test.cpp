// The main area's pages, the dial pad and the compose panel show their
// buttons as skin pictures: every picture a page is laid out with is loaded
// by one of its buttons, at the picture's size, and on screen. Screenshots
// of each page are left in the build folder.
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallMemoMngDlg.h"
#include "CCallMemoViewDlg.h"
#include "CDeviceAreaDlg.h"
#include "CHoverButton.h"
#include "CMainAreaDlg.h"
#include "CMainAreaPage.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "list_row_layout.h"
#include "main_window_fixture.h"
#include "call_log_rows.h"
#include "message_box_answerer.h"
#include "skin_names.h"
#include "skin_picture_probe.h"

#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include <vector>

namespace {

using namespace main_window_test;

class PagePicturesTest : public MainWindowAutoLoginTest {
protected:
    // The base set-up runs first because the wait below reads m_dlg. An ASSERT that fails in SetUp
    // is fatal, and GoogleTest then skips the test body, so the tests may use the window and its
    // main area without checking them again.
    void SetUp() override
    {
        MainWindowAutoLoginTest::SetUp();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->IsLogined() && m_dlg->IsShown(); }, 30s));
        ASSERT_NE(m_dlg->MainArea(), nullptr);
    }
};

// Walks the window tree depth first, a parent before its descendants, and appends to `out` without
// clearing it. `window` itself is not considered, and hidden buttons are collected too, so callers
// must check visibility themselves.
void CollectButtons(wxWindow *window, std::vector<CHoverButton *> &out)
{
    for (wxWindow *child : window->GetChildren()) {
        if (auto *button = dynamic_cast<CHoverButton *>(child))
            out.push_back(button);
        // The search also goes on below a button that was just collected, so nested buttons are
        // found at any depth.
        CollectButtons(child, out);
    }
}

// The button of `page` that shows the picture of `id`, or null.
CHoverButton *ButtonShowing(wxWindow *page, unsigned id)
{
    // An id without a skin gives null just as a missing button does. ExpectPictures looks the skin
    // up first to tell the two failures apart.
    const SkinInfo *skin = FindSkin(id);
    if (!skin)
        return nullptr;
    std::vector<CHoverButton *> buttons;
    CollectButtons(page, buttons);
    // The first match in tree order wins. Further buttons with the same picture are not looked at.
    for (CHoverButton *button : buttons)
        if (button->GetBitmapName() == skin->name)
            return button;
    return nullptr;
}

// The ASSERTs here return from this function only, not from the calling test: after the first
// missing picture the remaining ids go unchecked, but the caller continues with its next page.
// `where` names the page in every failure message.
void ExpectPictures(wxWindow *page, const std::vector<unsigned> &ids, const std::string &where)
{
    for (const unsigned id : ids) {
        const SkinInfo *skin = FindSkin(id);
        ASSERT_NE(skin, nullptr) << where << ": no picture " << id;
        CHoverButton *button = ButtonShowing(page, id);
        ASSERT_NE(button, nullptr) << where << ": no button shows " << skin->name;
        // Two steps tie the window to the picture: the button's cell must match the skin's cell,
        // then the window must match the button's cell. A button with the right picture but
        // stretched by its layout fails only the second.
        EXPECT_EQ(button->GetCellSize(), wxSize(skin->cellWidth, skin->cellHeight)) << where << " " << skin->name;
        EXPECT_EQ(button->GetSize(), button->GetCellSize()) << where << " " << skin->name;
        // IsShownOnScreen also requires the parents to be shown, so a button on a hidden page
        // fails although its own show flag is set.
        EXPECT_TRUE(button->IsShownOnScreen()) << where << " " << skin->name;
    }
}

TEST_F(PagePicturesTest, EveryPageShowsThePicturesItIsLaidOutWith)
{
    CMainAreaDlg &area = *m_dlg->MainArea();
    struct Case {
        int tab;
        const char *shot;
        std::vector<unsigned> ids;
    };
    // The ids are pictures that must be present, not a full list: a page with an extra button
    // still passes. A new entry needs its tab, a name that serves both as screenshot and failure
    // label, and its ids.
    const Case cases[] = {
        {MAINTAB_ADDRESSBOOK, "page_pictures_addressbook",
         {IDB_PAGE_BTN_SEARCH, IDB_PAGE_BTN_ADDRESSBOOK_HOME, IDB_PAGE_BTN_GROUP_ADD, IDB_PAGE_BTN_ADDRESS_ADD,
          IDB_PAGE_BTN_SEND_SMS, IDB_PAGE_BTN_EXPORT, IDB_PAGE_BTN_IMPORT}},
        {MAINTAB_CALLLOG, "page_pictures_calllog",
         {IDB_PAGE_BTN_SEARCH, IDB_PAGE_BTN_REFRESH, IDB_PAGE_TAB_ALL, IDB_PAGE_TAB_OUT, IDB_PAGE_TAB_IN,
          IDB_PAGE_TAB_MISSED, IDB_PAGE_TAB_RECORD, IDB_PAGE_TAB_AIMEMO, IDB_CALLSET_BTN_CHECK_ALL,
          IDB_CALLSET_BTN_UNCHECK_ALL, IDB_PAGE_BTN_DELETE, IDB_PAGE_BTN_PERIOD_DELETE, IDB_PAGE_BTN_SEND_SMS,
          IDB_PAGE_BTN_RECORD_SEARCH, IDB_PAGE_BTN_EXPORT}},
        {MAINTAB_SMSLOG, "page_pictures_smslog",
         {IDB_PAGE_BTN_SEARCH, IDB_PAGE_BTN_REFRESH, IDB_PAGE_TAB_ALL, IDB_PAGE_TAB_OUT, IDB_PAGE_TAB_IN,
          IDB_PAGE_TAB_RESERVED, IDB_PAGE_TAB_FAILED, IDB_PAGE_TAB_BLOCKED, IDB_CALLSET_BTN_CHECK_ALL,
          IDB_CALLSET_BTN_UNCHECK_ALL, IDB_PAGE_BTN_DELETE, IDB_PAGE_BTN_PERIOD_DELETE, IDB_PAGE_BTN_FORWARD,
          IDB_PAGE_BTN_SEND_SMS, IDB_PAGE_BTN_EXPORT}},
        {MAINTAB_CALLMEMO, "page_pictures_callmemo",
         {IDB_PAGE_BTN_SEARCH, IDB_PAGE_BTN_REFRESH, IDB_PAGE_TAB_ALL, IDB_PAGE_TAB_PRIVATE, IDB_PAGE_TAB_SHARED,
          IDB_CALLSET_BTN_CHECK_ALL, IDB_CALLSET_BTN_UNCHECK_ALL, IDB_PAGE_BTN_EXPORT, IDB_PAGE_BTN_IMPORT}},
        {MAINTAB_TODOMEMO, "page_pictures_todomemo",
         {IDB_PAGE_BTN_NEW, IDB_CALLSET_BTN_CHECK_ALL, IDB_CALLSET_BTN_UNCHECK_ALL, IDB_PAGE_BTN_DELETE,
          IDB_PAGE_BTN_EXPORT, IDB_PAGE_BTN_IMPORT}},
    };
    for (const Case &c : cases) {
        // ShowTab has to come before CurrentPage, since the page checked is whichever one is
        // current at that moment.
        area.ShowTab(c.tab);
        CMainAreaPage *page = area.CurrentPage();
        ASSERT_NE(page, nullptr) << c.shot;
        ASSERT_TRUE(PumpUntil([&] { return page->IsShownOnScreen(); }, 10s)) << c.shot;
        ExpectPictures(page, c.ids, c.shot);
        Shot(*m_dlg, c.shot);
    }
    // The call-memo list's five buttons are 60 x 20 each, 삭제 too (240's
    // face at that width), at their places along the band.
    area.ShowTab(MAINTAB_CALLMEMO);
    std::vector<CHoverButton *> memoButtons;
    CollectButtons(area.CurrentPage(), memoButtons);
    CHoverButton *memoDelete = nullptr;
    // The wide delete picture is matched by its skin name and is not among the ids of the
    // call-memo case above. The loop does not stop at a match, so the last one found would be
    // kept.
    for (CHoverButton *button : memoButtons)
        if (button->GetBitmapName() == kPageDeleteWideSkin)
            memoDelete = button;
    ASSERT_NE(memoDelete, nullptr);
    EXPECT_EQ(memoDelete->GetCellSize(), wxSize(60, 20));
    EXPECT_EQ(memoDelete->GetSize(), wxSize(60, 20));
    // The position is relative to the button's parent window, not to the screen.
    EXPECT_EQ(memoDelete->GetPosition(), wxPoint(130, 5));
    EXPECT_TRUE(memoDelete->IsShownOnScreen());
    // The line mark of both histories.
    for (const int tab : {MAINTAB_CALLLOG, MAINTAB_SMSLOG}) {
        area.ShowTab(tab);
        bool found = false;
        // Only direct children of the page are searched, and the mark is recognised by its 18 x 18
        // size alone, so any static bitmap of that size satisfies the check.
        for (wxWindow *child : area.CurrentPage()->GetChildren())
            if (auto *picture = dynamic_cast<wxStaticBitmap *>(child))
                found = found || picture->GetBitmap().GetSize() == wxSize(18, 18);
        EXPECT_TRUE(found) << tab;
    }
}

TEST_F(PagePicturesTest, TheDialPadAndTheComposeToolsShowTheirPictures)
{
    CDeviceAreaDlg &device = *m_dlg->DeviceArea();
    // The button handlers are called directly, so the panel switch does not depend on the mouse.
    // The panel must be on screen before its buttons are checked, hence the wait.
    device.OnBnClicked_btnPhone();
    wxWindow *pad = device.PhoneDevicePanel();
    ASSERT_TRUE(PumpUntil([&] { return pad->IsShownOnScreen(); }, 10s));
    std::vector<unsigned> keys = {IDB_DIAL_KEY_0,     IDB_DIAL_KEY_STAR,   IDB_DIAL_KEY_HASH,
                                  IDB_DIAL_BTN_CALL,  IDB_DIAL_BTN_CANCEL, IDB_DIAL_BTN_ERASE};
    // Relies on the ids of keys 1 to 9 being consecutive: the loop adds IDB_DIAL_KEY_1 + 0 up to +
    // 8. With the six ids named above, fifteen pictures are checked.
    for (unsigned id = IDB_DIAL_KEY_1; id < IDB_DIAL_KEY_1 + 9; ++id)
        keys.push_back(id);
    ExpectPictures(pad, keys, "dial pad");
    Shot(*pad, "page_pictures_dialpad");

    device.OnBnClicked_btnSms();
    wxWindow *compose = device.SmsDevicePanel();
    ASSERT_TRUE(PumpUntil([&] { return compose->IsShownOnScreen(); }, 10s));
    ExpectPictures(compose,
                   {IDB_COMPOSE_TOOL_PREVIEW, IDB_COMPOSE_TOOL_ATTACH, IDB_COMPOSE_TOOL_SPECIAL,
                    IDB_COMPOSE_TOOL_EMOTICON, IDB_COMPOSE_TOOL_MYMSG},
                   "compose panel");
    Shot(*compose, "page_pictures_compose");
}

// A call of a class shows the class's mark, picture 850 + class, at the
// top-left of its row in the call history; a memo of a call of a class shows
// it at the same place of its row in the call-memo list.
TEST_F(PagePicturesTest, CallsAndMemosShowTheirClassMarkInTheirRows)
{
    m_dlg->UserOptions().m_nCidPopupEnable = 1; // popups off
    // One call to place, the class it is given, and whether a memo is attached to it. The memo
    // part at the end uses entry 1 by index, so the case with bMemo must stay there.
    struct Case {
        const char *from;
        int nClass;
        bool bMemo;
    };
    const Case cases[] = {{"01077770003", 3, false}, {"01077770008", 8, true}};
    // Runs parallel to `cases`: calls[i] is the number of the call placed for cases[i].
    std::vector<int64_t> calls;
    for (const Case &c : cases) {
        const hvsim_test::Answer call =
            m_admin.Admin("call", hvsim_test::UserBody(hvsim::kDemoUser, {{"from", c.from}, {"to", "07045671001"}}));
        ASSERT_EQ(call.status, 200) << call.body;
        calls.push_back(std::stoll(call.body["id"].asString()));
    }
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
    CCallLogViewDlg &callView = FindCallLogPage()->View();
    // Searches only the rows the list currently holds, from FirstShown on, and returns the index
    // in the row source, or -1. The index holds only until the next reload, so it is looked up
    // anew each time.
    const auto callIndex = [&](int64_t llCallLogNo) {
        CCallLogRowSource &rows = callView.Rows();
        for (int i = rows.FirstShown(); i < rows.FirstShown() + rows.ShownCount(); ++i)
            if (rows.Record(i)->m_llCallLogNo == llCallLogNo)
                return i;
        return -1;
    };
    // The calls arrive through the service; their classes are set as the
    // row's menu sets them.
    ASSERT_TRUE(PumpUntil(
        [&] {
            // Reloading inside the condition lets every retry see calls that arrived since the
            // last one.
            callView.ReloadData(false);
            return callIndex(calls[0]) >= 0 && callIndex(calls[1]) >= 0;
        },
        20s));
    for (size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_EQ(m_dlg->GetDB().CallClass_Set(calls[i], cases[i].nClass), 0);
        if (cases[i].bMemo) {
            CCallMemoTbData memo;
            memo.m_nMemoType = 1;
            // The call number is the memo's only link to the class. No class is stored in the memo
            // here, so the mark in its row has to come from the call.
            memo.m_llCallLogNo = calls[i];
            memo.m_strPeerPhone = cases[i].from;
            memo.m_strMemo = "분류된 통화";
            memo.m_strInsTime = memo.m_strModTime = "2026-12-10 09:00:00";
            ASSERT_GE(m_dlg->GetDB().CallMemo_Add(memo), 0);
        }
    }
    // The classes were written straight to the database, so the rows must be read again before
    // their marks are checked.
    callView.ReloadData(false);
    m_dlg->Raise();
    CQListPageDlg &callList = callView.List().Page();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int nIndex = callIndex(calls[i]);
        ASSERT_GE(nIndex, 0) << cases[i].from;
        // RowArea is in the list's client coordinates. The mark's offset of (25, 7) is added first
        // and the sum is then converted to a screen point: a row at (0, 40) has its mark at client
        // (25, 47).
        const wxPoint at = callList.ClientToScreen(callList.RowArea(nIndex).GetPosition() + wxPoint(25, 7));
        // Classes count from 1, hence the - 1: class 3 gives the first mark + 2, class 8 the first
        // mark + 7.
        const unsigned mark = IDB_CALLCLASS_MARK_FIRST - 1 + static_cast<unsigned>(cases[i].nClass);
        // Polled because the row may not be painted yet when the reload returns. A failure does
        // not end the loop, so both classes are reported.
        EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, mark) > 0.95; }))
            << cases[i].from << " " << SkinPictureShare(at, mark);
    }
    Shot(*m_dlg, "page_pictures_calllog_class_marks");

    m_dlg->MainArea()->ShowTab(MAINTAB_CALLMEMO);
    CCallMemoMngDlg *memoPage = FindCallMemoPage();
    ASSERT_NE(memoPage, nullptr);
    CCallMemoViewDlg &memoView = memoPage->View();
    memoView.ReloadData();
    CQListPageDlg &memoList = memoView.List().Page();
    // Finds the memo by the number of its call, not by its own number. RecordAt may give null,
    // which is skipped.
    const auto memoIndex = [&](int64_t llCallLogNo) {
        for (int i = memoList.FirstIndex(); i < memoList.FirstIndex() + memoList.Count(); ++i)
            if (const CCallMemoTbData *m = memoView.Rows().RecordAt(i); m && m->m_llCallLogNo == llCallLogNo)
                return i;
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return memoIndex(calls[1]) >= 0 && memoList.IsShownOnScreen(); }, 10s));
    const wxPoint at = memoList.ClientToScreen(memoList.RowArea(memoIndex(calls[1])).GetPosition() + wxPoint(25, 7));
    const unsigned mark = IDB_CALLCLASS_MARK_FIRST - 1 + static_cast<unsigned>(cases[1].nClass);
    EXPECT_TRUE(PumpUntil([&] { return SkinPictureShare(at, mark) > 0.95; })) << SkinPictureShare(at, mark);
    Shot(*m_dlg, "page_pictures_callmemo_class_marks");
}

// A call memo's row carries its delete and edit buttons at its right edge:
// edit opens the memo's editor, delete asks and then removes the memo.
TEST_F(PagePicturesTest, MemoRowButtonsOpenTheEditorAndDeleteAfterTheQuestion)
{
    CCallMemoTbData memo;
    // The test finds its row by this number, so it relies on the memo being stored under 601.
    memo.m_llCallMemoNo = 601;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = "01055443322";
    memo.m_strCallTitle = "홍길동";
    memo.m_strMemo = "견적서 다시 보내기";
    memo.m_strInsTime = memo.m_strModTime = "2026-12-10 09:00:00";
    ASSERT_GE(m_dlg->GetDB().CallMemo_Add(memo), 0);
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLMEMO);
    CCallMemoMngDlg *page = FindCallMemoPage();
    ASSERT_NE(page, nullptr);
    CCallMemoViewDlg &view = page->View();
    view.ReloadData();
    CQListPageDlg &list = view.List().Page();
    // Returns -1 when memo 601 is not in the list, which is also how the test recognises the
    // deletion at the end.
    auto indexOf601 = [&] {
        for (int i = list.FirstIndex(); i < list.FirstIndex() + list.Count(); ++i)
            if (const CCallMemoTbData *m = view.Rows().RecordAt(i); m && m->m_llCallMemoNo == 601)
                return i;
        return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return indexOf601() >= 0 && list.IsShownOnScreen(); }, 10s));
    // Lays the row out again at its present width and returns the middle of the wanted button in
    // screen coordinates; a button at x 100, 20 wide, gives x 110 within the row. Memo 601 must be
    // listed when this is called. (-1, -1) means the row has no such button.
    auto centre = [&](RowHit hit) {
        const int nIndex = indexOf601();
        const wxRect area = list.RowArea(nIndex);
        const ListRowView &row = view.Rows().Row(nIndex);
        for (const RowButton &b : RowButtons(row, LayoutListRow(row, area.width)))
            if (b.hit == hit)
                return list.ClientToScreen(area.GetPosition() + wxPoint(b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2));
        return wxPoint(-1, -1);
    };
    // Checked before any click, since (-1, -1) is no place to send the mouse to.
    ASSERT_NE(centre(RowHit::MemoDelete), wxPoint(-1, -1));
    ASSERT_NE(centre(RowHit::MemoEdit), wxPoint(-1, -1));
    Shot(*m_dlg, "page_pictures_callmemo_rows");

    wxUIActionSimulator sim;
    // The simulator clicks wherever the pointer is, so the move has to come first.
    sim.MouseMove(centre(RowHit::MemoEdit));
    sim.MouseClick();
    CCallMemoInputDlg *editor = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        // The click hands back no pointer to the editor, so it is searched for among the top-level
        // windows. Only a shown one counts.
        for (wxWindow *w : wxTopLevelWindows)
            if (auto *e = dynamic_cast<CCallMemoInputDlg *>(w); e && e->IsShown())
                editor = e;
        return editor != nullptr;
    }, 10s));
    Shot(*editor, "page_pictures_callmemo_editor");
    // Hidden before the next click, so that the editor cannot lie over the row's delete button.
    editor->Hide();

    {
        // Must exist before the click that raises the question, and stays in scope until the
        // recorded texts are compared.
        MessageBoxAnswerer answer(wxID_YES);
        sim.MouseMove(centre(RowHit::MemoDelete));
        sim.MouseClick();
        // No reload is made here: the row has to leave the list as a result of the click itself.
        ASSERT_TRUE(PumpUntil([&] { return indexOf601() < 0; }, 20s));
        // Compares the whole list, so a second box or a different text fails as well as a missing
        // question.
        EXPECT_EQ(answer.boxes, std::vector<std::string>{"통화메모를 삭제하겠습니까?"});
    }
}

} // namespace
