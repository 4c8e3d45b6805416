// What the caller popups' buttons decide, without a display: the roads each
// command asks for and in which order, the memo editor's title and time, the
// line a back-to-normal request names, the recording request's target and
// what its result shows, the HTML popup's memo pages, its fill after events
// that came before the page loaded, and the countdown's extension second.
#include "cid_buttons.h"
#include "cid_html_popup.h"
#include "cid_popup_commands.h"
#include "cid_recording_calls.h"
#include "db_fixture.h"
#include "fake_cid_actions.h"

#include <gtest/gtest.h>

namespace {

using Asked = std::vector<std::string>;

CidPopupFacts Facts(int kind)
{
    CidPopupFacts f;
    f.nCidKind = kind;
    f.strCallerPhone = kind == 11 ? "0212345678" : "01077778888";
    f.strCalleePhone = kind == 11 ? "01077778888" : "0212345678";
    f.llLogNo = 7000000001;
    f.strLogTime = "2024-05-01 10:20:30";
    f.strPeerLabel = "홍길동 (010-7777-8888)";
    f.nAgType = 2;
    f.llArNo = 9001;
    return f;
}

class CidPopupCommandsTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
    }

    CQDBManager m_db;
    FakeCidActions m_actions;
    CCidPopupCommands m_commands{m_actions, m_db};
};

} // namespace

TEST(CidPopupDecisions, PeerLabelAndHistorySearches)
{
    EXPECT_EQ(CidPeerLabel("홍길동", "01077778888"), "홍길동(010-7777-8888)");
    EXPECT_EQ(CidPeerLabel("", "0212345678"), "02-1234-5678");

    struct Case {
        int kind;
        CidHistorySearch recordings, aiMemos;
    } cases[] = {
        // The recordings of the party; the AI memos of the caller, which on an
        // outgoing call is the user's own line.
        {1, {5, "01077778888"}, {6, "01077778888"}},
        {11, {5, "01077778888"}, {6, "0212345678"}},
        {41, {5, "01077778888"}, {6, "01077778888"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CidRecordHistorySearch(Facts(c.kind)), c.recordings) << c.kind;
        EXPECT_EQ(CidAiMemoHistorySearch(Facts(c.kind)), c.aiMemos) << c.kind;
    }
}

TEST(CidPopupDecisions, MemoEditorOpensTheLinkedMemoOrANewOneNamedAfterTheParty)
{
    CCallMemoTbData linked;
    EXPECT_EQ(CidMemoEditorFor(Facts(11), linked),
              (CidMemoEditorArgs{0, 7000000001, "홍길동 (010-7777-8888)", "2024-05-01 10:20:30"}));
    linked.m_llCallMemoNo = 44;
    linked.m_strCallTitle = "견적 문의";
    linked.m_strModTime = "2024-05-02 09:00:00";
    EXPECT_EQ(CidMemoEditorFor(Facts(1), linked),
              (CidMemoEditorArgs{44, 7000000001, "견적 문의", "2024-05-02 09:00:00"}));
}

TEST(CidPopupDecisions, BackToNormalNamesTheFirstLineOfTheCallee)
{
    const std::vector<CidLineNumbers> lines = {
        {"0212345678", "07045671001"}, {"01012345678", "07045671002"}, {"0212345678", "07045679999"}};
    struct Case {
        std::string callee;
        size_t index;
    } cases[] = {
        {"0212345678", 0},  // its own number, the first of two
        {"07045671002", 1}, // its operator number
        {"0299999999", 3},  // no line: the position after the last
        {"", 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CidNormalStateLineIndex(lines, c.callee), c.index) << c.callee;
    EXPECT_EQ(CidNormalStateLineIndex({}, "0212345678"), 0u);
    EXPECT_EQ(CidNormalStateQuestion("0212345678"),
              "0212345678 번의 '부재중 멘트' 상태를\n'정상통화' 상태로 변경하겠습니까?");
}

TEST(CidPopupDecisions, RecordingTargetsAndResults)
{
    EXPECT_EQ(CidRecordTargetOf(Facts(1)), (CidRecordTarget{"0212345678", 2}));
    EXPECT_EQ(CidRecordTargetOf(Facts(11)), (CidRecordTarget{"0212345678", 1}));

    using B = CidRecordButton;
    using M = CidRecordMarker;
    const std::string quota = kCidRecordQuotaText;
    struct Case {
        bool stop;
        int result;
        bool html;
        CidRecordOutcome expected;
    } cases[] = {
        {false, 200, false, {1, B::Stop, M::Keep, 1, "", false}},
        {true, 200, false, {0, B::Start, M::Keep, 0, "", false}},
        {false, 200, true, {1, B::Stop, M::Start, 1, "", false}},
        {true, 200, true, {0, B::Start, M::Stop, 0, "", false}},
        // No storage left: the list can start none; a failed start hides the
        // popup's button, a failed stop keeps it on the native popup only.
        {false, 4004, false, {-2, B::Hidden, M::Keep, 2, quota, false}},
        {true, 4004, false, {-2, B::Keep, M::Keep, 2, quota, false}},
        {true, 4004, true, {-2, B::Hidden, M::Keep, 2, quota, false}},
        {false, 500, true, {-2, B::Keep, M::Keep, -1, "레코딩 시작에 실패했습니다.\n\n에러번호 = 500", true}},
        {true, 0, false, {-2, B::Keep, M::Keep, -1, "레코딩 종료에 실패했습니다.\n\n에러번호 = 0", true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideCidRecordResult(c.stop, c.result, c.html), c.expected)
            << c.stop << " " << c.result << " " << c.html;
}

TEST_F(CidPopupCommandsTest, EachCommandAsksForItsRoadsInOrder)
{
    struct Case {
        const char *name;
        int kind;
        std::function<void(CCidPopupCommands &, const CidPopupFacts &)> run;
        Asked asked;
    } cases[] = {
        {"address", 1, [](auto &c, auto &f) { c.OpenAddressEntry(f); }, {"address 2 9001 01077778888"}},
        {"call back", 11, [](auto &c, auto &f) { c.CallBack(f); }, {"restore", "call 01077778888"}},
        {"compose", 1, [](auto &c, auto &f) { c.Compose(f); },
         {"restore", "compose 홍길동 (010-7777-8888) 01077778888"}},
        {"all memos", 1, [](auto &c, auto &f) { c.AllMemos(f); }, {"restore", "memos 01077778888"}},
        // An AI memo's "all memos" leads to its AI memos.
        {"all memos of an AI memo", 4, [](auto &c, auto &f) { c.AllMemos(f); },
         {"history 6 01077778888", "restore"}},
        {"all messages", 2, [](auto &c, auto &f) { c.AllMessages(f.PeerPhone()); },
         {"restore", "messages 01077778888"}},
        {"recordings", 11, [](auto &c, auto &f) { c.RecordHistory(f); }, {"history 5 01077778888", "restore"}},
        {"transcript", 41, [](auto &c, auto &f) { c.ShowTranscript(f); }, {"transcript 7000000001"}},
        {"conversation", 2, [](auto &c, auto &f) { c.OpenConversation(f.llLogNo); }, {"chat 7000000001"}},
        {"new memo", 11, [](auto &c, auto &f) { c.WriteMemo(f); },
         {"restore", "memo 0 7000000001 홍길동 (010-7777-8888) 2024-05-01 10:20:30"}},
    };
    for (const Case &c : cases) {
        m_actions.asked.clear();
        c.run(m_commands, Facts(c.kind));
        EXPECT_EQ(m_actions.asked, c.asked) << c.name;
    }
}

TEST_F(CidPopupCommandsTest, WriteMemoOpensTheMemoLinkedToTheCall)
{
    CCallMemoTbData memo;
    memo.m_llCallMemoNo = 31;
    memo.m_nMemoType = 1;
    memo.m_llCallLogNo = 7000000001;
    memo.m_strPeerPhone = "01077778888";
    memo.m_strCallTitle = "홍길동(010-7777-8888)";
    memo.m_strMemo = "회신 요청";
    memo.m_strInsTime = memo.m_strModTime = "2024-05-01 10:30:00";
    ASSERT_GE(m_db.CallMemo_Add(memo), 0);
    m_commands.WriteMemo(Facts(1));
    EXPECT_EQ(m_actions.asked, (Asked{"restore", "memo 31 7000000001 홍길동(010-7777-8888) 2024-05-01 10:30:00"}));
}

TEST_F(CidPopupCommandsTest, BackToNormalShowsTheToastOnlyWhenTheLineChanged)
{
    m_actions.lineNormalResult = false;
    EXPECT_FALSE(m_commands.SetLineNormal(Facts(1)));
    EXPECT_EQ(m_actions.asked, (Asked{"normal 0212345678"}));
    m_actions.asked.clear();
    m_actions.lineNormalResult = true;
    EXPECT_TRUE(m_commands.SetLineNormal(Facts(1)));
    EXPECT_EQ(m_actions.asked,
              (Asked{"normal 0212345678", "toast 통화설정 상태가 '정상통화'로 변경되었습니다. 260x40 5000"}));
}

TEST_F(CidPopupCommandsTest, RecordingAsksWithTheCallsRecordingIdentifier)
{
    // Without an identifier, not even in the history, nothing is asked.
    std::string callId;
    EXPECT_FALSE(m_commands.RecordStartStop(Facts(1), callId, -1, false).bRequested);
    EXPECT_TRUE(m_actions.asked.empty());

    CCallLogTbData call;
    call.m_llCallLogNo = 7000000001;
    call.m_nCallDirect = 2;
    call.m_strCallTime = "2024-05-01 10:20:30";
    call.m_strCallerPhone = "01077778888";
    call.m_strCalleePhone = "0212345678";
    call.m_strCallIdForRecord = "rec-1";
    call.m_nRecordFlag = 1;
    ASSERT_GE(m_db.CallLog_Add(call), 0);
    CCidPopupCommands::RecordRun run = m_commands.RecordStartStop(Facts(1), callId, -1, false);
    EXPECT_TRUE(run.bRequested);
    EXPECT_EQ(callId, "rec-1");
    EXPECT_EQ(run.outcome.nRecordStatus, 1);
    EXPECT_EQ(m_actions.asked, (Asked{"record start 0212345678 rec-1 2", "list 7000000001 1"}));

    // Recording: the same button stops it; a refusal leaves the list alone.
    m_actions.asked.clear();
    m_actions.recordResult = 500;
    run = m_commands.RecordStartStop(Facts(1), callId, 1, true);
    EXPECT_EQ(m_actions.asked, (Asked{"record stop 0212345678 rec-1 2"}));
    EXPECT_EQ(run.outcome.strMessage, "레코딩 종료에 실패했습니다.\n\n에러번호 = 500");
}

TEST(CidHtmlMemoPage, PagingShowsTheMemoReadAndItsButtons)
{
    CCallMemoTbData memo;
    memo.m_strMemo = "둘째 메모";
    memo.m_strModTime = "2024-04-02 09:00:00";
    memo.m_strInsTime = "2024-04-02 08:00:00";
    struct Case {
        char direction;
        int total, read;
        bool found;
        std::string caption;
        int list, left, right;
    } cases[] = {
        // Three memos, one step older: both ways go on.
        {'R', 3, 2, true, "통화메모 (3)", 1, 1, 1},
        // The oldest: only the newer button.
        {'R', 3, 1, true, "통화메모 (3)", 1, 1, 0},
        // Newer from the oldest, two newer left.
        {'L', 3, 2, true, "통화메모 (3)", 1, 1, 1},
        {'L', 1, 1, true, "통화메모", 1, 0, 0},
    };
    for (const Case &c : cases) {
        CidHtmlPopupData d;
        ApplyCidHtmlMemoPage(d, c.direction, &memo, c.total, c.read);
        EXPECT_EQ(d.strCallMemo_Caption, c.caption);
        EXPECT_EQ(d.strCallMemo_Memo, "둘째 메모");
        EXPECT_EQ(d.strCallMemo_InsTime, "2024-04-02 08:00:00");
        EXPECT_EQ((std::vector<int>{d.nIsCallMemo_ListBtn, d.nIsCallMemo_LeftBtn, d.nIsCallMemo_RightBtn}),
                  (std::vector<int>{c.list, c.left, c.right}))
            << c.direction << c.total << c.read;
    }
    // A step that read nothing hides the pressed button and keeps the memo.
    CidHtmlPopupData d;
    d.nIsCallMemo_LeftBtn = d.nIsCallMemo_RightBtn = 1;
    d.strCallMemo_Memo = "그대로";
    ApplyCidHtmlMemoPage(d, 'L', nullptr, 3, 0);
    EXPECT_EQ((std::vector<int>{d.nIsCallMemo_LeftBtn, d.nIsCallMemo_RightBtn}), (std::vector<int>{0, 1}));
    EXPECT_EQ(d.strCallMemo_Memo, "그대로");
}

// Events that came before the page loaded move the popup's data once each;
// the fill made when the page has loaded shows where they left it.
TEST(CidHtmlLateFill, TheFillShowsTheLastEventOnce)
{
    const auto functions = [](const CidPagePlan &plan) {
        std::vector<std::string> out;
        for (const CidPageCall &c : plan.calls)
            out.push_back(c.function);
        return out;
    };
    using F = std::vector<std::string>;
    struct Case {
        int kind;
        std::vector<int> results;
        int flag;
        std::string alarm;
        F calls;
    } cases[] = {
        {11, {201, 200}, 0, "stay_finish", F{"funcShow_CallSendInfo"}},
        {11, {201, 200, 200}, 1, "call_start", F{"funcSetRecordButtonShow", "funcShow_CallSendInfo"}},
        {11, {201, 200, 291}, 1, "call_finish", F{"callStart", "funcSetRecordButtonHide", "funcShow_CallSendInfo"}},
        {1, {201}, 0, "call_incomming", F{"funcShow_CallInfo"}},
    };
    for (const Case &c : cases) {
        CidHtmlPopupData d;
        d.nCidKind = c.kind;
        d.nRecordFlag = c.flag;
        for (const int result : c.results) {
            const CidHtmlAlarm alarm = DecideCidHtmlAlarm(c.kind, result, 0, 1, 20);
            if (!alarm.strAlarmType.empty())
                d.strAlarmType = alarm.strAlarmType;
            d.nCallResult = result;
            AdvanceCidHtmlAlarm(d);
        }
        EXPECT_EQ(d.strAlarmType, c.alarm) << c.alarm;
        d.nIsInit = 1;
        const CidPagePlan plan = PlanCidHtmlPage(d, true);
        EXPECT_EQ(functions(plan), c.calls) << c.alarm;
        // The whole page is filled: isInit 1 and the alarm as it is now.
        const CidPageCall &main = plan.calls[plan.mainIndex];
        EXPECT_EQ(std::get<int64_t>(main.args[1]), 1);
        EXPECT_EQ(std::get<std::string>(main.args[2]), c.alarm);
        // Planning twice changes nothing: a fill never moves the alarm.
        EXPECT_EQ(functions(PlanCidHtmlPage(d, true)), c.calls);
    }
}

TEST(CidHtmlPagePlan, AnAnsweredRecordedCallShowsTheButtonOfTheRecordingState)
{
    using F = std::vector<std::string>;
    const auto functions = [](const CidPagePlan &plan) {
        F out;
        for (std::size_t i = 0; i < plan.mainIndex; ++i)
            out.push_back(plan.calls[i].function);
        return out;
    };
    struct Case {
        int kind;
        const char *alarm;
        int status; // -1 never reported, 1 recording, 0 stopped
        F calls;
    } cases[] = {
        {1, "call_answer", -1, F{"funcSetRecordButtonShow"}},
        {1, "call_answer", 0, F{"funcSetRecordButtonShow"}},
        {1, "call_answer", 1, F{"funcSetRecordButtonStop", "funcSetRecordButtonShow"}},
        {11, "call_start", -1, F{"funcSetRecordButtonShow"}},
        {11, "call_start", 1, F{"funcSetRecordButtonStop", "funcSetRecordButtonShow"}},
    };
    for (const Case &c : cases) {
        CidHtmlPopupData d;
        d.nCidKind = c.kind;
        d.nCallResult = 200;
        d.nRecordFlag = 1;
        d.strAlarmType = c.alarm;
        d.nRecordStatus = c.status;
        EXPECT_EQ(functions(PlanCidHtmlPage(d, false)), c.calls) << c.kind << " " << c.status;
    }
}

TEST(CidRecordingCallsTest, RemembersTheCallsBeingRecordedWithinItsBound)
{
    CidRecordingCalls calls;
    calls.Set(10, true);
    calls.Set(11, true);
    calls.Set(11, false);
    EXPECT_TRUE(calls.IsRecording(10));
    EXPECT_FALSE(calls.IsRecording(11));
    // A provisional number replaced: the state moves with the call.
    calls.Renumber(20, 10);
    EXPECT_FALSE(calls.IsRecording(10));
    EXPECT_TRUE(calls.IsRecording(20));
    calls.Renumber(30, 99); // never recorded: nothing to move
    EXPECT_FALSE(calls.IsRecording(30));
    // Stops never reported cannot pile up: the oldest go first.
    for (int64_t no = 100; no < 100 + static_cast<int64_t>(CidRecordingCalls::kMaxCalls); ++no)
        calls.Set(no, true);
    EXPECT_FALSE(calls.IsRecording(20));
    EXPECT_TRUE(calls.IsRecording(100));
    EXPECT_TRUE(calls.IsRecording(100 + CidRecordingCalls::kMaxCalls - 1));
}

TEST(CidCountdown, TheExtensionOpensFiveSecondsAfterTheNotice)
{
    struct Case {
        int elapsed, noti;
        bool warning, cancelled, opens;
    } cases[] = {
        {155, 150, true, false, true},
        {154, 150, true, false, false},
        {156, 150, true, false, false},
        {155, 150, false, false, false},
        {155, 150, true, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CidCountdownOpensExtension(c.elapsed, c.noti, c.warning, c.cancelled), c.opens)
            << c.elapsed << " " << c.warning << c.cancelled;
}
