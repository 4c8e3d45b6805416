// The absence lists, the call detail and the call list as records, named from
// the address book, the caller information and the history.
#include "call_log_test_util.h"

#include "HistoryRecords.h"

namespace {

using CallLogRequests = CallLogTest;

// Each call is named from its peer's number: the caller for an incoming call, the callee for an
// outgoing one. The number is compared as text, so 010-3333-4444 finds its entry and 01033334444
// does not.
TEST_F(CallLogRequests, AbsenceCallsAreNamedByTheNumberAsGivenInTheBooksOrder)
{
    // Four entries hold 01011112222, in books 3, 2 and 1, so the lookup has to choose. Within book
    // 1 the entries 7 (office number) and 9 (mobile number) compete, and 9 wins. Entry 12 has an
    // empty mobile number, which would match the empty caller of call 4 if blank numbers were
    // compared.
    AddAddress(3, 50, "회사", "01011112222");
    AddAddress(2, 40, "공유", "01011112222");
    AddAddress(1, 7, "개인 낮은번호", "", "01011112222");
    AddAddress(1, 9, "개인 높은번호", "01011112222");
    AddAddress(1, 11, "대시", "010-3333-4444");
    AddAddress(1, 12, "빈번호", "");
    // The message sits between calls 1 and 2, so the cases below line up with the result only if
    // it is dropped and the order of the calls is kept.
    m_fake.Script(tellane_method::GetAbsenceCallList,
                  TellaneValue::List({CallObject(1, "2026-01-01 09:00:00", "01011112222", "0212345678", 4),
                                      SmsObject(9, "2026-01-01 09:00:00", "x", "y", "not a call"),
                                      CallObject(2, "2026-01-01 09:01:00", "0212345678", "010-3333-4444", 2),
                                      CallObject(3, "2026-01-01 09:02:00", "01033334444", "0212345678", 3),
                                      CallObject(4, "2026-01-01 09:03:00", "", "0212345678", 3)}));
    CCallLogTbDataList list;
    // Starting at -1 makes the later check for 0 prove that the call wrote the value.
    int detail = -1;
    EXPECT_EQ(CallLog().Tellane_GetAbsenceCallList(list, &detail), 0);
    EXPECT_EQ(detail, 0);

    struct Case {
        int64_t id;
        int direct;
        int agType;
        int64_t arNo;
        const char *name;
    };
    const Case cases[] = {
        {1, 2, 1, 9, "개인 높은번호"}, // personal first, highest number within the book
        {2, 1, 1, 11, "대시"},         // outgoing: named by the callee, dashes and all
        {3, 2, 0, 0, ""},              // the same number without dashes names nobody
        {4, 2, 0, 0, ""},              // withheld: never named (not even by an empty number)
    };
    // This has to be fatal, because the loop steps through the list once for each case and a
    // shorter list would be read past its end.
    ASSERT_EQ(list.GetCount(), 4); // the message object is left out
    auto it = list.m_listData.begin();
    for (const Case &c : cases) {
        const CCallLogTbData &rec = **it++;
        EXPECT_EQ(rec.m_llCallLogNo, c.id);
        EXPECT_EQ(rec.m_nCallDirect, c.direct) << c.id;
        EXPECT_EQ(rec.m_nAgType, c.agType) << c.id;
        EXPECT_EQ(rec.m_llArNo, c.arNo) << c.id;
        EXPECT_EQ(rec.m_strPeerName, c.name) << c.id;
        // CallObject sets no user field, so the user can only be filled in on the local side.
        EXPECT_EQ(rec.m_strUserID, "demo01");
    }
    EXPECT_NE(Log().find("[WARN] CHalvickDlg::Tellane_GetAbsenceCallList() HVDCallData 이 아닌 항목을 건너뜀"),
              std::string::npos);
}

// Both objects carry the type number 1, yet the records must come out as received, with direction
// 2 and kind 3. The absence list itself decides these values, not the object.
TEST_F(CallLogRequests, AbsenceMessagesAreReceivedMessagesWithTheirReserveTimeAndBlockMark)
{
    AddAddress(1, 5, "보낸이", "01055556666");
    // The first message is given no reserve time and must take over its own date, 09:00:00. The
    // second one brings a reserve time a day later, which must win over its date of 09:05:00.
    m_fake.Script(tellane_method::GetAbsenceSmsList,
                  TellaneValue::List({SmsObject(11, "2026-01-01 09:00:00", "01055556666", "0212345678", "안녕"),
                                      SmsObject(12, "2026-01-01 09:05:00", "01077778888", "0212345678", "광고", 1,
                                                "2026-01-02 08:00:00")}));
    CSmsLogTbDataList list;
    int detail = -1;
    CallLog().Tellane_GetAbsenceSmsList(list, &detail);
    ASSERT_EQ(list.GetCount(), 2);
    const CSmsLogTbData &first = *list.m_listData.front();
    const CSmsLogTbData &second = *list.m_listData.back();
    EXPECT_EQ(first.m_nSmsDirect, 2);
    EXPECT_EQ(first.m_nSmsKind, 3);
    EXPECT_EQ(first.m_strReplyPhone, "01055556666");
    EXPECT_EQ(first.m_strReserveTime, "2026-01-01 09:00:00");
    EXPECT_EQ(first.m_strPeerName, "보낸이");
    EXPECT_EQ(first.m_nBlock, 0);
    EXPECT_EQ(second.m_strReserveTime, "2026-01-02 08:00:00");
    EXPECT_EQ(second.m_nBlock, 1);
    EXPECT_EQ(second.m_strPeerName, "");
}

// The sources are tried in a fixed order: the address book, then the caller information sent with
// the call, then the names kept in the local history. A withheld caller stays without a name.
TEST_F(CallLogRequests, CallDetailCarriesLocalColumnsAndNamesThePeerByTheFirstSourceThatKnowsIt)
{
    // A syllable counts two bytes towards the limit but takes three in this UTF-8 source, hence
    // the factor 3 in the expected cuts. Thirty bytes hold 15 syllables. With "A" in front, 14
    // syllables make 1 + 28 = 29 bytes, and the next one would need bytes 30 and 31, so it is
    // dropped whole.
    const std::string twoByteName = "가나다라마바사아자차카타파하거너더러머버"; // 20 syllables, 40 bytes
    struct Case {
        const char *label;
        std::string caller;
        std::string infoName;
        std::string expected;
    };
    AddAddress(1, 3, "주소록 이름", "01012340001");
    // The stored number ends in 4000299, which is how the fourth case finds it. It also contains
    // 12, so a % taken as a wildcard would let 12% match this row and return its name.
    CCallLogTbData old = StoredCall(90, "2025-12-01 09:00:00", "0101234000299", "0212345678");
    old.m_strPeerName = "내역 이름";
    ASSERT_EQ(Db().CallLog_Add(old), DBRET_OK);
    // An old withheld call with a name that belongs to whoever called then.
    CCallLogTbData withheld = StoredCall(91, "2025-12-02 09:00:00", kWithheldCallerText, "0212345678");
    withheld.m_strPeerName = "옛 이름";
    ASSERT_EQ(Db().CallLog_Add(withheld), DBRET_OK);

    const Case cases[] = {
        {"address book first", "01012340001", "정보 이름", "주소록 이름"},
        {"caller information cut to 30 bytes", "01099990000", twoByteName, twoByteName.substr(0, 15 * 3)},
        {"29 bytes when a lead byte would be the 30th", "01099990000", "A" + twoByteName,
         "A" + twoByteName.substr(0, 14 * 3)},
        {"history by the number's end", "4000299", "", "내역 이름"},
        {"history: % in the number matches only itself", "12%", "", ""},
        {"withheld caller inherits no old name", "", "", ""},
    };
    int64_t id = 100;
    for (const Case &c : cases) {
        // The ids start at 101, clear of the stored rows 90 and 91, so a name from the history can
        // be found only through the number and not through the call id.
        HVDObject obj = CallObject(++id, "2026-01-01 09:00:00", c.caller, "0212345678", 3);
        obj.SetText("CallerInfoName", c.infoName);
        m_fake.Script(tellane_method::GetCall, TellaneValue::Object(obj));
        // A new record for each case keeps a name from the case before from passing as this one's
        // result.
        CCallLogTbData rec;
        std::string company, spam;
        int spamCount = -1, detail = -1;
        ASSERT_EQ(CallLog().Tellane_GetCall(id, rec, company, spam, &spamCount, &detail), 0) << c.label;
        EXPECT_EQ(rec.m_strPeerName, c.expected) << c.label;
    }
}

TEST_F(CallLogRequests, CallDetailTakesTheStoredRecordingColumnsAndCleansTheSpamText)
{
    // The object from CallObject carries none of the five columns set here. Their values can reach
    // the result only from the stored row, which is found by the shared call number 77.
    CCallLogTbData stored = StoredCall(77, "2026-01-01 09:00:00", "01011110000", "0212345678");
    stored.m_llCallMemoNo = 5;
    stored.m_strCallIdForRecord = "REC-77";
    stored.m_nRecordFlag = 2;
    stored.m_nRecordUsed = 1;
    stored.m_bIsRecordFile = 1;
    ASSERT_EQ(Db().CallLog_Add(stored), DBRET_OK);
    HVDObject obj = CallObject(77, "2026-01-01 09:00:00", "01011110000", "0212345678", 3);
    // The text 해당없음 ("not applicable") counts as no spam description once its blanks are trimmed,
    // so it must come back empty while the count of 4 is kept. The company name only loses its
    // blanks.
    obj.SetText("SpamDesc", "  해당없음 ").SetNumber("SpamCount", 4).SetText("CallerInfoName", " 상호 ");
    m_fake.Script(tellane_method::GetCall, TellaneValue::Object(obj));

    CCallLogTbData rec;
    // The strings start filled, so the empty spam text expected below must have been written by
    // the call.
    std::string company = "x", spam = "x";
    int spamCount = -1, detail = -1;
    ASSERT_EQ(CallLog().Tellane_GetCall(77, rec, company, spam, &spamCount, &detail), 0);
    EXPECT_EQ(rec.m_llCallMemoNo, 5);
    EXPECT_EQ(rec.m_strCallIdForRecord, "REC-77");
    EXPECT_EQ(rec.m_nRecordFlag, 2);
    EXPECT_EQ(rec.m_nRecordUsed, 1);
    EXPECT_EQ(rec.m_bIsRecordFile, 1);
    EXPECT_EQ(company, "상호");
    EXPECT_EQ(spam, "");
    EXPECT_EQ(spamCount, 4);

    // No answer, or an answer of another kind, leaves the record alone.
    m_fake.Script(tellane_method::GetCall, TellaneValue());
    // The two failures differ in their result: -1 for an empty answer and -2 for an object that is
    // not a call. The record still holds call 77 from the successful request, although 78 was
    // asked for.
    EXPECT_EQ(CallLog().Tellane_GetCall(78, rec, company, spam, &spamCount, &detail), -1);
    m_fake.Script(tellane_method::GetCall, TellaneValue::Object(SmsObject(1, "", "", "", "")));
    EXPECT_EQ(CallLog().Tellane_GetCall(78, rec, company, spam, &spamCount, &detail), -2);
    EXPECT_EQ(rec.m_llCallLogNo, 77);
}

// The call list settles duplicates in its own way. Of two entries in one book with the same number
// it takes the first, 12 before 15, while the absence list takes the highest number.
TEST_F(CallLogRequests, CallListNamesFromTheNumberMapAndTakesTheHighestMemoOfACall)
{
    AddAddress(1, 12, "첫 항목", "01012121212");
    AddAddress(1, 15, "둘째 항목", "01012121212");
    // Two memos, 3 and 7, point to call 41. The scripted object has no memo number, so the
    // expected 7 comes from the local memo table.
    for (int64_t memoNo : {3, 7}) {
        CCallMemoTbData memo;
        memo.m_strUserID = "demo01";
        memo.m_llCallMemoNo = memoNo;
        memo.m_nMemoType = 2;
        memo.m_llCallLogNo = 41;
        ASSERT_EQ(Db().CallMemo_Add(memo), DBRET_OK);
    }
    m_fake.Script(tellane_method::GetCallList,
                  TellaneValue::List({CallObject(41, "2026-01-01 09:00:00", "01012121212", "0212345678", 3)}));
    CCallLogTbDataList list;
    int detail = -1;
    EXPECT_EQ(CallLog().Tellane_GetCallList(1, 0, 10, list, &detail), 0);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.m_listData.front()->m_strPeerName, "첫 항목");
    EXPECT_EQ(list.m_listData.front()->m_llCallMemoNo, 7);
}

// The absence list, the call detail and the call list must store the same numbers for the same
// call, or one call would look different depending on how it was fetched.
TEST_F(CallLogRequests, EveryRoadNamesTheLineByItsOwnNumberAndLeavesThePeerAsGiven)
{
    // The service names the office line by its operator number 07045671001.
    struct Case {
        const char *road;
        std::string caller, callee;
        int kind;
        std::string storedCaller, storedCallee;
    };
    // The direction decides which side is the user's line: the callee for kinds 3 and 4, the
    // caller for kinds 2 and 5. Only that side is translated from the operator number. In the last
    // case both sides are 07045671001, and with kind 3 just the callee becomes 0212345678.
    const Case cases[] = {
        {"absence", "01011112222", "07045671001", 3, "01011112222", "0212345678"},
        {"absence", "07045671001", "01011112222", 2, "0212345678", "01011112222"},
        {"detail", "01011112222", "07045671001", 4, "01011112222", "0212345678"},
        {"detail", "07045671001", "01011112222", 5, "0212345678", "01011112222"},
        {"list", "01011112222", "07045671001", 3, "01011112222", "0212345678"},
        {"list", "07045671001", "01011112222", 2, "0212345678", "01011112222"},
        // Already the own number, or a number of no line: as given.
        {"list", "01011112222", "0212345678", 3, "01011112222", "0212345678"},
        {"list", "07099999999", "0299999999", 3, "07099999999", "0299999999"},
        // The peer side is the other party, whatever it looks like.
        {"detail", "07045671001", "07045671001", 3, "07045671001", "0212345678"},
    };
    int64_t id = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.caller + " " + c.callee);
        const HVDObject obj = CallObject(++id, "2026-01-01 09:00:00", c.caller, c.callee, c.kind);
        CCallLogTbData rec;
        CCallLogTbDataList list;
        int detail = -1;
        if (std::string(c.road) == "detail") {
            m_fake.Script(tellane_method::GetCall, TellaneValue::Object(obj));
            std::string company, spam;
            int spamCount = 0;
            ASSERT_EQ(CallLog().Tellane_GetCall(id, rec, company, spam, &spamCount, &detail), 0);
        } else {
            if (std::string(c.road) == "absence") {
                m_fake.Script(tellane_method::GetAbsenceCallList, TellaneValue::List({obj}));
                CallLog().Tellane_GetAbsenceCallList(list, &detail);
            } else {
                m_fake.Script(tellane_method::GetCallList, TellaneValue::List({obj}));
                CallLog().Tellane_GetCallList(1, 0, 10, list, &detail);
            }
            ASSERT_EQ(list.GetCount(), 1);
            // The single list entry is copied into the same record the detail fills, so the checks
            // below serve all three ways.
            rec = *list.m_listData.front();
        }
        EXPECT_EQ(rec.m_strCallerPhone, c.storedCaller);
        EXPECT_EQ(rec.m_strCalleePhone, c.storedCallee);
    }
}

// This is the opposite direction of the translation: the caller passes the line's own number, and
// the service must be sent the operator number.
TEST_F(CallLogRequests, TheLineStateGoesOutWithTheOperatorNumberWhenTheLineHasOne)
{
    struct Case {
        std::string line;
        int answer;
        std::string sent;
        int result;
        int detail;
    };
    // An answer of 200 becomes result 0 with detail 0. Another answer, here 4110, becomes result
    // -101, and the answer itself is handed back in detail.
    const Case cases[] = {
        {"0212345678", 200, "07045671001", 0, 0},
        {"01099990000", 200, "01099990000", 0, 0}, // not a line of the user: as given
        {"0212345678", 4110, "07045671001", -101, 4110},
    };
    for (const Case &c : cases) {
        // The calls recorded for the previous case have to go first, or the count of exactly one
        // below would fail from the second case on.
        m_fake.ClearCalls();
        m_fake.Script(tellane_method::SetLineState, TellaneValue::Number(c.answer));
        int detail = -1;
        EXPECT_EQ(CallLog().Tellane_SetLineState(c.line, 1, "01011112222", &detail), c.result) << c.line;
        EXPECT_EQ(detail, c.detail) << c.line;
        const auto calls = m_fake.CallsOf(tellane_method::SetLineState);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<std::string>(calls[0].args[0]), c.sent);
        // std::get throws when the argument holds another type, so this also fixes the state's
        // type as a 16-bit integer.
        EXPECT_EQ(std::get<int16_t>(calls[0].args[1]), 1);
    }
}

} // namespace
