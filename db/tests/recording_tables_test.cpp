// Recordings of calls and the user's corrections of transcript lines.
#include "call_records.h"
#include "db_fixture.h"
#include "schema_upgrade.h"

#include <vector>

namespace {

constexpr int64_t kBig = 8000000000777LL; // a call number beyond 32 bits

// The user and event data hold values that RecordLog_Add must not store: the first test reads the
// row back with user "u1", and a preset event text survives the read.
CRecordLogTbData Recording(int64_t call, int id, const std::string& begin, const std::string& end, int source)
{
    CRecordLogTbData r;
    r.m_strUserID = "ignored";
    r.m_llCallLogNo = call;
    r.m_nRecordingId = id;
    r.m_strBeginTime = begin;
    r.m_strEndTime = end;
    r.m_nSource = source;
    r.m_strEventData = "not stored";
    return r;
}

class RecordingTablesTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        Fix_Halvick_Table(m_db);
        Create_MessageSideTables(m_db);
        m_db.SetUserID("u1");
    }

    // CallLog_Add works for the logged-in user, so this logs in as the owner for the insert. It
    // ends as "u1" whoever was set before; a test that goes on as another user must call SetUserID
    // again. The correction tests need the call first, because corrections to a call outside the
    // user's history are refused.
    void AddCall(const std::string& user, int64_t no)
    {
        m_db.SetUserID(user);
        CCallLogTbData c;
        c.m_llCallLogNo = no;
        c.m_nCallDirect = 2;
        c.m_strCallTime = "2024-01-01 10:00:00";
        c.m_nAiRecord = 1;
        ASSERT_EQ(m_db.CallLog_Add(c), DBRET_OK);
        m_db.SetUserID("u1");
    }

    CQDBManager m_db;
};

// ---- RecordLog -------------------------------------------------------------

using RecordLogTable = RecordingTablesTest;

TEST_F(RecordLogTable, AddStoresTheRecordingUnderTheLoggedInUser)
{
    // The begin time goes in with ".000" and is expected back cut to whole seconds.
    ASSERT_EQ(m_db.RecordLog_Add(Recording(kBig, 2, "2024-01-01 10:00:01.000", "2024-01-01 10:03:00", 1)), DBRET_OK);
    CRecordLogTbData rec;
    rec.m_strEventData = "kept";
    ASSERT_EQ(m_db.RecordLog_Get(kBig, 2, rec), DBRET_OK);
    EXPECT_EQ(rec.m_strUserID, "u1");
    EXPECT_EQ(rec.m_llCallLogNo, kBig);
    EXPECT_EQ(rec.m_nRecordingId, 2);
    EXPECT_EQ(rec.m_strBeginTime, "2024-01-01 10:00:01");
    EXPECT_EQ(rec.m_strEndTime, "2024-01-01 10:03:00");
    EXPECT_EQ(rec.m_nSource, 1);
    EXPECT_EQ(rec.m_strEventData, "kept");

    // A recording that does not exist is no error: the call returns DBRET_OK and leaves the
    // caller's record as it was, so a caller can tell the two cases apart only by the record's
    // content.
    CRecordLogTbData missing = Recording(1, 1, "a", "b", 9);
    const CRecordLogTbData before = missing;
    ASSERT_EQ(m_db.RecordLog_Get(kBig, 3, missing), DBRET_OK);
    EXPECT_EQ(missing, before);
}

TEST_F(RecordLogTable, TheSameRecordingTwiceIsADuplicatePerUser)
{
    ASSERT_EQ(m_db.RecordLog_Add(Recording(5, 1, "2024-01-01 10:00:00", "2024-01-01 10:01:00", 1)), DBRET_OK);
    // User, call number and recording number form the key, so new times and another source do not
    // make it a new row. The refused insert also leaves the first row's times in place.
    EXPECT_EQ(m_db.RecordLog_Add(Recording(5, 1, "2025-01-01 10:00:00", "2025-01-01 10:01:00", 2)), DBRET_PK_DUPLICATE);
    CRecordLogTbData rec;
    m_db.RecordLog_Get(5, 1, rec);
    EXPECT_EQ(rec.m_strBeginTime, "2024-01-01 10:00:00");

    m_db.SetUserID("u2");
    EXPECT_EQ(m_db.RecordLog_Add(Recording(5, 1, "2025-01-01 10:00:00", "2025-01-01 10:01:00", 2)), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "RecordLog"), 2);
}

TEST_F(RecordLogTable, ListsAppendTheCallsRecordingsAndDeleteRemovesThem)
{
    // Added as 3, 1, 2 so that the ascending order expected below has to come from
    // RecordLog_GetList and not from the order of insertion.
    for (int id : {3, 1, 2})
        ASSERT_EQ(m_db.RecordLog_Add(Recording(7, id, "2024-01-01 10:00:00", "2024-01-01 10:01:00", id)), DBRET_OK);
    ASSERT_EQ(m_db.RecordLog_Add(Recording(8, 1, "2024-01-01 10:00:00", "2024-01-01 10:01:00", 0)), DBRET_OK);
    m_db.SetUserID("u2");
    // The same call number under another user: recording 9 must neither be listed nor be deleted
    // for "u1".
    ASSERT_EQ(m_db.RecordLog_Add(Recording(7, 9, "2024-01-01 10:00:00", "2024-01-01 10:01:00", 0)), DBRET_OK);
    m_db.SetUserID("u1");

    CRecordLogTbDataList list;
    const CRecordLogTbData held; // recording 0: the list is appended to
    list.AddTail_Copy(&held);
    ASSERT_EQ(m_db.RecordLog_GetList(7, list), DBRET_OK);
    std::vector<int> ids;
    for (const auto& r : list.m_listData)
        ids.push_back(r->m_nRecordingId);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));

    // Deletion goes by call number alone and takes all three recordings of "u1". Five rows were
    // added, so 5 - 3 = 2 remain.
    ASSERT_EQ(m_db.RecordLog_Del(7), DBRET_OK);
    CRecordLogTbDataList after;
    ASSERT_EQ(m_db.RecordLog_GetList(7, after), DBRET_OK);
    EXPECT_TRUE(after.IsEmpty());
    EXPECT_EQ(RowCount(m_db, "RecordLog"), 2); // the other call's and the other user's
}

TEST_F(RecordLogTable, UsersWhoseIdentifiersReadAsTheSameNumberKeepTheirOwnRecordings)
{
    // A numeric column would store every one of them as the number 7.
    const char* const users[] = {"007", "7", "7.0", " 7", "+7"};
    // The source runs from 1 to 5 in the order of the users, so on reading back it tells whose row
    // was returned.
    int source = 1;
    for (const char* user : users) {
        m_db.SetUserID(user);
        EXPECT_EQ(m_db.RecordLog_Add(Recording(5, 1, "2024-01-01 10:00:00", "2024-01-01 10:01:00", source++)),
                  DBRET_OK)
            << "'" << user << "'";
    }
    EXPECT_EQ(RowCount(m_db, "RecordLog"), 5);
    source = 1;
    for (const char* user : users) {
        m_db.SetUserID(user);
        CRecordLogTbData rec;
        ASSERT_EQ(m_db.RecordLog_Get(5, 1, rec), DBRET_OK);
        EXPECT_EQ(rec.m_nSource, source++) << "'" << user << "'";
        CRecordLogTbDataList list;
        ASSERT_EQ(m_db.RecordLog_GetList(5, list), DBRET_OK);
        EXPECT_EQ(list.GetCount(), 1) << "'" << user << "'";
    }
    // Only the row of the user written exactly "7" may go, from five rows to four; a numeric
    // comparison would also take rows of the other spellings.
    m_db.SetUserID("7");
    ASSERT_EQ(m_db.RecordLog_Del(5), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "RecordLog"), 4);
}

// ---- AiScriptMod -----------------------------------------------------------

class AiScriptModTable : public RecordingTablesTest {
protected:
    // The call and recording numbers sit on the list, not on its lines. Line numbers are free, so
    // a test can leave gaps or pass a negative one.
    static CScriptTbDataList Edits(int64_t call, int recording, std::vector<std::pair<int, std::string>> lines)
    {
        CScriptTbDataList list;
        list.m_llCallLogNo = call;
        list.m_nRecordingId = recording;
        for (auto& [no, text] : lines) {
            CScriptTbData line;
            line.m_nScriptNo = no;
            line.m_strScript = text;
            list.AddTail_Copy(&line);
        }
        return list;
    }

    // The lines get no number here: a correction finds its line by position, counted from 0. Types
    // alternate 2, 4, 2 and so on, so that a test can see the overlay leaves them alone.
    static CScriptTbDataList Transcript(int64_t call, int recording, int lines)
    {
        CScriptTbDataList list;
        list.m_llCallLogNo = call;
        list.m_nRecordingId = recording;
        for (int i = 0; i < lines; ++i) {
            CScriptTbData line;
            line.m_nType = i % 2 ? 4 : 2;
            line.m_strScript = "line " + std::to_string(i);
            list.AddTail_Copy(&line);
        }
        return list;
    }

    // A line with a modify date gets a trailing "*", so one comparison checks both the text and
    // whether the line was marked as corrected.
    static std::vector<std::string> Texts(const CScriptTbDataList& list)
    {
        std::vector<std::string> out;
        for (const auto& l : list.m_listData)
            out.push_back(l->m_strScript + (l->m_strModifyDate.empty() ? "" : "*"));
        return out;
    }

    std::string Today()
    {
        std::string today;
        CppSQLite3Query q;
        EXPECT_TRUE(m_db.ExecSelect(q, "SELECT DATE('NOW', 'LOCALTIME')"));
        today = q.getStringField(0);
        return today;
    }
};

TEST_F(AiScriptModTable, CorrectionsLandOnTheirLinesOfTheTranscript)
{
    AddCall("u1", kBig);
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(kBig, 1, {{0, "first, corrected"}, {3, "it's fourth"}})), DBRET_OK);
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(kBig, 2, {{1, "other recording"}})), DBRET_OK);

    CScriptTbDataList t = Transcript(kBig, 1, 5);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"first, corrected*", "line 1", "line 2", "it's fourth*", "line 4"}));
    EXPECT_EQ(t.m_listData.front()->m_strModifyDate, Today());
    EXPECT_EQ(t.m_listData.front()->m_nType, 2);
}

TEST_F(AiScriptModTable, SavingALineAgainReplacesItsText)
{
    AddCall("u1", 3);
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {{2, "one"}})), DBRET_OK);
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {{2, "two"}})), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "AiScriptMod"), 1);
    CScriptTbDataList t = Transcript(3, 1, 3);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0", "line 1", "two*"}));
}

TEST_F(AiScriptModTable, AnEmptyListOrAnUncorrectedTranscriptChangesNothing)
{
    AddCall("u1", 3);
    EXPECT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {})), DBRET_OK);
    CScriptTbDataList t = Transcript(3, 1, 2);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0", "line 1"}));
}

TEST_F(AiScriptModTable, CorrectionsBeyondAShorterTranscriptAreLeftOut)
{
    AddCall("u1", 3);
    // Three transcript lines have positions 0 to 2: correction 1 lands, while 4 and 9 are passed
    // over without an error.
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {{1, "b"}, {4, "beyond"}, {9, "far beyond"}})), DBRET_OK);
    CScriptTbDataList t = Transcript(3, 1, 3);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0", "b*", "line 2"}));

    CScriptTbDataList empty = Transcript(3, 1, 0);
    EXPECT_EQ(m_db.AiScriptMod_Mod(empty), DBRET_OK);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(AiScriptModTable, ANegativeLineNumberStopsTheOverlay)
{
    AddCall("u1", 3);
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {{-1, "bad"}, {0, "a"}})), DBRET_OK);
    CScriptTbDataList t = Transcript(3, 1, 2);
    EXPECT_EQ(m_db.AiScriptMod_Mod(t), DBRET_SQL_ERROR);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0", "line 1"}));
}

TEST_F(AiScriptModTable, AnotherUsersCallsCorrectionsAreNeitherWrittenNorRead)
{
    AddCall("u2", 40);
    m_db.SetUserID("u2");
    ASSERT_EQ(m_db.AiScriptMod_Add(Edits(40, 1, {{0, "u2's text"}})), DBRET_OK);
    m_db.SetUserID("u1");

    // Call 40 is in the history of "u2" only, so the write by "u1" fails with DBRET_FAILED,
    // whereas reading returns DBRET_OK with nothing overlaid.
    EXPECT_EQ(m_db.AiScriptMod_Add(Edits(40, 1, {{0, "u1 overwrites"}})), DBRET_FAILED);
    CScriptTbDataList t = Transcript(40, 1, 1);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0"}));

    m_db.SetUserID("u2");
    CScriptTbDataList theirs = Transcript(40, 1, 1);
    ASSERT_EQ(m_db.AiScriptMod_Mod(theirs), DBRET_OK);
    EXPECT_EQ(Texts(theirs), (std::vector<std::string>{"u2's text*"}));
}

TEST_F(AiScriptModTable, FailedLinesAreReportedAndTheOthersStay)
{
    AddCall("u1", 3);
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER no_line_two BEFORE INSERT ON AiScriptMod WHEN NEW.nScriptNo = 2 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(m_db.AiScriptMod_Add(Edits(3, 1, {{1, "b"}, {2, "c"}, {3, "d"}})), DBRET_SQL_ERROR);
    CScriptTbDataList t = Transcript(3, 1, 4);
    ASSERT_EQ(m_db.AiScriptMod_Mod(t), DBRET_OK);
    EXPECT_EQ(Texts(t), (std::vector<std::string>{"line 0", "b*", "line 2", "d*"}));
    EXPECT_FALSE(m_db.InTransaction());
}

} // namespace
