// Recordings, transcripts, summaries and the transcript search against the
// scripted control.
#include "service_test_util.h"

#include "CRecordService.h"
#include "schema_upgrade.h"

namespace {

// Builds one transcript line in the form the control returns it. Times and info fields are fixed,
// since the tests tell the lines apart by their script.
HVDObject TextLine(int type, const std::string &script)
{
    HVDRecordTextData line;
    line.SetNumber("Type", type).SetNumber("StartTime", 10).SetNumber("EndTime", 20).SetText("Script", script);
    line.SetText("Info1", "").SetText("Info2", "");
    return line;
}

// Kind decides what becomes of the text: 1 is the title, 2 a line of the summary, and a part of
// kind 3 is left out.
HVDObject SummaryPart(int kind, const std::string &text)
{
    HVDRTSummary part;
    part.SetNumber("Kind", kind).SetText("Text", text);
    return part;
}

// Gives each test a prepared database with the user demo01 and one logged call, kCall, and a
// control that answers from scripts. The record service asks the control and combines the reply
// with what the database holds: corrections, addresses and memos.
class RecordServiceTest : public ServiceTest {
protected:
    RecordServiceTest()
    {
        // Has to run first, because the call is added to the tables that this prepares.
        PrepareDatabaseAtStart(m_prog.db);
        m_prog.db.SetUserID("demo01");
        CCallLogTbData call;
        call.m_llCallLogNo = kCall;
        call.m_nCallDirect = 2;
        call.m_strCallTime = "2024-02-01 10:00:00";
        call.m_strCallerPhone = "01011112222";
        call.m_strCalleePhone = "0212345678";
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(m_prog.db.CallLog_Add(call), DBRET_OK);
    }

    void ScriptFiveLines()
    {
        std::vector<HVDObject> lines;
        for (int i = 0; i < 5; ++i)
            lines.push_back(TextLine(i % 2 ? 4 : 2, "line " + std::to_string(i)));
        m_fake.Script(tellane_method::GetRecordText, TellaneValue::List(lines));
    }

    CRecordService &Records() { return m_svc->Records(); }

    // Too large for 32 bits, so a call number narrowed to int on its way would reach the control
    // as a different number.
    static constexpr int64_t kCall = 9000000001LL;
};

TEST_F(RecordServiceTest, CorrectionsReplaceTheirLinesByPositionAndOnesPastTheEndAreSkipped)
{
    CScriptTbDataList edits;
    edits.m_llCallLogNo = kCall;
    for (const auto &[no, text] : {std::pair{0, "first, corrected"}, {3, "fourth, corrected"}, {7, "beyond"}}) {
        CScriptTbData e;
        e.m_nScriptNo = no;
        e.m_strScript = text;
        // e ends with each turn of the loop, so the list has to hold a copy and not the pointer.
        edits.AddTail_Copy(&e);
    }
    ASSERT_EQ(m_prog.db.AiScriptMod_Add(edits), DBRET_OK);
    ScriptFiveLines();

    CScriptTbDataList transcript;
    transcript.m_llCallLogNo = kCall;
    int detail = 0;
    ASSERT_EQ(Records().Tellane_GetRecordText(&transcript, &detail), 0);
    EXPECT_EQ(detail, 200);
    std::vector<std::string> scripts;
    for (const auto &line : transcript.m_listData)
        scripts.push_back(line->m_strScript);
    EXPECT_EQ(scripts,
              (std::vector<std::string>{"first, corrected", "line 1", "line 2", "fourth, corrected", "line 4"}));
    // A modify date marks a corrected line: the first line has one, the untouched second line does
    // not.
    EXPECT_FALSE(transcript.m_listData.front()->m_strModifyDate.empty());
    EXPECT_TRUE((*std::next(transcript.m_listData.begin()))->m_strModifyDate.empty());
    const auto calls = m_fake.CallsOf(tellane_method::GetRecordText);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "9000000001");
}

// Detail tells the failures apart. A refusal passes on the control's 201, a broken link gives
// kTellaneErrLinkDown, and a reply of 200 that has no transcript in it gives -1 with a return code
// of its own.
TEST_F(RecordServiceTest, TranscriptFailuresBecomeTheirResultCodes)
{
    struct Case {
        const char *name;
        bool linkDown;
        int32_t lastResult;
        int expected;
        int expectedDetail;
    };
    const Case cases[] = {
        {"refused", false, 201, kRecordTextControlFailed, 201},
        {"unreachable", true, 0, kRecordTextControlFailed, kTellaneErrLinkDown},
        {"no transcript", false, 200, kRecordTextNone, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.linkDown)
            m_fake.ScriptLinkDown(tellane_method::GetRecordText);
        else
            m_fake.Script(tellane_method::GetRecordText, TellaneValue(), c.lastResult);
        CScriptTbDataList transcript;
        transcript.m_llCallLogNo = kCall;
        int detail = 0;
        EXPECT_EQ(Records().Tellane_GetRecordText(&transcript, &detail), c.expected);
        EXPECT_EQ(detail, c.expectedDetail);
        EXPECT_TRUE(transcript.IsEmpty());
    }
}

// Of the two titles the later one wins, so "old title" is dropped. The parts of kind 2 keep their
// order even with other kinds between them.
TEST_F(RecordServiceTest, SummaryKeepsTheLastTitleAndTheLinesInOrder)
{
    ScriptFiveLines();
    m_fake.Script(tellane_method::GetRecordSummary,
                  TellaneValue::List({SummaryPart(1, "old title"), SummaryPart(2, "<b>one</b>"),
                                      SummaryPart(3, "ignored"), SummaryPart(1, "new title"), SummaryPart(2, "two")}));
    CRecordSummaryData summary;
    summary.m_llCallLogNo = kCall;
    int detail = 0;
    ASSERT_EQ(Records().Tellane_GetRecordSummary(&summary, &detail), 0);
    EXPECT_EQ(summary.m_strTitle, "new title");
    // Plain text as the service gave it; the page that shows it escapes it.
    EXPECT_EQ(summary.m_listSummary, (std::vector<std::string>{"<b>one</b>", "two"}));
}

// Detail is -1 when the service stops at the missing transcript; otherwise it is the control's
// last result. With 300 and 500 that result decides, even though the reply does contain a summary.
TEST_F(RecordServiceTest, SummaryResultCodes)
{
    struct Case {
        const char *name;
        bool transcript;
        TellaneValue summary;
        int32_t lastResult;
        int expected;
        int expectedDetail;
    };
    const TellaneValue someSummary = TellaneValue::List({SummaryPart(1, "t")});
    const Case cases[] = {
        {"no transcript", false, someSummary, 200, kRecordSummaryNone, -1},
        {"no summary", true, TellaneValue(), 200, kRecordSummaryNone, 200},
        {"detail 300", true, someSummary, 300, kRecordSummaryDetail300, 300},
        {"other detail", true, someSummary, 500, kRecordSummaryFailed, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the calls of the row before, as the count at the end of the loop is meant for
        // one row.
        m_fake.ClearCalls();
        if (c.transcript) {
            ScriptFiveLines();
            m_fake.Script(tellane_method::GetRecordSummary, c.summary, c.lastResult);
        } else {
            m_fake.Script(tellane_method::GetRecordText, TellaneValue());
        }
        CRecordSummaryData summary;
        summary.m_llCallLogNo = kCall;
        int detail = 0;
        EXPECT_EQ(Records().Tellane_GetRecordSummary(&summary, &detail), c.expected);
        EXPECT_EQ(detail, c.expectedDetail);
        EXPECT_EQ(m_fake.CallsOf(tellane_method::GetRecordSummary).size(), c.transcript ? 1u : 0u);
    }
}

// With no transcript the request ends before the control is asked for a summary, and detail is -1.
// Once there is a transcript the request goes out, and the control's refusal, 409, comes back in
// detail.
TEST_F(RecordServiceTest, SummaryRequestWithoutTranscriptAsksNothing)
{
    m_fake.Script(tellane_method::GetRecordText, TellaneValue());
    int detail = 0;
    EXPECT_EQ(Records().Tellane_GetRecordSummaryRequest(kCall, &detail), kSummaryRequestNoText);
    EXPECT_EQ(detail, -1);
    EXPECT_TRUE(m_fake.CallsOf(tellane_method::GetRecordSummaryRequest).empty());

    ScriptFiveLines();
    m_fake.Script(tellane_method::GetRecordSummaryRequest, TellaneValue::Number(409), 409);
    EXPECT_EQ(Records().Tellane_GetRecordSummaryRequest(kCall, &detail), kSummaryRequestRefused);
    EXPECT_EQ(detail, 409);
}

// The caller names the last day to include, but the control is sent the day after it. The step has
// to follow the calendar, and a date that cannot be read must stop the search before anything is
// sent.
TEST_F(RecordServiceTest, TranscriptSearchEndsOnTheNextDay)
{
    struct Case {
        const char *lastDay;
        const char *sent; // nullptr: refused, nothing asked
    };
    // February 28 leads to the 29th in the leap year 2024 but to March 1 in 2023, and December 31
    // moves on to the next year. Slashes are accepted and sent as hyphens. Refused are a day that
    // does not exist, a one-digit month, an empty text and trailing characters.
    const Case cases[] = {
        {"2024-02-28", "2024-02-29"},
        {"2024-12-31", "2025-01-01"},
        {"2023-02-28", "2023-03-01"},
        {"2024/03/31", "2024-04-01"},
        {"2024-02-30", nullptr},
        {"2024-2-28", nullptr},
        {"", nullptr},
        {"2024-02-28 junk", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastDay);
        m_fake.ClearCalls();
        CCallLogTbDataList list;
        // A refused date must leave detail untouched, which the 7 shows.
        int detail = 7;
        // No reply is scripted for this search, so the rows with a valid day check the dates sent
        // and not the return value.
        const int ret = Records().Tellane_FindRecordText("2024-01-01", c.lastDay, "", "", "", &list, &detail);
        const auto calls = m_fake.CallsOf(tellane_method::FindRecordText);
        if (!c.sent) {
            EXPECT_EQ(ret, -1);
            EXPECT_EQ(detail, 7);
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<std::string>(calls[0].args[0]), "2024-01-01");
        EXPECT_EQ(std::get<std::string>(calls[0].args[1]), c.sent);
    }
}

// One number stands in two address books and one call has two memos, so the test fixes which of
// them wins: the entry with the lower m_nAgType and the memo with the higher number.
TEST_F(RecordServiceTest, SearchNamesThePeerFromTheLowestBookAndLinksTheLatestMemo)
{
    // Added before the personal entry, so the order of adding cannot be what makes the personal
    // one win. The number is a mobile phone here and an office phone there, and both fields count
    // as a match.
    CAddressTbData shared;
    shared.m_nAgType = 2;
    shared.m_llArNo = 5;
    shared.m_strArName = "shared";
    shared.m_strMobilePhone = "01055556666";
    CAddressTbData personal;
    personal.m_nAgType = 1;
    personal.m_llArNo = 9;
    personal.m_strArName = "personal";
    personal.m_strOfficePhone = "01055556666";
    ASSERT_EQ(m_prog.db.Address_Add(shared), DBRET_OK);
    ASSERT_EQ(m_prog.db.Address_Add(personal), DBRET_OK);
    for (const int64_t memoNo : {500001, 500002}) {
        CCallMemoTbData memo;
        memo.m_llCallMemoNo = memoNo;
        memo.m_nMemoType = 1;
        memo.m_llCallLogNo = 77;
        ASSERT_EQ(m_prog.db.CallMemo_Add(memo), DBRET_OK);
    }
    HVDCallData outgoing;
    outgoing.SetText("DBID", "77").SetText("Date", "2024-02-01 10:00:00").SetText("Caller", "0212345678");
    outgoing.SetText("Callee", "01055556666").SetText("Result", "200").SetNumber("Kind", 2);
    outgoing.SetNumber("RecordFile", 1).SetNumber("AiRecord", 1).SetNumber("AiMemo", 0).SetNumber("Status", 0);
    // A copy with the same two numbers; just the ID and the direction change, so the peer switches
    // from the callee to the caller.
    HVDCallData incoming(outgoing);
    incoming.SetText("DBID", "78").SetNumber("Kind", 1);
    m_fake.Script(tellane_method::FindRecordText, TellaneValue::List({outgoing, incoming}));

    CCallLogTbDataList list;
    int detail = 0;
    ASSERT_EQ(Records().Tellane_FindRecordText("2024-02-01", "2024-02-01", "", "", "", &list, &detail), 0);
    // Must hold before front() and back() are used, which are undefined on an empty list.
    ASSERT_EQ(list.GetCount(), 2);
    const CCallLogTbData &first = *list.m_listData.front();
    // The direction is numbered the other way round by the control: its Kind 2, outgoing, becomes
    // 1 here, and its Kind 1, incoming, becomes 2.
    EXPECT_EQ(first.m_nCallDirect, 1);
    EXPECT_EQ(first.m_strPeerName, "personal");
    EXPECT_EQ(first.m_nAgType, 1);
    EXPECT_EQ(first.m_llCallMemoNo, 500002);
    EXPECT_EQ(first.m_nCallResult, 200);
    const CCallLogTbData &second = *list.m_listData.back();
    // Incoming: the peer is the caller, the user's own line here.
    EXPECT_EQ(second.m_nCallDirect, 2);
    // No address entry holds 0212345678, so the name stays empty instead of taking over the
    // callee's.
    EXPECT_EQ(second.m_strPeerName, "");
}

} // namespace
