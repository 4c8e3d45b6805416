// The call and message events against the scripted control: what is stored,
// what the popups and pages are told, and in which order.
#include "CCallEventHandler.h"
#include "CSmsEventHandler.h"
#include "CallEventSupport.h"
#include "ServiceUiIds.h"
#include "call_log_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// kLine and kHvLine are two numbers of one line of the user: events may name it by either, and the
// tests expect kLine to be stored and shown. kPeer is the other party.
constexpr const char *kLine = "0212345678";
constexpr const char *kHvLine = "07045671001";
constexpr const char *kPeer = "01011112222";

// Every popup and page call as a line of text, in order.
class FakeWindows final : public ICidPopups, public ICallEventViews {
public:
    void RecvCid_Call(const CidCallEvent &ev) override
    {
        CCallLogTbData row;
        // The history is read while the popup is being told, which is what proves the order: a row
        // stored later would be found by the test but not here. A call number of 0 has no row and
        // adds no entry.
        if (db && ev.llLogNo != 0) {
            db->CallLog_Get(ev.llLogNo, row);
            storedBeforePopup.push_back(row.m_llCallLogNo == ev.llLogNo);
        }
        calls.push_back(ev);
        journal.push_back("Call(" + std::to_string(ev.nCidKind) + "," + std::to_string(ev.nCallResult) + ")");
    }
    void RecvCid_Sms(int nCidKind, const std::string &caller, const std::string &callee, int64_t llLogNo,
                     const std::string &time, const std::string &text, int, const std::string &,
                     const CSmsLogTbData *record) override
    {
        // The last part tells a popup without a record, null, from one with an empty record, 0.
        // The two unnamed parameters are left out of the line.
        journal.push_back("Sms(" + std::to_string(nCidKind) + "," + caller + "," + callee + "," +
                          std::to_string(llLogNo) + "," + time + "," + text + "," +
                          (record ? std::to_string(record->m_llSmsLogNo) : "null") + ")");
    }
    void ChangeCidLogNo(int64_t a, int64_t b) override { Note("ChangeCidLogNo", a, b); }
    void SetRecordingState(int64_t n, bool started, bool hide) override { Note("SetRecordingState", n, started, hide); }
    void ShowCallEndNotice(int64_t n, const std::string &id, int e, int t) override
    {
        journal.push_back("ShowCallEndNotice(" + std::to_string(n) + "," + id + "," + std::to_string(e) + "," +
                          std::to_string(t) + ")");
    }
    void SetCallEndTime(int64_t n, int e, int t) override { Note("SetCallEndTime", n, e, t); }
    void DisableCallExtend(int64_t n) override { Note("DisableCallExtend", n); }

    void CallList_SetRecordState(int64_t n, int s) override { Note("SetRecordState", n, s); }
    void CallList_ChangeRecordCallLogNo(int64_t a, int64_t b) override { Note("ChangeRecordCallLogNo", a, b); }
    void CallLogView_ReloadData(bool focus) override { Note("CallLogReload", focus); }
    void RecordList_SetSummary(const CRecordSummaryData &s) override { Note("SetSummary", s.m_llCallLogNo); }
    void RecordSearch_UpdateRecordSummary(const CRecordSummaryData &s) override
    {
        Note("UpdateRecordSummary", s.m_llCallLogNo);
    }
    // Empty unless a test sets chat, which stands for no open conversation.
    std::optional<SmsChatPeer> SmsChat_Peer() override { return chat; }
    void SmsChat_AddRecvMessage(const CSmsLogTbData &r) override { Note("AddRecvMessage", r.m_llSmsLogNo); }
    void SmsChat_RefreshMessageResult(int64_t n, int r) override { Note("RefreshMessageResult", n, r); }

    template <class... A> void Note(const char *name, A... args)
    {
        std::string s = std::string(name) + "(";
        // The fold runs over the arguments from left to right and puts a comma before all but the
        // first. Note("SetRecordState", 7, 2) gives SetRecordState(7,2). A bool is written as 1 or
        // 0, and arguments must be numbers for std::to_string.
        bool first = true;
        ((s += (first ? "" : ",") + std::to_string(args), first = false), ...);
        journal.push_back(s + ")");
    }

    std::vector<CidCallEvent> calls;
    std::vector<std::string> journal;
    std::optional<SmsChatPeer> chat;
    // Whether each call's row was in the history when its popup was told.
    CQDBManager *db = nullptr;
    std::vector<bool> storedBeforePopup;
};

// Starts a test logged in, with one line that has recording and call termination switched on and
// with empty records of windows, user interface and requests. The helpers script the detail the
// service will fetch and then fire the event, so the script has to come first.
class CallEventsTest : public CallLogTest {
protected:
    CallEventsTest()
    {
        // 2026-03-02 10:00:00 local time.
        std::tm tm{};
        // The year counts from 1900 and the month from 0, so 126 and 2 mean March 2026. A tm_isdst
        // of -1 lets mktime work out daylight saving time.
        tm.tm_year = 126;
        tm.tm_mon = 2;
        tm.tm_mday = 2;
        tm.tm_hour = 10;
        tm.tm_isdst = -1;
        // The times in the tests are relative to this instant: 09:59:00 is a minute ago and counts
        // as recent, 08:00:00 is two hours ago and does not.
        m_now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
        HVDUserPhoneData line = MakeLine(kLine, kHvLine);
        line.SetNumber("nUserPhoneState", 1).SetNumber("nCallTermEnable", 1).SetNumber("nCallTermEnableInc", 1);
        line.SetNumber("nCallTermEnableOut", 1).SetNumber("nRecordFlag", 1).SetNumber("nRecordUsed", 1);
        // Set as the default answer and not as a single scripted one, because the clock test reads
        // the lines again after a restart without scripting them.
        m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List({line}));
        m_svc->Reload_GetUserPhoneList();
        // One fake takes both roles, so its journal shows the order between popup calls and page
        // calls.
        m_svc->SetCallEventWindows(&m_win, &m_win);
        ResetWindows();
        // Popups need a login that succeeded. A result other than 200, as in the logged-out test,
        // leaves calls stored but not shown.
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        // Drops the timers and messages left by the login, so that Refreshes counts only what the
        // test causes.
        m_ui = FakeServiceUi();
        m_fake.ClearCalls();
    }

    // Scripts one answer, so it is needed again before each event that fetches the call. The
    // result given here is the one in the fetched detail and is separate from the result in the
    // event.
    void AnswerCall(int64_t id, int result = 200, const std::string &caller = kPeer,
                    const std::string &time = "2026-03-02 09:59:00")
    {
        m_fake.Script(tellane_method::GetCall, TellaneValue::Object(CallObject(id, time, caller, kLine, 3, result)));
    }
    void Cid(const std::string &caller, const std::string &callee, const std::string &result, int64_t id,
             const std::string &data = "")
    {
        FireAndPump<&ITellaneEvents::OnCID>(caller, callee, result, std::to_string(id), data);
    }
    void Terminate(int64_t id) { FireAndPump<&ITellaneEvents::OnCallTerminate>(std::to_string(id), int16_t{1}, 30); }
    std::optional<CCallLogTbData> Stored(int64_t id)
    {
        CCallLogTbData rec;
        Db().CallLog_Get(id, rec);
        // Compares the number because a look-up that finds nothing leaves the record without this
        // id. Tests can then tell a missing row from a row with empty fields.
        return rec.m_llCallLogNo == id ? std::optional(rec) : std::nullopt;
    }
    int Refreshes(int timer) const
    {
        // Counts only timers set with a delay of 200. The same timer set with another delay is not
        // counted.
        return static_cast<int>(std::count_if(m_ui.timersSet.begin(), m_ui.timersSet.end(),
                                              [&](const auto &t) { return t.first == timer && t.second == 200; }));
    }

    void ResetWindows()
    {
        // Assigns into the same object, so the pointers given to the service stay valid. The
        // assignment also clears db, which has to be set again or the check for stored rows would
        // be skipped.
        m_win = FakeWindows();
        m_win.db = &Db();
    }

    FakeWindows m_win;
};

// Event data for a recorded call. Its c-1 is what the tests expect in m_strCallIdForRecord. The
// table below keeps a pointer into this string, which works because the string is constant and
// lives as long as the program.
const std::string kRecode = R"({"recode":{"call_id":"c-1","flag":1,"used":1}})";

TEST_F(CallEventsTest, IncomingCallSequencesStoreEachCallBeforeItsPopup)
{
    struct Step {
        const char *event; // "CID" or "END"
        const char *result;
        int fetchedResult;
        const char *data = "";
    };
    // In the answered case the popup for 201 cannot force an end and the one for 200 can. The end
    // of the call then resets the record state and tells the popup 291. That 291 is only for the
    // popup: the stored result stays 200, as fetched.
    const struct Case {
        const char *name;
        std::vector<Step> steps;
        std::vector<std::string> journal;
        std::vector<bool> forceEnd; // per shown call popup
        int storedResult;
    } cases[] = {
        {"ringing", {{"CID", "201", 201}}, {"Call(1,201)"}, {false}, 201},
        {"answered",
         {{"CID", "201", 201}, {"CID", "200", 200}, {"END", "", 200}},
         {"Call(1,201)", "Call(1,200)", "SetRecordState(9000000001,-1)", "Call(1,291)"},
         {false, true, false},
         200},
        {"missed",
         {{"CID", "201", 201}, {"CID", "202", 202}, {"END", "", 202}},
         {"Call(1,201)", "Call(1,202)", "SetRecordState(9000000001,-1)", "Call(1,291)"},
         {false, false, false},
         202},
        {"recorded",
         {{"CID", "200", 200, kRecode.c_str()}, {"END", "", 200}},
         {"SetRecordState(9000000001,0)", "Call(1,200)", "SetRecordState(9000000001,-1)", "Call(1,291)"},
         {true, false},
         200},
        {"206 then 200 without force-end", {{"CID", "206", 206}, {"CID", "200", 200}}, {"Call(1,200)"}, {false}, 200},
        {"the end forgets the 206",
         {{"CID", "206", 206}, {"END", "", 200}, {"CID", "200", 200}},
         {"SetRecordState(9000000001,-1)", "Call(1,291)", "Call(1,200)"},
         {false, true},
         200},
        {"AI memo", {{"CID", "209", 209}}, {"Call(4,209)"}, {false}, 209},
        {"a result the popups do not show", {{"CID", "205", 205}}, {}, {}, 205},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one call number. A row left from the case before would make a popup look
        // as if its call had been stored in time.
        Db().CallLog_Del(9000000001);
        ResetWindows();
        m_ui = FakeServiceUi();
        int shownCids = 0;
        for (const Step &s : c.steps) {
            AnswerCall(9000000001, s.fetchedResult);
            if (std::string(s.event) == "CID") {
                const size_t before = m_win.calls.size();
                Cid(kPeer, kHvLine, s.result, 9000000001, s.data);
                // Counts only the incoming events that raised a popup, since those are the ones
                // expected to set the refresh timer. The answered case has three popups but two
                // refreshes, as its end adds none.
                shownCids += m_win.calls.size() > before ? 1 : 0;
            } else {
                Terminate(9000000001);
            }
        }
        // The expected list has one true for each popup, so a popup told with call number 0, which
        // adds no entry, would fail here too.
        EXPECT_EQ(m_win.storedBeforePopup, std::vector<bool>(m_win.calls.size(), true));
        EXPECT_EQ(m_win.journal, c.journal);
        // Stops before the loop, which uses one index for both lists.
        ASSERT_EQ(m_win.calls.size(), c.forceEnd.size());
        for (size_t i = 0; i < c.forceEnd.size(); ++i) {
            EXPECT_EQ(m_win.calls[i].bIsCallForceEnd, c.forceEnd[i]) << i;
            EXPECT_EQ(m_win.calls[i].strCallerPhone, kPeer);
            // The operator's number of the line becomes the line's own.
            EXPECT_EQ(m_win.calls[i].strCalleePhone, kLine);
        }
        EXPECT_EQ(Stored(9000000001)->m_nCallResult, c.storedResult);
        EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), shownCids);
    }
}

TEST_F(CallEventsTest, EveryResultThatRaisesACallerPopupAndNoOther)
{
    // The service's incoming results that reach the popups; 209 as an AI
    // memo, the others as an incoming call.
    const int shown[] = {101, 102, 111, 112, 200, 201, 202, 203, 204, 209,
                         291, 401, 404, 405, 406, 407, 408, 421, 700, 701};
    // Neighbours of those and results of other events: stored, never shown.
    const int notShown[] = {100, 103, 110, 113, 120, 199, 205, 206, 208, 210, 290, 292,
                            400, 402, 403, 409, 410, 420, 422, 424, 699, 702, 999};
    struct Case {
        int result;
        bool popup;
    };
    std::vector<Case> cases;
    for (const int r : shown)
        cases.push_back({r, true});
    for (const int r : notShown)
        cases.push_back({r, false});
    int64_t id = 9000001000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        // A new number for each result, so a stored row can only come from the event of this case.
        ++id;
        ResetWindows();
        m_ui = FakeServiceUi();
        AnswerCall(id, c.result);
        Cid(kPeer, kHvLine, std::to_string(c.result), id);
        // Stops the test when there is no row, since the next line reads through the optional.
        ASSERT_TRUE(Stored(id).has_value());
        EXPECT_EQ(Stored(id)->m_nCallResult, c.result);
        EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), c.popup ? 1 : 0);
        // A result without a popup is stored all the same, but sets no refresh timer and tells the
        // popups nothing.
        if (!c.popup) {
            EXPECT_TRUE(m_win.calls.empty());
            continue;
        }
        ASSERT_EQ(m_win.calls.size(), 1u);
        EXPECT_EQ(m_win.calls[0].nCidKind, c.result == 209 ? 4 : 1);
        EXPECT_EQ(m_win.calls[0].nCallResult, c.result);
        EXPECT_EQ(m_win.calls[0].llLogNo, id);
    }
}

TEST_F(CallEventsTest, ACallOnAForwardingLineCarriesItsStateForwardingNumberAndCallerInformation)
{
    HVDObject call = CallObject(9000000002, "2026-03-02 09:59:00", kPeer, kLine, 3, 200);
    // The company and spam fields exist only in the fetched detail, so the checks below show that
    // they travel from there to the popup.
    call.SetText("CallerInfoName", "누리상사").SetText("SpamDesc", "광고").SetNumber("SpamCount", 3);
    m_fake.Script(tellane_method::GetCall, TellaneValue::Object(call));
    Cid(kPeer, kLine, "201", 9000000002, kRecode);
    ASSERT_EQ(m_win.calls.size(), 1u);
    const CidCallEvent &ev = m_win.calls[0];
    EXPECT_EQ(ev.nUserPhoneState, 1);
    EXPECT_EQ(ev.strForwardPhone, "0311112222");
    EXPECT_EQ(ev.strCallerInfoCompanyName, "누리상사");
    EXPECT_EQ(ev.strCallerInfoSpamDesc, "광고");
    EXPECT_EQ(ev.nCallerInfoSpamCount, 3);
    EXPECT_EQ(ev.strLogTime, "2026-03-02 09:59:00");
    // The popup gets the event data as the raw text, while the call id inside it is taken out and
    // stored with the row.
    EXPECT_EQ(ev.strEventData, kRecode);
    EXPECT_EQ(Stored(9000000002)->m_strCallIdForRecord, "c-1");
}

TEST_F(CallEventsTest, NumbersOutsideTheUsersLinesAndWithheldCallersAndMalformedEvents)
{
    // The last three cases are malformed and must be dropped before the service is asked for the
    // call, so fetched is false and the line state is not looked at.
    struct Case {
        const char *name;
        const char *caller;
        const char *callee;
        const char *result;
        const char *no;
        bool fetched;
        std::optional<std::string> shownCaller; // nullopt: no popup
        int lineState;
    } cases[] = {
        // No line matches: no line's state, forwarding or force-end.
        {"unknown line", kPeer, "0299990000", "200", "9000000003", true, kPeer, -1},
        {"withheld", "P", kLine, "201", "9000000004", true, "발신번호 표시 제한된 전화", 1},
        {"empty caller", "", kLine, "201", "9000000005", true, "", 1},
        {"empty result", kPeer, kLine, "", "9000000006", false, std::nullopt, 0},
        {"non-numeric result", kPeer, kLine, "2x0", "9000000007", false, std::nullopt, 0},
        {"non-numeric call number", kPeer, kLine, "201", "90000'; DROP TABLE CallLog;--", false, std::nullopt, 0},
    };
    // Answers any request with call 9000000003 from kPeer, whatever number the event carried. This
    // lets the test see what is taken from the event and what from the detail.
    m_fake.SetDefault(tellane_method::GetCall,
                      TellaneValue::Object(CallObject(9000000003, "2026-03-02 09:59:00", kPeer, kLine, 3, 200)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetWindows();
        m_fake.ClearCalls();
        FireAndPump<&ITellaneEvents::OnCID>(std::string(c.caller), std::string(c.callee), std::string(c.result),
                                            std::string(c.no), std::string());
        EXPECT_EQ(m_fake.CallsOf(tellane_method::GetCall).size(), c.fetched ? 1u : 0u);
        if (!c.shownCaller) {
            EXPECT_TRUE(m_win.calls.empty());
            continue;
        }
        ASSERT_EQ(m_win.calls.size(), 1u);
        // Follows the event: the detail names kPeer in all cases, yet the withheld and empty
        // callers are not replaced by it.
        EXPECT_EQ(m_win.calls[0].strCallerPhone, *c.shownCaller);
        EXPECT_EQ(m_win.calls[0].nUserPhoneState, c.lineState);
        EXPECT_FALSE(m_win.calls[0].bIsCallForceEnd);
    }
    EXPECT_NE(Log().find("WARN. 결과나 통화번호가 올바르지 않아 버림."), std::string::npos);
    // Three events were fetched, but the detail gave the same call number for all of them, so they
    // share one row. The malformed ones added none.
    EXPECT_EQ(CountRows("CallLog"), 1);
}

TEST_F(CallEventsTest, AnEndedCallWhoseDetailsCannotBeFetchedStillClosesItsPopups)
{
    // The answer is an object that is not a call, so there is nothing to store. The popup must be
    // told all the same, or it would stay open after the call.
    m_fake.Script(tellane_method::GetCall, TellaneValue::Object(HVDObject()));
    Terminate(9000000008);
    ASSERT_EQ(m_win.calls.size(), 1u);
    EXPECT_EQ(m_win.calls[0].nCallResult, 291);
    // With no detail the number of the event is not passed on. The popup gets 0 and a text in
    // place of the caller.
    EXPECT_EQ(m_win.calls[0].llLogNo, 0);
    EXPECT_EQ(m_win.calls[0].strCallerPhone, "전화번호 정보를 불러오지 못했습니다.");
    EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), 0);
}

TEST_F(CallEventsTest, AnEndedCallNamesTheLineAsItsIncomingPopupsDo)
{
    // The detail names the line by kHvLine and the popup must show kLine, as it does for an
    // incoming call.
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(9000000013, "2026-03-02 09:59:00", kPeer, kHvLine, 3, 200)));
    Terminate(9000000013);
    ASSERT_EQ(m_win.calls.size(), 1u);
    EXPECT_EQ(m_win.calls[0].strCalleePhone, kLine);
    EXPECT_EQ(m_win.calls[0].strCallerPhone, kPeer);
}

TEST_F(CallEventsTest, WhileLoggedOutTheCallIsStoredWithoutAPopup)
{
    // A login result of 300 ends the logged-in state that the fixture set up with 200.
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    ResetWindows();
    AnswerCall(9000000009, 201);
    Cid(kPeer, kLine, "201", 9000000009);
    EXPECT_TRUE(Stored(9000000009).has_value());
    EXPECT_TRUE(m_win.calls.empty());
}

TEST_F(CallEventsTest, TheClockWarningShowsOncePerRunForIncomingAndOnceForEndedCalls)
{
    // The newest stored call is at 12:00, and the calls below come in at 09:00. A new call three
    // hours older than a stored one is what raises the warning.
    ASSERT_EQ(Db().CallLog_Add(StoredCall(9000000100, "2026-03-02 12:00:00", kPeer, kLine)), 0);
    for (int i = 0; i < 2; ++i) {
        AnswerCall(9000000010 + i, 201, kPeer, "2026-03-02 09:00:00");
        Cid(kPeer, kLine, "201", 9000000010 + i);
    }
    // Two incoming calls, one toast: the second finds the warning already shown.
    ASSERT_EQ(m_ui.toasts.size(), 1u);
    EXPECT_EQ(m_ui.toasts[0].text, kPcClockWarning);
    EXPECT_EQ(m_ui.toasts[0].milliseconds, 10000);
    for (int i = 0; i < 2; ++i) {
        AnswerCall(9000000010 + i, 200, kPeer, "2026-03-02 09:00:00");
        Terminate(9000000010 + i);
    }
    // The ended calls add one toast of their own to the one above and not two, so incoming and
    // ended calls keep separate marks.
    EXPECT_EQ(m_ui.toasts.size(), 2u);
    // A call within five minutes of the newest stored one is no reason.
    Restart();
    m_svc->Reload_GetUserPhoneList();
    // 11:56 is four minutes before the stored 12:00 and so within the limit. The restart begins a
    // new run, so the warning could show again, and the unchanged count comes from the time alone.
    AnswerCall(9000000012, 201, kPeer, "2026-03-02 11:56:00");
    Cid(kPeer, kLine, "201", 9000000012);
    EXPECT_EQ(m_ui.toasts.size(), 2u);
}

TEST_F(CallEventsTest, ClickToCallTakesTheNewestRecentCallOfTheTwoNumbers)
{
    const auto list = [&](std::vector<std::pair<int64_t, const char *>> calls) {
        std::vector<HVDObject> objs;
        for (const auto &[id, time] : calls)
            objs.push_back(CallObject(id, time, kLine, kPeer, 2, 0));
        // The newest call in the list goes to another number. It must be passed over, so taking
        // the newest call without comparing the numbers would fail the first case.
        objs.push_back(CallObject(9000000299, "2026-03-02 09:59:59", kLine, "01099990000", 2, 0));
        m_fake.Script(tellane_method::GetCallList, TellaneValue::List(objs));
    };
    // An empty result is shown as 201 and gives no force-end, while 200 gives it. The stored
    // result is 0 in both, because the event's result goes to the popup and not into the row.
    struct Case {
        const char *name;
        std::vector<std::pair<int64_t, const char *>> calls;
        const char *result;
        int64_t shown; // 0: no popup
        int shownResult;
        int storedResult;
        bool forceEnd;
    } cases[] = {
        {"newest of two, in any order",
         {{9000000201, "2026-03-02 09:50:00"}, {9000000202, "2026-03-02 09:58:00"}},
         "200",
         9000000202,
         200,
         0,
         true},
        {"no result yet", {{9000000203, "2026-03-02 09:58:00"}}, "", 9000000203, 201, 0, false},
        {"only an old call", {{9000000204, "2026-03-02 08:00:00"}}, "200", 0, 0, 0, false},
        {"no call of the numbers", {}, "200", 0, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetWindows();
        m_ui = FakeServiceUi();
        list(c.calls);
        FireAndPump<&ITellaneEvents::OnCTC>(std::string(kHvLine), std::string(kPeer), std::string(c.result),
                                            std::string("1"), kRecode);
        // The waiting refresh is stopped even when no call is found. A new one is set only when a
        // call is shown.
        EXPECT_EQ(m_ui.timersKilled, std::vector<int>{TIMER_REFRESH_CALLLOG});
        if (c.shown == 0) {
            EXPECT_TRUE(m_win.calls.empty());
            EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), 0);
            continue;
        }
        ASSERT_EQ(m_win.calls.size(), 1u);
        EXPECT_EQ(m_win.calls[0].nCidKind, 11);
        EXPECT_EQ(m_win.calls[0].llLogNo, c.shown);
        // The event named the line by kHvLine, and the popup gets kLine.
        EXPECT_EQ(m_win.calls[0].strCallerPhone, kLine);
        EXPECT_EQ(m_win.calls[0].nCallResult, c.shownResult);
        EXPECT_EQ(m_win.calls[0].bIsCallForceEnd, c.forceEnd);
        EXPECT_EQ(Stored(c.shown)->m_nCallResult, c.storedResult);
        EXPECT_EQ(Stored(c.shown)->m_strCallIdForRecord, "c-1");
        EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), 1);
    }
}

TEST_F(CallEventsTest, AHandsetCallOnALineWithoutRecordingOnlyDownloadsTheNewestCall)
{
    HVDUserPhoneData line = MakeLine(kLine, kHvLine);
    line.SetNumber("nRecordUsed", 0);
    // Replaces the fixture's default, and the reload after it makes the service use the line
    // without recording.
    m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List({line}));
    m_svc->Reload_GetUserPhoneList();
    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(9000000301, "2026-03-02 09:59:00", kLine, kPeer, 2, 0)}));
    FireAndPump<&ITellaneEvents::OnDTC>(std::string("9000000301"), std::string(kLine), std::string(kPeer), 0,
                                        std::string("c-3"), std::string());
    EXPECT_TRUE(Stored(9000000301).has_value());
    // The page is reloaded directly, with the focus flag set, and no popup is told.
    EXPECT_EQ(m_win.journal, std::vector<std::string>{"CallLogReload(1)"});
    // The row comes from the call list, so the detail of the single call is not asked for.
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetCall).empty());
}

TEST_F(CallEventsTest, AHandsetCallOnARecordingLineIsStoredAndShown)
{
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(9000000302, "2026-03-02 09:59:00", kLine, kPeer, 2, 200)));
    FireAndPump<&ITellaneEvents::OnDTC>(std::string("9000000302"), std::string(kLine), std::string(kPeer), 200,
                                        std::string("c-4"), std::string());
    ASSERT_EQ(m_win.calls.size(), 1u);
    EXPECT_EQ(m_win.calls[0].nCidKind, 11);
    EXPECT_EQ(m_win.calls[0].nCallResult, 200);
    // Both the event and the detail say 200, yet the row keeps 0. Only the popup is told the
    // result.
    EXPECT_EQ(Stored(9000000302)->m_nCallResult, 0);
    EXPECT_EQ(Stored(9000000302)->m_strCallIdForRecord, "c-4");
    // A call whose numbers differ from the event's is not this one.
    ResetWindows();
    // The detail's callee is 0101 while the event names kPeer. Such a call must be neither stored
    // nor shown, although its number matches the event.
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(9000000303, "2026-03-02 09:59:00", kLine, "0101", 2, 200)));
    FireAndPump<&ITellaneEvents::OnDTC>(std::string("9000000303"), std::string(kLine), std::string(kPeer), 200,
                                        std::string("c-5"), std::string());
    EXPECT_TRUE(m_win.calls.empty());
    EXPECT_FALSE(Stored(9000000303).has_value());
}

TEST_F(CallEventsTest, EveryCallEventStoresTheLineByItsOwnNumber)
{
    // An incoming call and its end, the service naming the line by its
    // operator number in the event and in the call's detail.
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(9000000501, "2026-03-02 09:59:00", kPeer, kHvLine, 3, 200)));
    Cid(kPeer, kHvLine, "200", 9000000501);
    ASSERT_TRUE(Stored(9000000501).has_value());
    EXPECT_EQ(Stored(9000000501)->m_strCalleePhone, kLine);
    ASSERT_EQ(m_win.calls.size(), 1u);
    EXPECT_EQ(m_win.calls[0].strCalleePhone, kLine);
    Terminate(9000000501);
    EXPECT_EQ(Stored(9000000501)->m_strCalleePhone, kLine);

    // A handset call whose event and detail name the line's operator number.
    ResetWindows();
    const std::string dialled = "01099990000";
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(9000000502, "2026-03-02 09:59:00", kHvLine, dialled, 2, 200)));
    // The event and the detail agree on kHvLine, so the call is accepted, and the row must still
    // be written under kLine. The dialled number is not one of the user's lines and stays as it
    // is.
    FireAndPump<&ITellaneEvents::OnDTC>(std::string("9000000502"), std::string(kHvLine), dialled, 200,
                                        std::string("c-6"), std::string());
    ASSERT_TRUE(Stored(9000000502).has_value());
    EXPECT_EQ(Stored(9000000502)->m_strCallerPhone, kLine);
    EXPECT_EQ(Stored(9000000502)->m_strCalleePhone, dialled);
    EXPECT_EQ(m_win.calls.size(), 1u);

    // A click-to-call's row found by the recording's real number although the
    // event names the line by its operator number.
    ResetWindows();
    // Stored under kLine with the provisional number 6. The event below names the line by kHvLine
    // and gives the two numbers in the other order, so both differences must be bridged to find
    // the row.
    CCallLogTbData provisional = StoredCall(6, "2026-03-02 09:59:00", kLine, kPeer, 2);
    provisional.m_nCallResult = 0;
    provisional.m_nRecordUsed = 1;
    ASSERT_EQ(Db().CallLog_Add(provisional), 0);
    FireAndPump<&ITellaneEvents::OnRecord>(std::string("9000000503"), std::string(kPeer), std::string(kHvLine), 200, 1,
                                           std::string());
    EXPECT_EQ(m_win.journal.at(0), "ChangeCidLogNo(9000000503,6)");
    EXPECT_TRUE(Stored(9000000503).has_value());
}

TEST_F(CallEventsTest, RecordingStatesReachThePopupAndTheList)
{
    // The journal numbers read as call, started, hide. 120 starts the recording state, and 421 is
    // the only result that hides it and opens a box. 200, 422 and 424 leave the list alone, while
    // 423, 121 and 500 also set its record state to -1.
    struct Case {
        int result;
        std::vector<std::string> journal;
        size_t boxes;
    } cases[] = {
        {120, {"SetRecordingState(7,1,0)"}, 0},
        {421, {"SetRecordingState(7,0,1)", "SetRecordState(7,2)"}, 1},
        {200, {"SetRecordingState(7,0,0)"}, 0},
        {422, {"SetRecordingState(7,0,0)"}, 0},
        {424, {"SetRecordingState(7,0,0)"}, 0},
        {423, {"SetRecordingState(7,0,0)", "SetRecordState(7,-1)"}, 0},
        {121, {"SetRecordingState(7,0,0)", "SetRecordState(7,-1)"}, 0},
        {500, {"SetRecordingState(7,0,0)", "SetRecordState(7,-1)"}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        ResetWindows();
        m_ui = FakeServiceUi();
        // The 0 after the result means that no number is moved. The tests that pass 1 there expect
        // ChangeCidLogNo first.
        FireAndPump<&ITellaneEvents::OnRecord>(std::string("7"), std::string(kPeer), std::string(kLine), c.result, 0,
                                               std::string());
        EXPECT_EQ(m_win.journal, c.journal);
        // Stops on a wrong count before the first box is read.
        ASSERT_EQ(m_ui.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(m_ui.boxes[0].text, kPartialRecordingLimitText);
        }
    }
}

TEST_F(CallEventsTest, TheRecordingLimitNoticeOpensNoBoxInsideAnOpenTransaction)
{
    // Stays open until the end of the test. The same event without it opens a box in the test
    // above. Here the notice has to come as a toast, which does not wait for the user.
    CDbTransaction tx(Db(), "test");
    FireAndPump<&ITellaneEvents::OnRecord>(std::string("7"), std::string(kPeer), std::string(kLine), 421, 0,
                                           std::string());
    EXPECT_TRUE(m_ui.boxes.empty());
    ASSERT_EQ(m_ui.toasts.size(), 1u);
    EXPECT_EQ(m_ui.toasts[0].text, kPartialRecordingLimitText);
}

TEST_F(CallEventsTest, ARecordingsRealNumberMovesThePopupAndTheRow)
{
    // A click-to-call's row before the service numbered it: no result yet.
    CCallLogTbData provisional = StoredCall(5, "2026-03-02 09:59:00", kLine, kPeer, 2);
    // These two fields mark the row as one still waiting for its real number: no result yet, and
    // recording in use.
    provisional.m_nCallResult = 0;
    provisional.m_nRecordUsed = 1;
    ASSERT_EQ(Db().CallLog_Add(provisional), 0);
    // The event names the numbers the other way round.
    FireAndPump<&ITellaneEvents::OnRecord>(std::string("9000000401"), std::string(kPeer), std::string(kLine), 200, 1,
                                           std::string());
    // The popup and the list learn the new number before the recording state is sent, because that
    // state already uses 9000000401 and would find nothing under 5.
    EXPECT_EQ(m_win.journal,
              (std::vector<std::string>{"ChangeCidLogNo(9000000401,5)", "ChangeRecordCallLogNo(9000000401,5)",
                                        "SetRecordingState(9000000401,0,0)"}));
    EXPECT_TRUE(Stored(9000000401).has_value());
    // Nothing to move: the old number is -1.
    ResetWindows();
    // No stored call has the number 0109, so no row is found. The popup is still told, with -1 as
    // the old number.
    FireAndPump<&ITellaneEvents::OnRecord>(std::string("9000000402"), std::string("0109"), std::string(kLine), 200, 1,
                                           std::string());
    EXPECT_EQ(m_win.journal.at(0), "ChangeCidLogNo(9000000402,-1)");
}

TEST_F(CallEventsTest, TheServicesAutomaticCallEnd)
{
    HVDObject data("HVDValueData");
    data.SetNumber("exec_time", 60).SetNumber("noti_time", 10);
    HVDObject cancelled("HVDValueData");
    cancelled.SetNumber("exec_time", -1).SetNumber("noti_time", 0);
    // Four events give three journal lines. The first shows the notice, an extension with 200 sets
    // the new times, and one with an exec_time of -1 disables extending. The refused one, 500,
    // changes nothing.
    FireAndPump<&ITellaneEvents::OnV2CallTerminate>(std::string("11"), std::string("c-9"), data);
    FireAndPump<&ITellaneEvents::OnV2CallTerminateExtend>(std::string("11"), std::string("c-9"), 200, data);
    FireAndPump<&ITellaneEvents::OnV2CallTerminateExtend>(std::string("11"), std::string("c-9"), 200, cancelled);
    FireAndPump<&ITellaneEvents::OnV2CallTerminateExtend>(std::string("11"), std::string("c-9"), 500, data);
    EXPECT_EQ(m_win.journal, (std::vector<std::string>{"ShowCallEndNotice(11,c-9,60,10)", "SetCallEndTime(11,60,10)",
                                                       "DisableCallExtend(11)"}));
}

TEST_F(CallEventsTest, ASummaryReachesTheRecordingWindowsAndReloadsTheHistory)
{
    // The summary object is empty, so the 12 in both journal lines comes from the event's own call
    // number.
    FireAndPump<&ITellaneEvents::OnV2Summary>(std::string("12"), HVDObject("HVDValueData"));
    EXPECT_EQ(m_win.journal, (std::vector<std::string>{"SetSummary(12)", "UpdateRecordSummary(12)"}));
    EXPECT_EQ(Refreshes(TIMER_REFRESH_CALLLOG), 1);
}

// ---- messages ----

class SmsEventsTest : public CallEventsTest {
protected:
    // The last argument of the event, 2, marks a received message; with 1 the same event reports
    // the result of a sent one. The line is named by kHvLine here, while the expected popups show
    // kLine.
    void Receive(int64_t id, HVDObject answer, const std::string &caller = kPeer)
    {
        m_fake.Script(tellane_method::GetSms, TellaneValue::Object(std::move(answer)));
        FireAndPump<&ITellaneEvents::OnMMS>(caller, std::string(kHvLine), std::string("안녕하세요"), std::to_string(id),
                                            int16_t{1}, std::string("1200"), int16_t{2});
    }
    CSmsLogTbData StoredSms(int64_t id)
    {
        CSmsLogTbData rec;
        // A message that is not stored gives a record whose number is 0, which the test for
        // blocked messages relies on.
        Db().SmsLog_Get(id, rec);
        return rec;
    }
};

TEST_F(SmsEventsTest, AReceivedMessageIsStoredThenShown)
{
    struct Case {
        const char *name;
        int type;
        int pictures;
        const char *caller;
        const char *popup;
    } cases[] = {
        {"short", 1, 0, kPeer, "Sms(2,01011112222,0212345678,9000000501,2026-03-02 09:59:00,안녕하세요,9000000501)"},
        {"long without pictures", 2, 0, kPeer,
         "Sms(2,01011112222,0212345678,9000000502,2026-03-02 09:59:00,안녕하세요,9000000502)"},
        {"with a picture", 2, 1, kPeer,
         "Sms(21,01011112222,0212345678,9000000503,2026-03-02 09:59:00,안녕하세요,9000000503)"},
        {"withheld", 1, 0, "anonymous",
         "Sms(2,발신번호 표시 제한,0212345678,9000000504,2026-03-02 09:59:00,안녕하세요,9000000504)"},
    };
    // The popup texts in the table contain the message numbers, so the cases must stay in this
    // order: the first is 9000000501 and each one after it is one higher.
    int64_t id = 9000000501;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetWindows();
        m_ui = FakeServiceUi();
        HVDObject sms = SmsObject(id, "2026-03-02 09:59:00", c.caller, kLine, "안녕하세요");
        sms.SetNumber("Type", c.type);
        // Only a long message has its attachments scripted. With no pictures the list is empty,
        // and the popup must then be of kind 2 and not 21, so the kind follows the pictures and
        // not the message type.
        if (c.type == 2) {
            std::vector<HVDObject> pics;
            for (int i = 0; i < c.pictures; ++i) {
                HVDMmsData pic;
                pic.SetText("DBID", std::to_string(id)).SetNumber("Index", 1).SetText("Type", "image/png");
                pic.SetText("Name", "p.png").SetText("Path", "/tellane/mms/picture.png");
                pics.push_back(pic);
            }
            m_fake.Script(tellane_method::GetMmsData, TellaneValue::List(pics));
        }
        Receive(id, sms, c.caller);
        EXPECT_EQ(StoredSms(id).m_llSmsLogNo, id);
        EXPECT_EQ(m_win.journal, std::vector<std::string>{c.popup});
        EXPECT_EQ(Refreshes(TIMER_REFRESH_SMSLOG), 1);
        ++id;
    }
}

TEST_F(SmsEventsTest, ABlockedMessageIsKeptOnlyAmongTheBlocked)
{
    // The trailing 1 marks the message as blocked. It must go into the blocked table alone, with
    // no popup and no refresh of the message list.
    Receive(9000000601, SmsObject(9000000601, "2026-03-02 09:59:00", kPeer, kLine, "광고", 1));
    EXPECT_EQ(StoredSms(9000000601).m_llSmsLogNo, 0);
    EXPECT_EQ(CountRows("SmsBlockedLog"), 1);
    EXPECT_TRUE(m_win.journal.empty());
    EXPECT_EQ(Refreshes(TIMER_REFRESH_SMSLOG), 0);
}

TEST_F(SmsEventsTest, TheOpenConversationGetsItsPeersMessagesUnlessItSearches)
{
    struct Case {
        const char *name;
        SmsChatPeer chat;
        bool added;
    } cases[] = {
        {"same peer, any line", {"010-1111-2222", "", false}, true},
        {"same peer and line", {"010-1111-2222", kLine, false}, true},
        {"other line", {"010-1111-2222", "0299990000", false}, false},
        {"other peer", {"010-3333-4444", "", false}, false},
        {"searching", {"010-1111-2222", "", true}, false},
    };
    int64_t id = 9000000701;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetWindows();
        m_win.chat = c.chat;
        Receive(id, SmsObject(id, "2026-03-02 09:59:00", kPeer, kLine, "안녕하세요"));
        // Looks for this one line only, as the journal also holds the popup of the same message.
        const bool added = std::find(m_win.journal.begin(), m_win.journal.end(),
                                     "AddRecvMessage(" + std::to_string(id) + ")") != m_win.journal.end();
        EXPECT_EQ(added, c.added);
        ++id;
    }
}

TEST_F(SmsEventsTest, AFailedFetchReloadsTheReceivedMessagesAndStillShowsThePopup)
{
    // The answer is an object that is not a message, so this single message cannot be read from
    // it.
    m_fake.Script(tellane_method::GetSms, TellaneValue::Object(HVDObject()));
    FireAndPump<&ITellaneEvents::OnMMS>(std::string(kPeer), std::string(kLine), std::string("hi"),
                                        std::string("9000000801"), int16_t{1}, std::string(""), int16_t{2});
    EXPECT_FALSE(m_fake.CallsOf(tellane_method::GetSmsList).empty());
    // The popup is filled from the event alone: its number and its text hi, with no time. The
    // record passed along is empty, so the line ends in 0 and not in null.
    EXPECT_EQ(m_win.journal, std::vector<std::string>{"Sms(2,01011112222,0212345678,9000000801,,hi,0)"});
}

TEST_F(SmsEventsTest, DeliveryResultsSetTheStoredState)
{
    // Several results share a state: 200 and 1000 give 2200, 901 and 902 give 2901. 500 ends at
    // 2400, the state the message starts with, so that case shows no change.
    struct Case {
        const char *result;
        int state;
    } cases[] = {{"0", 2000},   {"200", 2200}, {"1000", 2200}, {"900", 2900},
                 {"901", 2901}, {"902", 2901}, {"500", 2400}};
    int64_t id = 9000000901;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.result);
        CSmsLogTbData sent;
        sent.m_strUserID = "demo01";
        sent.m_llSmsLogNo = id;
        sent.m_nSmsDirect = 1;
        sent.m_nSmsKind = 2;
        sent.m_strSmsTime = "2026-03-02 09:59:00";
        sent.m_strCallerPhone = kLine;
        sent.m_strCalleePhone = kPeer;
        sent.m_nSmsResult = 2400;
        ASSERT_EQ(Db().SmsLog_Add(sent), 0);
        ResetWindows();
        m_win.chat = SmsChatPeer{"010-1111-2222", "", false};
        // The event names the other party as the caller of a sent message.
        FireAndPump<&ITellaneEvents::OnMMS>(std::string(kPeer), std::string(kLine), std::string(), std::to_string(id),
                                            int16_t{1}, std::string(c.result), int16_t{1});
        EXPECT_EQ(StoredSms(id).m_nSmsResult, c.state);
        // The conversation gets the result as the service sent it, not the stored state: for 902
        // the journal says 902 while the row holds 2901.
        EXPECT_EQ(m_win.journal,
                  std::vector<std::string>{"RefreshMessageResult(" + std::to_string(id) + "," + c.result + ")"});
        ++id;
    }
    // The simulator's service names the user's own line as the caller, by
    // the number the peer sees, while a conversation opened from a received
    // message knows the line by its operator number: either way the
    // conversation with the other party on that line gets the result.
    struct Oriented {
        const char *name;
        SmsChatPeer chat;
        bool refreshed;
    } oriented[] = {
        {"same number", {"010-1111-2222", kLine, false}, true},
        {"the line's other number", {"010-1111-2222", kHvLine, false}, true},
        {"another line", {"010-1111-2222", "0299990000", false}, false},
        {"another peer", {"010-3333-4444", "", false}, false},
    };
    // These cases change nothing but the open conversation, so the event can stay the same. It
    // uses id - 1, the last message stored by the loop above, because id has already moved past
    // it.
    for (const Oriented &c : oriented) {
        SCOPED_TRACE(c.name);
        ResetWindows();
        m_win.chat = c.chat;
        FireAndPump<&ITellaneEvents::OnMMS>(std::string(kLine), std::string(kPeer), std::string(),
                                            std::to_string(id - 1), int16_t{1}, std::string("200"), int16_t{1});
        EXPECT_EQ(m_win.journal.size(), c.refreshed ? 1u : 0u);
    }
    // Neither a malformed result nor a message that is not stored is written.
    FireAndPump<&ITellaneEvents::OnMMS>(std::string(kPeer), std::string(kLine), std::string(), std::string("1"),
                                        int16_t{1}, std::string("2OO"), int16_t{1});
    // The result in the event above has two letters O in place of zeros, so it is not a number.
    EXPECT_NE(Log().find("Event_Tellane_SendMsg() WARN."), std::string::npos);
    EXPECT_EQ(SmsStateForSendResult(500, 2400), 2400);
}

TEST_F(SmsEventsTest, OtherModesDoNothing)
{
    // Modes 1 and 2 are the two that are handled, and these are the values on either side of them.
    // They must not even cause a request to the service.
    for (int16_t mode : {int16_t{0}, int16_t{3}}) {
        FireAndPump<&ITellaneEvents::OnMMS>(std::string(kPeer), std::string(kLine), std::string("x"),
                                            std::string("9000000999"), int16_t{1}, std::string("200"), mode);
    }
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_TRUE(m_win.journal.empty());
}

} // namespace
