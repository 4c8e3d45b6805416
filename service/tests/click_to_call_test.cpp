// Click-to-call: the request, the caller number sent, the last caller kept,
// the callee named from the local data and the announcement chosen.
#include "call_log_test_util.h"

#include "ServiceUiIds.h"

namespace {

// Stands in for the dialling views and only records: the announcements handed over, in order, and
// how often the pad and recipients were emptied. Tests reset both between passes when they count
// per case.
class FakeCtcViews : public ICtcViews {
public:
    void CtcAnnounce_SetInfo(const CtcAnnouncement &info) override { shown.push_back(info); }
    void ClearDialNumberAndRecipients() override { ++clears; }
    std::vector<CtcAnnouncement> shown;
    int clears = 0;
};

class ClickToCall : public CallLogTest {
protected:
    // Without registered views the service would have nowhere to report. The member views is
    // constructed before this body runs, so its address is already valid here.
    ClickToCall() { Ctc().SetViews(&views); }
    CClickToCallService &Ctc() { return m_svc->ClickToCall(); }
    // Reads the setting back from the data file rather than from the service, so a test sees what
    // was really stored. The result is empty while no call has stored a caller.
    std::string LastCaller()
    {
        std::string value;
        m_prog.db.SysConfig_Get("demo01", "PHONE", "CTC_LAST_CALLERPHONE", value);
        return value;
    }
    FakeCtcViews views;
};

TEST_F(ClickToCall, EqualNumbersSendNothing)
{
    // The comparison has to come before both the request and the storing of the caller: one box
    // appears, nothing is sent and the last caller stays empty.
    EXPECT_EQ(Ctc().CallStart("0212345678", "0212345678"), kCallStartSameNumber);
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::SendCTC).empty());
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "발신번호와 착신번호가 동일합니다.");
    EXPECT_EQ(LastCaller(), "");
}

TEST_F(ClickToCall, TheLinesOperatorNumberIsSentAsCaller)
{
    HVDUserPhoneData noOperator = MakeLine("0313334444", "");
    m_fake.SetDefault(tellane_method::GetUserPhoneList,
                      TellaneValue::List({noOperator, MakeLine("0212345678", "07045671001"),
                                          MakeLine("0313334444", "07045671003")}));
    // Changing the fake's answer does not alter the lines read at login; the service must read the
    // list again to see the three lines.
    m_svc->Reload_GetUserPhoneList();
    struct Case {
        const char *caller;
        const char *sent;
    };
    const Case cases[] = {
        {"0212345678", "07045671001"},
        // A line without an operator number is passed over for the next one.
        {"0313334444", "07045671003"},
        // An operator number, or no line's number at all, goes unchanged.
        {"07045671001", "07045671001"},
        {"0299990000", "0299990000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caller);
        m_fake.ClearCalls();
        EXPECT_EQ(Ctc().CallStart(c.caller, "01055556666"), kCallStartOk);
        const auto calls = m_fake.CallsOf(tellane_method::SendCTC);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<std::string>(calls[0].args[0]), c.sent);
        EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "01055556666");
        // What is kept is the number the user chose, not the one sent: 0212345678 is stored
        // although 07045671001 went out.
        EXPECT_EQ(LastCaller(), c.caller);
    }
}

TEST_F(ClickToCall, RefusalKeepsTheLastCallerAndThePad)
{
    m_fake.Script(tellane_method::SendCTC, TellaneValue::Number(500), 500);
    EXPECT_EQ(Ctc().CallStart("0212345678", "01055556666"), kCallStartRefused);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "전화걸기에 실패했습니다.\n전화걸기 요청 실패.\n\n에러번호 = -101 (500)");
    // The caller is stored even though the request fails, whereas the pad is emptied and the
    // announcement shown only after success.
    EXPECT_EQ(LastCaller(), "0212345678");
    EXPECT_EQ(views.clears, 0);
    EXPECT_TRUE(views.shown.empty());

    // An unreachable control is a refusal with its detail, never a crash.
    m_fake.ScriptLinkDown(tellane_method::SendCTC);
    EXPECT_EQ(Ctc().CallStart("0212345678", "01055556666"), kCallStartRefused);
    EXPECT_EQ(views.clears, 0);
}

TEST_F(ClickToCall, TheCalleeIsNamedFromTheBookThenTheHistory)
{
    // Three entries share one number. The personal book (1) wins over the shared one (2) despite
    // the shared entry's higher number 900, and within the personal book entry 11 wins over 10.
    AddAddress(2, 900, "공유", "0212340000");
    AddAddress(1, 10, "옛날", "", "0212340000");
    AddAddress(1, 11, "홍길동", "0212340000");
    CAddressTbData org;
    org.m_strUserID = "demo01";
    org.m_nAgType = 1;
    org.m_llArNo = 12;
    org.m_strArName = "직함만";
    // The fax number is the only one set, so this entry is found only if the search covers fax
    // numbers too.
    org.m_strFaxPhone = "0311112222";
    org.m_strTitle = "과장";
    ASSERT_EQ(m_prog.db.Address_Add(org), DBRET_OK);
    // No address entry has this number, so the name must come from the stored outgoing call, whose
    // callee is the other party.
    CCallLogTbData called = StoredCall(77, "2026-01-01 10:00:00", "0212345678", "01098765432", 2);
    called.m_strPeerName = "통화상대";
    ASSERT_EQ(m_prog.db.CallLog_Add(called), DBRET_OK);

    struct Case {
        const char *callee;
        const char *line;
        const char *org;
        const char *name;
    };
    const Case cases[] = {
        {"0212340000", "홍길동 (02-1234-0000)", "", "홍길동"},
        {"0311112222", "직함만 (031-111-2222)", "과장", "직함만"},
        {"01098765432", "통화상대 (010-9876-5432)", "", "통화상대"},
        {"01000001111", "010-0000-1111", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.callee);
        const CtcAnnouncement info = Ctc().MakeAnnouncement("0212345678", c.callee);
        EXPECT_EQ(info.strCalleeLine, c.line);
        EXPECT_EQ(info.strOrgLine, c.org);
        EXPECT_EQ(info.strCalleeName, c.name);
        EXPECT_EQ(info.strMent, "\"02-1234-5678\" 벨이 울리면 전화를 받아 주십시오.");
    }
}

TEST_F(ClickToCall, CompanyTeamAndTitleAreJoined)
{
    CAddressTbData e;
    e.m_strUserID = "demo01";
    e.m_nAgType = 1;
    e.m_llArNo = 5;
    e.m_strArName = "가나";
    e.m_strMobilePhone = "01012121212";
    e.m_strCompany = "가나상사";
    e.m_strTeam = "영업팀";
    ASSERT_EQ(m_prog.db.Address_Add(e), DBRET_OK);
    // The empty title is left out together with its separator, so no trailing slash remains.
    EXPECT_EQ(Ctc().MakeAnnouncement("0212345678", "01012121212").strOrgLine, "가나상사 / 영업팀");
}

TEST_F(ClickToCall, TheWindowTypeChoosesTheTimer)
{
    struct Case {
        int cidType;
        int timer; // 0: none
    };
    const Case cases[] = {{1, TIMER_CTC_ANNOUNCE_NATIVE}, {2, TIMER_CTC_ANNOUNCE_DLG}, {3, 0}, {0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cidType);
        m_ui.timersSet.clear();
        views.shown.clear();
        views.clears = 0;
        // The source refers to this pass's case, so it must be replaced before the next call is
        // started; the following pass does that first.
        Ctc().SetCidTypeSource([&c] { return c.cidType; });
        EXPECT_EQ(Ctc().CallStart("0212345678", "01055556666"), kCallStartOk);
        if (c.timer) {
            ASSERT_EQ(m_ui.timersSet.size(), 1u);
            EXPECT_EQ(m_ui.timersSet[0], std::make_pair(c.timer, kCtcAnnounceDelayMs));
            // The view already holds the announcement when CallStart returns; the timer has only
            // been set, not fired.
            ASSERT_EQ(views.shown.size(), 1u);
            EXPECT_EQ(views.shown[0].nCidType, c.cidType);
        } else {
            EXPECT_TRUE(m_ui.timersSet.empty());
            EXPECT_TRUE(views.shown.empty());
        }
        // The pad and the recipients are emptied whatever the window.
        EXPECT_EQ(views.clears, 1);
    }
}

} // namespace
