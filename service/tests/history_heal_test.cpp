// The calls and messages a run that did not end in order may have lost: the
// window read again (from the newest record stored, less an overlap), the
// paging of the service's lists, what is owed in the settings table, the
// reading through the session-gap road after the loading, and the stored
// calls the killed run did not see end.
#include "call_log_test_util.h"

#include "HistoryHeal.h"
#include "ServiceUiIds.h"

#include <algorithm>
#include <optional>

namespace {

// HistoryHealStart takes ten minutes off the newest stored time by calendar arithmetic, so the
// start can fall in an earlier day, month or year. It returns no start when the time cannot be
// read.
TEST(HistoryHeal, TheWindowStartsAnOverlapBeforeTheNewestStoredRecord)
{
    struct Case {
        const char *newest;
        std::optional<std::string> from;
    };
    // At five minutes past nine the start is 08:55:00; half a minute more than five past midnight
    // on New Year's Day goes back to 23:55:30 of the old year. The third case drops the fraction
    // of a second and lands on 28 February, as 2026 has no 29th. A date that does not exist, 30
    // February, counts as unreadable and is not rolled on into March.
    const Case cases[] = {
        {"2026-01-02 09:05:00", "2026-01-02 08:55:00"},
        {"2026-01-01 00:05:30", "2025-12-31 23:55:30"},
        {"2026-03-01 00:00:00.250", "2026-02-28 23:50:00"},
        // Nothing stored: the loading reads the whole history.
        {"", std::nullopt},
        {"어제", std::nullopt},
        {"2026-02-30 10:00:00", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HistoryHealStart(c.newest), c.from) << c.newest;
}

// The start itself is inside the window and one second earlier is outside. A time that cannot be
// compared counts as inside, so a doubtful record is looked at and not dropped.
TEST(HistoryHeal, RecordsBelongToTheWindowFromItsStartOn)
{
    struct Case {
        const char *time;
        bool inside;
    };
    // A date without a time of day is the telling case: compared as plain text, "2026-01-02" sorts
    // before "2026-01-02 08:55:00" and would fall outside, yet it has to count as inside.
    const Case cases[] = {
        {"2026-01-02 08:55:00", true},
        {"2026-01-02 08:54:59", false},
        {"2026-01-03 00:00:00", true},
        {"2025-12-31 23:59:59", false},
        // Storing a record of an unreadable time when it is missing is right.
        {"", true},
        {"2026-01-02", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InHistoryHealWindow(c.time, "2026-01-02 08:55:00"), c.inside) << c.time;
}

// Another page is asked for only while the last one came back full and no readable time in it lies
// before the start. Stopping too early would lose records; never stopping would page through the
// whole history.
TEST(HistoryHeal, PagingStopsAtTheListsEndOrOnceAPageReachesBeforeTheWindow)
{
    const std::string from = "2026-01-02 08:55:00";
    struct Case {
        std::vector<std::string> times;
        int asked;
        bool done;
    };
    // Two rows were asked for in each case, so a page of one row or none is short and ends the
    // paging whatever its times are. In the last case the blank time must not count as before the
    // start, or one unreadable record would cut the reading short.
    const Case cases[] = {
        {{"2026-01-02 09:10:00", "2026-01-02 09:00:00"}, 2, false},
        {{"2026-01-02 09:10:00", "2026-01-02 08:54:00"}, 2, true},
        // Not always in order: any record before the start ends it.
        {{"2026-01-02 08:00:00", "2026-01-02 09:00:00"}, 2, true},
        {{"2026-01-02 09:10:00"}, 2, true},
        {{}, 2, true},
        {{"", "2026-01-02 09:00:00"}, 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HistoryHealPagingDone(c.times, c.asked, from), c.done) << c.times.size();
}

// The return code alone does not settle what to do: -1 comes both with a service that knows no
// such call and with a request that failed. The failure detail tells them apart, 0 meaning that
// the service did answer.
TEST(HistoryHeal, AnUnendedCallTakesOnlyTheServicesRecordOfItAndWaitsForAnAnswer)
{
    struct Case {
        const char *what;
        int nRet;
        int64_t llAnsweredNo;
        int nFailDetail;
        UnendedCallHeal heal;
    };
    // The call asked for is number 5. Store needs both a return of 0 and that same number in the
    // answer, so a record of call 6 is never written over call 5. Leave settles the call as
    // stored, Retry keeps it for when an answer can come, and Unusable marks an answer that came
    // but is of no use.
    const Case cases[] = {
        {"the call", 0, 5, 0, UnendedCallHeal::Store},
        {"another call", 0, 6, 0, UnendedCallHeal::Leave},
        {"no such call", -1, 0, 0, UnendedCallHeal::Leave},
        {"an object of another kind", -2, 0, 0, UnendedCallHeal::Leave},
        {"no answer", -1, 0, kTellaneErrLinkDown, UnendedCallHeal::Retry},
        {"an answer that cannot be read", -1, 0, kTellaneErrBadReply, UnendedCallHeal::Unusable},
        {"a refused request (an HTTP error)", -1, 0, kTellaneErrRejected, UnendedCallHeal::Unusable},
        {"not logged in", -1, 0, 2000, UnendedCallHeal::Retry},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HealOfUnendedCall(5, c.nRet, c.llAnsweredNo, c.nFailDetail), c.heal) << c.what;
}

// Plays a login after an abrupt end in steps a test can order freely: rows are stored directly in
// the database, OweHistoryHeal records the debt, Load notes it as session gaps, and
// ReadAgainHistoriesSinceAbruptEnd pays it from answers scripted in the fake control. Answers must
// be scripted before the reading starts, as it runs to its end within that call.
class HistoryHealTest : public CallLogTest {
protected:
    HistoryHealTest()
    {
        m_ui.userId = "demo01";
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
        // The login and connect events may have made requests of their own. They are forgotten
        // here, so that what CallsOf returns later comes from the test's own steps.
        m_fake.ClearCalls();
    }
    // Writes through the data layer, as a message an earlier run had received. A failed ASSERT
    // leaves only this helper, and the test that called it goes on.
    void StoreMessage(int64_t id, const std::string &time, const std::string &text)
    {
        CSmsLogTbData m;
        m.m_llSmsLogNo = id;
        m.m_nSmsDirect = 2;
        m.m_strSmsTime = time;
        m.m_strCallerPhone = "01022220000";
        m.m_strCalleePhone = "0212345678";
        m.m_nSmsType = 1;
        m.m_strMessage = text;
        m.m_nSmsKind = 3;
        ASSERT_EQ(Db().SmsLog_Add(m), DBRET_OK);
    }
    void StoreCall(int64_t id, const std::string &time)
    {
        ASSERT_EQ(Db().CallLog_Add(StoredCall(id, time, "01022220000", "0212345678")), DBRET_OK);
    }
    // The mark follows the session's gaps and not the debt in the settings table: it is missing
    // while a gap is open, and it is set once the gaps are closed, even if one call is still owed
    // to the next login.
    bool FirstLoginMarked()
    {
        std::string mark;
        return Db().SysConfig_Get("", "FIRST_LOGIN_MARK", "demo01", mark) == DBRET_OK && mark == "1";
    }
    // Shows only that the timer was asked for. No timer fires in these tests; they call
    // ReadAgainHistoriesSinceAbruptEnd themselves in its place.
    bool HealTimerSet() const
    {
        return std::any_of(m_ui.timersSet.begin(), m_ui.timersSet.end(),
                           [](const auto &t) { return t.first == TIMER_READ_AGAIN_HISTORIES; });
    }
    // The loading as the main window runs it, with nothing else to read.
    void Load()
    {
        // The debt is noted between the beginning and the end of the loading, so that the end
        // already sees the gap: it then sets the timer and holds back the first-login mark. The
        // windows are fixed by this point too, before a later event can store a newer record.
        m_svc->BeginSessionLoading();
        m_svc->NoteHistoryHealDue();
        m_svc->EndSessionLoading("demo01");
    }
    // The call is taken by value, so the result is set on a copy and the caller's record stays as
    // it was. The result decides whether a stored call counts as unended.
    void StoreCallWithResult(CCallLogTbData call, int result)
    {
        call.m_nCallResult = result;
        ASSERT_EQ(Db().CallLog_Add(call), DBRET_OK);
    }
    CCallLogTbData Stored(int64_t id)
    {
        // The return code is not looked at. A row that does not exist leaves the number at 0, so a
        // test for absence has to check the number.
        CCallLogTbData c;
        Db().CallLog_Get(id, c);
        return c;
    }
    // The window holds the newest stored call alone.
    void ScriptWindow()
    {
        // Call 10 is already stored and a page of one row is short, so the list takes a single
        // request and adds nothing. What then changes in the table comes from the requests for
        // single calls.
        m_fake.Script(tellane_method::GetCallList,
                      TellaneValue::List({CallObject(10, "2026-01-02 09:00:00", "01022220000", "0212345678", 3)}));
    }
    std::string StoredText(int64_t id)
    {
        CSmsLogTbData m;
        Db().SmsLog_Get(id, m);
        return m.m_strMessage;
    }
};

// Owing and fixing are two steps: the abrupt end only leaves the debt, and the next login works
// out the start from the newest record stored at that moment and writes it down.
TEST_F(HistoryHealTest, TheWindowIsFixedOnceFromWhatWasStoredBeforeTheLoading)
{
    StoreCall(10, "2026-01-02 09:00:00");
    StoreMessage(20, "2026-01-02 09:30:00", "안녕");
    OweHistoryHeal(Db(), "demo01");
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt) << "not fixed before the login";

    // Each history counts back from its own newest record: the call of 09:00 gives 08:50, the
    // message of 09:30 gives 09:20.
    const HistoryHealWindows first = FixHistoryHealWindows(Db());
    EXPECT_EQ(first.calls, "2026-01-02 08:50:00");
    EXPECT_EQ(first.messages, "2026-01-02 09:20:00");

    // What the loading stores (the absence list, new events) and another
    // abrupt end before the heal move nothing.
    StoreMessage(21, "2026-01-02 11:00:00", "부재중 받은 문자");
    OweHistoryHeal(Db(), "demo01");
    // Worked out afresh, the start for messages would now be 10:50, and whatever was lost between
    // 09:20 and then would never be read. The start already written down has to win.
    const HistoryHealWindows again = FixHistoryHealWindows(Db());
    EXPECT_EQ(again.calls, first.calls);
    EXPECT_EQ(again.messages, first.messages);
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Messages), first.messages);

    // Settling one history leaves the other owed. Once settled, fixing the windows again must not
    // bring the calls back, although a call is still stored.
    HistoryHealDone(Db(), HealHistory::Calls);
    EXPECT_EQ(FixHistoryHealWindows(Db()).calls, std::nullopt);
}

// Two conditions are needed for a window: the debt belongs to the user now logged in, and that
// history has a stored record to count back from.
TEST_F(HistoryHealTest, OnlyTheOwedUsersHistoriesWithSomethingStoredAreOwed)
{
    // Another user was the last to log in before the abrupt end.
    StoreCall(10, "2026-01-02 09:00:00");
    // The debt is another user's while demo01 is logged in, so the stored call alone gives no
    // window.
    OweHistoryHeal(Db(), "other01");
    EXPECT_EQ(FixHistoryHealWindows(Db()).calls, std::nullopt);

    // An empty history is read whole by the loading.
    OweHistoryHeal(Db(), "demo01");
    const HistoryHealWindows due = FixHistoryHealWindows(Db());
    EXPECT_EQ(due.calls, "2026-01-02 08:50:00");
    EXPECT_EQ(due.messages, std::nullopt);
    std::string row;
    // The missing window is also missing from the settings table: no row with a blank start is
    // left for a later login to find.
    EXPECT_EQ(Db().SysConfig_Get("demo01", "HISTORY_HEAL", "SMS_FROM", row), DBRET_NO_ROW);
}

// Stored records alone bring no second reading. Without OweHistoryHeal the loading finds no debt,
// sets no timer and marks the first login at once.
TEST_F(HistoryHealTest, ALoginAfterAnOrderlyEndReadsNothingAgain)
{
    StoreCall(10, "2026-01-02 09:00:00");
    StoreMessage(20, "2026-01-02 09:00:00", "안녕");
    Load();
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_FALSE(HealTimerSet());
    EXPECT_TRUE(FirstLoginMarked());
}

TEST_F(HistoryHealTest, AfterTheLoadingTheWindowIsReadAgainAndOnlyWhatIsMissingIsStored)
{
    StoreCall(10, "2026-01-02 09:00:00");
    StoreMessage(20, "2026-01-02 09:00:00", "이미 받은 문자");
    OweHistoryHeal(Db(), "demo01");
    Load();
    EXPECT_EQ(m_svc->Gaps().Describe(), "calls-since-abrupt-end messages-since-abrupt-end");
    EXPECT_TRUE(HealTimerSet()) << "read once the window shows, not inside the loading";
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetCallList).empty());
    EXPECT_FALSE(FirstLoginMarked());

    // A full page of calls inside the window, then one that reaches before it.
    std::vector<HVDObject> page;
    // Every row is at 09:30, after the start of 08:50, and the page is full. Neither reason to
    // stop applies, so a second page has to be asked for.
    for (int i = 0; i < kHistoryHealPageRows; ++i)
        page.push_back(CallObject(1000 + i, "2026-01-02 09:30:00", "01033330000", "0212345678", 3));
    m_fake.Script(tellane_method::GetCallList, TellaneValue::List(page));
    // One row of each sort: 11 is inside the window and missing, so it is stored; 10 is inside but
    // already there; 9, at 08:40, is before 08:50, so it is not stored and it ends the paging.
    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(11, "2026-01-02 09:00:00", "01033330000", "0212345678", 3),
                                      CallObject(10, "2026-01-02 09:00:00", "01022220000", "0212345678", 3),
                                      CallObject(9, "2026-01-02 08:40:00", "01033330000", "0212345678", 3)}));
    // Message 20 comes back with a different text on purpose, to show that a record already stored
    // is not overwritten.
    m_fake.Script(tellane_method::GetSmsList,
                  TellaneValue::List({SmsObject(21, "2026-01-02 09:00:01", "01022220000", "0212345678", "새 문자"),
                                      SmsObject(20, "2026-01-02 09:00:00", "01022220000", "0212345678", "바뀐 글")}));
    m_svc->ReadAgainHistoriesSinceAbruptEnd();

    const auto callPages = m_fake.CallsOf(tellane_method::GetCallList);
    ASSERT_EQ(callPages.size(), 2u);
    for (std::size_t i = 0; i < callPages.size(); ++i) {
        EXPECT_EQ(std::get<int16_t>(callPages[i].args[0]), 1) << "every kind";
        // The offset moves on by whole pages: 0 for the first request, kHistoryHealPageRows for
        // the second.
        EXPECT_EQ(std::get<int32_t>(callPages[i].args[1]), static_cast<int32_t>(i) * kHistoryHealPageRows);
        EXPECT_EQ(std::get<int32_t>(callPages[i].args[2]), kHistoryHealPageRows);
    }
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetSmsList).size(), 1u) << "a short page is the list's end";
    // Call 10 from before, the full first page, and call 11 from the second.
    EXPECT_EQ(CountRows("CallLog"), 1 + kHistoryHealPageRows + 1);
    CCallLogTbData before;
    Db().CallLog_Get(9, before);
    EXPECT_EQ(before.m_llCallLogNo, 0) << "older than the window";
    EXPECT_EQ(CountRows("SmsLog"), 2);
    EXPECT_EQ(StoredText(20), "이미 받은 문자") << "a stored record keeps what it has";
    EXPECT_EQ(StoredText(21), "새 문자");

    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(FirstLoginMarked());
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt);
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Messages), std::nullopt);
    // Both histories are reported to the window in one notice with their bits joined, not in one
    // notice each.
    EXPECT_EQ(m_ui.readAgain, (std::vector<unsigned>{static_cast<unsigned>(SessionGap::CallsSinceAbruptEnd) |
                                                     static_cast<unsigned>(SessionGap::MessagesSinceAbruptEnd)}));

    // Healed: the next login reads nothing again.
    m_fake.ClearCalls();
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    Load();
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetSmsList).empty());
}

// The debt lives in two places: the session's gap, which a returning link reads again, and the
// settings table, which outlives the session. A failed reading must leave both in place.
TEST_F(HistoryHealTest, AReadThatFailsStaysOwedForTheLinkAndForTheNextLogin)
{
    StoreMessage(20, "2026-01-02 09:00:00", "이미 받은 문자");
    OweHistoryHeal(Db(), "demo01");
    Load();
    m_fake.ScriptLinkDown(tellane_method::GetSmsList);
    // The request fails on the dead link, so nothing is stored, the gap stays open and the first
    // login stays unmarked.
    m_svc->ReadAgainHistoriesSinceAbruptEnd();
    EXPECT_EQ(m_svc->Gaps().Describe(), "messages-since-abrupt-end");
    EXPECT_EQ(CountRows("SmsLog"), 1);
    EXPECT_FALSE(FirstLoginMarked());

    // The program ends (or logs out) before the link is back; the next
    // login reads the same window, whatever it stored meanwhile.
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    StoreMessage(30, "2026-01-02 12:00:00", "부재중 받은 문자");
    Load();
    EXPECT_EQ(m_svc->Gaps().Describe(), "messages-since-abrupt-end");
    // Ten minutes before message 20, as fixed at the first login. Counted from message 30 it would
    // be 11:50, and the lost message of 09:00:05 would be out of reach.
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Messages), "2026-01-02 08:50:00");

    // A Connect event that reports the link back reads it too.
    m_fake.Script(tellane_method::GetSmsList,
                  TellaneValue::List({SmsObject(30, "2026-01-02 12:00:00", "01022220000", "0212345678", "부재중"),
                                      SmsObject(21, "2026-01-02 09:00:05", "01022220000", "0212345678", "놓친 문자")}));
    // The link goes down and comes up again. The second event alone starts the reading, with no
    // timer and no direct call.
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    // Messages 20, 30 and the recovered 21. The service sent 30 as well, but it was already stored
    // and is not added twice.
    EXPECT_EQ(CountRows("SmsLog"), 3);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(FirstLoginMarked());
}

// Calls without an end are found by their stored result and not by the window, and each is asked
// for by its number. Here they rang a day or more before the newest call.
TEST_F(HistoryHealTest, StoredCallsLeftUnendedTakeTheServicesRecordHoweverLongAgoTheyRang)
{
    StoreCall(10, "2026-01-02 09:00:00");
    // Rang a day before the window, recorded, with a memo linked here.
    CCallLogTbData ringing = StoredCall(5, "2026-01-01 08:00:00", "01055550001", "0212345678");
    ringing.m_strCallIdForRecord = "sim-5";
    ringing.m_nRecordFlag = 1;
    ringing.m_nRecordUsed = 1;
    ringing.m_bIsRecordFile = 1;
    ringing.m_nAiRecord = 1;
    ringing.m_llCallMemoNo = 500001;
    StoreCallWithResult(ringing, 201);
    // A dialled call answered, a call the line may not end by force, and a
    // call whose recording's number came.
    StoreCallWithResult(StoredCall(6, "2026-01-01 07:00:00", "0212345678", "01066660001", 2), 0);
    StoreCallWithResult(StoredCall(7, "2026-01-01 06:00:00", "01077770001", "0212345678"), 206);
    StoreCallWithResult(StoredCall(8, "2026-01-01 05:00:00", "01088880001", "0212345678"), 120);
    // Ended calls and a recording's placeholder are not asked for.
    StoreCallWithResult(StoredCall(9, "2025-12-31 10:00:00", "01099990001", "0212345678", 4), 202);
    // No row has number 11, so this makes a bare placeholder for the recording. Its result is -1,
    // which must not be taken for a call that is still going on.
    ASSERT_EQ(Db().CallLog_Mod_RecordFile(11, 1), DBRET_OK);
    OweHistoryHeal(Db(), "demo01");
    Load();

    ScriptWindow();
    // The answers are handed out in the order of the requests, so they are scripted for calls 5,
    // 6, 7 and 8. That order is newest first by time, not by number: here the times fall as the
    // numbers rise.
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(5, "2026-01-01 08:00:00", "01055550001", "0212345678", 3, 200)));
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(6, "2026-01-01 07:00:00", "0212345678", "01066660001", 2, 291)));
    // An empty value without a failure: the service answered, and has no such call. Call 7 keeps
    // its 206 and is settled all the same.
    m_fake.Script(tellane_method::GetCall, TellaneValue());
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(8, "2026-01-01 05:00:00", "01088880001", "0212345678", 3, 200)));
    m_svc->ReadAgainHistoriesSinceAbruptEnd();

    std::vector<std::string> asked;
    for (const auto &call : m_fake.CallsOf(tellane_method::GetCall))
        asked.push_back(std::get<std::string>(call.args[0]));
    EXPECT_EQ(asked, (std::vector<std::string>{"5", "6", "7", "8"}));

    // The service's record supplies the result, while what this machine added, the recording
    // columns and the memo's number, has to survive. Writing the whole answer over the row would
    // lose them.
    const CCallLogTbData healed = Stored(5);
    EXPECT_EQ(healed.m_nCallResult, 200);
    EXPECT_EQ(healed.m_strCallTime, "2026-01-01 08:00:00");
    EXPECT_EQ(healed.m_nCallKind, 3);
    EXPECT_EQ(healed.m_strCallIdForRecord, "sim-5") << "the recording columns stay";
    EXPECT_EQ(healed.m_nRecordFlag, 1);
    EXPECT_EQ(healed.m_nRecordUsed, 1);
    EXPECT_EQ(healed.m_bIsRecordFile, 1);
    EXPECT_EQ(healed.m_nAiRecord, 1) << "the service's 0 does not undo the transcript";
    EXPECT_EQ(healed.m_llCallMemoNo, 500001);
    EXPECT_EQ(Stored(6).m_nCallResult, 291);
    EXPECT_EQ(Stored(7).m_nCallResult, 206) << "a call the service does not know is left as stored";
    EXPECT_EQ(Stored(8).m_nCallResult, 200);
    EXPECT_EQ(Stored(9).m_nCallResult, 202);
    EXPECT_EQ(Stored(11).m_nCallResult, -1);
    EXPECT_NE(Log().find("서비스에 없는 통화라 저장된 대로 둠. llCallLogNo=7"), std::string::npos);

    // Calls 5, 6 and 8 were stored and 7 was left, so nothing waits any more and the debt is
    // cleared.
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt);
}

TEST_F(HistoryHealTest, AnUnendedCallThatGotNoAnswerStaysOwedForTheNextLogin)
{
    StoreCall(10, "2026-01-02 09:00:00");
    StoreCallWithResult(StoredCall(5, "2026-01-01 08:00:00", "01055550001", "0212345678"), 201);
    StoreCallWithResult(StoredCall(4, "2026-01-01 07:00:00", "01044440001", "0212345678"), 201);
    OweHistoryHeal(Db(), "demo01");
    Load();
    ScriptWindow();
    // The first request, for call 5, gets no answer. Asking for call 4 over the same dead link
    // would be pointless, so the reading stops there and the calls stay owed as a whole.
    m_fake.ScriptLinkDown(tellane_method::GetCall);
    m_svc->ReadAgainHistoriesSinceAbruptEnd();
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetCall).size(), 1u) << "the link is gone: the rest wait too";
    EXPECT_EQ(Stored(5).m_nCallResult, 201);
    EXPECT_EQ(m_svc->Gaps().Describe(), "calls-since-abrupt-end");

    // Another abrupt end before the link came back: the next login heals it.
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    FireAndPump<&ITellaneEvents::OnLogin>(200);
    OweHistoryHeal(Db(), "demo01");
    Load();
    // Still ten minutes before call 10: neither the second abrupt end nor the new login moved the
    // start.
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), "2026-01-02 08:50:00");
    ScriptWindow();
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(5, "2026-01-01 08:00:00", "01055550001", "0212345678", 3, 200)));
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(4, "2026-01-01 07:00:00", "01044440001", "0212345678", 4, 202)));
    m_svc->ReadAgainHistoriesSinceAbruptEnd();
    EXPECT_EQ(Stored(5).m_nCallResult, 200);
    EXPECT_EQ(Stored(4).m_nCallResult, 202);
    EXPECT_EQ(Stored(4).m_nCallKind, 4);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt);
}

// The service answers the request for the newest unended call with
// something the control cannot use (an HTTP error): the older ones are read
// and stored all the same, and that one is asked for again at each of the
// next two logins, counted across restarts, then left with a warning and not
// asked for again.
TEST_F(HistoryHealTest, AnUnendedCallWhoseAnswerCannotBeUsedIsPassedByAndLeftAfterThreeLogins)
{
    StoreCall(10, "2026-01-02 09:00:00");
    StoreCallWithResult(StoredCall(5, "2026-01-01 08:00:00", "01055550001", "0212345678"), 201);
    StoreCallWithResult(StoredCall(4, "2026-01-01 07:00:00", "01044440001", "0212345678"), 201);
    StoreCallWithResult(StoredCall(3, "2026-01-01 06:00:00", "01033330001", "0212345678"), 201);
    // Lists the numbers asked for since the requests were last cleared, in order. Each login below
    // clears them first, so that it counts its own requests only.
    const auto asked = [&] {
        std::vector<std::string> numbers;
        for (const auto &call : m_fake.CallsOf(tellane_method::GetCall))
            numbers.push_back(std::get<std::string>(call.args[0]));
        return numbers;
    };
    OweHistoryHeal(Db(), "demo01");
    Load();
    ScriptWindow();
    // Unlike a dead link, a refusal concerns this one call: the reading goes on to 4 and 3, whose
    // answers are scripted next.
    m_fake.ScriptFailure(tellane_method::GetCall, kTellaneErrRejected);
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(4, "2026-01-01 07:00:00", "01044440001", "0212345678", 3, 200)));
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(3, "2026-01-01 06:00:00", "01033330001", "0212345678", 4, 202)));
    m_svc->ReadAgainHistoriesSinceAbruptEnd();
    EXPECT_EQ(asked(), (std::vector<std::string>{"5", "4", "3"}));
    EXPECT_EQ(Stored(5).m_nCallResult, 201);
    EXPECT_EQ(Stored(4).m_nCallResult, 200);
    EXPECT_EQ(Stored(3).m_nCallResult, 202);
    // The gap closes although call 5 is still owed. An open gap would have it asked for again in
    // this session, so the debt is kept in the settings table alone.
    EXPECT_TRUE(m_svc->Gaps().Empty()) << "the same answer would come in this session";
    EXPECT_TRUE(FirstLoginMarked());
    EXPECT_NE(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt) << "owed to the next login";
    EXPECT_NE(Log().find("서버 응답을 쓸 수 없음. 다음 로그인에 다시 읽음. llCallLogNo=5"), std::string::npos);

    struct Login {
        bool askedFor;
        bool owedAfter;
        bool warnedLeft;
    };
    // These are the second, third and fourth logins. The second asks and still owes; the third
    // asks for the last time, warns and drops the debt; the fourth asks for nothing. The warning
    // still shows at the fourth because the log keeps the line the third wrote.
    const Login logins[] = {{true, true, false}, {true, false, true}, {false, false, true}};
    for (const Login &login : logins) {
        // The first login ran above the loop, so index 0 is traced as login 2.
        SCOPED_TRACE(&login - logins + 2);
        m_fake.ClearCalls();
        // A restart between logins shows that the count of failed answers is kept in the database;
        // a count in memory would begin again, and the call would be asked for at every login.
        Restart();
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        Load();
        ScriptWindow();
        m_fake.ScriptFailure(tellane_method::GetCall, kTellaneErrRejected);
        m_svc->ReadAgainHistoriesSinceAbruptEnd();
        EXPECT_EQ(asked(), login.askedFor ? std::vector<std::string>{"5"} : std::vector<std::string>{});
        EXPECT_EQ(Stored(5).m_nCallResult, 201);
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
        EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls).has_value(), login.owedAfter);
        EXPECT_EQ(Log().find("3번의 로그인에서 서버 응답을 쓸 수 없어 저장된 대로 둠. llCallLogNo=5") != std::string::npos,
                  login.warnedLeft);
    }

    // Another abrupt end later: the call left is not asked for again.
    m_fake.ClearCalls();
    // A new debt covers the calls again, and call 5 still has its unended result of 201. That it
    // was given up has to be remembered beyond the debt in which it happened.
    OweHistoryHeal(Db(), "demo01");
    Load();
    ScriptWindow();
    m_svc->ReadAgainHistoriesSinceAbruptEnd();
    EXPECT_TRUE(asked().empty());
    // With the window read and call 5 passed over, the new debt is settled in a single login.
    EXPECT_EQ(OwedHistoryHealStart(Db(), HealHistory::Calls), std::nullopt);
}

} // namespace
