// The HTML caller popup's page elements through the main window against the
// simulator: each click leads where the popup's design says (the pages
// searched for the party, the memo editor, the compose panel, the call, the
// memo pages, the recording, the line's state, the conversation, the
// transcript, the extension and forced-end windows), and the end notice
// brings the extension window with its warning five seconds later.
#include "CAIScriptDlg.h"
#include "CAddressInputDlg.h"
#include "CCallExtendDlg.h"
#include "CCallForceEndDlg.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallMemoViewDlg.h"
#include "CCtcAnnounceThankyouDlg.h"
#include "CMainAreaDlg.h"
#include "CMainSmsDeviceHost.h"
#include "CSmsChatDlg.h"
#include "CSmsDeviceDlg.h"
#include "CToastDlg.h"
#include "MainAreaTabs.h"
#include "MainCallLogPage.h"
#include "MainMemoPages.h"
#include "MainSmsLogPage.h"
#include "UserPhoneInfo.h"
#include "call_log_rows.h"
#include "cid_popup_fixture.h"
#include "message_box_answerer.h"

#include <wx/textctrl.h>

namespace {

using namespace cid_popup_test;

// The tests share one path: SetUp picks the popup kind and stores the party's memos, the simulator
// brings a popup, and its page is clicked and read back through script. Results come through the
// event loop, so they are awaited with PumpUntil wherever they may lag behind the click.
class CidHtmlRoadsTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        // A fatal assertion in the base leaves just the base's function, so control comes back
        // here even after a failed start. Without this check the lines below would work on a
        // fixture that is not ready.
        if (HasFatalFailure())
            return;
        UsePopupClass(2);
        // Three memos of the party, written before today's calls.
        const char *memos[][2] = {{"첫 메모", "2024-04-01 09:00:00"},
                                  {"둘째 메모", "2024-04-02 09:00:00"},
                                  {"셋째 메모", "2024-04-03 09:00:00"}};
        // The memos get 501, 502 and 503 in the order of their times, so number and time agree on
        // which one is newest.
        int64_t no = 501;
        for (const auto &[text, time] : memos) {
            CCallMemoTbData memo;
            memo.m_llCallMemoNo = no++;
            memo.m_nMemoType = 1;
            memo.m_strPeerPhone = kPeer;
            memo.m_strMemo = text;
            memo.m_strInsTime = memo.m_strModTime = time;
            // A failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
            // with part of the memos.
            ASSERT_GE(m_dlg->GetDB().CallMemo_Add(memo), 0);
        }
    }
    // The page answers with the string "true" or "false". A missing element counts as not visible,
    // and offsetParent also catches an element whose ancestor is not displayed, which its own
    // class list would not tell. The id is pasted between single quotes in the script, so it must
    // not contain one.
    static bool Visible(CCidThankyouDlg &popup, const std::string &id)
    {
        return Eval(popup, "(function(){var e=document.getElementById('" + id +
                               "');return String(!!e && !e.classList.contains('hidden') && e.offsetParent !== null);})()") ==
               "true";
    }
    // The popup of the call once its page shows the element.
    CCidThankyouDlg *PopupShowing(const std::string &id, const std::string &element)
    {
        // Looked up again on each poll, because the popup may not exist yet. After a timeout this
        // holds what the last poll found: null, or a popup that does not show the element. The
        // failure is recorded either way, so a caller's null check protects its dereference but
        // does not prove that the element came.
        CCidThankyouDlg *popup = nullptr;
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(PumpUntil(
            [&] {
                popup = HtmlPopupOf(id);
                return popup && popup->IsShownOnScreen() && Visible(*popup, element);
            },
            kWebWait))
            << element;
        return popup;
    }
    // An answered, recorded call of the party on the office line, which
    // ends answered calls by itself.
    CCidThankyouDlg *AnsweredCall(std::string &id)
    {
        // The id goes out through the parameter before the wait, so the caller has it even when no
        // popup comes. With "end" false the call goes on, which keeps the buttons of a running
        // call on the page for the test to click.
        id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true}, {"end", false}});
        return PopupShowing(id, "btnRecordStartBtn");
    }
    int ListRecordState(const std::string &id)
    {
        CCallLogMngDlg *page = FindCallLogPage();
        // -99 stands apart from the states 0, 1 and 2 that the tests expect, so a list page that
        // is not there fails the comparison and does not pass for a real state.
        return page ? page->View().Rows().RecordStateOf(std::stoll(id)) : -99;
    }
};

TEST_F(CidHtmlRoadsTest, AnsweredCallElementsLeadToThePagesTheEditorAndTheCall)
{
    std::string id;
    CCidThankyouDlg *found = AnsweredCall(id);
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;

    // Each row pairs an element with the tab it must lead to and a condition that is polled until
    // the page has taken over the search. The conditions allow for a null page, as it may not be
    // there on the first polls.
    struct Case {
        const char *element;
        int tab;
        std::function<bool()> reached;
    } cases[] = {
        {"btnCallMemo_listBtn", MAINTAB_CALLMEMO,
         [] {
             CCallMemoMngDlg *page = FindCallMemoPage();
             return page && page->SearchBox().GetValue().utf8_string() == kPeer && page->View().ListMode() == 2;
         }},
        {"btnCallLogRecord", MAINTAB_CALLLOG,
         [] {
             CCallLogMngDlg *page = FindCallLogPage();
             return page && page->LogKind() == 5 && page->SearchKeyword() == kPeer;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        ASSERT_TRUE(Visible(popup, c.element));
        // Start from another tab with the main window hidden, so that the tab and IsShown checks
        // below can hold only if the click changed both. Otherwise the second row could pass on
        // what the first one left behind.
        m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        m_dlg->Hide();
        Click(popup, c.element);
        EXPECT_TRUE(PumpUntil(c.reached));
        EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), c.tab);
        EXPECT_TRUE(m_dlg->IsShown());
    }

    // 메모쓰기: the memo editor on a new memo of this call.
    Click(popup, "btnCallMemoBtn");
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CCallMemoInputDlg>() != nullptr; }));
    EXPECT_EQ(ShownWindow<CCallMemoInputDlg>()->Core().CallLogNo(), std::stoll(id));
    ShownWindow<CCallMemoInputDlg>()->Hide();

    // 문자보내기: the compose panel with the party as its one recipient.
    Click(popup, "btnMessageSendBtn");
    // The panel may be missing at first, so it is tested before its recipients are counted.
    // Waiting for the count also makes sure that the number and the display text below are read
    // after the recipient was added.
    ASSERT_TRUE(PumpUntil([&] { return SmsDeviceOf(*m_dlg) && SmsDeviceOf(*m_dlg)->Recipients().Count() == 1; }));
    EXPECT_EQ(SmsDeviceOf(*m_dlg)->Recipients().Numbers(), std::vector<std::string>{kPeer});
    EXPECT_EQ(SmsDeviceOf(*m_dlg)->Recipients().DisplayText(0), std::string(kPeerName) + "(010-7777-8888)");

    // 전화걸기: click-to-call, announced by the page announcement.
    Click(popup, "btnCallStartBtn");
    EXPECT_TRUE(PumpUntil([] { return ShownWindow<CCtcAnnounceThankyouDlg>() != nullptr; }, kWebWait));
}

TEST_F(CidHtmlRoadsTest, TheMemoButtonsPageThroughThePartysMemos)
{
    std::string id;
    CCidThankyouDlg *found = AnsweredCall(id);
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;
    // Packs the memo text and the visible arrows into one string, so a step is compared as a
    // whole: the middle memo, with neighbours on both sides, gives "둘째 메모|<>", and the oldest,
    // with no right arrow, gives "첫 메모|<".
    const auto shown = [&] {
        return Text(popup, "callMemoText") + "|" + (Visible(popup, "btnCallMemo_leftBtn") ? "<" : "") +
               (Visible(popup, "btnCallMemo_rightBtn") ? ">" : "");
    };
    // The newest memo written before the call first, older ones to its right.
    EXPECT_EQ(shown(), "셋째 메모|>");
    EXPECT_EQ(Text(popup, "callMemoCaption"), "통화메모 (3)");
    const struct Step {
        const char *element;
        std::string after;
    } steps[] = {
        {"btnCallMemo_rightBtn", "둘째 메모|<>"},
        {"btnCallMemo_rightBtn", "첫 메모|<"},
        {"btnCallMemo_leftBtn", "둘째 메모|<>"},
        {"btnCallMemo_leftBtn", "셋째 메모|>"},
    };
    // The steps go from the third memo to the second and first, then back, so both ends and the
    // middle are seen. Each click waits for its result, as the next one starts from the memo then
    // shown.
    for (const Step &s : steps) {
        Click(popup, s.element);
        EXPECT_TRUE(PumpUntil([&] { return shown() == s.after; })) << s.element << " " << shown();
    }
}

TEST_F(CidHtmlRoadsTest, TheRecordButtonStartsAndStopsAndTheListFollows)
{
    std::string id;
    CCidThankyouDlg *found = AnsweredCall(id);
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;
    // The service reported the recording's start (Record 120).
    ASSERT_TRUE(PumpUntil([&] { return Text(popup, "btnRecordStartBtn") == "레코딩 중지"; }));

    // The button's text names what the next click will do, so "레코딩 시작" means the recording is
    // stopped and goes with list state 0, and "레코딩 중지" goes with 1. The list is read without a
    // further wait: it must be up to date by the time the page shows the new text.
    Click(popup, "btnRecordStartBtn");
    EXPECT_TRUE(PumpUntil([&] { return Text(popup, "btnRecordStartBtn") == "레코딩 시작"; }));
    EXPECT_EQ(ListRecordState(id), 0);
    Click(popup, "btnRecordStartBtn");
    EXPECT_TRUE(PumpUntil([&] { return Text(popup, "btnRecordStartBtn") == "레코딩 중지"; }));
    EXPECT_EQ(ListRecordState(id), 1);

    // No storage left: said in a box, the button goes, the list starts no
    // more.
    Sim("record-storage-full", {});
    // Must exist before the click, since it answers the box that the click raises and keeps its
    // text in boxes for the check below.
    MessageBoxAnswerer answer;
    Click(popup, "btnRecordStartBtn");
    ASSERT_TRUE(PumpUntil([&] { return !answer.boxes.empty(); }));
    EXPECT_EQ(answer.boxes,
              std::vector<std::string>{"저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다."});
    EXPECT_TRUE(PumpUntil([&] { return !Visible(popup, "btnRecordStartBtn"); }));
    // State 2 differs from the plain stopped state 0 seen above: the list offers no new start.
    EXPECT_EQ(ListRecordState(id), 2);
}

TEST_F(CidHtmlRoadsTest, APopupOpenedAfterTheRecordingStartedOffersToStopIt)
{
    // The service reports the recording of a call before any popup of it,
    // then the answer with no second report of the start.
    const std::string id = Sim("add-call", {{"caller", kPeer}, {"callee", kLine}, {"recorded", 1}});
    // The simulator hands ids out as strings, while this event carries the call as a number, hence
    // the conversion.
    Sim("record", {{"call", Json::Int64{std::stoll(id)}}, {"result", 120}});
    Sim("call", {{"id", Json::Int64{std::stoll(id)}},
                 {"result", 200},
                 {"record", true},
                 {"recordStart", false},
                 {"end", false}});
    CCidThankyouDlg *found = PopupShowing(id, "btnRecordStartBtn");
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;
    EXPECT_TRUE(PumpUntil([&] { return Text(popup, "btnRecordStartBtn") == "레코딩 중지"; }));
    // This test brings one popup, so index 0 is its data. The status must already be 1 from the
    // report that came before the popup, as the answer carries no start of its own.
    EXPECT_EQ(Popups().HtmlPopups().GetData(0).nRecordStatus, 1);
    // The call's panel fades in before the picture is taken.
    EXPECT_TRUE(PumpUntil([&] {
        return Eval(popup, "String(getComputedStyle(document.getElementById('callPanel')).opacity)") == "1";
    }));
    Shot(popup, "cid_html_recording_before_popup");

    // Its click stops the recording.
    Click(popup, "btnRecordStartBtn");
    EXPECT_TRUE(PumpUntil([&] { return Text(popup, "btnRecordStartBtn") == "레코딩 시작"; }));
    EXPECT_EQ(ListRecordState(id), 0);
}

TEST_F(CidHtmlRoadsTest, TheEndNoticeBringsTheExtensionWindowAndTheButtonsOpenTheirs)
{
    std::string id;
    CCidThankyouDlg *found = AnsweredCall(id);
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;
    // The end and extension buttons clicked below belong to a call that ends by itself, so the
    // group must be on first.
    ASSERT_TRUE(HasClass(popup, "endGroup", "on"));

    Click(popup, "btnCallEnd");
    // The window pointer can be null until the click has been handled, so it is tested before
    // IsShown.
    ASSERT_TRUE(PumpUntil([&] { return popup.CallEndWindows().ForceEnd() && popup.CallEndWindows().ForceEnd()->IsShown(); }));
    popup.CallEndWindows().ForceEnd()->Hide();
    Click(popup, "btnCallExtend");
    ASSERT_TRUE(PumpUntil([&] { return popup.CallEndWindows().Extend() && popup.CallEndWindows().Extend()->IsShown(); }));
    // Opened by the button, the window has no warning line. The wait after the notice relies on
    // this to tell the two ways of opening apart.
    EXPECT_EQ(popup.CallEndWindows().Extend()->WarningLine(), nullptr);
    // Hidden again so that the notice has to bring the window back by itself.
    popup.CallEndWindows().Extend()->Hide();

    // The service's notice: the page says so, and five seconds later the
    // extension window comes with its blinking warning.
    Sim("call-end-notice", {{"id", Json::Value(static_cast<Json::Int64>(std::stoll(id)))}});
    ASSERT_TRUE(PumpUntil([&] { return Visible(popup, "endNotice"); }, 20s))
        << Eval(popup, "document.getElementById('endNotice').className + ' ' + String(document.getElementById('endNotice').offsetParent)");
    // The clock starts when the page is seen to show the notice, which can be a little after the
    // notice came. If that took 0.6 seconds, a window coming after five seconds measures 4.4, so
    // the check below asks for at least 4.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] {
        CCallExtendDlg *dlg = popup.CallEndWindows().Extend();
        return dlg && dlg->IsShownOnScreen() && dlg->WarningLine();
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 4s);
    CCallExtendDlg &extend = *popup.CallEndWindows().Extend();
    // Seeing the warning gone and then back proves that it blinks, and leaves it visible for the
    // picture.
    EXPECT_TRUE(PumpUntil([&] { return !extend.IsWarningVisible(); }));
    EXPECT_TRUE(PumpUntil([&] { return extend.IsWarningVisible(); }));
    ShotOf(popup, extend, "html_popup_extension_warning");
}

TEST_F(CidHtmlRoadsTest, BackToNormalAsksThenSetsTheLineAndSaysSo)
{
    Sim("set-line-state", {{"line", kOwnLine}, {"state", 3}});
    // The state was changed at the simulator, so the program has to fetch its line list again
    // before the call comes.
    m_dlg->GetService().Reload_GetUserPhoneList();
    const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "ringing"}});
    Sim("call", {{"id", id}, {"result", 202}});
    CCidThankyouDlg *found = PopupShowing(id, "btnCallStatus_normalBtn");
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;
    // Looks the line up anew on each call, so the wait below sees the current state and not a copy
    // taken before the click.
    const auto lineState = [&] { return m_dlg->GetService().GetUserPhoneInfo(kOwnLine)->nUserPhoneState; };

    MessageBoxAnswerer yes(wxID_YES);
    Click(popup, "btnCallStatus_normalBtn");
    ASSERT_TRUE(PumpUntil([&] { return lineState() == 0; }));
    EXPECT_EQ(yes.boxes,
              std::vector<std::string>{"0212345678 번의 '부재중 멘트' 상태를\n'정상통화' 상태로 변경하겠습니까?"});
    // The toast is checked with no wait of its own, so it must be there by the time the line's
    // state has become 0.
    ASSERT_NE(FindToast(m_dlg), nullptr);
    EXPECT_EQ(FindToast(m_dlg)->GetUserMsg(), "통화설정 상태가 '정상통화'로 변경되었습니다.");
    // The popup told its manager: the button goes from the page.
    EXPECT_TRUE(PumpUntil([&] { return !Visible(popup, "btnCallStatus_normalBtn"); }));
}

TEST_F(CidHtmlRoadsTest, MessageElementsLeadToTheMessagesAndTheConversation)
{
    const std::string id =
        Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "사진 보냅니다"}, {"picture", true}});
    CCidThankyouDlg *found = PopupShowing(id, "imgMmsIconImg");
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;

    m_dlg->Hide();
    Click(popup, "btnMessageListBtn");
    EXPECT_TRUE(PumpUntil([] {
        CSmsLogMngDlg *page = FindSmsLogPage();
        // Both are compared: the box shows what was typed in for the user, the keyword shows that
        // the search was really made with it.
        return page && page->SearchBox().GetValue().utf8_string() == kPeer && page->SearchKeyword() == kPeer;
    }));
    EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), MAINTAB_SMSLOG);
    EXPECT_TRUE(m_dlg->IsShown());

    for (const char *element : {"btnMessagePreviewBtn", "imgMmsIconImg"}) {
        SCOPED_TRACE(element);
        // A conversation left open by the first element would satisfy the wait at once, and the
        // second click would prove nothing.
        if (CSmsChatDlg *chat = ShownWindow<CSmsChatDlg>())
            chat->Hide();
        Click(popup, element);
        EXPECT_TRUE(PumpUntil([] { return ShownWindow<CSmsChatDlg>() != nullptr; }, kWebWait));
    }
}

TEST_F(CidHtmlRoadsTest, AnAiMemoPageOpensTheTranscriptAndTheAiMemos)
{
    const std::string id =
        Sim("call", {{"from", kPeer}, {"to", kLine}, {"result", 209}, {"record", true}, {"aiMemo", 1}});
    ASSERT_NE(PopupShowing(id, "btnCallLogAIMemoRow"), nullptr);
    // The popup of the ended call has the same id as the one awaited below. Closing it makes sure
    // that PopupShowing finds the popup brought by the AI memo.
    Popups().CloseAllCidWindows();
    CCallLogTbData call;
    // The recording is added with the call time read from the log, so that it carries the same
    // number and time as the logged call.
    m_dlg->GetDB().CallLog_Get(std::stoll(id), call);
    Json::Value lines(Json::arrayValue);
    Json::Value line(Json::objectValue);
    line["text"] = "견적서 보내드릴게요";
    line["type"] = 2;
    lines.append(line);
    Sim("add-recording",
        {{"callNo", id}, {"caller", kPeer}, {"callee", kOwnLine}, {"callTime", call.m_strCallTime}, {"aiMemo", 1}});
    Sim("add-transcript", {{"callNo", id}, {"lines", lines}});
    // The AI memo of a synchronised recording shows its transcript button.
    CCidThankyouDlg *found = PopupShowing(id, "btnAiMemo");
    ASSERT_NE(found, nullptr);
    CCidThankyouDlg &popup = *found;

    Click(popup, "btnAiMemo");
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CAIScriptDlg>() != nullptr; }, kWebWait));
    // The index 0 is the call's first recording, the one added above.
    EXPECT_TRUE(ShownWindow<CAIScriptDlg>()->Shows(std::stoll(id), 0));
    ShotOf(popup, *ShownWindow<CAIScriptDlg>(), "html_popup_transcript");

    for (const char *element : {"btnCallLogAIMemo", "btnCallLogAIMemoRow"}) {
        SCOPED_TRACE(element);
        // Leaves the call history before each click, so the tab check needs the click to bring it
        // back.
        m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        Click(popup, element);
        EXPECT_TRUE(PumpUntil([] {
            CCallLogMngDlg *page = FindCallLogPage();
            return page && page->LogKind() == 6 && page->SearchKeyword() == kPeer;
        }));
        EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), MAINTAB_CALLLOG);
    }
}

TEST_F(CidHtmlRoadsTest, AnUnknownCallersAddressButtonProposesANewEntry)
{
    // This number is not the party's and has no name, so the page offers the address button.
    const std::string id = Sim("call", {{"from", "01033334444"}, {"to", kLine}, {"outcome", "ringing"}});
    CCidThankyouDlg *found = PopupShowing(id, "btnAddressBtn");
    ASSERT_NE(found, nullptr);
    Click(*found, "btnAddressBtn");
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CAddressInputDlg>() != nullptr; }));
}

} // namespace
