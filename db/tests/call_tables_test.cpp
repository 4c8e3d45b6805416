// Call history, its lists and searches, and the call side tables.
#include "call_records.h"
#include "db_fixture.h"
#include "schema_upgrade.h"

#include <functional>
#include <map>
#include <vector>

namespace {

// Truncation to 32 bits would turn this into a different number, so a round trip through the
// database exposes any narrow column or parameter. The neighbours kBig + 1 and kBig + 2 serve as
// the other identifiers of a record, so swapped columns show up too.
constexpr int64_t kBig = 9000000000123LL; // a call number beyond 32 bits

// Builds a record with the result fixed at 200. What is not a parameter (peer name, memo link,
// recording and AI columns) keeps the record's own defaults, and several tests count on those
// being 0 or empty when they read a call back.
CCallLogTbData Call(int64_t no, int direct, const std::string& time, const std::string& caller,
                    const std::string& callee, int kind)
{
    CCallLogTbData c;
    c.m_llCallLogNo = no;
    c.m_nCallDirect = direct;
    c.m_strCallTime = time;
    c.m_strCallerPhone = caller;
    c.m_strCalleePhone = callee;
    c.m_nCallResult = 200;
    c.m_nCallKind = kind;
    return c;
}

// Takes the numbers in list order, so comparing the vectors checks the sorting as well as which
// calls were selected.
std::vector<int64_t> Numbers(const CCallLogTbDataList& list)
{
    std::vector<int64_t> out;
    for (const auto& r : list.m_listData)
        out.push_back(r->m_llCallLogNo);
    return out;
}

// Holds the database and the helpers for these tests. The convention is that u1 is the logged-in
// user: SetUp leaves it so, and a helper that acts for someone else switches back to u1
// afterwards. Only a test that ends by looking at another user's rows changes it for good.
class CallTablesTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        // The override replaces the base SetUp, so the base must be called here, and before the
        // database is opened. The tables are then brought up to date before a user is set and any
        // call is stored.
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        Fix_Halvick_Table(m_db);
        Create_MessageSideTables(m_db);
        m_db.SetUserID("u1");
    }

    // Stores a call for another user. CallLog_Add files the row under the database's current user
    // and not under one named in the record, so the user has to be switched around the call. The
    // helper returns void because ASSERT_EQ needs that.
    void AddAs(const std::string& user, const CCallLogTbData& c)
    {
        m_db.SetUserID(user);
        ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
        m_db.SetUserID("u1");
    }

    // Reads a call of the current user. A missing call is no error: CallLog_Get returns DBRET_OK
    // and leaves the record alone, so the result is then a default record, recognisable by
    // m_llCallLogNo being 0. It uses EXPECT_EQ because ASSERT_EQ cannot be used in a function that
    // returns a value.
    CCallLogTbData Get(int64_t no)
    {
        CCallLogTbData rec;
        EXPECT_EQ(m_db.CallLog_Get(no, rec), DBRET_OK);
        return rec;
    }

    // Inserts the memo by SQL with the user as a bound value, so the logged-in user need not be
    // switched. Type 1 is used for private memos and type 2 for shared ones. No call number is
    // stored; the link runs from the call's m_llCallMemoNo to the memo.
    void AddMemo(const std::string& user, int64_t memoNo, int memoType, const std::string& title,
                 const std::string& text)
    {
        ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallMemo (szUserID, nCallMemoNo, nMemoType, szMemoTitle, szMemo) "
                                   "VALUES (?, ?, ?, ?, ?)",
                                   {user, memoNo, memoType, title, text}));
    }

    CQDBManager m_db;
};

// ---- CallLog: add, merge, update ------------------------------------------

using CallLogTable = CallTablesTest;

TEST_F(CallLogTable, AddStoresEveryColumnAndReadsItBackAsTheLoggedInUser)
{
    // The time is given with milliseconds on purpose, as the stored form ends at the seconds. The
    // columns set below get values other than their defaults, so one left out of the INSERT or of
    // the read would make the comparison fail.
    CCallLogTbData c = Call(kBig, 2, "2024-03-05 09:08:07.000", "0212345678", "01099998888", 3);
    c.m_nAgType = 2;
    c.m_llArNo = kBig + 1;
    // The apostrophe would break a statement that pasted the text in unescaped, and the Korean
    // letters check that the encoding survives.
    c.m_strPeerName = "O'Brien 홍길동";
    c.m_llCallMemoNo = kBig + 2;
    c.m_strCallIdForRecord = "CID-1";
    c.m_nRecordFlag = 2;
    c.m_nRecordUsed = 1;
    c.m_bIsRecordFile = 1;
    c.m_nAiRecord = 1;
    c.m_nAiMemo = 1;
    ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);

    // Two things differ from what was handed in: the user is filled in from the login, and
    // "09:08:07.000" comes back as "09:08:07". The whole record is compared, so nothing else may
    // differ.
    CCallLogTbData expected = c;
    expected.m_strUserID = "u1";
    expected.m_strCallTime = "2024-03-05 09:08:07";
    EXPECT_EQ(Get(kBig), expected);
}

TEST_F(CallLogTable, AReadOfAMissingCallLeavesTheRecordUntouched)
{
    // The record is filled with recognisable values first; a read that cleared or half filled it
    // before finding no row would be noticed. Callers must therefore tell "not found" from the
    // record and not from the return code.
    CCallLogTbData rec = Call(77, 1, "x", "a", "b", 2);
    const CCallLogTbData before = rec;
    EXPECT_EQ(m_db.CallLog_Get(5, rec), DBRET_OK);
    EXPECT_EQ(rec, before);

    // The single-column read keeps the same contract: DBRET_OK, and the caller's string stays as
    // it was.
    std::string callId = "kept";
    EXPECT_EQ(m_db.CallLog_Get_CallIdForRecord(5, callId), DBRET_OK);
    EXPECT_EQ(callId, "kept");
}

TEST_F(CallLogTable, AddMergesEachOfTheSixLinkColumnsAndNothingElse)
{
    // Every case also changes every column outside the six: a merge never
    // writes those, and they alone never make a call new.
    const auto changeOutside = [](CCallLogTbData& c) {
        c.m_nCallDirect = 1;
        c.m_strCallTime = "2030-01-01 00:00:00";
        c.m_strCallerPhone = "0299999999";
        c.m_strCalleePhone = "0288888888";
        c.m_nCallResult = 404;
        c.m_nCallKind = 4;
        c.m_strCallIdForRecord = "REC-NEW";
        c.m_nRecordFlag = 2;
        c.m_nRecordUsed = 1;
        c.m_bIsRecordFile = 1;
    };
    // One link column is changed per case, and expected is what the second CallLog_Add returns:
    // DBRET_OK when something was merged, DBRET_PK_DUPLICATE when the stored row already had all
    // six values.
    struct Case {
        const char* field;
        std::function<void(CCallLogTbData&)> change;
        int expected;
    };
    // The "none" case matters most: its record differs from the stored one in ten other columns
    // and still counts as a duplicate. The peer name case goes from "Kim" to "KIM", so the
    // comparison behind the merge must be case-sensitive.
    const Case cases[] = {
        {"none", [](CCallLogTbData&) {}, DBRET_PK_DUPLICATE},
        {"m_llCallMemoNo", [](CCallLogTbData& c) { c.m_llCallMemoNo = kBig; }, DBRET_OK},
        {"m_nAgType", [](CCallLogTbData& c) { c.m_nAgType = 3; }, DBRET_OK},
        {"m_llArNo", [](CCallLogTbData& c) { c.m_llArNo = kBig; }, DBRET_OK},
        {"m_strPeerName (letter case only)", [](CCallLogTbData& c) { c.m_strPeerName = "KIM"; }, DBRET_OK},
        {"m_nAiRecord", [](CCallLogTbData& c) { c.m_nAiRecord = 1; }, DBRET_OK},
        {"m_nAiMemo", [](CCallLogTbData& c) { c.m_nAiMemo = 1; }, DBRET_OK},
    };
    for (const auto& tc : cases) {
        // Each case starts from a freshly stored call 10. In the first round there is nothing to
        // delete, which also gives DBRET_OK.
        ASSERT_EQ(m_db.CallLog_Del(10), DBRET_OK);
        CCallLogTbData stored = Call(10, 2, "2024-01-01 10:00:00", "0211112222", "0233334444", 3);
        // The links start out with values of their own, so a merge that reset the unchanged ones
        // to 0 or to an empty text would be caught. With the memo case, for example, 7 becomes
        // kBig while 1, 70 and "Kim" must stay.
        stored.m_llCallMemoNo = 7;
        stored.m_nAgType = 1;
        stored.m_llArNo = 70;
        stored.m_strPeerName = "Kim";
        stored.m_strCallIdForRecord = "REC-OLD";
        ASSERT_EQ(m_db.CallLog_Add(stored), DBRET_OK);

        // The order is stored values, then the columns outside the six, then the one link under
        // test. The checks below can thus compare the links with this record and the rest with the
        // literals of the stored one.
        CCallLogTbData again = stored;
        changeOutside(again);
        tc.change(again);
        EXPECT_EQ(m_db.CallLog_Add(again), tc.expected) << tc.field;

        // The six as the new record has them (unchanged ones equal the stored).
        const CCallLogTbData now = Get(10);
        EXPECT_EQ(now.m_llCallMemoNo, again.m_llCallMemoNo) << tc.field;
        EXPECT_EQ(now.m_nAgType, again.m_nAgType) << tc.field;
        EXPECT_EQ(now.m_llArNo, again.m_llArNo) << tc.field;
        EXPECT_EQ(now.m_strPeerName, again.m_strPeerName) << tc.field;
        EXPECT_EQ(now.m_nAiRecord, again.m_nAiRecord) << tc.field;
        EXPECT_EQ(now.m_nAiMemo, again.m_nAiMemo) << tc.field;
        // Everything else as stored.
        EXPECT_EQ(now.m_nCallDirect, 2) << tc.field;
        EXPECT_EQ(now.m_strCallTime, "2024-01-01 10:00:00") << tc.field;
        EXPECT_EQ(now.m_strCallerPhone, "0211112222") << tc.field;
        EXPECT_EQ(now.m_strCalleePhone, "0233334444") << tc.field;
        EXPECT_EQ(now.m_nCallResult, 200) << tc.field;
        EXPECT_EQ(now.m_nCallKind, 3) << tc.field;
        EXPECT_EQ(now.m_strCallIdForRecord, "REC-OLD") << tc.field;
        EXPECT_EQ(now.m_nRecordFlag, 0) << tc.field;
        EXPECT_EQ(now.m_nRecordUsed, 0) << tc.field;
        EXPECT_EQ(now.m_bIsRecordFile, 0) << tc.field;
    }
}

TEST_F(CallLogTable, APlaceholderRowIsCompletedWhenTheCallArrives)
{
    // No call with this number exists, so setting the recording mode creates a row that holds
    // little more than the number and the flags. Mode 2 sets the file flag and m_nAiRecord.
    // Direction -1 and an empty time mark the row as not yet filled by a call.
    ASSERT_EQ(m_db.CallLog_Mod_RecordFile(kBig, 2), DBRET_OK);
    CCallLogTbData placeholder = Get(kBig);
    EXPECT_EQ(placeholder.m_nCallDirect, -1);
    EXPECT_EQ(placeholder.m_strCallTime, "");
    EXPECT_EQ(placeholder.m_bIsRecordFile, 1);

    // This record leaves m_bIsRecordFile and m_nAiRecord at 0, while the placeholder has 1 in
    // both. Adding it must fill in the call's own columns, including those an ordinary merge never
    // touches, without taking those two back to 0.
    CCallLogTbData real = Call(kBig, 1, "2024-02-02 12:00:00", "0215550000", "01012341234", 2);
    real.m_strPeerName = "Lee";
    real.m_strCallIdForRecord = "REC-9";
    real.m_nRecordFlag = 2;
    real.m_nRecordUsed = 1;
    EXPECT_EQ(m_db.CallLog_Add(real), DBRET_OK);

    const CCallLogTbData now = Get(kBig);
    EXPECT_EQ(now.m_nCallDirect, 1);
    EXPECT_EQ(now.m_strCallTime, "2024-02-02 12:00:00");
    EXPECT_EQ(now.m_strCallerPhone, "0215550000");
    EXPECT_EQ(now.m_strCalleePhone, "01012341234");
    EXPECT_EQ(now.m_nCallResult, 200);
    EXPECT_EQ(now.m_nCallKind, 2);
    EXPECT_EQ(now.m_llCallMemoNo, 0);
    EXPECT_EQ(now.m_strCallIdForRecord, "REC-9");
    EXPECT_EQ(now.m_nRecordFlag, 2);
    // What the recording told stays: the call's record does not know it.
    EXPECT_EQ(now.m_bIsRecordFile, 1);
    EXPECT_EQ(now.m_nAiRecord, 1);

    // Completed once: the same call again is a duplicate.
    real.m_nAiRecord = 1;
    // m_nAiRecord is set to the stored 1 first, because it is one of the six link columns: with 0
    // the second add would be a merge and return DBRET_OK. The row now has a direction and a time,
    // so it is no longer completed like a placeholder.
    EXPECT_EQ(m_db.CallLog_Add(real), DBRET_PK_DUPLICATE);
}

TEST_F(CallLogTable, ModMatchesTheRecordingIdentifierExactly)
{
    // Four calls with the identifiers "ABC", "XABCX", "ABC" and "A%". An equality match on "ABC"
    // finds calls 1 and 3; a match by substring would wrongly take in call 2 as well.
    CCallLogTbData a = Call(1, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 3);
    a.m_strCallIdForRecord = "ABC";
    CCallLogTbData containsIt = Call(2, 2, "2024-01-01 11:00:00", "0233330000", "0244440000", 3);
    containsIt.m_strCallIdForRecord = "XABCX";
    CCallLogTbData sameId = Call(3, 2, "2024-01-01 12:00:00", "0255550000", "0266660000", 3);
    sameId.m_strCallIdForRecord = "ABC";
    CCallLogTbData wildcard = Call(4, 2, "2024-01-01 13:00:00", "0277770000", "0288880000", 3);
    wildcard.m_strCallIdForRecord = "A%";
    for (const auto* c : {&a, &containsIt, &sameId, &wildcard})
        ASSERT_EQ(m_db.CallLog_Add(*c), DBRET_OK);

    // CallLog_Mod reaches the row with the record's number and also the user's other rows with the
    // same recording identifier. Call 3 therefore takes over the changed name, but its number must
    // not be overwritten by 1.
    CCallLogTbData mod = a;
    mod.m_strPeerName = "changed";
    mod.m_nCallKind = 4;
    ASSERT_EQ(m_db.CallLog_Mod(mod), DBRET_OK);
    EXPECT_EQ(Get(1).m_strPeerName, "changed");
    EXPECT_EQ(Get(3).m_strPeerName, "changed"); // same identifier, keeps its number
    EXPECT_EQ(Get(3).m_llCallLogNo, 3);
    EXPECT_EQ(Get(2).m_strPeerName, "");
    EXPECT_EQ(Get(2).m_nCallKind, 3);

    // The opposite risk: an identifier that looks like a pattern. Used with LIKE, "A%" would also
    // match "ABC" and rename calls 1 and 3; compared exactly, it changes call 4 alone.
    CCallLogTbData pattern = wildcard;
    pattern.m_strPeerName = "pattern";
    ASSERT_EQ(m_db.CallLog_Mod(pattern), DBRET_OK);
    EXPECT_EQ(Get(1).m_strPeerName, "changed"); // "A%" is not a pattern
    EXPECT_EQ(Get(4).m_strPeerName, "pattern");
}

TEST_F(CallLogTable, ModWritesEveryColumnButTheRecordingFileFlag)
{
    CCallLogTbData c = Call(5, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 3);
    c.m_bIsRecordFile = 1;
    ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
    // The update carries 0 for the file flag while the row has 1. The other columns take the new
    // values, but the flag stays, so a caller that knows nothing of the recording file cannot lose
    // it. The flag is changed through CallLog_Mod_RecordFile instead.
    CCallLogTbData mod = Call(5, 1, "2024-01-02 11:00:00", "0299990000", "0288880000", 2);
    mod.m_nRecordFlag = 2;
    mod.m_nRecordUsed = 1;
    mod.m_nAiRecord = 1;
    mod.m_bIsRecordFile = 0;
    ASSERT_EQ(m_db.CallLog_Mod(mod), DBRET_OK);
    const CCallLogTbData now = Get(5);
    EXPECT_EQ(now.m_nCallDirect, 1);
    EXPECT_EQ(now.m_strCallTime, "2024-01-02 11:00:00");
    EXPECT_EQ(now.m_nRecordFlag, 2);
    EXPECT_EQ(now.m_nAiRecord, 1);
    EXPECT_EQ(now.m_bIsRecordFile, 1);
}

TEST_F(CallLogTable, ModWithoutRecordLeavesTheRecordingColumns)
{
    CCallLogTbData c = Call(6, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 3);
    c.m_strCallIdForRecord = "R6";
    c.m_nRecordFlag = 2;
    c.m_nRecordUsed = 1;
    c.m_bIsRecordFile = 1;
    c.m_nAiRecord = 1;
    c.m_nAiMemo = 1;
    ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
    // This record has an empty identifier and zeros in the recording and AI columns, as a caller
    // without recording data would send it. CallLog_Mod would write those blanks; this variant
    // must change the kind and the name and leave the six recording values alone.
    CCallLogTbData mod = Call(6, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 4);
    mod.m_strPeerName = "Park";
    ASSERT_EQ(m_db.CallLog_Mod_WithoutRecord(mod), DBRET_OK);
    const CCallLogTbData now = Get(6);
    EXPECT_EQ(now.m_nCallKind, 4);
    EXPECT_EQ(now.m_strPeerName, "Park");
    EXPECT_EQ(now.m_strCallIdForRecord, "R6");
    EXPECT_EQ(now.m_nRecordFlag, 2);
    EXPECT_EQ(now.m_nRecordUsed, 1);
    EXPECT_EQ(now.m_bIsRecordFile, 1);
    EXPECT_EQ(now.m_nAiRecord, 1);
    EXPECT_EQ(now.m_nAiMemo, 1);
}

TEST_F(CallLogTable, RecordFileModesSetTheThreeFlags)
{
    struct Case {
        int mode;
        int isRecordFile, aiRecord, aiMemo;
    };
    // Mode 1 stands for the file alone, 2 adds m_nAiRecord and 3 adds m_nAiMemo as well; 0 and an
    // unknown mode such as 7 clear all three. The cases run downwards on the same row, so each
    // step from 3 to 0 must also clear a flag the previous one set, not merely set its own.
    const Case cases[] = {{3, 1, 1, 1}, {2, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}, {7, 0, 0, 0}};
    ASSERT_EQ(m_db.CallLog_Add(Call(8, 2, "2024-01-01 10:00:00", "a", "b", 3)), DBRET_OK);
    for (const auto& c : cases) {
        ASSERT_EQ(m_db.CallLog_Mod_RecordFile(8, c.mode), DBRET_OK) << c.mode;
        const CCallLogTbData now = Get(8);
        EXPECT_EQ(now.m_bIsRecordFile, c.isRecordFile) << c.mode;
        EXPECT_EQ(now.m_nAiRecord, c.aiRecord) << c.mode;
        EXPECT_EQ(now.m_nAiMemo, c.aiMemo) << c.mode;
        EXPECT_EQ(now.m_nCallKind, 3) << c.mode;
    }
}

TEST_F(CallLogTable, ProvisionalNumbersAreReplacedByTheFinalOne)
{
    // Two provisional calls between the same numbers, both with result 0, an hour apart. When the
    // final number arrives, the later one, 101, must be chosen.
    CCallLogTbData older = Call(100, 1, "2024-01-01 10:00:00", "0211110000", "01022223333", 2);
    older.m_nCallResult = 0;
    older.m_nRecordUsed = 1;
    CCallLogTbData newer = older;
    newer.m_llCallLogNo = 101;
    newer.m_strCallTime = "2024-01-01 11:00:00";
    ASSERT_EQ(m_db.CallLog_Add(older), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Add(newer), DBRET_OK);
    // Another user's provisional row of the same numbers is not a candidate.
    CCallLogTbData foreign = newer;
    // The foreign row is the latest of the three at 12:00, so it would win over 101 if the search
    // forgot the user.
    foreign.m_llCallLogNo = 102;
    foreign.m_strCallTime = "2024-01-01 12:00:00";
    AddAs("u2", foreign);

    // The arguments are the final number, the place for the number that was found, the result, and
    // the caller and callee to look for. Row 101 is renumbered to kBig and gets result 200; found
    // reports its old number, and its time of 11:00 shows that it is the same row and not a new
    // one.
    int64_t found = 0;
    ASSERT_EQ(m_db.CallLog_Mod_CallLogNo(kBig, &found, 200, "0211110000", "01022223333"), DBRET_OK);
    EXPECT_EQ(found, 101);
    EXPECT_EQ(Get(kBig).m_nCallResult, 200);
    EXPECT_EQ(Get(kBig).m_strCallTime, "2024-01-01 11:00:00");
    // Read into an empty record without the helper; the number stays 0 because no row has 101 any
    // more.
    CCallLogTbData gone;
    m_db.CallLog_Get(101, gone);
    EXPECT_EQ(gone.m_llCallLogNo, 0);

    // The final number's own row: only its result changes.
    ASSERT_EQ(m_db.CallLog_Mod_CallLogNo(kBig, &found, 404, "x", "y"), DBRET_OK);
    // A row with the final number exists, so it is used before any search by phone numbers: "x"
    // and "y" match nothing and do not matter. found then equals the final number, and provisional
    // row 100 is left alone.
    EXPECT_EQ(found, kBig);
    EXPECT_EQ(Get(kBig).m_nCallResult, 404);
    EXPECT_EQ(Get(100).m_nCallResult, 0);

    // Neither: nothing found, nothing changed.
    ASSERT_EQ(m_db.CallLog_Mod_CallLogNo(555, &found, 200, "none", "none"), DBRET_OK);
    // DBRET_OK covers "nothing to do" as well, so a caller has to look for -1 in found.
    EXPECT_EQ(found, -1);
    // A final number of 0 is refused even though row 100 matches both phone numbers; otherwise
    // that call would be renumbered to 0, the value that elsewhere stands for no call.
    ASSERT_EQ(m_db.CallLog_Mod_CallLogNo(0, &found, 200, "0211110000", "01022223333"), DBRET_OK);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(Get(100).m_nCallResult, 0);

    m_db.SetUserID("u2");
    EXPECT_EQ(Get(102).m_nCallResult, 0);
}

TEST_F(CallLogTable, DeleteAllKeepsRecordedCallsWhenAsked)
{
    // One row for each way a call can be treated: two ordinary calls of kinds 2 and 3, one with a
    // recording file, one that has just a recording identifier, and below a placeholder whose file
    // flag is 0.
    CCallLogTbData plain2 = Call(1, 1, "2024-01-01 10:00:00", "a", "b", 2);
    CCallLogTbData plain3 = Call(2, 2, "2024-01-01 10:00:00", "a", "b", 3);
    CCallLogTbData recorded = Call(3, 2, "2024-01-01 10:00:00", "a", "b", 3);
    recorded.m_bIsRecordFile = 1;
    CCallLogTbData withId = Call(4, 2, "2024-01-01 10:00:00", "a", "b", 3);
    withId.m_strCallIdForRecord = "R";
    for (const auto* c : {&plain2, &plain3, &recorded, &withId})
        ASSERT_EQ(m_db.CallLog_Add(*c), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Mod_RecordFile(5, 0), DBRET_OK); // placeholder, NULL identifier
    AddAs("u2", plain3);

    // The first argument selects the kind and the second keeps recorded calls. Of the five calls
    // u1 has, only call 2 goes: calls 3 and 4 are also of kind 3 but count as recorded, and call 1
    // is of kind 2. Four remain.
    ASSERT_EQ(m_db.CallLog_DelAll(3, true), DBRET_OK);
    CCallLogTbDataList all;
    m_db.CallLog_Search({}, CQDBManager::CallLogOrder::None, all);
    EXPECT_EQ(all.GetCount(), 4);
    // With 1 the deletion is not tied to one kind: call 1, of kind 2, goes now. The placeholder
    // stays as well, although mode 0 gave it no flag that says it is recorded.
    ASSERT_EQ(m_db.CallLog_DelAll(1, true), DBRET_OK);
    // Starts at -1 so that a count which was never written cannot pass for a real one.
    int count = -1;
    ASSERT_EQ(m_db.CallLog_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 3); // recorded, with identifier, placeholder
    // Without the second argument nothing is kept, yet the user's boundary holds: u2's copy of
    // call 2 is still counted below.
    ASSERT_EQ(m_db.CallLog_DelAll(1, false), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 0);

    m_db.SetUserID("u2");
    ASSERT_EQ(m_db.CallLog_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 1);
}

TEST_F(CallLogTable, EveryOperationKeepsToTheLoggedInUsersCalls)
{
    // u2's call 50 is made easy to hit by mistake: u1 uses the number 50 below, and u1's own call
    // 51 has the same identifier and the same phone numbers.
    CCallLogTbData theirs = Call(50, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 3);
    theirs.m_strCallIdForRecord = "SHARED";
    theirs.m_strPeerName = "theirs";
    AddAs("u2", theirs);

    CCallLogTbData rec;
    EXPECT_EQ(m_db.CallLog_Get(50, rec), DBRET_OK);
    EXPECT_EQ(rec.m_llCallLogNo, 0);
    CCallLogTbData mine = Call(51, 2, "2024-01-01 10:00:00", "0211110000", "0222220000", 3);
    mine.m_strCallIdForRecord = "SHARED";
    mine.m_strPeerName = "mine";
    ASSERT_EQ(m_db.CallLog_Add(mine), DBRET_OK);
    // An update matches by recording identifier too, so without the user in the condition this
    // would rename u2's call from "theirs" to "mine".
    ASSERT_EQ(m_db.CallLog_Mod(mine), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Mod_CallMemoNo(50, 9), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Mod_RecordFile(50, 3), DBRET_OK); // a placeholder of u1's own
    // This removes the placeholder of the line before, so that u1 has no call 50 when the
    // renumbering below looks for it. With the user missing from the condition, that step would
    // put 404 on u2's row.
    ASSERT_EQ(m_db.CallLog_Del(50), DBRET_OK);
    int64_t found = 0;
    ASSERT_EQ(m_db.CallLog_Mod_CallLogNo(50, &found, 404, "0211110000", "0222220000"), DBRET_OK);

    // The row can be read only as its owner, so the check has to log in as u2. Each value tested
    // here is one that a step above would have changed.
    m_db.SetUserID("u2");
    const CCallLogTbData after = Get(50);
    EXPECT_EQ(after.m_strPeerName, "theirs");
    EXPECT_EQ(after.m_llCallMemoNo, 0);
    EXPECT_EQ(after.m_bIsRecordFile, 0);
    EXPECT_EQ(after.m_nCallResult, 200);
    EXPECT_EQ(after.m_strUserID, "u2");
}

TEST_F(CallLogTable, SharedMemoLinksAreResetOnlyForTheUsersOwnSharedMemos)
{
    // Memo number 500001 exists twice, private for u1 and shared for u2. A reset that looked for
    // shared memos by number alone would find u2's memo and cut the link of u1's call 1.
    AddMemo("u1", 500001, 1, "private", "");
    AddMemo("u1", 700, 2, "shared", "");
    AddMemo("u2", 500001, 2, "u2 shared with a number u1 uses privately", "");
    CCallLogTbData linkedPrivate = Call(1, 2, "2024-01-01 10:00:00", "a", "b", 3);
    linkedPrivate.m_llCallMemoNo = 500001;
    CCallLogTbData linkedShared = Call(2, 2, "2024-01-01 10:00:00", "a", "b", 3);
    linkedShared.m_llCallMemoNo = 700;
    ASSERT_EQ(m_db.CallLog_Add(linkedPrivate), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Add(linkedShared), DBRET_OK);

    // The link is set to 0 where the user's own memo of that number has type 2: call 2 loses 700,
    // call 1 keeps 500001.
    ASSERT_EQ(m_db.CallLog_Reset_PublicCallMemoNo(), DBRET_OK);
    EXPECT_EQ(Get(1).m_llCallMemoNo, 500001);
    EXPECT_EQ(Get(2).m_llCallMemoNo, 0);
}

TEST_F(CallLogTable, TranscribedNeighboursAreTheUsersOwnCallsOfTheSamePair)
{
    struct Row {
        int64_t no;
        const char* time;
        const char* caller;
        const char* callee;
        int aiRecord;
    };
    // Calls 1, 2 and 5 form the chain: the same pair in either direction, with m_nAiRecord set.
    // Call 3 has no transcript and call 4 has another partner, so both must be skipped.
    const Row rows[] = {
        {1, "2024-01-01 10:00:00", "A", "B", 1}, {2, "2024-01-02 10:00:00", "B", "A", 1},
        {3, "2024-01-03 10:00:00", "A", "B", 0}, {4, "2024-01-04 10:00:00", "A", "C", 1},
        {5, "2024-01-05 10:00:00", "A", "B", 1},
    };
    for (const auto& r : rows) {
        CCallLogTbData c = Call(r.no, 1, r.time, r.caller, r.callee, 2);
        c.m_nAiRecord = r.aiRecord;
        ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
    }
    // It lies between calls 2 and 5 in time and has the same pair, so it would become a neighbour
    // of both if the user were not checked.
    CCallLogTbData foreign = Call(6, 1, "2024-01-04 12:00:00", "A", "B", 2);
    foreign.m_nAiRecord = 1;
    AddAs("u2", foreign);

    struct Case {
        int64_t call;
        int result;
        int64_t prev, next;
    };
    // The chain runs newest first, 5, 2, 1, so prev is the later call and next the earlier one. -1
    // marks an end, and call 4 has both ends because it is alone with its partner. A call without
    // a transcript, or of another user, fails and leaves both outputs at 77.
    const Case cases[] = {
        {5, DBRET_OK, -1, 2},      {2, DBRET_OK, 5, 1},   {1, DBRET_OK, 2, -1},
        {3, DBRET_FAILED, 77, 77}, {4, DBRET_OK, -1, -1}, {6, DBRET_FAILED, 77, 77},
    };
    for (const auto& c : cases) {
        int64_t prev = 77, next = 77;
        EXPECT_EQ(m_db.CallLog_GetCallLogNo_AIRecordPrevNext(c.call, &prev, &next), c.result) << c.call;
        EXPECT_EQ(prev, c.prev) << c.call;
        EXPECT_EQ(next, c.next) << c.call;
    }
}

// ---- CallLog lists -----------------------------------------------------------

class CallLogList : public CallTablesTest {
protected:
    // Adds six calls for u1, one per day from 1 to 6 May, so sorting by time and by number agree
    // and the expected lists are easy to work out. The base SetUp must run first because it opens
    // the database.
    void SetUp() override
    {
        CallTablesTest::SetUp();
        // Line 0211110000 is the user's; numbers in order of time.
        struct Row {
            int64_t no;
            int direct;
            const char* caller;
            const char* callee;
            int kind;
            int isRecordFile;
            int aiMemo;
            const char* name;
        };
        // The rows are chosen against each other. Calls 5 and 6 belong to the user's other line,
        // 0299990000; 01011112222 is the other party of 1, 5 and 6; the names "50%_off" and
        // "500off" tell a literal search from one with wildcards. Calls 2 and 4 have a recording
        // file, and 4 has an AI memo too.
        const Row rows[] = {
            {1, 1, "0211110000", "01011112222", 2, 0, 0, "Kim"},
            {2, 2, "01033334444", "0211110000", 3, 1, 0, "Lee"},
            {3, 2, "01055556666", "0211110000", 4, 0, 0, "50%_off"},
            {4, 1, "0211110000", "01077778888", 5, 1, 1, "Park"},
            {5, 1, "0299990000", "01011112222", 7, 0, 0, "Choi"},
            {6, 2, "01011112222", "0299990000", 3, 0, 0, "500off"},
        };
        for (const auto& r : rows) {
            // The call number doubles as the day of the month after a fixed "0", which works for
            // numbers 1 to 9.
            CCallLogTbData c =
                Call(r.no, r.direct, "2024-05-0" + std::to_string(r.no) + " 10:00:00", r.caller, r.callee, r.kind);
            c.m_bIsRecordFile = r.isRecordFile;
            c.m_nAiMemo = r.aiMemo;
            c.m_strPeerName = r.name;
            ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
        }
        // The newest call and on the same line, but u2's: a query without the user would put 7 at
        // the head of many lists here.
        AddAs("u2", Call(7, 2, "2024-05-09 10:00:00", "01011112222", "0211110000", 3));
    }
};

TEST_F(CallLogList, ListKindsSelectTheirCallsNewestFirst)
{
    struct Case {
        int logKind;
        std::vector<int64_t> expected;
    };
    // The list kind is not the call kind. List 1 holds call kinds 2 and 5, list 2 kind 3, list 3
    // kind 4 and list 4 kind 7. List 5 takes calls with a recording file but no AI memo, so call 4
    // is in list 6 instead. 0 is everything, and an unknown kind such as 9 gives nothing and not
    // an error.
    const Case cases[] = {
        {0, {6, 5, 4, 3, 2, 1}}, {1, {4, 1}}, {2, {6, 2}}, {3, {3}}, {4, {5}}, {5, {2}}, {6, {4}}, {9, {}},
    };
    for (const auto& c : cases) {
        CCallLogTbDataList list;
        ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", c.logKind, "", 0, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.logKind;
        // The count has a query call of its own, so it is checked against the size of the list for
        // the same filter; the two must be changed together.
        int count = -1;
        ASSERT_EQ(m_db.CallLog_GetCount_ByLogKind({"", c.logKind, "", false, 0}, count), DBRET_OK);
        EXPECT_EQ(count, static_cast<int>(c.expected.size())) << c.logKind;
    }
}

TEST_F(CallLogList, FiltersByLineSearchTextAndClass)
{
    ASSERT_EQ(m_db.CallClass_Set(2, 3), DBRET_OK);
    ASSERT_EQ(m_db.CallClass_Set(6, 3), DBRET_OK);
    ASSERT_EQ(m_db.CallClass_Set(1, 5), DBRET_OK);
    struct Case {
        const char* name;
        std::string line;
        std::string search;
        int nClass;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {"line", "0211110000", "", 0, {4, 3, 2, 1}},
        {"line is the user's side only", "01011112222", "", 0, {}},
        {"search in numbers", "", "1111", 0, {6, 5, 4, 3, 2, 1}},
        {"search in name, case of ASCII ignored", "", "kim", 0, {1}},
        {"percent and underscore match themselves", "", "0%_", 0, {3}},
        {"underscore is no wildcard", "", "5_0", 0, {}},
        {"quote is plain text", "", "' OR 1=1 --", 0, {}},
        {"class", "", "", 3, {6, 2}},
        {"class and line", "0211110000", "", 3, {2}},
    };
    for (const auto& c : cases) {
        CCallLogTbDataList list;
        ASSERT_EQ(m_db.CallLog_GetList_ByLogKind(c.line, 0, c.search, c.nClass, list), DBRET_OK) << c.name;
        EXPECT_EQ(Numbers(list), c.expected) << c.name;
    }
    CCallLogTbDataList list;
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", 2, "", 0, list), DBRET_OK);
    ASSERT_EQ(list.GetCount(), 2);
    // The first of list 2 is call 6, whose class was set above: the list query fills the class in
    // from its own table, so no separate CallClass_Get is needed.
    EXPECT_EQ(list.m_listData.front()->m_nClass, 3);
    EXPECT_EQ(list.m_listData.front()->m_strUserID, "u1");
}

TEST_F(CallLogList, SearchListAlwaysAppliesTheSearch)
{
    // Written by SQL to get real NULLs in the phone numbers and the name, which a record with
    // strings would not give.
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallLog (szUserID, nCallLogNo, nCallKind, dtCallTime, szCallerPhone, "
                               "szCalleePhone, szPeerName) VALUES ('u1', 8, 3, '2024-05-08 10:00:00', NULL, NULL, "
                               "NULL)"));
    CCallLogTbDataList all;
    // An empty search text adds no condition here, so the call with the NULL columns is listed.
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", 2, "", 0, all), DBRET_OK);
    EXPECT_EQ(Numbers(all), (std::vector<int64_t>{8, 6, 2}));
    CCallLogTbDataList searched;
    // The same arguments, but this method applies the search even when the text is empty. In SQL a
    // comparison with NULL is not true, so call 8 drops out while calls 6 and 2 stay. The two
    // methods are therefore not interchangeable.
    ASSERT_EQ(m_db.CallLog_SearchList("", 2, "", 0, searched), DBRET_OK);
    EXPECT_EQ(Numbers(searched), (std::vector<int64_t>{6, 2}));
    CCallLogTbDataList lee;
    ASSERT_EQ(m_db.CallLog_SearchList("", 0, "Lee", 0, lee), DBRET_OK);
    EXPECT_EQ(Numbers(lee), (std::vector<int64_t>{2}));
}

TEST_F(CallLogList, ListsAppendToWhatTheListHolds)
{
    // The list is not cleared by a query: call 3 appears twice after two reads. Whoever reuses a
    // list for a fresh result has to empty it first.
    CCallLogTbDataList list;
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", 3, "", 0, list), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", 3, "", 0, list), DBRET_OK);
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{3, 3}));
}

TEST_F(CallLogList, PagesTogetherGiveTheWholeListWithoutOverlap)
{
    // Many calls at the same second: the order must still be total.
    CDbTransaction tx(m_db, "test");
    // Even i falls on 2 June and odd i on 1 June, 125 calls each with identical times. Sorted by
    // time alone, the order within a day would be open, and a page could repeat or skip calls that
    // another page has.
    for (int i = 0; i < 250; ++i)
        ASSERT_EQ(m_db.CallLog_Add(Call(1000 + i, 2, i % 2 ? "2024-06-01 10:00:00" : "2024-06-02 10:00:00", "0101",
                                        "0211110000", 3)),
                  DBRET_OK);
    ASSERT_TRUE(tx.Commit());

    const CQDBManager::CallLogListFilter filter{"", 2, "", false, 0};
    CCallLogTbDataList whole;
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKind("", 2, "", 0, whole), DBRET_OK);
    // The 250 new calls plus calls 2 and 6 of the fixture.
    ASSERT_EQ(whole.GetCount(), 252);

    CCallLogTbDataList paged;
    std::vector<int> sizes;
    // Offsets 0, 100 and 200 give 100, 100 and 52 calls. The third page must simply be shorter,
    // not an error.
    for (int offset = 0; offset < 300; offset += 100) {
        CCallLogTbDataList page;
        ASSERT_EQ(m_db.CallLog_GetPage_ByLogKind(filter, offset, 100, page), DBRET_OK);
        // The size has to be taken before the splice, which moves the nodes into paged and leaves
        // page empty.
        sizes.push_back(page.GetCount());
        paged.m_listData.splice(paged.m_listData.end(), page.m_listData);
    }
    EXPECT_EQ(sizes, (std::vector<int>{100, 100, 52}));
    EXPECT_EQ(Numbers(paged), Numbers(whole));
    // The highest even i is 248, so 1248 leads 2 June; 1249 is higher but belongs to the day
    // before.
    EXPECT_EQ(Numbers(paged).front(), 1248); // newest day, highest number first

    CCallLogTbDataList none;
    // A page size of 0 means no rows. It must not be taken for "no limit", as nLimit 0 is in
    // CallLog_Search.
    EXPECT_EQ(m_db.CallLog_GetPage_ByLogKind(filter, 0, 0, none), DBRET_OK);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(CallLogList, ADayRangeHoldsTheWholeFirstAndLastDay)
{
    struct Row {
        int64_t no;
        const char* time;
    };
    // The first two rows sit on the first and last second of July and the next two one second
    // outside it, so a boundary wrong by a single second changes the result.
    const Row rows[] = {
        {20, "2024-07-01 00:00:00"}, {21, "2024-07-31 23:59:59"}, {22, "2024-06-30 23:59:59"},
        {23, "2024-08-01 00:00:00"}, {24, "2024-07-15 12:00:00"},
    };
    for (const auto& r : rows) {
        CCallLogTbData c = Call(r.no, 2, r.time, "01099990000", "0211110000", 3);
        // List kind 5, asked for below, holds only calls with a recording file.
        c.m_bIsRecordFile = 1;
        ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
    }
    struct Case {
        const char* from;
        const char* to;
        std::vector<int64_t> expected;
    };
    // Dates come with or without a time of day and must give the same days. Compared as plain
    // text, "2024-07-31 23:59:59" is greater than "2024-07-31", so a bare end date needs care or
    // call 21 would be lost. An empty end date leaves the range open, which lets in call 23.
    const Case cases[] = {
        {"2024-07-01 00:00:00.000", "2024-07-31 23:59:59.999", {21, 24, 20}},
        {"2024-07-01", "2024-07-31", {21, 24, 20}},
        {"2024-07-31 00:00:00.000", "2024-07-31 23:59:59.999", {21}},
        {"2024-07-01", "", {23, 21, 24, 20}},
    };
    for (const auto& c : cases) {
        CCallLogTbDataList list;
        ASSERT_EQ(m_db.CallLog_GetList_ByLogKindWithDateAndMemo("", 5, "", c.from, c.to, "", list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.from << " " << c.to;

        // The typed search takes the same two dates and must agree with the list, so the day rules
        // cannot drift apart between the two.
        CQDBManager::CallLogSearch s;
        s.strFromDate = c.from;
        s.strToDate = c.to;
        CCallLogTbDataList found;
        ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeDesc, found), DBRET_OK);
        EXPECT_EQ(Numbers(found), c.expected) << c.from << " " << c.to;
    }
}

TEST_F(CallLogList, MemoSearchUsesTheUsersOwnMemos)
{
    // Both users have a memo numbered 500001 with different text, so that a join on the number
    // alone would bring u2's words into u1's search.
    AddMemo("u1", 500001, 1, "계약 건", "내용");
    AddMemo("u2", 500001, 1, "other", "secret word");
    AddMemo("u1", 500002, 1, "title", "100% sure");
    // The call is read back and added again with the link changed, which CallLog_Add takes as a
    // merge and so returns DBRET_OK.
    CCallLogTbData c = Get(2);
    c.m_llCallMemoNo = 500001;
    ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK); // merged link
    CCallLogTbData d = Get(4);
    d.m_llCallMemoNo = 500002;
    // The AI memo flag is one of the merged columns too. Clearing it moves call 4 from list kind 6
    // to list kind 5, which the "0%" case relies on.
    d.m_nAiMemo = 0;
    ASSERT_EQ(m_db.CallLog_Add(d), DBRET_OK);

    struct Case {
        const char* memo;
        int logKind;
        std::vector<int64_t> expected;
    };
    // The title and the text of the memo are both searched, and "%" finds just the memo that
    // contains a percent sign. "secret" stands in u2's memo only. "title" shows that the list kind
    // still applies: call 4 is outgoing, so it is in list 1 and not in list 2.
    const Case cases[] = {
        {"계약", 5, {2}}, {"secret", 5, {}}, {"0%", 5, {4}}, {"%", 0, {4}}, {"title", 2, {}}, {"title", 1, {4}},
    };
    for (const auto& tc : cases) {
        CCallLogTbDataList list;
        ASSERT_EQ(m_db.CallLog_GetList_ByLogKindWithDateAndMemo("", tc.logKind, "", "2024-01-01", "2024-12-31", tc.memo,
                                                                list),
                  DBRET_OK);
        EXPECT_EQ(Numbers(list), tc.expected) << tc.memo;
    }
}

TEST_F(CallLogList, DateListNumberSearchIgnoresTheName)
{
    // Call 1 has the name "Kim" and lies in the range, yet it is not found: this list compares the
    // text with the phone numbers, unlike CallLog_GetList_ByLogKind, which finds it by name.
    CCallLogTbDataList byName;
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKindWithDateAndMemo("", 0, "Kim", "2024-05-01", "2024-05-31", "", byName),
              DBRET_OK);
    EXPECT_TRUE(byName.IsEmpty());
    CCallLogTbDataList byNumber;
    ASSERT_EQ(m_db.CallLog_GetList_ByLogKindWithDateAndMemo("0211110000", 0, "3333", "2024-05-01", "2024-05-31", "",
                                                            byNumber),
              DBRET_OK);
    EXPECT_EQ(Numbers(byNumber), (std::vector<int64_t>{2}));
}

// ---- typed search (in place of caller-made SQL fragments) -----------------------

TEST_F(CallLogList, SearchByTheOtherPartysNumberEnding)
{
    // The caller-identification lookups: the other party's number ends with
    // the digits, newest first.
    CQDBManager::CallLogSearch s;
    // Outgoing calls 1 and 5 have the ending in the callee and incoming call 6 has it in the
    // caller, so the column to compare depends on the direction.
    s.strPeerPhoneEndsWith = "11112222";
    CCallLogTbDataList list;
    ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeDesc, list), DBRET_OK);
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{6, 5, 1}));

    // The limit is applied after the sorting, so 1 gives the newest match.
    s.nLimit = 1;
    CCallLogTbDataList first;
    ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeDesc, first), DBRET_OK);
    EXPECT_EQ(Numbers(first), (std::vector<int64_t>{6}));

    // Calls 5 and 6 hold it only on the user's own side.
    s.nLimit = 0;
    s.strPeerPhoneEndsWith = "99990000";
    CCallLogTbDataList ownSide;
    ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeDesc, ownSide), DBRET_OK);
    EXPECT_TRUE(ownSide.IsEmpty());

    // Taken literally, no number ends with a percent sign; as a pattern it would match all of
    // them.
    s.strPeerPhoneEndsWith = "%";
    CCallLogTbDataList wildcard;
    ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::None, wildcard), DBRET_OK);
    EXPECT_TRUE(wildcard.IsEmpty());
}

TEST_F(CallLogList, SearchForThePeriodDelete)
{
    ASSERT_EQ(m_db.CallLog_Mod_RecordFile(1, 1), DBRET_OK);
    struct Case {
        const char* name;
        int direct;
        std::string line, peer;
        bool withoutRecordFile;
        std::vector<int64_t> expected;
    };
    // With direction 1 the line is the caller and the peer the callee, with 2 the other way round.
    // With 0 either number may stand on either side, so "0299990000" finds call 5 as caller and
    // call 6 as callee. Empty texts add no condition. The order is oldest first here.
    const Case cases[] = {
        {"period only", 0, "", "", false, {1, 2, 3, 4, 5, 6}},
        {"outgoing of the line", 1, "0211110000", "", false, {1, 4}},
        {"outgoing to a peer", 1, "", "01011112222", false, {1, 5}},
        {"incoming of the line from a peer", 2, "0211110000", "01033334444", false, {2}},
        {"incoming from a peer", 2, "", "01011112222", false, {6}},
        {"any direction, number on either side", 0, "0299990000", "", false, {5, 6}},
        {"any direction, peer on either side", 0, "", "01011112222", false, {1, 5, 6}},
        {"without recording file", 0, "0211110000", "", true, {3}},
    };
    for (const auto& c : cases) {
        CQDBManager::CallLogSearch s;
        s.strFromDate = "2024-05-01 00:00:00.000";
        s.strToDate = "2024-05-06 23:59:59.999";
        s.nCallDirect = c.direct;
        s.strLinePhone = c.line;
        s.strPeerPhone = c.peer;
        s.bWithoutRecordFile = c.withoutRecordFile;
        CCallLogTbDataList list;
        ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeAsc, list), DBRET_OK) << c.name;
        EXPECT_EQ(Numbers(list), c.expected) << c.name;
        for (const auto& r : list.m_listData)
            EXPECT_EQ(r->m_nClass, 0);
    }
}

TEST_F(CallLogList, SearchForCallsLaterThanATimePlusSeconds)
{
    // The PC clock check: any call more than 300 seconds after the time.
    ASSERT_EQ(m_db.CallLog_Add(Call(30, 2, "2024-05-06 10:05:01", "a", "b", 3)), DBRET_OK);
    ASSERT_EQ(m_db.CallLog_Add(Call(31, 2, "2024-05-06 10:05:00", "a", "b", 3)), DBRET_OK);
    CQDBManager::CallLogSearch s;
    // 10:00:00 plus 300 seconds is 10:05:00. Call 31 is at exactly that time and must not count,
    // call 30 one second later must, so the comparison is strict. Call 6 of the fixture, at
    // 10:00:00, is too early.
    s.strCallTimeAfter = "2024-05-06 10:00:00.000";
    s.nAfterSeconds = 300;
    CCallLogTbDataList list;
    ASSERT_EQ(m_db.CallLog_Search(s, CQDBManager::CallLogOrder::CallTimeAsc, list), DBRET_OK);
    EXPECT_EQ(Numbers(list), (std::vector<int64_t>{30}));
}

// ---- call side tables --------------------------------------------------------

using CallSideTables = CallTablesTest;

TEST_F(CallSideTables, ClassIsStoredReplacedAndRemoved)
{
    ASSERT_EQ(m_db.CallLog_Add(Call(kBig, 2, "2024-01-01 10:00:00", "a", "b", 3)), DBRET_OK);
    CCallLogTbData call;
    call.m_llCallLogNo = kBig;
    // The 9 is there to be overwritten. Unlike CallLog_Get, which leaves the record alone,
    // CallClass_Get writes 0 when the call has no class, so a reused record does not show the
    // class of another call.
    call.m_nClass = 9;
    EXPECT_EQ(m_db.CallClass_Get(call), DBRET_OK);
    EXPECT_EQ(call.m_nClass, 0);

    ASSERT_EQ(m_db.CallClass_Set(kBig, 5), DBRET_OK);
    // A second set replaces the first, so there is one row per call number and not a history of
    // classes.
    ASSERT_EQ(m_db.CallClass_Set(kBig, 2), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "CallClass"), 1);
    EXPECT_EQ(m_db.CallClass_Get(call), DBRET_OK);
    EXPECT_EQ(call.m_nClass, 2);
    // The overload for memos looks the class up by the memo's call number, not by its memo number.
    CCallMemoTbData memo;
    memo.m_llCallLogNo = kBig;
    EXPECT_EQ(m_db.CallClass_Get(memo), DBRET_OK);
    EXPECT_EQ(memo.m_nClass, 2);

    ASSERT_EQ(m_db.CallClass_Del(kBig), DBRET_OK);
    EXPECT_EQ(m_db.CallClass_Get(call), DBRET_OK);
    EXPECT_EQ(call.m_nClass, 0);
    EXPECT_EQ(m_db.CallClass_Del(kBig), DBRET_OK); // nothing left: still fine
}

TEST_F(CallSideTables, ProgressEditorAndAgeAreStoredAndReadBack)
{
    ASSERT_EQ(m_db.CallLog_Add(Call(7, 2, "2024-01-01 10:00:00", "a", "b", 3)), DBRET_OK);
    CCallMemoTbData memo;
    memo.m_llCallLogNo = 7;
    // Old values stand in the record first, because a read that finds no row must reset them to 0
    // and to empty texts.
    memo.m_nProgress = 9;
    memo.m_strEditor = "old";
    memo.m_strAge = "old";
    EXPECT_EQ(m_db.CallMemoProgress_Get(memo), DBRET_OK);
    EXPECT_EQ(m_db.CallMemoData_Get(memo), DBRET_OK);
    EXPECT_EQ(memo.m_nProgress, 0);
    EXPECT_EQ(memo.m_strEditor, "");
    EXPECT_EQ(memo.m_strAge, "");

    ASSERT_EQ(m_db.CallMemoProgress_Set(7, 3), DBRET_OK);
    ASSERT_EQ(m_db.CallMemoData_Set(7, "O'Neil 김", "42"), DBRET_OK);
    EXPECT_EQ(m_db.CallMemoProgress_Get(memo), DBRET_OK);
    EXPECT_EQ(m_db.CallMemoData_Get(memo), DBRET_OK);
    EXPECT_EQ(memo.m_nProgress, 3);
    EXPECT_EQ(memo.m_strEditor, "O'Neil 김");
    EXPECT_EQ(memo.m_strAge, "42");

    // Removes the progress alone; the editor and the age are stored by CallMemoData_Set and are
    // deleted separately.
    ASSERT_EQ(m_db.CallMemoProgress_Del(7), DBRET_OK);
    EXPECT_EQ(m_db.CallMemoProgress_Get(memo), DBRET_OK);
    EXPECT_EQ(memo.m_nProgress, 0);
}

// The rows are the call number's: every user of the file reads and changes
// the same ones, whether or not the call is in anyone's history, and a memo
// reads them after its call has gone.
TEST_F(CallSideTables, TheRowsAreTheCallNumbersWhateverTheUserAndTheHistory)
{
    // The side values of one call, gathered so that a single comparison covers the four. The
    // defaults equal what the reads return when there is no row.
    struct Side {
        int nClass = 0;
        int nProgress = 0;
        std::string editor, age;
        bool operator==(const Side&) const = default;
    };
    // Writes through the three setters as whoever is logged in at that moment; wrapped in asUser
    // it writes as that user.
    const auto write = [&](int64_t no, const Side& s) {
        EXPECT_EQ(m_db.CallClass_Set(no, s.nClass), DBRET_OK) << no;
        EXPECT_EQ(m_db.CallMemoProgress_Set(no, s.nProgress), DBRET_OK) << no;
        EXPECT_EQ(m_db.CallMemoData_Set(no, s.editor, s.age), DBRET_OK) << no;
    };
    const auto asUser = [&](const std::string& user, const std::function<void()>& act) {
        m_db.SetUserID(user);
        act();
        m_db.SetUserID("u1");
    };
    const auto addCall = [&](const std::string& user, int64_t no) {
        AddAs(user, Call(no, 2, "2024-01-01 10:00:00", "a", "b", 3));
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        std::map<int64_t, Side> expected; // what u1 reads for each call
    };
    // The fourth case writes as u2, then as u1, then removes class and progress: u1's editor and
    // age replace u2's, and the other two read 0. In the last case class 4 goes from a call of u1,
    // a call of u2 and a number with no call, while class 6 and the progress stay.
    const Case cases[] = {
        {"written for a call not stored",
         [&] { write(999, {3, 2, "O'Neil 김", "41"}); },
         {{999, {3, 2, "O'Neil 김", "41"}}}},
        {"the call deleted from the history",
         [&] {
             addCall("u1", 50);
             write(50, {5, 3, "박", "30"});
             ASSERT_EQ(m_db.CallLog_Del(50), DBRET_OK);
         },
         {{50, {5, 3, "박", "30"}}}},
        {"written by another user for that user's call",
         [&] {
             addCall("u2", 60);
             asUser("u2", [&] { write(60, {4, 1, "editor", "30"}); });
         },
         {{60, {4, 1, "editor", "30"}}}},
        {"another user's call changed and its class and progress removed",
         [&] {
             addCall("u2", 61);
             asUser("u2", [&] { write(61, {4, 2, "editor", "30"}); });
             write(61, {7, 3, "나", "50"});
             EXPECT_EQ(m_db.CallClass_Del(61), DBRET_OK);
             EXPECT_EQ(m_db.CallMemoProgress_Del(61), DBRET_OK);
         },
         {{61, {0, 0, "나", "50"}}}},
        {"a class removed from every call that has it",
         [&] {
             addCall("u1", 1);
             addCall("u2", 2);
             addCall("u1", 5);
             write(1, {4, 1, "", ""});
             asUser("u2", [&] { write(2, {4, 1, "", ""}); });
             write(3, {4, 1, "", ""});
             write(5, {6, 1, "", ""});
             EXPECT_EQ(m_db.CallClass_Del_ByClass(4), DBRET_OK);
         },
         {{1, {0, 1, "", ""}}, {2, {0, 1, "", ""}}, {3, {0, 1, "", ""}}, {5, {6, 1, "", ""}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so the tables are emptied without regard to the user
        // before each one; a left-over row of an earlier case could otherwise make a later one
        // pass.
        for (const char* table : {"CallLog", "CallMemo", "CallClass", "CallMemoProgress", "CallMemoData"})
            ASSERT_TRUE(m_db.ExecQuery(std::string("DELETE FROM ") + table));
        // The memos are added after the case has run, so they cannot depend on the call still
        // being stored. Each gets the number 100000 plus its call's number, which CallMemo_Get
        // uses below.
        c.act();
        // u1 has a memo of each call.
        for (const auto& [no, side] : c.expected)
            ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallMemo (szUserID, nCallMemoNo, nMemoType, nCallLogNo) "
                                       "VALUES ('u1', ?, 2, ?)",
                                       {100000 + no, no}));

        for (const auto& [no, expected] : c.expected) {
            SCOPED_TRACE(no);
            CCallLogTbData call;
            call.m_llCallLogNo = no;
            CCallMemoTbData memo;
            memo.m_llCallLogNo = no;
            EXPECT_EQ(m_db.CallClass_Get(call), DBRET_OK);
            EXPECT_EQ(m_db.CallClass_Get(memo), DBRET_OK);
            EXPECT_EQ(m_db.CallMemoProgress_Get(memo), DBRET_OK);
            EXPECT_EQ(m_db.CallMemoData_Get(memo), DBRET_OK);
            EXPECT_EQ(call.m_nClass, expected.nClass);
            EXPECT_EQ((Side{memo.m_nClass, memo.m_nProgress, memo.m_strEditor, memo.m_strAge}), expected);

            // The memo reads them too: the memo page's list, the editor's
            // read, and the list filtered by the class.
            CCallMemoTbDataList list;
            ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, 0, 0, list), DBRET_OK);
            // Points into list, so it is valid only while list lives and is not changed. The
            // ASSERT_NE below stops the test before a null pointer is read.
            const CCallMemoTbData* listed = nullptr;
            for (const auto& m : list.m_listData)
                if (m->m_llCallLogNo == no)
                    listed = m.get();
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ((Side{listed->m_nClass, listed->m_nProgress, listed->m_strEditor, listed->m_strAge}), expected);
            CCallMemoTbData read;
            ASSERT_EQ(m_db.CallMemo_Get(100000 + no, read), DBRET_OK);
            EXPECT_EQ(read.m_nProgress, expected.nProgress);
            EXPECT_EQ(read.m_strEditor, expected.editor);
            EXPECT_EQ(read.m_strAge, expected.age);
            // Class 0 means "no filter" in this query, as the call above shows, so the filtered
            // list is checked only for calls that have a class.
            if (expected.nClass > 0) {
                CCallMemoTbDataList ofClass;
                ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, expected.nClass, 0, ofClass),
                          DBRET_OK);
                bool found = false;
                for (const auto& m : ofClass.m_listData)
                    found = found || m->m_llCallLogNo == no;
                EXPECT_TRUE(found);
            }
        }
    }
}

TEST_F(CallSideTables, SideValuesOutliveTheirCallRowAndReturnWithIt)
{
    const CCallLogTbData call = Call(9, 2, "2024-01-01 10:00:00", "a", "b", 3);
    ASSERT_EQ(m_db.CallLog_Add(call), DBRET_OK);
    ASSERT_EQ(m_db.CallClass_Set(9, 7), DBRET_OK);
    ASSERT_EQ(m_db.CallMemoProgress_Set(9, 1), DBRET_OK);
    // Deleting a call leaves its class and progress rows in place. A cleanup added to CallLog_Del
    // would lose what the user entered whenever the history is loaded anew.
    ASSERT_EQ(m_db.CallLog_Del(9), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "CallClass"), 1);
    EXPECT_EQ(RowCount(m_db, "CallMemoProgress"), 1);

    // A full history download deletes and re-adds the calls.
    ASSERT_EQ(m_db.CallLog_Add(call), DBRET_OK);
    // A fresh record with nothing but the number, so the 7 can come only from the stored row.
    CCallLogTbData again;
    again.m_llCallLogNo = 9;
    m_db.CallClass_Get(again);
    EXPECT_EQ(again.m_nClass, 7);
}

TEST_F(CallSideTables, EngineFailuresBecomeSqlErrors)
{
    ASSERT_EQ(m_db.CallLog_Add(Call(9, 2, "2024-01-01 10:00:00", "a", "b", 3)), DBRET_OK);
    // Dropping the table makes the statements on it fail inside SQLite, which must come back as
    // DBRET_SQL_ERROR and not as "no class".
    ASSERT_TRUE(m_db.ExecQuery("DROP TABLE CallClass"));
    CCallLogTbData call;
    call.m_llCallLogNo = 9;
    call.m_nClass = 5;
    EXPECT_EQ(m_db.CallClass_Set(9, 1), DBRET_SQL_ERROR);
    EXPECT_EQ(m_db.CallClass_Get(call), DBRET_SQL_ERROR);
    // The 5 is gone although the read failed: the class is 0 after an error as well, so the return
    // code alone separates a failure from a call without a class.
    EXPECT_EQ(call.m_nClass, 0);
    CCallLogTbDataList list;
    // The call list reads the classes along with the calls, so it fails too, and it must not hand
    // over a partly filled list.
    EXPECT_EQ(m_db.CallLog_GetList_ByLogKind("", 0, "", 0, list), DBRET_SQL_ERROR);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
