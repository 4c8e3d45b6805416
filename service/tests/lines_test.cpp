// The user's lines, the member number, the thank-you templates and the
// call-end announcements, as read from the control.
#include "service_test_util.h"

#include "HVDTypes.h"
#include "ServiceNumbers.h"

#include <optional>

namespace {

// Tests script the control's replies first and then let the service read them. A default reply
// stays for any number of reads, while a scripted one is used up by a single read.
class LinesTest : public ServiceTest {
protected:
    // Set as a default, so a second reload without new scripting gets the same lines again.
    void ScriptLines(std::vector<HVDObject> lines)
    {
        m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue::List(std::move(lines)));
    }
    // One pair serves one reload. A test that reloads twice has to call this before each of them.
    void ScriptEnv(const std::string &seqNo, const std::string &name)
    {
        // GetEnv answers in call order: SEQNO, then NAME.
        m_fake.Script(tellane_method::GetEnv, TellaneValue::Text(seqNo));
        m_fake.Script(tellane_method::GetEnv, TellaneValue::Text(name));
    }
    std::string Log() const { return m_prog.ReadLog(); }
};

// MakeLine() numbers the properties upwards from 100, so each field expects a value of its own and
// two fields read from each other's property would show.
TEST_F(LinesTest, EveryFieldOfALineObjectReachesItsRecord)
{
    HVDUserPhoneData line = MakeLine("0212345678", "07045671001", 100);
    // Set by hand because the description prints the state with its meaning, and the running
    // number would be no known state.
    line.SetNumber("nUserPhoneState", 2);
    ScriptLines({line});
    // The number is 4294967296 + 10001: cut to 32 bits it would come out as 10001.
    ScriptEnv("4294977297", "홍길동");
    EXPECT_EQ(m_svc->Reload_GetUserPhoneList(), 0);

    // An assertion and not an expectation, because front() on an empty list below would be
    // undefined.
    ASSERT_EQ(m_svc->GetUserPhoneList().GetCount(), 1);
    const CUserPhone_Info_Data &rec = *m_svc->GetUserPhoneList().m_listData.front();
    EXPECT_EQ(DescribeUserPhoneInfo(rec),
              "strUserPhone=0212345678, strHVPhone=07045671001, nPermitCtc=100, nPermitInterCtc=101, "
              "nPermitTollLineCtc=102, nPermitLocalCtc=103, nPermitMobileCtc=104, nPermitCid=105, "
              "nPermitSmsSend=106, nPermitSmsRecv=107, nIsMainCallerPhone=108, nUserPhoneState=2(무응답 착신전환), "
              "strForwardPhone=0311112222, nSmsCount_SendLimit=110, nSmsCount_Sent=111, "
              "nSmsCount_FreeRemained=112, nRecordSvcType=113, nRecordFlag=114, nRecordUsed=115, "
              "nRecordPermission=116, nAiRecord=117, nAiMemo=118, nForwardRecord=119, nCallTermEnable=120, "
              "nCallTermEnableInc=121, nCallTermEnableOut=122, nCallTermExecTime=123, nCallTermNotiTime=124, "
              "nCallTermMentTime=125");
    EXPECT_EQ(m_svc->GetMiSeqNo(), 4294977297LL);
    EXPECT_EQ(m_ui.statusTexts, std::vector<std::string>{"홍길동님  1 개 회선 사용중"});
    // The change is announced last, so whoever reacts to it finds the list and the status text
    // already up to date.
    EXPECT_EQ(m_ui.journal.back(), "UserPhoneList_Changed");
    EXPECT_EQ(Log().find("WARN"), std::string::npos);
}

// Tries a property that is missing, of the wrong type, or too large, and expects the record to
// keep its start value with a single warning that names the property.
TEST_F(LinesTest, AnUnusablePropertyKeepsTheStartValueWithAWarning)
{
    struct Case {
        const char *property;
        std::optional<HVDObject::Property> value; // nullopt: missing
        const char *expected;                     // in the record's description
    };
    // The start values differ: -1 for the recording permission and the state, 0 for a permission
    // to send, empty for the texts. 4294967296 is 2 to the 32nd and would become 0 if cut to an
    // int, so -1 proves that it was refused. The comma after an empty text shows that nothing
    // stands before it.
    const Case cases[] = {
        {"nRecordPermission", std::nullopt, "nRecordPermission=-1"},
        {"nRecordPermission", std::string("2"), "nRecordPermission=-1"},
        {"nRecordPermission", int64_t{4294967296}, "nRecordPermission=-1"},
        {"nPermitSmsSend", std::nullopt, "nPermitSmsSend=0"},
        {"nUserPhoneState", std::string("x"), "nUserPhoneState=-1(알 수 없음)"},
        {"strHVPhone", std::nullopt, "strHVPhone=,"},
        {"strUserPhone", int64_t{212345678}, "strUserPhone=,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.property);
        HVDUserPhoneData line = MakeLine("0212345678", "07045671001");
        HVDObject::Properties props = line.Props();
        // The line is rebuilt without the property under test, which is put back below if the case
        // has a value. Exactly one property thus differs from a good line.
        std::erase_if(props, [&](const auto &prop) { return prop.first == c.property; });
        HVDUserPhoneData edited;
        for (const auto &[name, value] : props) {
            if (const int64_t *n = std::get_if<int64_t>(&value))
                edited.SetNumber(name, *n);
            else
                edited.SetText(name, std::get<std::string>(value));
        }
        if (c.value) {
            if (const int64_t *n = std::get_if<int64_t>(&*c.value))
                edited.SetNumber(c.property, *n);
            else
                edited.SetText(c.property, std::get<std::string>(*c.value));
        }
        std::vector<std::string> warnings;
        const CUserPhone_Info_Data rec =
            ReadUserPhoneInfo(edited, [&](const std::string &w) { warnings.push_back(w); });
        EXPECT_NE(DescribeUserPhoneInfo(rec).find(c.expected), std::string::npos) << DescribeUserPhoneInfo(rec);
        // One and no more: the untouched properties must read without a warning. The size is
        // asserted because the next line takes the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.property), std::string::npos);
    }
}

// Elements of another type are dropped with a warning while the lines around them stay, and a
// reload starts from an empty list.
TEST_F(LinesTest, ElementsThatAreNotLinesAreLeftOutAndReloadsReplaceTheList)
{
    HVDValueData stray;
    stray.SetText("subject", "not a line");
    ScriptLines({MakeLine("0212345678", "0701"), stray, MakeLine("01012345678", "0702")});
    // The second round is the point: a list that was added to and not replaced would count 4.
    for (int reload = 0; reload < 2; ++reload) {
        // A name of (null) or an empty one is treated as no name, so the status text begins with
        // the count.
        ScriptEnv("12", "(null)");
        m_svc->Reload_GetUserPhoneList();
        EXPECT_EQ(m_svc->GetUserPhoneList().GetCount(), 2);
    }
    EXPECT_EQ(m_ui.statusTexts, (std::vector<std::string>{"2 개 회선 사용중", "2 개 회선 사용중"}));
    EXPECT_NE(Log().find("WARN. 회선 객체가 아니라서 제외함. type=HVDValueData"), std::string::npos);

    // No data: the list empties and the text counts none.
    m_fake.SetDefault(tellane_method::GetUserPhoneList, TellaneValue());
    ScriptEnv("12", "");
    m_svc->Reload_GetUserPhoneList();
    EXPECT_EQ(m_svc->GetUserPhoneList().GetCount(), 0);
    EXPECT_EQ(m_ui.statusTexts.back(), "0 개 회선 사용중");
    EXPECT_NE(Log().find("Tellane_GetUserPhoneList() EMPTY"), std::string::npos);
}

// Accepts digits up to the largest 64-bit value. One more than that, a space, a sign or trailing
// letters give 0 and a warning, so a 0 can be told from a number read well by the log.
TEST_F(LinesTest, MemberNumberIsRead64BitAndAnythingElseIsZeroWithAWarning)
{
    struct Case {
        std::string text;
        int64_t expected;
        bool warned;
    };
    const Case cases[] = {
        {"4294977297", 4294977297LL, false},
        {"9223372036854775807", 9223372036854775807LL, false},
        {"77", 77, false},
        {"9223372036854775808", 0, true},
        {"12ab", 0, true},
        {" 12", 0, true},
        {"-5", 0, true},
        {"(null)", 0, true},
        {"", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        m_fake.Script(tellane_method::GetEnv, TellaneValue::Text(c.text));
        // The log grows from case to case; only what was added after this point is searched, or a
        // warning from an earlier case would count for this one.
        const std::string before = Log();
        EXPECT_EQ(m_svc->Tellane_GetMiSeqNo(), c.expected);
        const std::string added = Log().substr(before.size());
        EXPECT_EQ(added.find("WARN") != std::string::npos, c.warned) << added;
    }
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetEnv).at(0).args,
              (std::vector<TellaneArg>{std::string("AUTH"), std::string("SEQNO")}));
}

// A bad text gives no value and not 0, which leaves it to the caller to choose what to do. A minus
// sign is accepted here, so refusing -5 as a member number is a check made on top of this one.
TEST(ServiceNumbers, DecimalTextsOnly)
{
    EXPECT_EQ(ParseDecimalInt64("5000000000"), 5000000000LL);
    EXPECT_EQ(ParseDecimalInt64("-9223372036854775808"), INT64_MIN);
    // A plus sign, a trailing space, hexadecimal and exponent forms are refused, as are 20 digits
    // that overflow and a sign without digits.
    for (const char *bad : {"", "+1", "1 ", "0x10", "1e3", "99999999999999999999", "-"})
        EXPECT_EQ(ParseDecimalInt64(bad), std::nullopt) << bad;
}

// Lines are found by the user's number or by the operator number, compared in full. A number that
// matches neither gives a null pointer.
TEST_F(LinesTest, ANumberThatIsNoneOfTheLinesFindsNoLine)
{
    EXPECT_EQ(m_svc->GetUserPhoneInfo("0212345678"), nullptr); // no lines yet

    HVDUserPhoneData noOperatorNumber = MakeLine("01012345678", "");
    // The first and third line share an operator number and the second has none, which sets up
    // both the tie and the empty search below.
    ScriptLines({MakeLine("0212345678", "07045671001"), noOperatorNumber, MakeLine("0313334444", "07045671001")});
    ScriptEnv("1", "");
    m_svc->Reload_GetUserPhoneList();
    const auto &lines = m_svc->GetUserPhoneList().m_listData;
    // Plain pointers into the service's list, good as long as no further reload replaces it.
    const CUserPhone_Info_Data *first = lines.front().get();
    const CUserPhone_Info_Data *second = std::next(lines.begin())->get();

    struct Case {
        std::string number;
        const CUserPhone_Info_Data *line;
    };
    // 021234567 is the first number without its last digit, so a match on the beginning would be
    // caught. The empty text must not find the second line through its empty operator number.
    const Case cases[] = {
        {"0212345678", first},   {"07045671001", first}, // the operator number; the first line holding it
        {"01012345678", second}, {"0313334444", lines.back().get()},
        {"0299999999", nullptr}, // not the last line
        {"", nullptr},           // not the line without an operator number
        {"021234567", nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(m_svc->GetUserPhoneInfo(c.number), c.line) << c.number;
}

TEST_F(LinesTest, PeerNumberAndRecordingMapsGoByTheRightNumber)
{
    // Lines a and b share an operator number but differ in permission and service, so the maps
    // below can hold the values of one of them at most.
    HVDUserPhoneData a = MakeLine("0212345678", "07045671001");
    a.SetNumber("nRecordPermission", 2).SetNumber("nRecordSvcType", 4000);
    HVDUserPhoneData b = MakeLine("01012345678", "07045671001");
    b.SetNumber("nRecordPermission", 0).SetNumber("nRecordSvcType", 0);
    HVDUserPhoneData c = MakeLine("0313334444", "07045671003");
    c.SetNumber("nRecordPermission", 1).SetNumber("nRecordSvcType", 2000);
    ScriptLines({a, b, c});
    ScriptEnv("1", "");
    m_svc->Reload_GetUserPhoneList();

    struct Case {
        std::string a, b, peer;
    };
    // Of two numbers the one that is not the user's line is the peer. When both are, as in
    // 0212345678 and 01012345678, the line that comes first in the list counts as the user's and
    // the other number is returned. When neither is, the result is empty.
    const Case cases[] = {
        {"0212345678", "01099998888", "01099998888"},
        {"01099998888", "0313334444", "01099998888"},
        {"0212345678", "01012345678", "01012345678"}, // both ours: the first line decides
        {"07045671001", "01099998888", ""},           // operator numbers do not count
        {"0299999999", "01099998888", ""},
    };
    for (const Case &k : cases)
        EXPECT_EQ(m_svc->GetPeerPhone(k.a, k.b), k.peer) << k.a << " " << k.b;

    // The keys are operator numbers, unlike the peer lookup above. Line b's 0 does not overwrite
    // the 2 that line a gave for their shared number.
    EXPECT_EQ(m_svc->GetUserPhoneMap_RecordPermission(),
              (std::map<std::string, int>{{"07045671001", 2}, {"07045671003", 1}}));
    EXPECT_EQ(m_svc->GetUserPhoneMap_RecordSvcType(),
              (std::map<std::string, int>{{"07045671001", 4000}, {"07045671003", 2000}}));
}

// A null pointer leaves the property out, while an empty text sets it to empty. The two are
// different inputs to the reader.
HVDValueData Template(const char *subject, const char *body)
{
    HVDValueData t;
    if (subject)
        t.SetText("subject", subject);
    if (body)
        t.SetText("body", body);
    return t;
}

TEST_F(LinesTest, TemplatesWithoutSubjectOrBodyAreLeftOut)
{
    HVDUserPhoneData notATemplate = MakeLine("0212345678", "0701");
    HVDValueData numericBody;
    numericBody.SetText("subject", "숫자").SetNumber("body", 7);
    // Two of the six are usable. The others have an empty body, no subject, another type, or a
    // number as body, and the usable ones must keep their order.
    m_fake.SetDefault(tellane_method::GetSmsThankList,
                      TellaneValue::List({Template("방문 감사", "감사합니다."), Template("빈 본문", ""),
                                          Template("통화 감사", "전화 주셔서 감사합니다."),
                                          Template(nullptr, "제목 없음"), notATemplate, numericBody}));
    // Loaded twice to show that the second list replaces the first and does not double it. An
    // index past the end gives a null pointer.
    for (int reload = 0; reload < 2; ++reload) {
        m_svc->Reload_GetSmsThankList();
        const CSmsThankTemplateDataList &list = m_svc->GetSmsThankTemplateList();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetAt(0)->m_strSubject, "방문 감사");
        EXPECT_EQ(list.GetAt(1)->m_strSubject, "통화 감사");
        EXPECT_EQ(list.GetAt(1)->m_strBody, "전화 주셔서 감사합니다.");
        EXPECT_EQ(list.GetAt(2), nullptr);
    }
    const std::string log = Log();
    EXPECT_NE(log.find("WARN. subject is missing"), std::string::npos);
    EXPECT_NE(log.find("WARN. body is not a text"), std::string::npos);
    EXPECT_NE(log.find("type=HVDUserPhoneData"), std::string::npos);

    m_fake.SetDefault(tellane_method::GetSmsThankList, TellaneValue());
    m_svc->Reload_GetSmsThankList();
    EXPECT_EQ(m_svc->GetSmsThankTemplateList().GetCount(), 0);
    EXPECT_NE(Log().find("Reload_GetSmsThankList() EMPTY"), std::string::npos);
}

// An announcement lacking its id or its text is dropped from both lists together, so that the same
// index in ids and texts belongs to the same announcement.
TEST_F(LinesTest, CallEndAnnouncementsStayParallelAndNoListIsMinusOne)
{
    HVDValueData noId;
    noId.SetText("id", "").SetText("text", "빈 아이디");
    HVDValueData first;
    first.SetText("id", "1").SetText("text", "곧 통화가 종료됩니다.");
    HVDValueData noText;
    noText.SetText("id", "3");
    HVDValueData second;
    second.SetText("id", "2").SetText("text", "감사합니다.");
    m_fake.Script(tellane_method::GetCallTerminateMent, TellaneValue::List({noId, first, noText, second}));
    // Filled beforehand to show that old contents are removed and not added to.
    std::vector<std::string> ids = {"stale"}, texts = {"stale"};
    EXPECT_EQ(m_svc->Tellane_GetCallTerminateMent("07045671001", ids, texts), 0);
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(texts, (std::vector<std::string>{"곧 통화가 종료됩니다.", "감사합니다."}));

    m_fake.Script(tellane_method::GetCallTerminateMent, TellaneValue(), 404);
    // Both lists still hold the two announcements of the call before, so finding them empty shows
    // that they are cleared on failure too. The -1 sets this apart from the 0 of a list that was
    // read.
    EXPECT_EQ(m_svc->Tellane_GetCallTerminateMent("0299999999", ids, texts), -1);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(texts.empty());
}

TEST_F(LinesTest, AddressbookBitsAreKept)
{
    // 5 is binary 101, two separate bits, so a value reduced to yes or no would come back as 1.
    // The getter afterwards returns what this read remembered.
    m_fake.Script(tellane_method::GetAddressbookAuth, TellaneValue::Number(5));
    EXPECT_EQ(m_svc->Tellane_GetAddressbookAuth(), 5);
    EXPECT_EQ(m_svc->GetAddressbookAuth(), 5);
}

} // namespace
