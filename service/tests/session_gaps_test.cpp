// What the session could not read while the link was gone: the gaps each
// failed read leaves, what a Connect event that reports the link back reads
// again, and the first-login mark that waits for the loading to be whole.
#include "call_log_test_util.h"

#include "ServiceUiIds.h"
#include "OwedReceivedMessages.h"
#include "SessionGaps.h"

namespace {

TEST(SessionGaps, ReadsOpenAndCloseTheirGapsAndOwedMessagesKeepTheLargestCount)
{
    CSessionGaps gaps;
    EXPECT_TRUE(gaps.Empty());
    EXPECT_EQ(gaps.Describe(), "none");

    gaps.Note(SessionGap::Lines, false);
    gaps.Note(SessionGap::CallHistoryAll, false);
    gaps.Note(SessionGap::Rights, true);
    EXPECT_TRUE(gaps.Has(SessionGap::Lines));
    EXPECT_FALSE(gaps.Has(SessionGap::Rights));
    EXPECT_EQ(gaps.Describe(), "lines call-history(all)");
    gaps.Note(SessionGap::Lines, true);
    EXPECT_EQ(gaps.Describe(), "call-history(all)");

    gaps.OweMessages(2, 20);
    gaps.OweMessages(2, 5);
    gaps.OweMessages(6, 0); // nothing to fetch, nothing owed
    EXPECT_EQ(gaps.OwedMessages(), (std::map<int, int>{{2, 20}}));
    EXPECT_TRUE(gaps.Has(SessionGap::SentMessages));
    // A fetch of fewer than are owed leaves them owed.
    gaps.MessagesRead(2, 10);
    EXPECT_TRUE(gaps.Has(SessionGap::SentMessages));
    gaps.MessagesRead(2, 20);
    EXPECT_FALSE(gaps.Has(SessionGap::SentMessages));
    EXPECT_TRUE(gaps.OwedMessages().empty());

    gaps.OweCalls(2, 1);
    gaps.OweCalls(2, 3);
    EXPECT_EQ(gaps.OwedCalls(), (std::map<int, int>{{2, 3}}));
    EXPECT_EQ(gaps.Describe(), "call-history(all) made-calls");
    gaps.CallsRead(2, 1);
    EXPECT_TRUE(gaps.Has(SessionGap::MadeCalls));
    gaps.CallsRead(2, 3);
    EXPECT_FALSE(gaps.Has(SessionGap::MadeCalls));
    EXPECT_TRUE(gaps.OwedCalls().empty());

    gaps.OweMessages(3, 1);
    gaps.OweCalls(2, 1);
    gaps.Clear();
    EXPECT_TRUE(gaps.Empty());
    EXPECT_TRUE(gaps.OwedMessages().empty());
    EXPECT_TRUE(gaps.OwedCalls().empty());
}

class SessionReadAgainTest : public CallLogTest {
protected:
    SessionReadAgainTest()
    {
        m_ui.userId = "demo01";
        m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(0));
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
    }
    bool FirstLoginMarked()
    {
        std::string mark;
        return Db().SysConfig_Get("", "FIRST_LOGIN_MARK", "demo01", mark) == DBRET_OK && mark == "1";
    }
    // The loading's reads as the main window makes them, with the link gone.
    void LoadWithTheLinkGone()
    {
        for (const TellaneMethod &m : {tellane_method::GetUserPhoneList, tellane_method::GetAddressbookAuth,
                                       tellane_method::GetCallCount, tellane_method::GetSmsCount})
            m_fake.ScriptLinkDown(m);
        m_svc->BeginSessionLoading();
        EXPECT_EQ(m_svc->Reload_GetUserPhoneList(), -1);
        m_svc->Tellane_GetAddressbookAuth();
        m_svc->Gaps().Note(SessionGap::CallHistoryAll, CallLog().Download_CallLogAll(1));
        m_svc->Gaps().Note(SessionGap::SmsHistoryAll, CallLog().Download_SmsLogAll(1));
        FireAndPump<&ITellaneEvents::OnConnect>(0);
        m_svc->EndSessionLoading("demo01");
    }
};

TEST_F(SessionReadAgainTest, AFailedLoadingKeepsWhatItHadAndIsReadAgainWhenTheLinkIsBack)
{
    m_fake.SetDefault(tellane_method::GetAddressbookAuth, TellaneValue::Number(3));
    m_svc->Tellane_GetAddressbookAuth();
    ASSERT_EQ(m_svc->GetUserPhoneList().GetCount(), 1);

    LoadWithTheLinkGone();
    // The lines and rights known stay; the failure's code is not a right.
    EXPECT_EQ(m_svc->GetUserPhoneList().GetCount(), 1);
    EXPECT_EQ(m_svc->GetAddressbookAuth(), 3);
    EXPECT_EQ(m_svc->Gaps().Describe(), "lines rights call-history(all) sms-history(all)");
    EXPECT_FALSE(FirstLoginMarked()) << "the mark waits until everything was read";
    EXPECT_TRUE(m_svc->IsFirstLoginMarkDue());
    EXPECT_TRUE(m_ui.readAgain.empty());

    m_fake.SetDefault(tellane_method::GetUserPhoneList,
                      TellaneValue::List({MakeLine("0212345678", "07045671001"), MakeLine("01012345678", "0702")}));
    m_fake.SetDefault(tellane_method::GetAddressbookAuth, TellaneValue::Number(7));
    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(1));
    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(10, "2026-01-02 09:00:00", "01022220000", "0212345678", 3)}));
    m_fake.Script(tellane_method::GetSmsCount, TellaneValue::Number(1));
    m_fake.Script(tellane_method::GetSmsList,
                  TellaneValue::List({SmsObject(20, "2026-01-02 09:05:00", "01022220000", "0212345678", "안녕")}));
    FireAndPump<&ITellaneEvents::OnConnect>(1);

    EXPECT_EQ(m_svc->GetUserPhoneList().GetCount(), 2);
    EXPECT_EQ(m_svc->GetAddressbookAuth(), 7);
    EXPECT_EQ(CountRows("CallLog"), 1);
    EXPECT_EQ(CountRows("SmsLog"), 1);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(FirstLoginMarked());
    EXPECT_FALSE(m_svc->IsFirstLoginMarkDue());
    const unsigned expected = static_cast<unsigned>(SessionGap::Lines) | static_cast<unsigned>(SessionGap::Rights) |
                              static_cast<unsigned>(SessionGap::CallHistoryAll) |
                              static_cast<unsigned>(SessionGap::SmsHistoryAll);
    EXPECT_EQ(m_ui.readAgain, (std::vector<unsigned>{expected}));

    // Nothing is owed any more: a later link change reads nothing.
    m_fake.ClearCalls();
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_EQ(m_ui.readAgain.size(), 1u);
}

TEST_F(SessionReadAgainTest, WhatStillFailsStaysOwedForTheNextReturnOfTheLink)
{
    LoadWithTheLinkGone();
    // Back, but the history still cannot be read.
    m_fake.ScriptLinkDown(tellane_method::GetCallCount);
    m_fake.Script(tellane_method::GetSmsCount, TellaneValue::Number(0));
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_EQ(m_svc->Gaps().Describe(), "call-history(all)");
    EXPECT_FALSE(FirstLoginMarked());

    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(0));
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(FirstLoginMarked());
}

// A download whose answer the control could not use (longer than it takes,
// or not of an answer's form) is logged and left: read again at every
// return of the link, it would only fetch the same answer again.
TEST_F(SessionReadAgainTest, ADownloadWhoseAnswerCannotBeUsedIsNotFetchedAgainAtEveryReturnOfTheLink)
{
    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(30000));
    m_fake.ScriptFailure(tellane_method::GetCallList, kTellaneErrBadReply);
    m_fake.Script(tellane_method::GetSmsCount, TellaneValue::Number(30000));
    m_fake.ScriptFailure(tellane_method::GetSmsList, kTellaneErrBadReply);
    m_svc->BeginSessionLoading();
    m_svc->Gaps().Note(SessionGap::CallHistoryAll, CallLog().Download_CallLogAll(1));
    m_svc->Gaps().Note(SessionGap::SmsHistoryAll, CallLog().Download_SmsLogAll(1));
    m_svc->EndSessionLoading("demo01");
    EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
    EXPECT_NE(Log().find("CHalvickDlg::Download_SmsLogAll() 문자내역 조회 실패. nErrDetail=-1002"), std::string::npos);
    EXPECT_NE(Log().find("[WARN] CHalvickDlg::Download_SmsLogAll() 서버 응답을 쓸 수 없음. nErrDetail=-1002."),
              std::string::npos);

    m_fake.ClearCalls();
    for (int nReturn = 0; nReturn < 3; ++nReturn) {
        FireAndPump<&ITellaneEvents::OnConnect>(0);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
    }
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetCallList).empty());
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetSmsList).empty());
}

TEST_F(SessionReadAgainTest, ALinkBackDuringTheLoadingIsActedOnWhenItEnds)
{
    m_fake.ScriptLinkDown(tellane_method::GetCallCount);
    m_svc->BeginSessionLoading();
    m_svc->Gaps().Note(SessionGap::CallHistoryAll, CallLog().Download_CallLogAll(1));
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetCallCount).size() == 1u) << "nothing is read while loading";

    m_fake.Script(tellane_method::GetCallCount, TellaneValue::Number(0));
    m_svc->EndSessionLoading("demo01");
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetCallCount).size(), 2u);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_TRUE(FirstLoginMarked());
}

TEST_F(SessionReadAgainTest, ALogoutForgetsWhatWasOwed)
{
    LoadWithTheLinkGone();
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_FALSE(m_svc->IsFirstLoginMarkDue());
    m_fake.ClearCalls();
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_TRUE(m_fake.Calls().empty());
}

TEST_F(SessionReadAgainTest, SentMessagesWhoseFetchFailedAreFetchedWhenTheLinkIsBack)
{
    m_fake.ScriptLinkDown(tellane_method::GetSmsList);
    EXPECT_FALSE(CallLog().Download_SmsLog(2, 20));
    EXPECT_EQ(CountRows("SmsLog"), 0);
    EXPECT_EQ(m_svc->Gaps().OwedMessages(), (std::map<int, int>{{2, 20}}));
    FireAndPump<&ITellaneEvents::OnConnect>(0);

    m_fake.Script(tellane_method::GetSmsList,
                  TellaneValue::List({SmsObject(31, "2026-01-02 09:05:00", "0212345678", "01022220001", "공지"),
                                      SmsObject(32, "2026-01-02 09:05:00", "0212345678", "01022220002", "공지")}));
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    const auto fetches = m_fake.CallsOf(tellane_method::GetSmsList);
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(std::get<int16_t>(fetches[1].args[0]), 2);
    EXPECT_EQ(std::get<int32_t>(fetches[1].args[2]), 20);
    EXPECT_EQ(CountRows("SmsLog"), 2);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_EQ(m_ui.readAgain, (std::vector<unsigned>{static_cast<unsigned>(SessionGap::SentMessages)}));
}

TEST_F(SessionReadAgainTest, ACallWhoseFetchFailedIsFetchedWhenTheLinkIsBack)
{
    // The fetch of the call just made fails with the link.
    m_fake.ScriptLinkDown(tellane_method::GetCallList);
    EXPECT_FALSE(CallLog().Download_CallLog(2, 1));
    EXPECT_EQ(CountRows("CallLog"), 0);
    EXPECT_EQ(m_svc->Gaps().OwedCalls(), (std::map<int, int>{{2, 1}}));
    FireAndPump<&ITellaneEvents::OnConnect>(0);

    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(41, "2026-01-02 09:00:00", "0212345678", "01022220000", 2)}));
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    const auto fetches = m_fake.CallsOf(tellane_method::GetCallList);
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(std::get<int16_t>(fetches[1].args[0]), 2);
    EXPECT_EQ(std::get<int32_t>(fetches[1].args[2]), 1);
    EXPECT_EQ(CountRows("CallLog"), 1);
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_EQ(m_ui.readAgain, (std::vector<unsigned>{static_cast<unsigned>(SessionGap::MadeCalls)}));

    // A fetch that works owes nothing.
    m_fake.Script(tellane_method::GetCallList, TellaneValue::List({}));
    EXPECT_TRUE(CallLog().Download_CallLog(2, 1));
    EXPECT_TRUE(m_svc->Gaps().Empty());
}

// A received message whose popup showed while the service stopped
// answering: neither its fetch nor the reload of the received messages
// after it was answered. It is owed by its number, in this run and the next,
// and stored once the service answers again; a message the service says it
// does not hold is owed nothing.
TEST_F(SessionReadAgainTest, AReceivedMessageTheServiceDidNotAnswerIsStoredOnceItAnswersAgain)
{
    const auto receive = [&](int64_t no) {
        FireAndPump<&ITellaneEvents::OnMMS>(std::string("01022220000"), std::string("07045671001"),
                                            std::string("사진 보냅니다"), std::to_string(no), int16_t{2},
                                            std::string("1200"), int16_t{2});
    };
    const auto stored = [&](int64_t no) {
        CSmsLogTbData rec;
        Db().SmsLog_Get(no, rec);
        return rec.m_llSmsLogNo == no;
    };
    const auto owedRow = [&] {
        std::string row;
        Db().SysConfig_Get("demo01", "OWED_RECV_SMS", "NUMBERS", row);
        return row;
    };
    const unsigned received = static_cast<unsigned>(SessionGap::ReceivedMessages);

    // Answered: the service holds no such message.
    receive(60);
    EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
    EXPECT_EQ(owedRow(), "");

    struct Case {
        const char *label;
        int64_t no;
        // The program ended while the service was away.
        bool nextRun;
        // The service still holds it once it answers.
        bool held;
    };
    const Case cases[] = {
        {"back in the same run", 61, false, true},
        {"back in the next run", 62, true, true},
        {"gone from the service meanwhile", 63, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        m_ui.readAgain.clear();
        for (const TellaneMethod &m : {tellane_method::GetSms, tellane_method::GetSmsCount})
            m_fake.ScriptLinkDown(m);
        receive(c.no);
        EXPECT_FALSE(stored(c.no));
        EXPECT_EQ(m_svc->Gaps().Describe(), "received-messages");
        EXPECT_EQ(owedRow(), std::to_string(c.no));
        FireAndPump<&ITellaneEvents::OnConnect>(0);

        if (c.held) {
            HVDObject sms = SmsObject(c.no, "2026-01-02 09:05:00", "01022220000", "0212345678", "사진 보냅니다");
            sms.SetNumber("Type", 2);
            m_fake.Script(tellane_method::GetSms, TellaneValue::Object(sms));
        }
        if (c.nextRun) {
            Restart();
            m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(0));
            FireAndPump<&ITellaneEvents::OnLogin>(200);
            m_svc->BeginSessionLoading();
            m_svc->NoteHistoryHealDue();
            EXPECT_EQ(m_svc->Gaps().Describe(), "received-messages");
            m_svc->EndSessionLoading("demo01");
            ASSERT_FALSE(m_ui.timersSet.empty());
            EXPECT_EQ(m_ui.timersSet.back().first, TIMER_READ_AGAIN_HISTORIES);
            m_svc->ReadAgainHistoriesSinceAbruptEnd();
        } else {
            FireAndPump<&ITellaneEvents::OnConnect>(1);
        }
        EXPECT_EQ(stored(c.no), c.held);
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
        EXPECT_EQ(owedRow(), "");
        EXPECT_EQ(m_ui.readAgain, std::vector<unsigned>{received});
    }
    EXPECT_EQ(CountRows("SmsLog"), 2);
}

// The service answers the request for one owed message with something the
// control cannot use (an HTTP error): the other owed messages are read and
// stored all the same, and that one is asked for again at each of the next
// two logins, counted across restarts, then left with a warning.
TEST_F(SessionReadAgainTest, AnOwedMessageWhoseAnswerCannotBeUsedIsPassedByAndLeftAfterThreeLogins)
{
    const auto stored = [&](int64_t no) {
        CSmsLogTbData rec;
        Db().SmsLog_Get(no, rec);
        return rec.m_llSmsLogNo == no;
    };
    const auto owedRow = [&] {
        std::string row;
        Db().SysConfig_Get("demo01", "OWED_RECV_SMS", "NUMBERS", row);
        return row;
    };
    const auto asked = [&] {
        std::vector<std::string> numbers;
        for (const auto &call : m_fake.CallsOf(tellane_method::GetSms))
            numbers.push_back(std::get<std::string>(call.args[0]));
        return numbers;
    };
    const auto held = [](int64_t no) {
        return TellaneValue::Object(SmsObject(no, "2026-01-02 09:05:00", "01022220000", "0212345678", "안녕"));
    };
    for (const int64_t no : {71, 72, 73})
        ASSERT_TRUE(OweReceivedMessage(Db(), no));
    m_svc->Gaps().Note(SessionGap::ReceivedMessages, false);

    m_fake.ScriptFailure(tellane_method::GetSms, kTellaneErrRejected);
    m_fake.Script(tellane_method::GetSms, held(72));
    m_fake.Script(tellane_method::GetSms, held(73));
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_EQ(asked(), (std::vector<std::string>{"71", "72", "73"}));
    EXPECT_FALSE(stored(71));
    EXPECT_TRUE(stored(72));
    EXPECT_TRUE(stored(73));
    EXPECT_EQ(owedRow(), "71");
    EXPECT_TRUE(m_svc->Gaps().Empty()) << "the same answer would come in this session";

    // The link goes and comes again: not asked for again in this session.
    m_fake.ClearCalls();
    m_svc->Gaps().Note(SessionGap::ReceivedMessages, false);
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_TRUE(asked().empty());
    EXPECT_TRUE(m_svc->Gaps().Empty());

    struct Login {
        bool askedFor;
        const char *owedAfter;
        bool warnedLeft;
    };
    const Login logins[] = {{true, "71", false}, {true, "", true}, {false, "", true}};
    for (const Login &login : logins) {
        SCOPED_TRACE(&login - logins + 2);
        m_fake.ClearCalls();
        Restart();
        m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(0));
        m_fake.ScriptFailure(tellane_method::GetSms, kTellaneErrRejected);
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        m_svc->BeginSessionLoading();
        m_svc->NoteHistoryHealDue();
        m_svc->EndSessionLoading("demo01");
        m_svc->ReadAgainHistoriesSinceAbruptEnd();
        EXPECT_EQ(asked(), login.askedFor ? std::vector<std::string>{"71"} : std::vector<std::string>{});
        EXPECT_EQ(owedRow(), login.owedAfter);
        EXPECT_FALSE(stored(71));
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
        EXPECT_EQ(Log().find("3번의 로그인에서 서버 응답을 쓸 수 없어 받지 못한 문자로 둠. llSmsLogNo=71") !=
                      std::string::npos,
                  login.warnedLeft);
    }
}

// A new shared memo the service took just before the link went, whose
// change event went with the link: the memo is not in the local table, so
// the shared memos are read again once the link is back, and the request's
// entry goes with that read.
TEST_F(SessionReadAgainTest, ASharedMemoWhoseEventTheOutageTookIsReadWhenTheLinkIsBack)
{
    ASSERT_EQ(Db().CallLog_Add(StoredCall(51, "2026-01-02 09:00:00", "01022220051", "0212345678")), DBRET_OK);
    m_fake.Script(tellane_method::NewCallMemo, TellaneValue::Text("8051"));
    int64_t newNo = 0;
    int detail = 0;
    ASSERT_EQ(CallLog().Tellane_NewCallMemo(2, 51, "정전 전 메모", "", "", "내용", &newNo, &detail), 0);
    EXPECT_EQ(CountRows("CallMemo"), 0) << "stored when its event comes";
    FireAndPump<&ITellaneEvents::OnConnect>(0);

    m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(1));
    m_fake.Script(tellane_method::GetCallMemoList,
                  TellaneValue::List({MemoObject(8051, 51, "01022220051", "0212345678", "정전 전 메모")}));
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_EQ(CountRows("CallMemo"), 1);
    CCallLogTbData call;
    Db().CallLog_Get(51, call);
    EXPECT_EQ(call.m_llCallMemoNo, 8051);
    EXPECT_TRUE(CallLog().MemoSync().AddRequests().empty());
    EXPECT_TRUE(m_svc->Gaps().Empty());
    EXPECT_EQ(m_ui.readAgain, (std::vector<unsigned>{static_cast<unsigned>(SessionGap::CallMemos)}));

    // Another outage with nothing pending reads nothing.
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetCallMemoList).size(), 1u);
}

} // namespace
