// The native caller popup's buttons through the main window against the
// simulator: each one leads where the popup's design says (the page searched
// for the party, the memo editor, the compose panel, the call, the
// transcript, the recording, the line's state, the extension window) and
// brings the main window forward where it should.
#include "CAIScriptDlg.h"
#include "CCallEventHandler.h"
#include "CAddressInputDlg.h"
#include "CCallExtendDlg.h"
#include "CCallLogMngDlg.h"
#include "CCallLogViewDlg.h"
#include "CCallMemoInputDlg.h"
#include "CCallMemoViewDlg.h"
#include "CCtcAnnounceDlg.h"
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
#include "cid_layout.h"
#include "cid_popup_fixture.h"
#include "cid_skin.h"
#include "message_box_answerer.h"

#include <wx/display.h>
#include <wx/textctrl.h>

namespace {

using namespace cid_popup_test;

class CidNativeRoadsTest : public CidPopupTest {
protected:
    void SetUp() override
    {
        CidPopupTest::SetUp();
        if (HasFatalFailure())
            return;
        UsePopupClass(1);
    }
    // An answered, recorded call of the party that goes on.
    std::string AnsweredCall()
    {
        const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "answered"}, {"record", true},
                                            {"end", false}});
        EXPECT_TRUE(PumpUntil([&] {
            CCidDlg *popup = NativePopupOf(id);
            return popup && popup->Data().nCallResult == 200 && popup->IsButtonShown(IDC_CID_RECORD) &&
                   popup->IsShownOnScreen();
        }));
        return id;
    }
    // A call whose AI memo (a recording with its transcript) has come: its
    // native popup shows the memo's state.
    std::string AiMemoCall()
    {
        const std::string id = EndedRecordedCall(true);
        EXPECT_TRUE(PumpUntil([&] {
            CCidDlg *popup = NativePopupOf(id);
            return popup && popup->Data().nCidKind == 41 && popup->IsShownOnScreen();
        }));
        return id;
    }
    // 메모확인 of the popup: the transcript window once it shows, null when
    // it does not come.
    static CAIScriptDlg *OpenTranscript(CCidDlg &popup)
    {
        Press(popup, IDC_CID_MEMO_CHECK);
        PumpUntil([] { return ShownWindow<CAIScriptDlg>() != nullptr; }, kWebWait);
        return ShownWindow<CAIScriptDlg>();
    }
    int ListRecordState(const std::string &id)
    {
        CCallLogMngDlg *page = FindCallLogPage();
        return page ? page->View().Rows().RecordStateOf(std::stoll(id)) : -99;
    }
};

TEST_F(CidNativeRoadsTest, PageButtonsShowThePagesSearchedForThePartyAndTheMainWindow)
{
    const std::string id = AnsweredCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);
    struct Case {
        int button;
        int tab;
        std::function<bool()> searched;
    } cases[] = {
        // 전체메모: the call-memo page, the party in its search box, searched.
        {IDC_CID_ALL_MEMO, MAINTAB_CALLMEMO,
         [] {
             CCallMemoMngDlg *page = FindCallMemoPage();
             return page && page->SearchBox().GetValue().utf8_string() == kPeer && page->View().ListMode() == 2;
         }},
        // 레코딩 이력: the call history on its recordings, searched.
        {IDC_CID_RECORD_HISTORY, MAINTAB_CALLLOG,
         [] {
             CCallLogMngDlg *page = FindCallLogPage();
             return page && page->LogKind() == 5 && page->SearchKeyword() == kPeer;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        m_dlg->MainArea()->ShowTab(MAINTAB_ADDRESSBOOK);
        m_dlg->Hide();
        Press(popup, c.button);
        EXPECT_TRUE(PumpUntil(c.searched));
        EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), c.tab);
        EXPECT_TRUE(m_dlg->IsShown());
    }
}

TEST_F(CidNativeRoadsTest, CallMessageAndMemoButtonsOpenTheirWindows)
{
    const std::string id = AnsweredCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);

    // 메모하기: the memo editor on a new memo of this call.
    Press(popup, IDC_CID_MEMO_WRITE);
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CCallMemoInputDlg>() != nullptr; }));
    CCallMemoInputDlg &editor = *ShownWindow<CCallMemoInputDlg>();
    EXPECT_EQ(editor.Core().CallLogNo(), std::stoll(id));
    EXPECT_EQ(editor.Core().CallMemoNo(), 0);
    ShotOf(popup, editor, "native_popup_memo_editor");
    editor.Hide();

    // 문자보내기: the compose panel with the party as its one recipient.
    m_dlg->Hide();
    Press(popup, IDC_CID_MESSAGE);
    CSmsDeviceDlg *panel = SmsDeviceOf(*m_dlg);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return panel->IsShownOnScreen(); }));
    EXPECT_EQ(panel->Recipients().Numbers(), std::vector<std::string>{kPeer});
    EXPECT_TRUE(m_dlg->IsShown());

    // 전화하기: click-to-call from the pad's line to the party, announced.
    Press(popup, IDC_CID_CALL);
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CCtcAnnounceDlg>() != nullptr; }));
    EXPECT_EQ(ShownWindow<CCtcAnnounceDlg>()->Info().strCalleeLine, std::string(kPeerName) + " (010-7777-8888)");
    // The recipients were emptied by the accepted request.
    EXPECT_EQ(panel->Recipients().Count(), 0);
}

TEST_F(CidNativeRoadsTest, TheRecordButtonStartsAndStopsAndTheListFollows)
{
    const std::string id = AnsweredCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);
    // The service reported the recording's start (Record 120).
    ASSERT_TRUE(PumpUntil([&] { return popup.Data().nRecordStatus == 1; }));

    Press(popup, IDC_CID_RECORD);
    EXPECT_EQ(popup.Data().nRecordStatus, 0);
    EXPECT_EQ(ListRecordState(id), 0);
    Press(popup, IDC_CID_RECORD);
    EXPECT_EQ(popup.Data().nRecordStatus, 1);
    EXPECT_EQ(ListRecordState(id), 1);

    // No storage left: the stop is refused, said in a box, and the list can
    // start no more.
    Sim("record-storage-full", {});
    MessageBoxAnswerer answer;
    Press(popup, IDC_CID_RECORD);
    EXPECT_EQ(answer.boxes,
              std::vector<std::string>{"저장 가능한 레코딩 건수가 부족합니다.\n저장 건수 확보 후 이용하시기 바랍니다."});
    EXPECT_EQ(popup.Data().nRecordStatus, 1);
    EXPECT_EQ(ListRecordState(id), 2);
}

// The skin file of the record button's picture in the popup's size and theme.
std::string RecordPicture(const CCidDlg &popup, CidPicture picture)
{
    const CidPopupData &d = popup.Data();
    return CidSkinFile(CidPictureId(picture, d.nSizeIndex, d.nTitleIndex, d.IsOutgoing()));
}

TEST_F(CidNativeRoadsTest, TheRecordButtonFollowsTheRecordingTheServiceReports)
{
    const std::string id = AnsweredCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);
    // The service reported the recording's start after the popup showed the
    // answered call: the button offers to stop it.
    ASSERT_TRUE(PumpUntil([&] { return popup.Data().nRecordStatus == 1; }));
    EXPECT_EQ(popup.ButtonPicture(IDC_CID_RECORD), RecordPicture(popup, CidPicture::RecordStop));
    Shot(popup, "cid_native_recording");

    // The service reports the recording stopped: the button offers to start.
    Sim("record", {{"call", Json::Int64{std::stoll(id)}}, {"result", 200}});
    ASSERT_TRUE(PumpUntil([&] { return popup.Data().nRecordStatus == 0; }));
    EXPECT_EQ(popup.ButtonPicture(IDC_CID_RECORD), RecordPicture(popup, CidPicture::RecordStart));
    // And started again.
    Sim("record", {{"call", Json::Int64{std::stoll(id)}}, {"result", 120}});
    ASSERT_TRUE(PumpUntil([&] { return popup.Data().nRecordStatus == 1; }));
    EXPECT_EQ(popup.ButtonPicture(IDC_CID_RECORD), RecordPicture(popup, CidPicture::RecordStop));
}

TEST_F(CidNativeRoadsTest, APopupOpenedAfterTheRecordingStartedOffersToStopIt)
{
    // The service reports the recording of a call before any popup of it.
    const std::string id = Sim("add-call", {{"caller", kPeer}, {"callee", kLine}, {"recorded", 1}});
    Sim("record", {{"call", Json::Int64{std::stoll(id)}}, {"result", 120}});
    // Then the answer, with no second report of the start.
    Sim("call", {{"id", Json::Int64{std::stoll(id)}},
                 {"result", 200},
                 {"record", true},
                 {"recordStart", false},
                 {"end", false}});
    CCidDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        popup = NativePopupOf(id);
        return popup && popup->Data().nCallResult == 200 && popup->IsButtonShown(IDC_CID_RECORD) &&
               popup->IsShownOnScreen();
    }));
    EXPECT_EQ(popup->Data().nRecordStatus, 1);
    EXPECT_EQ(popup->ButtonPicture(IDC_CID_RECORD), RecordPicture(*popup, CidPicture::RecordStop));
    // Its click stops the recording.
    Press(*popup, IDC_CID_RECORD);
    EXPECT_EQ(popup->Data().nRecordStatus, 0);
    EXPECT_EQ(popup->ButtonPicture(IDC_CID_RECORD), RecordPicture(*popup, CidPicture::RecordStart));
}

TEST_F(CidNativeRoadsTest, BackToNormalAsksThenSetsTheLineAndSaysSo)
{
    // The office line plays its absence announcement; a call finds it absent.
    Sim("set-line-state", {{"line", kOwnLine}, {"state", 3}});
    m_dlg->GetService().Reload_GetUserPhoneList();
    const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"outcome", "absent"}});
    ASSERT_TRUE(PumpUntil([&] { return NativePopupOf(id) && NativePopupOf(id)->IsButtonShown(IDC_CID_NORMAL_STATE); }));
    CCidDlg &popup = *NativePopupOf(id);
    const auto lineState = [&] { return m_dlg->GetService().GetUserPhoneInfo(kOwnLine)->nUserPhoneState; };
    const std::string question = "0212345678 번의 '부재중 멘트' 상태를\n'정상통화' 상태로 변경하겠습니까?";

    {
        MessageBoxAnswerer no(wxID_NO);
        Press(popup, IDC_CID_NORMAL_STATE);
        EXPECT_EQ(no.boxes, std::vector<std::string>{question});
    }
    EXPECT_EQ(lineState(), 3);
    EXPECT_TRUE(popup.IsButtonShown(IDC_CID_NORMAL_STATE));

    MessageBoxAnswerer yes(wxID_YES);
    Press(popup, IDC_CID_NORMAL_STATE);
    EXPECT_EQ(yes.boxes, std::vector<std::string>{question});
    EXPECT_EQ(lineState(), 0);
    CToastDlg *toast = FindToast(m_dlg);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->GetUserMsg(), "통화설정 상태가 '정상통화'로 변경되었습니다.");
    EXPECT_EQ(toast->GetSize(), wxSize(260, 40));
    // The popup told its manager: the line's popups lose the button.
    EXPECT_TRUE(PumpUntil([&] { return !popup.IsButtonShown(IDC_CID_NORMAL_STATE); }));
}

TEST_F(CidNativeRoadsTest, MessagePopupLeadsToTheMessagesAndTheConversation)
{
    const std::string id = Sim("message", {{"from", kPeer}, {"to", kLine}, {"text", "견적서 보내주세요"}});
    ASSERT_TRUE(PumpUntil([&] { return NativePopupOf(id) && NativePopupOf(id)->IsShownOnScreen(); }));
    CCidDlg &popup = *NativePopupOf(id);

    m_dlg->Hide();
    Press(popup, IDC_CID_ALL_SMS);
    EXPECT_TRUE(PumpUntil([] {
        CSmsLogMngDlg *page = FindSmsLogPage();
        return page && page->SearchBox().GetValue().utf8_string() == kPeer && page->SearchKeyword() == kPeer;
    }));
    EXPECT_EQ(m_dlg->MainArea()->CurrentTab(), MAINTAB_SMSLOG);
    EXPECT_TRUE(m_dlg->IsShown());

    Press(popup, IDC_CID_DETAILS);
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CSmsChatDlg>() != nullptr; }));
}

TEST_F(CidNativeRoadsTest, AnAiMemoOpensItsTranscriptAndItsMemos)
{
    const std::string id = AiMemoCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);

    // 메모확인: the transcript window on the call's first recording.
    CAIScriptDlg *shown = OpenTranscript(popup);
    ASSERT_NE(shown, nullptr);
    CAIScriptDlg &script = *shown;
    EXPECT_TRUE(script.Shows(std::stoll(id), 0));
    ShotOf(popup, script, "native_popup_transcript");

    // 전체메모 of an AI memo: the call history's AI memos of the caller.
    Press(popup, IDC_CID_ALL_MEMO);
    EXPECT_TRUE(PumpUntil([] {
        CCallLogMngDlg *page = FindCallLogPage();
        return page && page->LogKind() == 6 && page->SearchKeyword() == kPeer;
    }));
}

// The transcript window opens centred over the main window right of its
// device area, 543 pixels counted for its 600; the recording it shows,
// asked for again, brings it back there centred at its own size. Opened
// over a main window low on the screen, it stays whole inside the work area.
TEST_F(CidNativeRoadsTest, TheTranscriptOpensOverTheListsAndComesBackThereAtItsOwnSize)
{
    m_dlg->SetSize(0, 0, 637, 610);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetScreenRect() == wxRect(0, 0, 637, 610); }));
    const std::string id = AiMemoCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);

    CAIScriptDlg *shown = OpenTranscript(popup);
    ASSERT_NE(shown, nullptr);
    CAIScriptDlg &script = *shown;
    EXPECT_EQ(script.GetScreenRect(), wxRect(188, 34, 440, 600));
    ShotOf(*m_dlg, script, "transcript_over_main_window");

    // Moved aside by the user, then asked for once more from the popup.
    script.SetPosition(wxPoint(700, 300));
    ASSERT_TRUE(PumpUntil([&] { return script.GetScreenPosition() == wxPoint(700, 300); }));
    Press(popup, IDC_CID_MEMO_CHECK);
    EXPECT_TRUE(PumpUntil([&] { return script.GetScreenRect() == wxRect(188, 5, 440, 600); }))
        << script.GetScreenRect().x << "," << script.GetScreenRect().y;
    EXPECT_EQ(ShownWindow<CAIScriptDlg>(), &script) << "the same window, not a second";
    ShotOf(*m_dlg, script, "transcript_brought_forward_over_main_window");

    // Closed by its X, then opened anew over the main window moved down:
    // centred it would reach below the work area's bottom.
    ClickOn(*script.FindWindow(1123));
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CAIScriptDlg>() == nullptr; }));
    const wxRect work = wxDisplay(0u).GetClientArea();
    const int mainY = work.GetBottom() + 1 - 610 + 30;
    m_dlg->SetSize(0, mainY, 637, 610);
    ASSERT_TRUE(PumpUntil([&] { return m_dlg->GetScreenPosition() == wxPoint(0, mainY); }));
    ASSERT_GT(mainY + 34 + 600, work.GetBottom() + 1);
    CAIScriptDlg *reopened = OpenTranscript(popup);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetScreenRect(), wxRect(188, work.GetBottom() + 1 - 600, 440, 600))
        << reopened->GetScreenRect().x << "," << reopened->GetScreenRect().y;
    ShotOf(*m_dlg, *reopened, "transcript_over_main_window_low_on_the_screen");
}

TEST_F(CidNativeRoadsTest, TheCountdownOpensTheExtensionWindowFiveSecondsAfterTheNotice)
{
    // The office line ends answered calls by itself: the popup counts down.
    const std::string id = AnsweredCall();
    ASSERT_FALSE(HasFailure());
    CCidDlg &popup = *NativePopupOf(id);
    ASSERT_TRUE(popup.IsButtonShown(IDC_CID_EXTEND));
    Sim("call-end-notice", {{"id", Json::Value(static_cast<Json::Int64>(std::stoll(id)))}});
    ASSERT_TRUE(PumpUntil([&] { return popup.ElapsedSeconds() >= popup.Data().nCallTermNotiTime; }));
    EXPECT_EQ(popup.CallEndWindows().Extend(), nullptr);
    ASSERT_TRUE(PumpUntil([&] {
        CCallExtendDlg *dlg = popup.CallEndWindows().Extend();
        return dlg && dlg->IsShownOnScreen() && dlg->WarningLine();
    }));
    EXPECT_GE(popup.ElapsedSeconds(), popup.Data().nCallTermNotiTime + 5);
    CCallExtendDlg &extend = *popup.CallEndWindows().Extend();
    // The warning blinks; the picture is taken just after it came back.
    EXPECT_TRUE(PumpUntil([&] { return !extend.IsWarningVisible(); }));
    EXPECT_TRUE(PumpUntil([&] { return extend.IsWarningVisible(); }));
    ShotOf(popup, extend, "native_popup_extension_warning");
}

TEST_F(CidNativeRoadsTest, AnUnknownCallersAddressButtonProposesANewEntry)
{
    const std::string id = Sim("call", {{"from", "01033334444"}, {"to", kLine}, {"outcome", "ringing"}});
    ASSERT_TRUE(PumpUntil([&] { return NativePopupOf(id) && NativePopupOf(id)->IsShownOnScreen(); }));
    Press(*NativePopupOf(id), IDC_CID_ADDRESS);
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CAddressInputDlg>() != nullptr; }));
}

} // namespace
