// Block lists, reserved messages, the last scheduled send's numbers and the
// attachments of multimedia messages against the scripted control.
#include "service_test_util.h"

#include "CBlockReserveService.h"
#include "CSmsRetrievalService.h"
#include "TellaneResult.h"

#include <functional>

namespace {

// A block list answer is a list of such objects, each with its number under one field.
HVDObject Number(const std::string &number)
{
    HVDValueData v;
    v.SetText("number", number);
    return v;
}

// Gives the service two lines, 0212345678 and 01012345678, read before the test body starts. The
// recorded calls are cleared afterwards, so the counts in the tests hold only the requests they
// cause.
class BlockReserveTest : public ServiceTest {
protected:
    BlockReserveTest()
    {
        m_prog.db.SetUserID("demo01");
        m_fake.Script(tellane_method::GetUserPhoneList, TellaneValue::List({MakeLine("0212345678", "07045671001"),
                                                                            MakeLine("01012345678", "07045671002")}));
        m_svc->Reload_GetUserPhoneList();
        m_fake.ClearCalls();
    }

    CBlockReserveService &Service() { return m_svc->BlockReserve(); }
};

TEST_F(BlockReserveTest, FourListsPerLineInOrderAndAnEmptyAnswerDoesNotStopTheRead)
{
    // First line: calls (1, 1) and mode-2 messages; its mode-1 message list
    // comes back empty. Second line: one call block.
    m_fake.Script(tellane_method::GetBlockList, TellaneValue::List({Number("01099998888"), Number("")}));
    // Answers are used up in request order. The two empty ones go to (2, 1) and (1, 2) of the
    // first line, the next list to its (2, 2), and the last to (1, 1) of the second line. The
    // remaining three requests have no scripted answer.
    m_fake.Script(tellane_method::GetBlockList, TellaneValue());
    m_fake.Script(tellane_method::GetBlockList, TellaneValue());
    m_fake.Script(tellane_method::GetBlockList, TellaneValue::List({Number("01077776666")}));
    m_fake.Script(tellane_method::GetBlockList, TellaneValue::List({Number("0311112222")}));

    CAddressBlockDataList list;
    EXPECT_EQ(Service().Tellane_GetBlockList(list), 0);

    const auto calls = m_fake.CallsOf(tellane_method::GetBlockList);
    // Four requests for each of the two lines. This stops the test on a mismatch, since the loop
    // below picks the expected line by position.
    ASSERT_EQ(calls.size(), 8u);
    const std::pair<int16_t, int16_t> order[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    // The remainder picks the pair and i < 4 picks the line: request 6 is (1, 2) of the second
    // line.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::get<int16_t>(calls[i].args[0]), order[i % 4].first);
        EXPECT_EQ(std::get<int16_t>(calls[i].args[1]), order[i % 4].second);
        EXPECT_EQ(std::get<std::string>(calls[i].args[2]), i < 4 ? "0212345678" : "01012345678");
    }
    ASSERT_EQ(list.GetCount(), 2);
    const CAddressBlockData &first = *list.m_listData.front();
    EXPECT_EQ(first.m_strName, "0212345678");
    // The answer also held an empty number, which is not expected in the set.
    EXPECT_EQ(first.m_setCallBlockPhone, (std::set<std::string>{"01099998888"}));
    EXPECT_TRUE(first.m_setSmsBlockPhone.empty()); // mode 2 is read but not kept
    const CAddressBlockData &second = *list.m_listData.back();
    EXPECT_EQ(second.m_setCallBlockPhone, (std::set<std::string>{"0311112222"}));
}

TEST_F(BlockReserveTest, AFailedRequestEndsTheReadKeepingTheLinesReadBefore)
{
    // The second line's first request does not get through.
    for (int i = 0; i < 4; ++i)
        m_fake.Script(tellane_method::GetBlockList, TellaneValue::List({Number("0101234000" + std::to_string(i))}));
    m_fake.ScriptLinkDown(tellane_method::GetBlockList);
    CAddressBlockDataList list;
    EXPECT_EQ(Service().Tellane_GetBlockList(list), -1);
    // Four requests for the first line and the failed one. The three left for the second line are
    // not sent, and that line gets no record in the list.
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetBlockList).size(), 5u);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_listData.front()->m_strName, "0212345678");
}

TEST_F(BlockReserveTest, RemovingABlockMapsTheControlsResult)
{
    struct Case {
        int32_t answer;
        int expected;
    };
    // 200 counts as success and becomes 0. An answer of 0 must not look like success, so it
    // becomes -1, and other codes come back as they are.
    for (const Case &c :
         {Case{200, 0}, Case{0, -1}, Case{4110, 4110}, Case{kTellaneErrLinkDown, kTellaneErrLinkDown}}) {
        SCOPED_TRACE(c.answer);
        // A broken link is scripted as a request without an answer, not as an answer that carries
        // the code.
        if (c.answer == kTellaneErrLinkDown)
            m_fake.ScriptLinkDown(tellane_method::DelBlockList);
        else
            m_fake.Script(tellane_method::DelBlockList, TellaneValue::Number(c.answer));
        EXPECT_EQ(Service().Tellane_DelBlockList(2, 1, "0212345678", "01099998888"), c.expected);
    }
}

TEST_F(BlockReserveTest, CancelSendsTheGroupOfAShortMessageAndTheNumberOfALongOne)
{
    struct Case {
        int type;
        const TellaneMethod &method;
        const char *sent;
    };
    // The call below gets both numbers whatever the type is. Type 1 must send the group
    // 7000000000001, types 2 and 3 the message's own 9000000000002.
    const Case cases[] = {{1, tellane_method::CancelReserveSMS, "7000000000001"},
                          {2, tellane_method::CancelReserveLMS, "9000000000002"},
                          {3, tellane_method::CancelReserveLMS, "9000000000002"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        m_fake.ClearCalls();
        // Starts at a value no case expects, so the 0 checked below shows that the call wrote it.
        int detail = -5;
        EXPECT_EQ(Service().Tellane_CancelReserveLms(c.type, "0212345678", 9000000000002LL, 7000000000001LL, &detail),
                  0);
        EXPECT_EQ(detail, 0);
        const auto calls = m_fake.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method.name);
        EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "0212345678");
        EXPECT_EQ(std::get<std::string>(calls[0].args[1]), c.sent);
    }
    // A refused cancel returns the general failure code and leaves the control's 404 in detail. No
    // box is expected, so telling the user is left to the caller, unlike the failed change in the
    // next test.
    m_fake.Script(tellane_method::CancelReserveLMS, TellaneValue::Number(404));
    int detail = 0;
    EXPECT_EQ(Service().Tellane_CancelReserveLms(2, "0212345678", 1, 2, &detail), kReserveRequestFailed);
    EXPECT_EQ(detail, 404);
    EXPECT_TRUE(m_ui.boxes.empty());
}

TEST_F(BlockReserveTest, AFailedChangeSaysSoWithTheResult)
{
    // The refusal shows in three places: the general code as the return value, 500 in detail, and
    // 500 again in the text of the box.
    m_fake.Script(tellane_method::EditReserveExSMS, TellaneValue::Number(500));
    int detail = 0;
    EXPECT_EQ(Service().Tellane_EditReserveSms("0212345678", 77, "hello", "2026-12-24 09:00:00", &detail),
              kReserveRequestFailed);
    EXPECT_EQ(detail, 500);
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "예약문자수정에 실패했습니다.\n\n에러번호 = 500");
    EXPECT_EQ(m_ui.boxes[0].caption, kProductTitle);
    // The message text stays out of the log.
    EXPECT_EQ(m_prog.ReadLog().find("hello"), std::string::npos);

    // The long message goes through its own request, which has no scripted answer here and
    // succeeds. Its number 78 is sent as text.
    EXPECT_EQ(Service().Tellane_EditReserveLms("0212345678", 78, "hi", "2026-12-24 09:00:00", &detail), 0);
    const auto calls = m_fake.CallsOf(tellane_method::EditReserveLMS);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[1]), "78");
}

TEST_F(BlockReserveTest, AReservedMessageIsReadFromItsFirstMember)
{
    HVDSmsData first;
    first.SetText("DBID", "9000000000005").SetText("Date", "2026-12-20 10:00:00").SetText("Reserve", "");
    first.SetText("Caller", "0212345678").SetText("Callee", "01011112222").SetNumber("Type", 2);
    first.SetText("Message", "first").SetNumber("Status", 2900).SetNumber("Kind", 6).SetText("Group", "0");
    // A copy of the first, so the two differ only in number and text, and taking the wrong member
    // shows in the checks below.
    HVDSmsData second(first);
    second.SetText("DBID", "9000000000006").SetText("Message", "second");
    m_fake.Script(tellane_method::GetReserveLMS, TellaneValue::List({first, second}));

    CSmsLogTbData rec;
    EXPECT_EQ(Service().Tellane_GetReserveLms(2, 9000000000005LL, &rec), 0);
    EXPECT_EQ(rec.m_llSmsLogNo, 9000000000005LL);
    EXPECT_EQ(rec.m_strMessage, "first");
    EXPECT_EQ(rec.m_nSmsDirect, 1);
    // The user comes from the id the fixture set on the database, as the answer holds none.
    EXPECT_EQ(rec.m_strUserID, "demo01");
    // The answer's Reserve is empty, and the time expected here is its Date.
    EXPECT_EQ(rec.m_strReserveTime, "2026-12-20 10:00:00");

    CSmsLogTbData untouched;
    untouched.m_strMessage = "mine";
    // Type 1 asks for a short message, for which nothing is scripted. The caller's record must
    // keep its text when there is no list to read from.
    EXPECT_EQ(Service().Tellane_GetReserveLms(1, 1, &untouched), -1); // no list
    EXPECT_EQ(untouched.m_strMessage, "mine");
    EXPECT_EQ(m_fake.CallsOf(tellane_method::GetReserveSMS).size(), 1u);
}

// After a reservation could not be read, the message look-up tells a
// message the service no longer has (answered, nothing) from a request that
// got no answer.
TEST_F(BlockReserveTest, TheMessageLookUpTellsAFailedRequestFromNoSuchMessage)
{
    HVDSmsData sent;
    sent.SetText("DBID", "9000000000007").SetText("Caller", "0212345678").SetText("Callee", "01011112222");
    sent.SetNumber("Kind", 2).SetNumber("Type", 1).SetNumber("Status", 2200);
    struct Case {
        const char *name;
        std::function<void()> script;
        int nError;
        int nSmsResult;
    };
    // The scripts capture the message by reference and run inside the loop just before their own
    // look-up, so no answer is left waiting for a later case. In the last one 500 is the result
    // that comes with an empty value.
    const Case cases[] = {
        {"sent", [&] { m_fake.Script(tellane_method::GetSms, TellaneValue::Object(sent)); }, 0, 2200},
        {"no such message", [&] { m_fake.Script(tellane_method::GetSms, TellaneValue()); }, 0, 0},
        {"link down", [&] { m_fake.ScriptLinkDown(tellane_method::GetSms); }, kTellaneErrLinkDown, 0},
        {"refused", [&] { m_fake.Script(tellane_method::GetSms, TellaneValue(), 500); }, 500, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        CSmsLogTbData rec;
        int nError = 12345;
        // Returns 0 in all four cases, even with the link down, so a caller has to look at nError.
        // It starts at 12345 to show that the 0 of the answered cases was written.
        EXPECT_EQ(m_svc->SmsRetrieval().Tellane_GetSms(9000000000007LL, rec, &nError), 0);
        EXPECT_EQ(nError, c.nError);
        EXPECT_EQ(rec.m_nSmsResult, c.nSmsResult);
    }
}

TEST_F(BlockReserveTest, NumbersOfTheLastSendAndAttachmentsAreAppended)
{
    HVDRecvPhoneData a;
    a.SetText("DBID", "11");
    HVDRecvPhoneData b;
    b.SetText("DBID", "12");
    m_fake.Script(tellane_method::GetRecvPhone, TellaneValue::List({a, b}));
    // Holds one number beforehand, which must stay in front of the two that are read.
    std::vector<std::string> numbers{"10"};
    int detail = -1;
    EXPECT_EQ(Service().Tellane_GetRecvPhoneSmsLogNo(numbers, &detail), 0);
    EXPECT_EQ(detail, 0);
    EXPECT_EQ(numbers, (std::vector<std::string>{"10", "11", "12"}));

    HVDMmsData pic;
    pic.SetText("DBID", "9000000000101").SetNumber("Index", 1).SetText("Type", "image/png");
    pic.SetText("Name", "p.png").SetText("Path", "/tellane/mms/picture.png");
    m_fake.Script(tellane_method::GetMmsData, TellaneValue::List({pic}));
    std::vector<_MMS_DATA> mms;
    EXPECT_EQ(Service().Tellane_GetMmsData(9000000000001LL, mms), 0);
    ASSERT_EQ(mms.size(), 1u);
    // The picture's own number, not the number of the message that was asked for.
    EXPECT_EQ(mms[0].llDBID, 9000000000101LL);
    EXPECT_EQ(mms[0].nIndex, 1);
    // None: the list stays as it was.
    EXPECT_EQ(Service().Tellane_GetMmsData(9000000000002LL, mms), 0);
    EXPECT_EQ(mms.size(), 1u);
}

} // namespace
