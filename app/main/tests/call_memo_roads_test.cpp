// Call memos through the main window against the simulator: memos written
// through the HTML caller popup's memo road are kept once each, while the
// program runs and after it starts again on the same database; the memo
// page's refresh reads and never writes, so another user's change survives
// it; a text pasted into the memo editor is stored with one form of line
// break; a memo keeps its class, progress, writer and age when its call is
// deleted from the history.
#include "CCallClassSettingDlg.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallMemoMngDlg.h"
#include "CCallMemoViewDlg.h"
#include "CHoverButton.h"
#include "CImageComboBox.h"
#include "CMainAreaDlg.h"
#include "CQListDlg.h"
#include "CQListPageDlg.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "cid_popup_fixture.h"
#include "message_box_answerer.h"
#include "skin_bitmap.h"
#include "skin_names.h"

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <set>

namespace {

using namespace cid_popup_test;

class CallMemoRoadsTest : public CidPopupTest {
protected:
    CCallLogService &Calls() { return m_dlg->GetService().CallLog(); }

    // The program ended as the user ends it, then started again on the same
    // program folder and database, logging in by itself.
    void Restart()
    {
        EndMainWindow(m_dlg);
        m_dlg = new CHalvickDlg(SimStartValues(), m_log);
        m_dlg->Start();
        ASSERT_TRUE(PumpUntil([&] { return m_dlg && m_dlg->IsLogined() && m_dlg->IsShown(); }, 60s));
        ASSERT_TRUE(PumpUntil([&] { return m_dlg->MainArea() != nullptr; }, 30s));
    }

    // The memo numbers stored here for a call, each as often as stored.
    std::multiset<int64_t> LocalMemosOf(int64_t llCallLogNo)
    {
        std::multiset<int64_t> numbers;
        CCallMemoTbDataList all;
        m_dlg->GetDB().CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, all);
        for (const auto &memo : all.m_listData)
            if (memo->m_llCallMemoNo > 0 && memo->m_llCallLogNo == llCallLogNo)
                numbers.insert(memo->m_llCallMemoNo);
        return numbers;
    }
    // The shared memos the service holds for a call, as the program reads them.
    std::multiset<int64_t> ServiceMemosOf(int64_t llCallLogNo)
    {
        CCallMemoTbDataList list;
        int nDetail = 0;
        Calls().Tellane_GetCallMemoList(2, 0, 1000, list, &nDetail);
        std::multiset<int64_t> numbers;
        for (const auto &memo : list.m_listData)
            if (memo->m_llCallLogNo == llCallLogNo)
                numbers.insert(memo->m_llCallMemoNo);
        return numbers;
    }
    CCallMemoTbData ServiceMemo(int64_t llCallMemoNo)
    {
        CCallMemoTbData memo;
        int nDetail = 0;
        Calls().Tellane_GetCallMemo_Public(llCallMemoNo, memo, &nDetail);
        return memo;
    }
    bool CallStored(int64_t llCallLogNo)
    {
        CCallLogTbData call;
        return m_dlg->GetDB().CallLog_Get(llCallLogNo, call) == 0 && call.m_llCallLogNo == llCallLogNo;
    }
    // The memo of a call once it is stored here; memo number 0 when none
    // came.
    CCallMemoTbData StoredMemoOf(int64_t llCallLogNo)
    {
        CCallMemoTbData memo;
        PumpUntil([&] {
            return m_dlg->GetDB().CallMemo_Get_ByCallLogNo(llCallLogNo, memo) == 0 && memo.m_llCallMemoNo > 0;
        }, 30s);
        return memo;
    }
    CCallMemoTbData LocalMemo(int64_t llCallMemoNo)
    {
        CCallMemoTbData memo;
        m_dlg->GetDB().CallMemo_Get(llCallMemoNo, memo);
        return memo;
    }
    // The memo page shown, and the count its list shows.
    CCallMemoMngDlg &ShowMemoPage()
    {
        m_dlg->MainArea()->ShowTab(MAINTAB_CALLMEMO);
        CCallMemoMngDlg *page = FindCallMemoPage();
        EXPECT_NE(page, nullptr);
        return *page;
    }

    // The memo editor once it shows.
    static CCallMemoInputDlg *ShownEditor()
    {
        CCallMemoInputDlg *editor = nullptr;
        PumpUntil([&] { return (editor = ShownWindow<CCallMemoInputDlg>()) != nullptr; });
        return editor;
    }
    static wxTextCtrl &Box(CCallMemoInputDlg &editor, int id) { return *static_cast<wxTextCtrl *>(editor.FindWindow(id)); }
    // 확인, as the button hands its click on.
    static void PressOk(CCallMemoInputDlg &editor)
    {
        wxWindow *ok = editor.FindWindow(1056);
        ASSERT_NE(ok, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, 1056);
        click.SetEventObject(ok);
        ok->ProcessWindowEvent(click);
    }
    // An answered call of the party whose HTML popup offers its memo road.
    CCidThankyouDlg *CallWithPopup(std::string &id)
    {
        UsePopupClass(2);
        id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"end", false}});
        CCidThankyouDlg *popup = nullptr;
        EXPECT_TRUE(PumpUntil(
            [&] {
                popup = HtmlPopupOf(id);
                return popup && popup->IsShownOnScreen() &&
                       Eval(*popup, "String(!!document.getElementById('btnCallMemoBtn'))") == "true";
            },
            kWebWait));
        return popup;
    }
};

TEST_F(CallMemoRoadsTest, SharedMemosWrittenThroughThePopupAreEachKeptOnceWhileRunningAndAfterARestart)
{
    std::string id;
    CCidThankyouDlg *popup = CallWithPopup(id);
    ASSERT_NE(popup, nullptr);
    const int64_t llCall = std::stoll(id);
    ASSERT_TRUE(PumpUntil([&] {
        CCallLogTbData call;
        return m_dlg->GetDB().CallLog_Get(llCall, call) == 0 && call.m_llCallLogNo == llCall;
    }));

    // Twelve shared memos on the call through the popup's 메모쓰기, the user
    // writing the next one as soon as the editor is back.
    constexpr int kMemos = 12;
    for (int i = 1; i <= kMemos; ++i) {
        Click(*popup, "btnCallMemoBtn");
        CCallMemoInputDlg *editor = ShownEditor();
        ASSERT_NE(editor, nullptr) << i;
        static_cast<wxRadioButton *>(editor->FindWindow(1132))->SetValue(true);
        Box(*editor, 1128).SetValue(wxString::FromUTF8("메모 " + std::to_string(i)));
        Box(*editor, 1052).SetValue(wxString::FromUTF8("내용 " + std::to_string(i)));
        if (i == 1)
            ShotOf(*popup, *editor, "call_memo_roads_popup_editor");
        PressOk(*editor);
        ASSERT_FALSE(editor->IsShown()) << i;
    }
    const std::multiset<int64_t> service = ServiceMemosOf(llCall);
    // Clicks quicker than the service's reports make a new memo each; a
    // slower one may change the last memo instead.
    ASSERT_GE(service.size(), 1u);
    // Another user of the account adds one more to the same call.
    const int64_t llOthers = std::stoll(Sim("add-shared-memo", {{"call", llCall}, {"title", "다른 사용자"}}));
    std::multiset<int64_t> expected = service;
    expected.insert(llOthers);
    ASSERT_TRUE(PumpUntil([&] { return LocalMemosOf(llCall) == expected; }, 30s))
        << "local " << LocalMemosOf(llCall).size() << " of " << expected.size();
    EXPECT_EQ(ServiceMemosOf(llCall), expected);
    CCallLogTbData call;
    m_dlg->GetDB().CallLog_Get(llCall, call);
    EXPECT_EQ(call.m_llCallMemoNo, *expected.rbegin());
    EXPECT_EQ(LogText().find("로컬에서만 삭제함"), std::string::npos);

    CCallMemoMngDlg &page = ShowMemoPage();
    page.InitData();
    EXPECT_EQ(page.View().Rows().CountRows(100000), static_cast<int>(expected.size()));
    Shot(*m_dlg, "call_memo_roads_twelve_memos");

    // The same database after the program starts again.
    Restart();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(LocalMemosOf(llCall), expected);
    EXPECT_EQ(ServiceMemosOf(llCall), expected);
    // The memo page lists each once, and so does its search for the party
    // (the popup's memo list).
    CCallMemoMngDlg &again = ShowMemoPage();
    again.InitData();
    EXPECT_EQ(again.View().Rows().CountRows(100000), static_cast<int>(expected.size()));
    Shot(*m_dlg, "call_memo_roads_after_restart");
    again.SearchByKeyword(kPeer);
    EXPECT_EQ(again.View().Rows().CountRows(100000), static_cast<int>(expected.size()));
}

TEST_F(CallMemoRoadsTest, RefreshingTheMemoPageKeepsAnotherUsersChange)
{
    const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}});
    const int64_t llCall = std::stoll(id);
    const int64_t llMemo =
        std::stoll(Sim("add-shared-memo", {{"call", llCall}, {"title", "처음 제목"}, {"memo", "처음 내용"}}));
    ASSERT_TRUE(PumpUntil([&] { return LocalMemo(llMemo).m_strMemoTitle == "처음 제목"; }, 30s));

    // The page is made when first shown. A refresh soon after that only
    // asks; this one goes at once.
    CCallMemoMngDlg *page = &ShowMemoPage();
    const auto pageSeen = std::chrono::steady_clock::now();
    PumpUntil([&] { return std::chrono::steady_clock::now() - pageSeen > 10500ms; }, 15s);
    CHoverButton *refresh = nullptr;
    for (wxWindow *child : page->GetChildren())
        if (auto *button = dynamic_cast<CHoverButton *>(child);
            button && button->GetBitmapName() == FindSkin(IDB_PAGE_BTN_REFRESH)->name)
            refresh = button;
    ASSERT_NE(refresh, nullptr);

    // Another user changes the memo; its report has reached this PC and
    // waits for its batch when the user refreshes the page.
    Sim("edit-shared-memo", {{"memo", llMemo}, {"title", "다른 사용자 제목"}, {"text", "다른 사용자 내용"}});
    ASSERT_TRUE(PumpUntil([&] { return Calls().MemoSync().QueuedCount() > 0; }));
    MessageBoxAnswerer answerer(wxID_YES);
    wxCommandEvent click(wxEVT_BUTTON, refresh->GetId());
    click.SetEventObject(refresh);
    refresh->ProcessWindowEvent(click);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes.front();

    ASSERT_TRUE(PumpUntil([&] { return Calls().MemoSync().QueuedCount() == 0; }));
    EXPECT_EQ(ServiceMemo(llMemo).m_strMemoTitle, "다른 사용자 제목");
    EXPECT_EQ(ServiceMemo(llMemo).m_strMemo, "다른 사용자 내용");
    EXPECT_TRUE(PumpUntil([&] { return LocalMemo(llMemo).m_strMemo == "다른 사용자 내용"; }));
    EXPECT_EQ(LocalMemo(llMemo).m_strMemoTitle, "다른 사용자 제목");
    EXPECT_EQ(LogText().find("CHalvickDlg::Tellane_EditCallMemo()"), std::string::npos) << "a refresh sends nothing";
    page->View().ReloadData();
    Shot(*m_dlg, "call_memo_roads_refreshed");
}

TEST_F(CallMemoRoadsTest, ATextPastedIntoTheEditorIsStoredWithCrLfLineBreaks)
{
    const std::string pasted = "1줄\r2줄\n3줄\r\n4줄\n\r5줄";
    const std::string stored = "1줄\r\n2줄\r\n3줄\r\n4줄\r\n\r\n5줄";
    struct Case {
        int nKind;
        const char *title;
    } cases[] = {{1, "개인 붙여넣기"}, {2, "공유 붙여넣기"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        const int64_t llCall = std::stoll(Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}}));
        ASSERT_TRUE(PumpUntil([&] { return CallStored(llCall); }));
        Calls().CallMemoMod(0, llCall, "붙여넣기", "");
        CCallMemoInputDlg *editor = ShownEditor();
        ASSERT_NE(editor, nullptr);
        static_cast<wxRadioButton *>(editor->FindWindow(c.nKind == 2 ? 1132 : 1131))->SetValue(true);
        Box(*editor, 1128).SetValue(wxString::FromUTF8(c.title));
        wxTextCtrl &text = Box(*editor, 1052);
        text.Clear();
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(pasted)));
        wxTheClipboard->Close();
        // Ctrl+V in the memo text, as the user pastes.
        editor->Raise();
        text.SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == &text; }, 5s);
        wxUIActionSimulator keys;
        const wxRect r = text.GetScreenRect();
        keys.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
        SyncWithDisplay();
        keys.Char('v', wxMOD_CONTROL);
        if (!PumpUntil([&] { return !text.GetValue().empty(); }, 10s))
            text.Paste(); // no key reached the box on this display
        ASSERT_TRUE(PumpUntil([&] { return text.GetValue().utf8_string().find("5줄") != std::string::npos; }));
        Shot(*editor, std::string("call_memo_pasted_") + (c.nKind == 2 ? "shared" : "private"));
        PressOk(*editor);
        ASSERT_FALSE(editor->IsShown());

        const CCallMemoTbData memo = StoredMemoOf(llCall);
        ASSERT_GT(memo.m_llCallMemoNo, 0);
        EXPECT_EQ(memo.m_strMemo, stored);
        EXPECT_EQ(memo.m_nMemoType, c.nKind);
        if (c.nKind == 2) {
            EXPECT_EQ(ServiceMemo(memo.m_llCallMemoNo).m_strMemo, stored);
        }
    }
}

TEST_F(CallMemoRoadsTest, AMemoKeepsItsClassProgressWriterAndAgeWhenItsCallIsDeleted)
{
    // The user names class 2.
    m_dlg->Popup_CallClassSetting();
    CCallClassSettingDlg *classes = m_dlg->CallClassSettingWindow();
    ASSERT_NE(classes, nullptr);
    classes->NameBox(2).SetText("민원");
    classes->OnBnClickedSave();

    const int64_t llCall = std::stoll(Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "missed"}}));
    ASSERT_TRUE(PumpUntil([&] { return CallStored(llCall); }));

    // A memo of the call, with its class, progress, writer and age.
    Calls().CallMemoMod(0, llCall, "삭제될 통화", "");
    CCallMemoInputDlg *editor = ShownEditor();
    ASSERT_NE(editor, nullptr);
    static_cast<wxRadioButton *>(editor->FindWindow(1131))->SetValue(true);
    const auto rowOf = [](CImageComboBox &list, const char *text) {
        for (unsigned i = 0; i < list.GetCount(); ++i)
            if (list.GetString(i).utf8_string() == text)
                return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(rowOf(editor->ClassList(), " 민원"), 0);
    editor->ClassList().SetSelection(rowOf(editor->ClassList(), " 민원"));
    editor->ProgressList().SetSelection(2);
    static_cast<wxComboBox *>(editor->FindWindow(1338))->SetValue(wxString::FromUTF8("김작성"));
    Box(*editor, 1133).SetValue("42");
    Box(*editor, 1128).SetValue(wxString::FromUTF8("남길 메모"));
    Box(*editor, 1052).SetValue(wxString::FromUTF8("통화가 지워져도 남는 메모"));
    PressOk(*editor);
    ASSERT_FALSE(editor->IsShown());
    const int64_t llMemo = StoredMemoOf(llCall).m_llCallMemoNo;
    ASSERT_GT(llMemo, 0);

    // 통화내역 삭제: the call checked in the history page and deleted.
    m_dlg->MainArea()->ShowTab(MAINTAB_CALLLOG);
    CCallLogMngDlg *history = FindCallLogPage();
    ASSERT_NE(history, nullptr);
    CCallLogViewDlg &calls = history->View();
    {
        MessageBoxAnswerer answerer(wxID_YES);
        // The page may be listed again meanwhile (the save of the class
        // names reloads it): the row is looked up and checked right before
        // the delete.
        ASSERT_TRUE(PumpUntil([&] {
            for (int i = 0; i < calls.List().Model().ItemCount(); ++i)
                if (const CCallLogTbData *call = calls.Rows().Record(i); call && call->m_llCallLogNo == llCall) {
                    calls.List().Page().SetCheck(i, true);
                    calls.OnBnClicked_btnDelete();
                    break;
                }
            return !CallStored(llCall);
        }, 30s));
    }

    // The memo page still shows the memo's class and progress.
    CCallMemoMngDlg &page = ShowMemoPage();
    page.InitData();
    CCallMemoViewDlg &memos = page.View();
    int nMemoRow = -1;
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < memos.List().Model().ItemCount() && nMemoRow < 0; ++i)
            if (const CCallMemoTbData *shown = memos.Rows().RecordAt(i); shown && shown->m_llCallMemoNo == llMemo)
                nMemoRow = i;
        return nMemoRow >= 0;
    }));
    EXPECT_EQ(memos.Rows().Row(nMemoRow).strClassText, "민원");
    EXPECT_EQ(memos.Rows().Row(nMemoRow).nCallClass, 2);
    EXPECT_EQ(memos.Rows().Row(nMemoRow).strProgressText, "이관");
    Shot(*m_dlg, "call_memo_roads_call_deleted");

    // Its editor still shows what was noted with it.
    memos.EditRow(nMemoRow);
    CCallMemoInputDlg *again = ShownEditor();
    ASSERT_NE(again, nullptr);
    const CallMemoEditorInput input = again->ReadInput();
    EXPECT_EQ(input.strClassRow, " 민원");
    EXPECT_EQ(input.nProgressRow, 2);
    EXPECT_EQ(input.strAuthor, "김작성");
    EXPECT_EQ(input.strAge, "42");
    Shot(*again, "call_memo_roads_call_deleted_editor");
}

} // namespace
