// A deletion an earlier run left half done: the numbers of its batch are in
// the data file, and the next login asks the service about each row still
// here. A row the service no longer holds goes, one it holds stays; a row
// about which the service does not answer waits for its return, and one
// whose answer cannot be used is asked again at the next two logins, then
// left as it is.
#include "call_log_test_util.h"

#include "deletes_under_way.h"

namespace {

class CutDeletesTest : public CallLogTest {
protected:
    CutDeletesTest()
    {
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
        m_fake.ClearCalls();
    }
    // A new run's login and loading, with nothing else to read.
    void LogInAgain()
    {
        Restart();
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        m_svc->BeginSessionLoading();
        m_svc->NoteHistoryHealDue();
        m_svc->EndSessionLoading("demo01");
        m_svc->ReadAgainHistoriesSinceAbruptEnd();
    }
    void StoreSms(int64_t id)
    {
        CSmsLogTbData m;
        m.m_llSmsLogNo = id;
        m.m_nSmsDirect = 2;
        m.m_nSmsKind = 3;
        m.m_strSmsTime = m.m_strReserveTime = "2026-01-02 09:00:00";
        m.m_strCallerPhone = "01022220000";
        m.m_strCalleePhone = "0212345678";
        m.m_strMessage = "문자";
        ASSERT_EQ(Db().SmsLog_Add(m), DBRET_OK);
    }
    bool CallStored(int64_t id)
    {
        CCallLogTbData c;
        Db().CallLog_Get(id, c);
        return c.m_llCallLogNo == id;
    }
    bool SmsStored(int64_t id)
    {
        CSmsLogTbData m;
        Db().SmsLog_Get(id, m);
        return m.m_llSmsLogNo == id;
    }
    std::vector<std::string> Asked(const TellaneMethod &method)
    {
        std::vector<std::string> numbers;
        for (const auto &call : m_fake.CallsOf(method))
            numbers.push_back(std::get<std::string>(call.args[0]));
        return numbers;
    }
};

TEST_F(CutDeletesTest, TheLoginDeletesWhatTheServiceNoLongerHoldsAndKeepsTheRest)
{
    for (int64_t id = 1; id <= 4; ++id)
        ASSERT_EQ(Db().CallLog_Add(StoredCall(id, "2026-01-02 09:00:00", "01022220000", "0212345678")), DBRET_OK);
    for (int64_t id = 11; id <= 13; ++id)
        StoreSms(id);
    // Call 5 and message 14 were deleted here before the run ended.
    ASSERT_TRUE(MarkDeletesUnderWay(Db(), DeletedHistory::Calls, {1, 2, 3, 4, 5}));
    ASSERT_TRUE(MarkDeletesUnderWay(Db(), DeletedHistory::Messages, {11, 12, 13, 14}));

    // 1 gone, 2 held, 3 an answer that cannot be used, 4 no answer: the
    // messages wait with the rest for the service's return.
    m_fake.Script(tellane_method::GetCall, TellaneValue());
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(2, "2026-01-02 09:00:00", "01022220000", "0212345678", 3)));
    m_fake.ScriptFailure(tellane_method::GetCall, kTellaneErrRejected);
    m_fake.ScriptLinkDown(tellane_method::GetCall);
    LogInAgain();
    EXPECT_EQ(Asked(tellane_method::GetCall), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(Asked(tellane_method::GetSms).empty());
    EXPECT_FALSE(CallStored(1));
    for (int64_t id : {2, 3, 4})
        EXPECT_TRUE(CallStored(id)) << id;
    EXPECT_EQ(DeletesUnderWay(Db(), DeletedHistory::Calls), (std::vector<int64_t>{3, 4, 5}));
    EXPECT_EQ(m_svc->Gaps().Describe(), "cut-deletes");

    // The service is back: 3 waits for the next login; 4 is held; 11 gone,
    // 12 held, 13 gone.
    m_fake.ClearCalls();
    m_fake.Script(tellane_method::GetCall,
                  TellaneValue::Object(CallObject(4, "2026-01-02 09:00:00", "01022220000", "0212345678", 3)));
    m_fake.Script(tellane_method::GetSms, TellaneValue());
    m_fake.Script(tellane_method::GetSms,
                  TellaneValue::Object(SmsObject(12, "2026-01-02 09:00:00", "01022220000", "0212345678", "문자")));
    m_fake.Script(tellane_method::GetSms, TellaneValue());
    m_ui.readAgain.clear();
    FireAndPump<&ITellaneEvents::OnConnect>(0);
    FireAndPump<&ITellaneEvents::OnConnect>(1);
    EXPECT_EQ(Asked(tellane_method::GetCall), std::vector<std::string>{"4"});
    EXPECT_EQ(Asked(tellane_method::GetSms), (std::vector<std::string>{"11", "12", "13"}));
    EXPECT_TRUE(CallStored(4));
    EXPECT_FALSE(SmsStored(11));
    EXPECT_TRUE(SmsStored(12));
    EXPECT_FALSE(SmsStored(13));
    EXPECT_EQ(DeletesUnderWay(Db(), DeletedHistory::Calls), std::vector<int64_t>{3});
    EXPECT_TRUE(DeletesUnderWay(Db(), DeletedHistory::Messages).empty());
    EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
    // The pages show what was read again.
    EXPECT_EQ(m_ui.readAgain, std::vector<unsigned>{static_cast<unsigned>(SessionGap::DeletesCutShort)});

    // The answer about call 3 cannot be used at the next two logins either:
    // it is then left as it is, and not asked for again.
    struct Login {
        bool askedFor;
        bool markedAfter;
    };
    const Login logins[] = {{true, true}, {true, false}, {false, false}};
    for (const Login &login : logins) {
        SCOPED_TRACE(&login - logins + 2);
        m_fake.ClearCalls();
        m_fake.ScriptFailure(tellane_method::GetCall, kTellaneErrRejected);
        LogInAgain();
        EXPECT_EQ(Asked(tellane_method::GetCall),
                  login.askedFor ? std::vector<std::string>{"3"} : std::vector<std::string>{});
        EXPECT_TRUE(CallStored(3));
        EXPECT_EQ(DeletesUnderWay(Db(), DeletedHistory::Calls).empty(), !login.markedAfter);
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
    }
    EXPECT_NE(Log().find("3번의 로그인에서 서버 응답을 쓸 수 없어 저장된 대로 둠. 통화=3"), std::string::npos);
}

} // namespace
