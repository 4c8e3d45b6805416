// The AI memo of a synchronised recording, through the main window against
// the simulator, as a user makes it: a call with a transcript memo rings, is
// answered and ends; its recording (and transcript) arrive within ten
// minutes. The service then reports the call as an AI memo that is ready
// (209): the HTML popup shows its AI-memo page and the native popup its
// AI-memo state. A recording the service reports with another result gets
// what the popup decisions give such a result: the native popup's first
// state and no HTML popup.
#include "CAIScriptDlg.h"
#include "cid_popup_fixture.h"

#include <optional>

namespace {

using namespace cid_popup_test;

class AiMemoSyncPopupTest : public CidPopupTest {
protected:
    bool EndHandled(const std::string &id)
    {
        return LogText().find("OnEvent_Tellane_CallTerminate() sDBID=" + id) != std::string::npos;
    }
    // The road of the simulator's guide: `call --ai-memo 1`, then
    // `add-recording --ai-memo 1` and `add-transcript`; the call's popups
    // are gone before its recording comes. callResult: the result the
    // service is to report for the call from the recording on.
    std::string CallThenItsRecording(std::optional<int> callResult = std::nullopt)
    {
        const std::string id = Sim("call", {{"from", kPeer}, {"to", kLine}, {"aiMemo", 1}});
        EXPECT_TRUE(PumpUntil([&] { return EndHandled(id); }));
        Popups().CloseAllCidWindows();
        CCallLogTbData call;
        m_dlg->GetDB().CallLog_Get(std::stoll(id), call);
        EXPECT_EQ(call.m_llCallLogNo, std::stoll(id));
        Json::Value recording = hvsim_test::UserBody(hvsim::kDemoUser, {{"callNo", id},
                                                                        {"caller", kPeer},
                                                                        {"callee", kOwnLine},
                                                                        {"callTime", call.m_strCallTime},
                                                                        {"aiMemo", 1}});
        if (callResult)
            recording["callResult"] = *callResult;
        const hvsim_test::Answer a = m_admin.Admin("add-recording", recording);
        EXPECT_EQ(a.status, 200) << a.body;
        Json::Value said(Json::arrayValue);
        said[0]["text"] = "견적서 보내드릴게요";
        said[0]["type"] = 2;
        Sim("add-transcript", {{"callNo", id}, {"lines", said}});
        return id;
    }
    // What the native popup of the recording shows: the result it was
    // given, its state, its title index and the start of its title.
    struct NativeShows {
        int result, state, title;
        const char *titleStart;
    };
    CCidDlg *ExpectNativePopup(const std::string &id, const NativeShows &e, const std::string &shot)
    {
        EXPECT_TRUE(PumpUntil([&] { return NativePopupOf(id) && NativePopupOf(id)->IsShownOnScreen(); }, kWebWait));
        CCidDlg *popup = NativePopupOf(id);
        if (popup == nullptr)
            return nullptr;
        const CidPopupData &d = popup->Data();
        EXPECT_EQ(d.nCidKind, 41);
        EXPECT_EQ(d.nCallResult, e.result);
        EXPECT_EQ(d.nDisplayState, e.state);
        EXPECT_EQ(d.nTitleIndex, e.title);
        const std::string title = popup->GetTitle().utf8_string();
        EXPECT_EQ(title.rfind(e.titleStart, 0), 0u) << title;
        Shot(*popup, shot);
        return popup;
    }
    const CidHtmlPopupData *HtmlDataOf(const std::string &id)
    {
        CCidHtmlPopups &html = Popups().HtmlPopups();
        for (int i = 0; i < html.GetCount(); ++i)
            if (html.GetData(i).llLogNo == std::stoll(id))
                return &html.GetData(i);
        return nullptr;
    }
    bool AiMemoPageFailed()
    {
        return LogText().find("Web CID 웹페이지를 정상적으로 표시하지 못 함. nRet=-1, m_nCidKind=41") !=
               std::string::npos;
    }
};

TEST_F(AiMemoSyncPopupTest, TheHtmlPopupShowsTheAiMemoPageOfTheSynchronisedRecording)
{
    UsePopupClass(2);
    const std::string id = CallThenItsRecording();
    CCidThankyouDlg *popup = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            popup = HtmlPopupOf(id);
            return popup && popup->IsShownOnScreen() &&
                   Eval(*popup, "String(!document.getElementById('btnAiMemo').classList.contains('hidden'))") ==
                       "true";
        },
        kWebWait))
        << LogText();
    const CidHtmlPopupData *data = HtmlDataOf(id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->nCidKind, 41);
    EXPECT_EQ(data->nCallResult, 209);
    EXPECT_EQ(data->strAlarmType, "call_aimemo");
    EXPECT_EQ(data->nPageId, 861);
    EXPECT_EQ(Text(*popup, "aiPanelText"), "AI메모\n도착했습니다");
    EXPECT_EQ(Text(*popup, "nameText").find(kPeerName), 0u) << Text(*popup, "nameText");
    EXPECT_FALSE(AiMemoPageFailed());
    Shot(*popup, "ai_memo_sync_html_popup");

    // Its AI메모 보기: the transcript that came with the recording.
    Click(*popup, "btnAiMemo");
    ASSERT_TRUE(PumpUntil([] { return ShownWindow<CAIScriptDlg>() != nullptr; }, kWebWait));
    EXPECT_TRUE(ShownWindow<CAIScriptDlg>()->Shows(std::stoll(id), 0));
    ShotOf(*popup, *ShownWindow<CAIScriptDlg>(), "ai_memo_sync_html_transcript");
}

TEST_F(AiMemoSyncPopupTest, TheNativePopupShowsTheAiMemoStateOfTheSynchronisedRecording)
{
    UsePopupClass(1);
    const std::string id = CallThenItsRecording();
    CCidDlg *popup = ExpectNativePopup(id, {209, 6, 6, "AI메모:"}, "ai_memo_sync_native_popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsButtonShown(IDC_CID_MEMO_CHECK));
}

// The service's result of the call is what the popups decide by: a
// recording with a transcript memo reported with the connected call's 200
// shows the native popup's first state under the first title, and no HTML
// popup, whose decisions give such a result no page.
TEST_F(AiMemoSyncPopupTest, ARecordingReportedWithAnotherResultGetsThatResultsPopup)
{
    UsePopupClass(1);
    const std::string native = CallThenItsRecording(200);
    EXPECT_NE(ExpectNativePopup(native, {200, 0, 0, "전화왔음:"}, "ai_memo_sync_native_popup_result_200"), nullptr);

    UsePopupClass(2);
    const std::string html = CallThenItsRecording(200);
    ASSERT_TRUE(PumpUntil([&] { return AiMemoPageFailed(); }, kWebWait)) << LogText();
    EXPECT_TRUE(PumpUntil([&] { return HtmlPopupOf(html) == nullptr; }));
    EXPECT_EQ(ShownWindow<CCidThankyouDlg>(), nullptr);
}

} // namespace
