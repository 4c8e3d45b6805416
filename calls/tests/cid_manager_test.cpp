// The popup manager's decisions over event sequences, with fake popup
// windows and a real local database.
#include "cid_test_support.h"
#include "db_fixture.h"
#include "text_util.h"

#include <gtest/gtest.h>

namespace {

const char kCaller[] = "01012345678";
const char kLine[] = "0212345678";
// Kept out of the host's line table on purpose, so tests can use it for a call on a line that is
// not the user's.
const char kUnknownLine[] = "0299999999";

// Runs the real manager core against a real database and a fake host. Tests change the host's
// options or lines, send events into the core, and then read the popup data and the fake views to
// see what came of it.
class CidManagerTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "demo01");
        m_host.options.m_nCidPopupEnable = 2;
        // In seconds; the popup data holds milliseconds, so the tests expect 20000.
        m_host.options.m_nCidPopupTime = 20;
        // With 1, popups for missed or busy calls stay open and show an auto-close of 0; 2 would
        // give them the popup time too.
        m_host.options.m_nCidAutoClose = 1;
        // The phone state comes first, 0 for normal, then the two call-end times that popups on
        // this line take over.
        m_host.lines[kLine] = CidLineInfo{0, 300, 60};
    }

    // For an outgoing call, kind 11, the user's line is the caller, so the two numbers change
    // places. The default log number matches the call that most tests store, which lets the core
    // find its row.
    CidCallEvent Event(int result, int64_t logNo = 77, int kind = 1) const
    {
        CidCallEvent ev;
        ev.nCidKind = kind;
        ev.strCallerPhone = kind == 11 ? kLine : kCaller;
        ev.strCalleePhone = kind == 11 ? kCaller : kLine;
        ev.llLogNo = logNo;
        ev.strLogTime = "2024-05-01 10:20:30";
        ev.nCallResult = result;
        return ev;
    }

    // The facade stores each call before it tells the manager.
    void StoreCall(int64_t logNo, int recordFlag, int direct = 2)
    {
        CCallLogTbData rec;
        rec.m_llCallLogNo = logNo;
        // 2 is an incoming call and 1 an outgoing one, and the numbers below have to follow the
        // same direction.
        rec.m_nCallDirect = direct;
        rec.m_strCallTime = "2024-05-01 10:20:30";
        rec.m_strCallerPhone = direct == 2 ? kCaller : kLine;
        rec.m_strCalleePhone = direct == 2 ? kLine : kCaller;
        rec.m_nCallResult = 201;
        rec.m_nRecordFlag = recordFlag;
        // A fatal assertion in a helper returns from the helper alone; the test is marked as
        // failed but runs on.
        ASSERT_GE(m_db.CallLog_Add(rec), 0);
    }

    // The cast is not checked at run time, so it holds only while the views in the core are
    // FakeCidView objects.
    FakeCidView &View(int index) { return static_cast<FakeCidView &>(m_core.GetView(index)); }

    CQDBManager m_db;
    CDailyLog m_log{"/nonexistent/", "HalvickLog"};
    FakeCidHost m_host;
    // Declared last because it is built from the three members above: members are built in order
    // of declaration and destroyed in reverse, so the core goes before the things it works with.
    CCidManagerCore m_core{m_host, m_db, m_log};
};


TEST_F(CidManagerTest, EventSequencesOfOneCall)
{
    struct Case {
        const char *name;
        int recordFlag;  // of the stored call
        std::vector<std::pair<int, int>> events; // (kind, result)
        // One entry per event, in the same order; a missing entry would make the loop read past
        // the end. With a count of 0 the rest is -1 and is not compared.
        std::vector<std::array<int, 4>> expected; // count, state, title, auto-close ms
    };
    const Case cases[] = {
        {"ringing", 0, {{1, 201}}, {{1, 0, 0, 20000}}},
        {"answered without recording: 200 changes nothing, 291 closes all and shows none",
         0, {{1, 201}, {1, 200}, {1, 291}}, {{1, 0, 0, 20000}, {1, 0, 0, 20000}, {0, -1, -1, -1}}},
        {"recorded: 200 takes over the ringing popup, 291 opens an ended popup",
         1, {{1, 201}, {1, 200}, {1, 291}}, {{1, 0, 0, 20000}, {1, 1, 0, 0}, {1, 2, 0, 20000}}},
        {"missed after ringing", 0, {{1, 201}, {1, 405}}, {{1, 0, 0, 20000}, {1, 3, 3, 0}}},
        {"absent", 0, {{1, 201}, {1, 203}}, {{1, 0, 0, 20000}, {1, 3, 1, 0}}},
        {"busy", 0, {{1, 404}}, {{1, 4, 2, 0}}},
        {"ARS then menu lands on one popup", 0, {{1, 101}, {1, 102}}, {{1, 7, 0, 0}, {1, 7, 0, 20000}}},
        {"421 closes the call's popups", 1, {{1, 201}, {1, 200}, {1, 421}}, {{1, 0, 0, 20000}, {1, 1, 0, 0}, {0, -1, -1, -1}}},
        {"AI memo closes the ringing popup", 0, {{1, 201}, {4, 209}}, {{1, 0, 0, 20000}, {1, 6, 6, 20000}}},
        {"outgoing call without recording or forced end shows none", 0, {{11, 201}}, {{0, -1, -1, -1}}},
        {"outgoing recorded", 1, {{11, 201}, {11, 200}, {11, 291}}, {{1, 9, 5, 20000}, {1, 10, 5, 0}, {1, 11, 5, 20000}}},
        {"outgoing failure closes", 1, {{11, 201}, {11, 404}}, {{1, 9, 5, 20000}, {0, -1, -1, -1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one core and one database. Without closing the popups and deleting call
        // 77, a row would start with the last row's popup and recording flag.
        m_core.CloseAllCidWindows();
        m_db.CallLog_Del(77);
        // The first event's kind gives the direction of the stored call, so a row must not mix
        // incoming and outgoing events.
        StoreCall(77, c.recordFlag, c.events.front().first == 11 ? 1 : 2);
        for (size_t i = 0; i < c.events.size(); ++i) {
            m_core.RecvCid_Call(Event(c.events[i].second, 77, c.events[i].first));
            const auto &e = c.expected[i];
            ASSERT_EQ(m_core.GetCount(), e[0]) << "after event " << i;
            // No popup is left to read, and asking for index -1 below would be wrong.
            if (e[1] < 0)
                continue;
            const CidPopupData &d = m_core.GetData(m_core.GetCount() - 1);
            EXPECT_EQ(d.nDisplayState, e[1]) << "after event " << i;
            EXPECT_EQ(d.nTitleIndex, e[2]) << "after event " << i;
            EXPECT_EQ(d.nAutoCloseMs, e[3]) << "after event " << i;
        }
    }
}

TEST_F(CidManagerTest, ForwardingLineAndUnknownLine)
{
    // Changed after the core was built, so the core has to ask the host for the line when the
    // event arrives.
    m_host.lines[kLine].nUserPhoneState = 1;
    m_core.RecvCid_Call(Event(201));
    EXPECT_EQ(m_core.GetData(0).nDisplayState, 8);

    // A callee that is none of the user's lines takes no line's state.
    CidCallEvent other = Event(201, 78);
    other.strCalleePhone = kUnknownLine;
    m_core.RecvCid_Call(other);
    // The user's line is still forwarding at this point, so state 0 shows that the lookup went by
    // the callee and not by the first line found.
    EXPECT_EQ(m_core.GetData(1).nDisplayState, 0);
}

TEST_F(CidManagerTest, CallEndAreaOnlyWithForcedEndOnAKnownLine)
{
    struct Case {
        const char *name;
        const char *callee;
        bool forceEnd;
        int enabled;
    };
    const Case cases[] = {
        {"forced end allowed", kLine, true, 1},
        // The call reported 206 before: the facade passes no forced end.
        {"206 seen before", kLine, false, 0},
        {"line unknown", kUnknownLine, true, 0},
    };
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        m_db.CallLog_Del(77);
        // Stored as recorded because result 200 opens no popup for an incoming call without
        // recording, and the count below would be 0.
        StoreCall(77, 1);
        CidCallEvent ev = Event(200);
        ev.strCalleePhone = c.callee;
        ev.bIsCallForceEnd = c.forceEnd;
        m_core.RecvCid_Call(ev);
        ASSERT_EQ(m_core.GetCount(), 1) << c.name;
        EXPECT_EQ(m_core.GetData(0).bCallEndEnable, c.enabled) << c.name;
        if (c.enabled) {
            // These are the 300 and 60 from SetUp, copied from the line and not from the event.
            EXPECT_EQ(m_core.GetData(0).nCallTermExecTime, 300);
            EXPECT_EQ(m_core.GetData(0).nCallTermNotiTime, 60);
        }
    }
}

TEST_F(CidManagerTest, PopupsOffShowNothingAndHtmlClassShowsNothingYet)
{
    m_host.options.m_nCidPopupEnable = 1;
    m_core.RecvCid_Call(Event(201));
    m_core.RecvCid_Sms(2, kCaller, kLine, 5, "2024-05-01 10:20:30", "안녕", 0, "", nullptr);
    EXPECT_EQ(m_core.GetCount(), 0);

    m_host.options.m_nCidPopupEnable = 2;
    // The first argument is the popup class. Popups are switched on again just before, so the
    // missing popup below is due to the class alone.
    m_core.ApplyCidOptions(2, 2, 1, 1, 1);
    m_core.RecvCid_Call(Event(201));
    EXPECT_EQ(m_core.GetCount(), 0);
}

TEST_F(CidManagerTest, ReceivedMessages)
{
    struct Case {
        int kind;
        const char *text;
        const char *shown;
    };
    const Case cases[] = {{2, "첫 줄\n둘째 줄", "첫 줄\r\n둘째 줄"}, {21, "사진", "사진"}};
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        CSmsLogTbData sms;
        sms.m_llSmsLogNo = 5;
        sms.m_strMessage = c.text;
        m_core.RecvCid_Sms(c.kind, kCaller, kLine, 5, "2024-05-01 10:20:30", c.text, 0, "", &sms);
        ASSERT_EQ(m_core.GetCount(), 1);
        const CidPopupData &d = m_core.GetData(0);
        EXPECT_EQ(d.nCidKind, c.kind);
        EXPECT_EQ(d.nDisplayState, 5);
        EXPECT_EQ(d.nTitleIndex, 4);
        // The shown text gets Windows line ends, \n becoming \r\n, while the message record
        // checked below keeps the text as it arrived.
        EXPECT_EQ(d.strLastCallMemo, c.shown);
        EXPECT_EQ(d.strLastCallMemoTime, "2024-05-01(수) 10:20:30");
        EXPECT_EQ(d.smsLog.m_strMessage, c.text);
    }
    // Every message gets its own popup.
    m_core.RecvCid_Sms(2, kCaller, kLine, 6, "", "또", 0, "", nullptr);
    // The popup of the last row is still open, and the new message adds one although it has no
    // time and no record.
    EXPECT_EQ(m_core.GetCount(), 2);
}

TEST_F(CidManagerTest, NameFromAddressBookCallerInfoLastCallOrNumber)
{
    CAddressTbData entry;
    entry.m_nAgType = 2;
    entry.m_llArNo = 9;
    entry.m_strArName = "홍길동";
    entry.m_strMobilePhone = "01011112222";
    entry.m_strCompany = "누리상사";
    entry.m_strTitle = "과장";
    ASSERT_GE(m_db.Address_Add(entry), 0);
    CCallLogTbData last;
    last.m_llCallLogNo = 500;
    last.m_nCallDirect = 2;
    last.m_strCallTime = "2024-04-01 09:00:00";
    last.m_strCallerPhone = "01033334444";
    last.m_strCalleePhone = kLine;
    last.m_strPeerName = "지난통화";
    ASSERT_GE(m_db.CallLog_Add(last), 0);

    struct Case {
        const char *caller;
        const char *company;
        int spam;
        const char *display;
        const char *companyText;
        int fromCallerInfo;
    };
    // Sources in order of rank: the address book, the caller information, the name from an earlier
    // call, and last the bare number. Only the caller information sets the flag, and its company
    // text joins the description and the report count: 대출 / 스팸신고 3건. The last row holds a quote
    // character and must be looked up as plain text, matching no name.
    const Case cases[] = {
        {"01011112222", "", 0, "홍길동 (010-1111-2222)", "누리상사 / 과장", 0},
        {"01055556666", "스팸회사", 3, "스팸회사 (010-5555-6666)", "대출 / 스팸신고 3건", 1},
        {"01033334444", "", 0, "지난통화 (010-3333-4444)", "", 0},
        {"01077778888", "", 0, "010-7777-8888", "", 0},
        {"' OR 1=1 --", "", 0, "", "", 0},
    };
    // Raised before each event, giving 1001 to 1005, so that no row is taken for a further event
    // of an earlier call.
    int64_t logNo = 1000;
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        CidCallEvent ev = Event(201, ++logNo);
        ev.strCallerPhone = c.caller;
        ev.strCallerInfoCompanyName = c.company;
        ev.strCallerInfoSpamDesc = c.spam ? "대출" : "";
        ev.nCallerInfoSpamCount = c.spam;
        m_core.RecvCid_Call(ev);
        ASSERT_EQ(m_core.GetCount(), 1) << c.caller;
        const CidPopupData &d = m_core.GetData(0);
        // An empty display text stands for whatever the phone formatter makes of the input, so the
        // row does not fix that form itself.
        if (*c.display)
            EXPECT_EQ(d.strCallerInfo, c.display);
        else
            EXPECT_EQ(d.strCallerInfo, FormatPhoneNumber(c.caller));
        EXPECT_EQ(d.strCompanyInfo, c.companyText) << c.caller;
        EXPECT_EQ(d.bNameFromCallerInfo, c.fromCallerInfo) << c.caller;
        EXPECT_EQ(d.strCalleeInfo, "수신 : 02-1234-5678");
    }
}

TEST_F(CidManagerTest, MemoBeforeTheCallAndEmptyTimeReadsAsNow)
{
    CCallMemoTbData memo;
    memo.m_llCallMemoNo = 1;
    memo.m_nMemoType = 1;
    memo.m_strPeerPhone = kCaller;
    memo.m_strMemo = "견적서 보내기";
    memo.m_strInsTime = "2024-04-30 09:00:00";
    memo.m_strModTime = "2024-04-30 09:30:00";
    ASSERT_GE(m_db.CallMemo_Add(memo), 0);

    struct Case {
        const char *time;
        const char *count;
        const char *text;
    };
    // Memos count up to the time of the call: the memo of 30 April is there for a call on 1 May
    // but not for one on 1 April. An empty time reads as now, which is later than the memo.
    const Case cases[] = {
        {"2024-05-01 10:20:30", "통화메모 (총 1건)", "견적서 보내기"},
        {"2024-04-01 10:20:30", "통화메모 (총 0건)", "통화메모가 등록되어 있지 않습니다."},
        {"", "통화메모 (총 1건)", "견적서 보내기"},
    };
    for (const Case &c : cases) {
        m_core.CloseAllCidWindows();
        CidCallEvent ev = Event(201);
        ev.strLogTime = c.time;
        m_core.RecvCid_Call(ev);
        ASSERT_EQ(m_core.GetCount(), 1);
        EXPECT_EQ(m_core.GetData(0).strCallMemoCountMent, c.count) << c.time;
        EXPECT_EQ(m_core.GetData(0).strLastCallMemo, c.text) << c.time;
    }
    // Reads the popup left by the last row, so that row must be one that finds the memo. The time
    // shown is that of the change, 09:30, not of the entry at 09:00.
    EXPECT_EQ(m_core.GetData(0).strLastCallMemoTime, "2024-04-30(화) 09:30:00");
}

TEST_F(CidManagerTest, PlacementStacksClosesAndOverlaps)
{
    m_host.options.m_nCidPopupTime = 20;
    for (int i = 0; i < 4; ++i) {
        CidCallEvent ev = Event(201, 100 + i);
        // Caller and log number both differ, so the four events are separate calls with a popup
        // each.
        ev.strCallerPhone = "0101000000" + std::to_string(i);
        m_core.RecvCid_Call(ev);
    }
    ASSERT_EQ(m_core.GetCount(), 4);
    EXPECT_EQ(View(0).pos, (CidPoint{1580, 750}));
    EXPECT_EQ(View(1).pos, (CidPoint{1580, 460}));
    EXPECT_EQ(View(2).pos, (CidPoint{1580, 170}));
    EXPECT_EQ(View(3).pos, (CidPoint{1240, 750}));

    // Closing the second moves the later ones down into its place.
    m_core.OnCidWindowClose(m_core.GetData(1).nPopupId, CID_CLASS_NATIVE);
    ASSERT_EQ(m_core.GetCount(), 3);
    EXPECT_EQ(View(1).pos, (CidPoint{1580, 460}));
    // This popup stood in the second column at (1240, 750); it moves back into the first one, so
    // closing leaves no gap.
    EXPECT_EQ(View(2).pos, (CidPoint{1580, 170}));
    // An unknown popup or class changes nothing.
    m_core.OnCidWindowClose(9999, CID_CLASS_NATIVE);
    // The id is real and only the class is wrong, which shows that both have to match before a
    // popup is closed.
    m_core.OnCidWindowClose(m_core.GetData(0).nPopupId, 3);
    EXPECT_EQ(m_core.GetCount(), 3);

    // Overlap mode: a new ringing popup covers the first ringing one.
    m_host.options.m_nCidDisplayMode = 2;
    CidCallEvent ev = Event(201, 200);
    ev.strCallerPhone = "01099990000";
    m_core.RecvCid_Call(ev);
    // Stacking would have put it at the next free place; overlap mode gives it the position of the
    // first popup.
    EXPECT_EQ(View(3).pos, View(0).pos);
}

TEST_F(CidManagerTest, OptionsResizeAndReplace)
{
    m_core.RecvCid_Call(Event(201));
    // The size is set in the host's options as well as passed to the core, so both agree whichever
    // the core reads.
    m_host.options.m_nCidSize = 3;
    m_core.ApplyCidOptions(1, 3, 1, 1, 1);
    EXPECT_EQ(m_core.GetCidSizePx(), (CidSize{440, 370}));
    EXPECT_EQ(View(0).sizeIndex, 2);
    // The open popup is placed anew for its new size: 1920 - 440 = 1480 and 1040 - 370 = 670,
    // still in the bottom right corner.
    EXPECT_EQ(View(0).pos, (CidPoint{1480, 670}));
    EXPECT_EQ(View(0).size, (CidSize{440, 370}));
}

TEST_F(CidManagerTest, RecordNumberEntries)
{
    StoreCall(77, 1);
    m_core.RecvCid_Call(Event(201));
    // The new number comes first and the old one second; from here on the popup answers to 88.
    m_core.ChangeCidLogNo(88, 77);
    EXPECT_EQ(m_core.GetData(0).llLogNo, 88);
    m_core.SetRecordingState(88, true, false);
    EXPECT_TRUE(View(0).marker);
    EXPECT_EQ(m_core.GetData(0).nRecordStatus, 1);
    m_core.SetRecordingState(88, false, true);
    EXPECT_FALSE(View(0).marker);
    EXPECT_EQ(View(0).recordButton, 2);
    // No call-end area: the notice is not shown.
    m_core.ShowCallEndNotice(88, "", 300, 60);
    EXPECT_EQ(View(0).endNoticeCount, 0);
    m_core.DisableCallExtend(88);
    EXPECT_TRUE(View(0).extendDisabled);
    m_core.SetRecordButton(12345, 1); // no such popup: nothing
    // Still the 2 from the end of the recording, so the call for an unknown number did not reach
    // this popup.
    EXPECT_EQ(View(0).recordButton, 2);
    // Finds its popup by the phone line, not by the log number as the calls above do.
    m_core.HideNormalStateButton(kLine);
    EXPECT_TRUE(View(0).normalStateHidden);
}

} // namespace
