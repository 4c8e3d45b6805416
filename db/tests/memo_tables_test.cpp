/*
 * Checks, against a real database, what the to-do memo and call memo calls of CQDBManager store,
 * number, list, count and refuse. Each test gets a fresh fixture whose SetUp opens the database,
 * runs the schema steps and logs in as user1; small builders then fill records, and reads through
 * the same connection or raw SQL confirm the rows. The logged-in user is state of the connection,
 * so a test that stores another user's rows switches it with SetUserID and switches back before
 * going on as user1. Numbering is the recurring theme: to-do memos count up per user, while
 * private call memos live in a bounded range of their own.
 */
#include "db_fixture.h"

#include "schema_upgrade.h"
#include "text_index.h"

#include <climits>
#include <functional>
#include <set>

namespace {

// A current database, logged in as "user1".
class MemoTableTest : public DbFolderTest {
protected:
    // The base set-up runs first, then the database is opened, and only then do the two schema
    // calls work on it. The fixtures derived below add no SetUp of their own, so their tests start
    // from this state.
    void SetUp() override
    {
        DbFolderTest::SetUp();
        Open(m_db);
        Fix_Halvick_Table(m_db);
        Create_MessageSideTables(m_db);
    }
    // Kept apart from SetUp so that a test can open a second connection to the same database. The
    // schema calls are not repeated there, but the user is set again, since each CQDBManager holds
    // its own.
    void Open(CQDBManager& db)
    {
        OpenDelivered(db);
        db.SetUserID("user1");
    }

    // SetUserID on this connection affects the calls that follow it, reads included, until it is
    // called again.
    CQDBManager m_db;
};

// ---- to-do memos -------------------------------------------------------------

class TodoMemoTable : public MemoTableTest {
protected:
    // The one time given serves as both creation and change time, so a test of either overrides it
    // afterwards. The memo number and the user are left at their defaults; a test that compares a
    // whole record read back has to fill in the user first.
    static CTodoMemoTbData Memo(const std::string& text, const std::string& insTime = "2024-03-01 09:00:00")
    {
        CTodoMemoTbData m;
        m.m_strTodoMemo = text;
        m.m_nIsPopup = 1;
        m.m_nBgColorIdx = 3;
        m.m_nPosX = 10;
        m.m_nPosY = 20;
        m.m_nWidth = 300;
        m.m_nHeight = 200;
        m.m_strInsTime = insTime;
        m.m_strModTime = insTime;
        return m;
    }
    int Add(const std::string& text, int passedNo = 0, const std::string& insTime = "2024-03-01 09:00:00")
    {
        CTodoMemoTbData m = Memo(text, insTime);
        m.m_nTodoMemoNo = passedNo;
        EXPECT_EQ(m_db.TodoMemo_Add(&m), DBRET_OK) << text;
        return m.m_nTodoMemoNo;
    }
};

// A new number is the user's highest plus one. After 1 and 2, a record carrying the free number 77
// still gets 3, and the next add gets 4, not 78. The other user starts at 1 because numbers are
// counted per user.
TEST_F(TodoMemoTable, NumbersFollowEachUsersHighestWhateverTheRecordCarried)
{
    EXPECT_EQ(Add("first"), 1);
    EXPECT_EQ(Add("second", 0), 2);
    EXPECT_EQ(Add("imported", 77), 3);  // 77 is free: only tested, never used

    m_db.SetUserID("user2");
    EXPECT_EQ(Add("other user"), 1);
    m_db.SetUserID("user1");
    EXPECT_EQ(Add("fourth"), 4);
}

// Even turns use m_db and odd turns the second connection. A highest number remembered per
// connection would repeat: after m_db stores 1, the other one has to see that row to arrive at 2.
// Insert into the set reports false for a number already seen.
TEST_F(TodoMemoTable, TwoConnectionsAddingInTurnNeverShareANumber)
{
    CQDBManager other;
    Open(other);
    std::set<int> numbers;
    for (int i = 0; i < 6; ++i) {
        CTodoMemoTbData m = Memo("memo " + std::to_string(i));
        ASSERT_EQ((i % 2 ? other : m_db).TodoMemo_Add(&m), DBRET_OK);
        EXPECT_TRUE(numbers.insert(m.m_nTodoMemoNo).second) << m.m_nTodoMemoNo;
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

// A carried number that is already stored is refused, unlike the free 77 above, which is merely
// ignored. The copy taken before the call shows that a refusal writes nothing back into the
// caller's record.
TEST_F(TodoMemoTable, AnExistingNumberIsADuplicateAndChangesNothing)
{
    Add("kept");
    CTodoMemoTbData again = Memo("again");
    again.m_nTodoMemoNo = 1;
    const CTodoMemoTbData before = again;
    EXPECT_EQ(m_db.TodoMemo_Add(&again), DBRET_PK_DUPLICATE);
    EXPECT_EQ(again, before);
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), 1);
}

TEST_F(TodoMemoTable, AFailedInsertHandsOutNoNumberAndSparesTheEnclosingBatch)
{
    // The trigger makes SQLite itself refuse one particular text, which gives a failing INSERT on
    // demand. RAISE(ABORT) undoes that statement but leaves the surrounding transaction open.
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER refuse BEFORE INSERT ON TodoMemo WHEN NEW.szTodoMemo = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The failed add has to undo only its own work. If it rolled back the outer transaction, the
    // first memo would be lost and the commit would not leave two rows.
    CDbTransaction batch(m_db, "test batch");
    EXPECT_EQ(Add("good one"), 1);
    CTodoMemoTbData bad = Memo("bad");
    EXPECT_EQ(m_db.TodoMemo_Add(&bad), DBRET_SQL_ERROR);
    // The record keeps 0, so a caller cannot take a number from an add that stored nothing. The
    // next good memo gets 2, which shows that the failure used up no number either.
    EXPECT_EQ(bad.m_nTodoMemoNo, 0);
    EXPECT_EQ(Add("good two"), 2);
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), 2);
}

TEST_F(TodoMemoTable, NoNumberLeftIsAnExplicitFailure)
{
    ASSERT_TRUE(m_db.ExecQuery("INSERT INTO TodoMemo(szUserID, nTodoMemoNo) VALUES(?, ?)", {"user1", INT_MAX}));
    CTodoMemoTbData m = Memo("one too many");
    EXPECT_EQ(m_db.TodoMemo_Add(&m), DBRET_NO_NEW_NUMBER);
    EXPECT_EQ(m.m_nTodoMemoNo, 0);
    EXPECT_EQ(RowCount(m_db, "TodoMemo"), 1);
}

// Both the add and the later change pass a phone and a title in the record, and both read back
// empty. Neither call may be relied on to keep these two fields.
TEST_F(TodoMemoTable, PhoneAndTitleAreAlwaysStoredEmpty)
{
    CTodoMemoTbData m = Memo("text");
    m.m_strPeerPhone = "01012345678";
    m.m_strCallTitle = "title";
    ASSERT_EQ(m_db.TodoMemo_Add(&m), DBRET_OK);
    m.m_strTodoMemo = "changed";
    ASSERT_EQ(m_db.TodoMemo_Mod(m), DBRET_OK);

    CTodoMemoTbData read;
    ASSERT_EQ(m_db.TodoMemo_Get(m.m_nTodoMemoNo, read), DBRET_OK);
    EXPECT_EQ(read.m_strTodoMemo, "changed");
    EXPECT_EQ(read.m_strPeerPhone, "");
    EXPECT_EQ(read.m_strCallTitle, "");
}

TEST_F(TodoMemoTable, EveryFieldRoundTripsTextsIncluded)
{
    // A quote would end an SQL literal if spliced into a statement, the Korean text needs its
    // bytes kept whole, the percent sign, underscore and backslash have meaning in LIKE patterns,
    // and the empty text has to come back as empty.
    const std::string texts[] = {"it's a memo", "할 일: 견적서 보내기", "50% off_now \\ done", ""};
    for (const std::string& text : texts) {
        CTodoMemoTbData m = Memo(text);
        ASSERT_EQ(m_db.TodoMemo_Add(&m), DBRET_OK);
        CTodoMemoTbData read;
        ASSERT_EQ(m_db.TodoMemo_Get(m.m_nTodoMemoNo, read), DBRET_OK);
        // The builder leaves the user empty while the row is stored under the logged-in one, so it
        // is filled in here for the whole-record comparison.
        m.m_strUserID = "user1";
        EXPECT_EQ(read, m) << text;
    }
}

// A missing memo is not an error: the call returns DBRET_OK and leaves the record alone. The
// return code therefore cannot tell a caller whether a memo was found; only the record can.
TEST_F(TodoMemoTable, ReadsOfAMissingMemoLeaveTheRecord)
{
    CTodoMemoTbData untouched = Memo("mine");
    untouched.m_nTodoMemoNo = 9;
    const CTodoMemoTbData before = untouched;
    EXPECT_EQ(m_db.TodoMemo_Get(9, untouched), DBRET_OK);
    EXPECT_EQ(untouched, before);
}

// With memo 2 deleted the highest is 1, so the next add gets 2 again. A number held on to after
// its memo is deleted may later name a different memo. Deleting a memo that is not there also
// returns DBRET_OK.
TEST_F(TodoMemoTable, DeletingTheHighestLetsTheNextAddReuseIt)
{
    Add("one");
    Add("two");
    EXPECT_EQ(m_db.TodoMemo_Del(2), DBRET_OK);
    EXPECT_EQ(m_db.TodoMemo_Del(2), DBRET_OK);  // nothing left to delete
    EXPECT_EQ(Add("three"), 2);
}

// Both users own a memo numbered 1, so a change or delete that matched on the number alone would
// hit both.
TEST_F(TodoMemoTable, ModKeepsTheCreationTimeAndTouchesOnlyTheUsersMemo)
{
    Add("mine", 0, "2024-03-01 09:00:00");
    m_db.SetUserID("user2");
    Add("theirs", 0, "2024-03-01 09:00:00");
    m_db.SetUserID("user1");

    CTodoMemoTbData m = Memo("mine, changed", "2024-03-01 09:00:00");
    m.m_nTodoMemoNo = 1;
    // A later creation time is passed on purpose; the read below still finds the original one,
    // while the change time is taken from the record.
    m.m_strInsTime = "2030-01-01 00:00:00";
    m.m_strModTime = "2024-03-05 18:30:00";
    ASSERT_EQ(m_db.TodoMemo_Mod(m), DBRET_OK);

    CTodoMemoTbData read;
    m_db.TodoMemo_Get(1, read);
    EXPECT_EQ(read.m_strInsTime, "2024-03-01 09:00:00");
    EXPECT_EQ(read.m_strModTime, "2024-03-05 18:30:00");
    // Deletes user1's memo 1; the other user's memo 1 is then read back with its text and change
    // time intact.
    EXPECT_EQ(m_db.TodoMemo_Del(1), DBRET_OK);

    m_db.SetUserID("user2");
    CTodoMemoTbData theirs;
    m_db.TodoMemo_Get(1, theirs);
    EXPECT_EQ(theirs.m_strTodoMemo, "theirs");
    EXPECT_EQ(theirs.m_strModTime, "2024-03-01 09:00:00");
}

// The memos are stored as old, new, mid, so neither rising nor falling numbers give the expected
// order; only the creation time does. The other user's memo is the newest of all and must not
// appear.
TEST_F(TodoMemoTable, ListIsNewestFirstAndAppends)
{
    Add("old", 0, "2024-01-01 08:00:00");
    Add("new", 0, "2024-06-01 08:00:00");
    Add("mid", 0, "2024-03-01 08:00:00");
    m_db.SetUserID("user2");
    Add("not mine", 0, "2025-01-01 08:00:00");
    m_db.SetUserID("user1");

    CTodoMemoTbDataList list;
    // An entry already in the list has to stay in front, because the read appends and does not
    // clear. A caller that reuses a list has to empty it first.
    CTodoMemoTbData kept = Memo("already there");
    list.AddTail_Copy(&kept);
    ASSERT_EQ(m_db.TodoMemo_GetList(list), DBRET_OK);
    std::vector<std::string> texts;
    for (const auto& m : list.m_listData) {
        texts.push_back(m->m_strTodoMemo);
        EXPECT_EQ(m->m_strPeerPhone, "");
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"already there", "new", "mid", "old"}));
    EXPECT_EQ(list.m_listData.back()->m_strUserID, "user1");
}

TEST_F(TodoMemoTable, CountAndLastChangeAreTheUsersOwn)
{
    // The starting values are ones the calls cannot properly return, so the checks prove that both
    // results are written even when the user has no memos: 0 and an empty text.
    int count = -1;
    std::string last = "untouched";
    EXPECT_EQ(m_db.TodoMemo_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_db.TodoMemo_GetLastModTime(last), DBRET_OK);
    EXPECT_EQ(last, "");

    Add("a", 0, "2024-01-01 08:00:00");
    Add("b", 0, "2024-05-01 08:00:00");
    m_db.SetUserID("user2");
    // This change is later than any of user1's, so a maximum taken over the whole table would give
    // 2025 and a count over it 3, instead of 2024-05-01 and 2.
    Add("c", 0, "2025-01-01 08:00:00");
    m_db.SetUserID("user1");
    EXPECT_EQ(m_db.TodoMemo_GetCount(count), DBRET_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(m_db.TodoMemo_GetLastModTime(last), DBRET_OK);
    EXPECT_EQ(last, "2024-05-01 08:00:00");
}

// ---- call memos --------------------------------------------------------------

class CallMemoTable : public MemoTableTest {
protected:
    // As with the to-do builder, one time fills both creation and change time and the user stays
    // empty. The number is the caller's to choose, since CallMemo_Add stores the one it is given;
    // CallMemo_AddPrivate replaces it.
    static CCallMemoTbData Memo(int64_t no, int type, int64_t callNo, const std::string& insTime,
                                const std::string& peer = "01011112222", const std::string& text = "memo")
    {
        CCallMemoTbData m;
        m.m_llCallMemoNo = no;
        m.m_nMemoType = type;
        m.m_strCallTitle = "title";
        m.m_strPeerPhone = peer;
        m.m_strMemoTitle = "memo title";
        m.m_strMemoGroup = "group";
        m.m_strProgStatus = "status";
        m.m_strMemo = text;
        m.m_llCallLogNo = callNo;
        m.m_strInsTime = insTime;
        m.m_strModTime = insTime;
        return m;
    }
    // A failed ASSERT returns from this helper only, so the calling test carries on. The number in
    // the message tells which memo was refused.
    void Add(const CCallMemoTbData& m) { ASSERT_EQ(m_db.CallMemo_Add(m), DBRET_OK) << m.m_llCallMemoNo; }
    // Side values belong to a call of the user's history.
    void SetSide(int64_t callNo, int nClass, int nProgress, const std::string& editor, const std::string& age)
    {
        // The history row names the logged-in user, while the three side tables take only the call
        // number and their values. OR IGNORE lets the helper run again for a call already in the
        // history, and OR REPLACE lets a second run overwrite the side values.
        ASSERT_TRUE(m_db.ExecQuery("INSERT OR IGNORE INTO CallLog(szUserID, nCallLogNo) VALUES(?, ?)",
                                   {m_db.GetUserID(), callNo}));
        ASSERT_TRUE(m_db.ExecQuery("INSERT OR REPLACE INTO CallClass VALUES(?, ?)", {callNo, nClass}));
        ASSERT_TRUE(m_db.ExecQuery("INSERT OR REPLACE INTO CallMemoProgress VALUES(?, ?)", {callNo, nProgress}));
        ASSERT_TRUE(m_db.ExecQuery("INSERT OR REPLACE INTO CallMemoData VALUES(?, ?, ?)", {callNo, editor, age}));
    }
    // Keeps the order of the list, so comparing the result with a vector checks the sort order as
    // well as the choice of rows.
    static std::vector<int64_t> Numbers(const CCallMemoTbDataList& list)
    {
        std::vector<int64_t> numbers;
        for (const auto& m : list.m_listData)
            numbers.push_back(m->m_llCallMemoNo);
        return numbers;
    }
};

// The next number is one above the highest of the user's type 1 memos inside the private range, or
// 500001 when there is none. With 500005 and 500002 stored it is 500006; a type 2 memo at 600000,
// or private ones at 400000 and 700001, do not move it.
TEST_F(CallMemoTable, NextPrivateNumberLooksOnlyAtTheUsersPrivateRange)
{
    struct Case {
        const char* name;
        std::vector<std::tuple<std::string, int64_t, int>> stored;  // user, number, type
        int64_t expected;
    };
    const Case cases[] = {
        {"nothing stored", {}, 500001},
        {"private memos in the range", {{"user1", 500005, 1}, {"user1", 500002, 1}}, 500006},
        {"a shared memo in the range", {{"user1", 600000, 2}}, 500001},
        {"private below the range", {{"user1", 400000, 1}}, 500001},
        {"private above the range", {{"user1", 700001, 1}}, 500001},
        {"the range's first number", {{"user1", 500000, 1}}, 500001},
        {"another user's private memo", {{"user2", 500100, 1}}, 500001},
    };
    for (const Case& c : cases) {
        // Clears the memos of every user, not only user1's, so that no case sees the rows of the
        // one before.
        ASSERT_TRUE(m_db.ExecQuery("DELETE FROM CallMemo"));
        for (const auto& [user, no, type] : c.stored)
            ASSERT_TRUE(m_db.ExecQuery("INSERT INTO CallMemo(szUserID, nCallMemoNo, nMemoType) VALUES(?, ?, ?)",
                                       {user, no, type}));
        int64_t next = -1;
        EXPECT_EQ(m_db.CallMemo_GetNewCallMemoNo(next), DBRET_OK) << c.name;
        EXPECT_EQ(next, c.expected) << c.name;
    }
}

// 699999 is the last number handed out. Starting from a stored 699998 leaves exactly one free,
// which the first private add takes.
TEST_F(CallMemoTable, AUsedUpRangeIsAnErrorNotTheLastNumberAgain)
{
    Add(Memo(699998, 1, 0, "2024-01-01 10:00:00"));
    int64_t next = 0;
    ASSERT_EQ(m_db.CallMemo_GetNewCallMemoNo(next), DBRET_OK);
    EXPECT_EQ(next, 699999);

    CCallMemoTbData last = Memo(0, 1, 0, "2024-01-01 10:00:00");
    ASSERT_EQ(m_db.CallMemo_AddPrivate(last), DBRET_OK);
    EXPECT_EQ(last.m_llCallMemoNo, 699999);

    // 42 marks the output, to show that a failing call leaves it as it was. A caller has to test
    // the return code, because the old value looks like a usable number.
    next = 42;
    EXPECT_EQ(m_db.CallMemo_GetNewCallMemoNo(next), DBRET_NO_NEW_NUMBER);
    EXPECT_EQ(next, 42);
    CCallMemoTbData more = Memo(0, 1, 0, "2024-01-01 10:00:00");
    EXPECT_EQ(m_db.CallMemo_AddPrivate(more), DBRET_NO_NEW_NUMBER);
    // The refused record keeps its 0, and only 699998 and 699999 are stored, so the failed add
    // left no row behind.
    EXPECT_EQ(more.m_llCallMemoNo, 0);
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 2);
}

// CallMemo_AddPrivate chooses the number, writes it into the record and stores the row in one
// call. With two connections taking turns, each has to see the other's last row. The type passed
// in is 2 and comes back as 1.
TEST_F(CallMemoTable, PrivateMemosAreNumberedAndStoredTogetherPerUser)
{
    CQDBManager other;
    Open(other);
    std::set<int64_t> numbers;
    for (int i = 0; i < 6; ++i) {
        CCallMemoTbData m = Memo(0, 2, 0, "2024-01-01 10:00:00");  // the type is forced to private
        ASSERT_EQ((i % 2 ? other : m_db).CallMemo_AddPrivate(m), DBRET_OK);
        EXPECT_EQ(m.m_nMemoType, 1);
        EXPECT_TRUE(numbers.insert(m.m_llCallMemoNo).second) << m.m_llCallMemoNo;
    }
    // Six different numbers whose lowest is 500001 and highest 500006 leave no room for gaps, so
    // these two checks are enough.
    EXPECT_EQ(*numbers.begin(), 500001);
    EXPECT_EQ(*numbers.rbegin(), 500006);

    // The second user gets 500001 although user1 holds it too; the read afterwards returns the row
    // of the user who is logged in.
    m_db.SetUserID("user2");
    CCallMemoTbData theirs = Memo(0, 1, 0, "2024-01-01 10:00:00");
    ASSERT_EQ(m_db.CallMemo_AddPrivate(theirs), DBRET_OK);
    EXPECT_EQ(theirs.m_llCallMemoNo, 500001);

    CCallMemoTbData read;
    ASSERT_EQ(m_db.CallMemo_Get(500001, read), DBRET_OK);
    EXPECT_EQ(read.m_nMemoType, 1);
    EXPECT_EQ(read.m_strUserID, "user2");
}

// The numbers are above 4294967295, so one cut to 32 bits anywhere on the way would not read back.
// The second memo differs in time, phone, text and call number, which would show if the refused
// add had overwritten anything.
TEST_F(CallMemoTable, AddingAStoredNumberIsADuplicateAndNoSideValuesAreWritten)
{
    Add(Memo(5000000001LL, 2, 6000000001LL, "2024-01-01 10:00:00", "0212345678", "first"));
    EXPECT_EQ(m_db.CallMemo_Add(Memo(5000000001LL, 2, 7, "2024-02-02 10:00:00", "x", "second")), DBRET_PK_DUPLICATE);
    // Counts cannot be negative, so a sum of 0 means that each of the three side tables is empty.
    EXPECT_EQ(RowCount(m_db, "CallClass") + RowCount(m_db, "CallMemoProgress") + RowCount(m_db, "CallMemoData"), 0);

    CCallMemoTbData read;
    ASSERT_EQ(m_db.CallMemo_Get(5000000001LL, read), DBRET_OK);
    CCallMemoTbData expected = Memo(5000000001LL, 2, 6000000001LL, "2024-01-01 10:00:00", "0212345678", "first");
    expected.m_strUserID = "user1";
    EXPECT_EQ(read, expected);
}

// Memos added together go many to a statement (past the longest statement
// too): every one stored as one added alone, its text index entry included,
// or none of them when one is refused, which spares an enclosing batch.
TEST_F(CallMemoTable, MemosAddedTogetherAreAllStoredOrNone)
{
    // The index has to exist before the memos are added, since the test checks that adding them
    // fills it. The docsize table of an FTS index holds one row for each indexed document, so its
    // count has to follow the memo count.
    Create_TextIndexes(m_db);
    std::vector<CCallMemoTbData> memos;
    for (int i = 0; i < 300; ++i)
        memos.push_back(Memo(500001 + i, 1, 0, "2024-01-01 10:00:00", "010", "내용 " + std::to_string(i)));
    ASSERT_EQ(m_db.CallMemo_AddRows(memos), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 300);
    EXPECT_EQ(RowCount(m_db, "CallMemo_fts_docsize"), 300);
    // Besides the first and the last, these are the rows on both sides of 128 and 256. Each is
    // compared as a whole record, so a value that slipped into a neighbouring row would be seen.
    for (int i : {0, 127, 128, 255, 256, 299}) {
        CCallMemoTbData read;
        ASSERT_EQ(m_db.CallMemo_Get(500001 + i, read), DBRET_OK);
        CCallMemoTbData expected = memos[i];
        expected.m_strUserID = "user1";
        EXPECT_EQ(read, expected) << i;
    }

    // The middle memo is the refused one: 500150 was stored above with i = 149. Its neighbours are
    // free numbers, so a partial insert would show as 301 or 302 rows.
    const std::vector<CCallMemoTbData> refused = {Memo(600001, 1, 0, "2024-01-01 10:00:00"),
                                                  Memo(500150, 1, 0, "2024-01-01 10:00:00"),
                                                  Memo(600002, 1, 0, "2024-01-01 10:00:00")};
    EXPECT_NE(m_db.CallMemo_AddRows(refused), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 300);
    {
        // The same refusal inside an open transaction may undo only its own rows: memo 600010,
        // added just before, has to survive the commit, which makes 300 + 1 = 301 memos and as
        // many index entries.
        CDbTransaction batch(m_db, "batch");
        Add(Memo(600010, 1, 0, "2024-01-01 10:00:00"));
        EXPECT_NE(m_db.CallMemo_AddRows(refused), DBRET_OK);
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 301);
    EXPECT_EQ(RowCount(m_db, "CallMemo_fts_docsize"), 301);
}

TEST_F(CallMemoTable, EachReadCompletesExactlyTheSideValuesOfItsKind)
{
    Add(Memo(11, 2, 101, "2024-01-01 10:00:00"));
    SetSide(101, 5, 2, "O'Brien 김", "42");

    // A single read fills the caller's record: what it does not complete
    // keeps what the record held. A list row holds nothing before the read.
    CCallMemoTbData held;
    // -7 and "held" differ both from the stored side values and from an empty record, so the
    // checks can tell a field that was filled, one that was reset and one that was left alone.
    held.m_nClass = -7;
    held.m_nProgress = -7;
    held.m_strEditor = "held";
    held.m_strAge = "held";
    const CCallMemoTbData cleared;

    using Read = std::function<int(CQDBManager&, CCallMemoTbData&)>;
    // Lets a list read be checked like a single one. Any size other than one counts as failure,
    // which also catches a memo repeated by joining its side rows.
    const auto first = [](const CCallMemoTbDataList& list, CCallMemoTbData& out) {
        if (list.m_listData.size() != 1u)
            return DBRET_FAILED;
        out = *list.m_listData.front();
        return DBRET_OK;
    };
    // The last three flags say which side values the read is expected to fill: the class, the
    // progress, and the editor together with the age.
    struct Case {
        const char* read;
        bool single;
        Read run;
        bool cls, progress, editorAndAge;
    };
    // All six reads fill the progress. The class comes only with the lists by type and the search,
    // the editor and age only with CallMemo_Get and the list that takes class and progress
    // filters. Code that needs one of them has to pick its read accordingly.
    const Case cases[] = {
        {"CallMemo_Get", true, [](CQDBManager& db, CCallMemoTbData& m) { return db.CallMemo_Get(11, m); }, false,
         true, true},
        {"CallMemo_Get_ByCallLogNo", true,
         [](CQDBManager& db, CCallMemoTbData& m) { return db.CallMemo_Get_ByCallLogNo(101, m); }, false, true, false},
        {"CallMemo_GetList_ByMemoType with filters", false,
         [&](CQDBManager& db, CCallMemoTbData& m) {
             CCallMemoTbDataList list;
             const int ret = db.CallMemo_GetList_ByMemoType(2, CallMemoOrder::None, 0, 0, 0, list);
             return ret != DBRET_OK ? ret : first(list, m);
         },
         true, true, true},
        {"CallMemo_GetList_ByMemoType without filters", false,
         [&](CQDBManager& db, CCallMemoTbData& m) {
             CCallMemoTbDataList list;
             const int ret = db.CallMemo_GetList_ByMemoType(2, CallMemoOrder::None, 0, list);
             return ret != DBRET_OK ? ret : first(list, m);
         },
         true, true, false},
        {"CallMemo_GetList_ByOrderRule", false,
         [&](CQDBManager& db, CCallMemoTbData& m) {
             CCallMemoTbDataList list;
             const int ret =
                 db.CallMemo_GetList_ByOrderRule("01011112222", "2030-01-01 00:00:00", CallMemoPeerPage::Before, list);
             return ret != DBRET_OK ? ret : first(list, m);
         },
         false, true, false},
        {"CallMemo_SearchList", false,
         [&](CQDBManager& db, CCallMemoTbData& m) {
             CCallMemoTbDataList list;
             const int ret = db.CallMemo_SearchList(0, "memo", 0, 0, list);
             return ret != DBRET_OK ? ret : first(list, m);
         },
         true, true, false},
    };
    for (const Case& c : cases) {
        // A single read starts from the held record and a list read from an empty one, so what an
        // unfilled field has to equal depends on the kind of read.
        CCallMemoTbData m = c.single ? held : cleared;
        ASSERT_EQ(c.run(m_db, m), DBRET_OK) << c.read;
        const CCallMemoTbData& untouched = c.single ? held : cleared;
        EXPECT_EQ(m.m_llCallMemoNo, 11) << c.read;
        EXPECT_EQ(m.m_nClass, c.cls ? 5 : untouched.m_nClass) << c.read;
        EXPECT_EQ(m.m_nProgress, c.progress ? 2 : untouched.m_nProgress) << c.read;
        EXPECT_EQ(m.m_strEditor, c.editorAndAge ? "O'Brien 김" : untouched.m_strEditor) << c.read;
        EXPECT_EQ(m.m_strAge, c.editorAndAge ? "42" : untouched.m_strAge) << c.read;
    }

    // With no memo for the call, the read returns DBRET_OK and changes nothing, the same rule as
    // for a missing to-do memo.
    CCallMemoTbData none = held;
    ASSERT_EQ(m_db.CallMemo_Get_ByCallLogNo(999, none), DBRET_OK);
    EXPECT_EQ(none, held);
}

TEST_F(CallMemoTable, SideValuesOfTheMemosCallAreReadWhoeverWroteThemAndWhereverTheCallIs)
{
    // The call is another user's: its side rows are the call number's, and
    // every user of the file reads them.
    const std::string me = m_db.GetUserID();
    // SetSide uses the logged-in user for the history row, so call 77 ends up in the other user's
    // history while its side rows carry only the number 77.
    m_db.SetUserID("someone else");
    SetSide(77, 5, 3, "남의 편집자", "40");
    m_db.SetUserID(me);
    Add(Memo(501001, 1, 77, "2026-05-05 10:00:00"));

    CCallMemoTbData memo;
    ASSERT_EQ(m_db.CallMemo_Get(501001, memo), DBRET_OK);
    EXPECT_EQ(memo.m_nProgress, 3);
    EXPECT_EQ(memo.m_strEditor, "남의 편집자");
    EXPECT_EQ(memo.m_strAge, "40");
    CCallMemoTbDataList list;
    // The class has to be checked through a list, because CallMemo_Get does not fill it.
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(1, CallMemoOrder::None, 0, list), DBRET_OK);
    ASSERT_EQ(list.m_listData.size(), 1u);
    EXPECT_EQ(list.m_listData.front()->m_nClass, 5);
}

// Memo 2's call has no side rows at all. It has to stay in each list with zero and empty values,
// and it must not inherit those of memo 1, which is read just before it.
TEST_F(CallMemoTable, AMemoWithoutSideRowsReadsEmptyInEveryList)
{
    Add(Memo(1, 2, 101, "2024-01-02 10:00:00", "01011112222", "with side rows"));
    Add(Memo(2, 2, 102, "2024-01-01 10:00:00", "01011112222", "without"));
    SetSide(101, 3, 1, "editor", "30");

    // One check serves four reads because memo 1 comes first in each: it is the newer of the two
    // and also has the lower number. Class and editor of memo 1 are checked outside, as not every
    // read fills them.
    auto checkSecond = [](const CCallMemoTbDataList& list, const char* which) {
        ASSERT_EQ(list.m_listData.size(), 2u) << which;
        const CCallMemoTbData& with = *list.m_listData.front();
        const CCallMemoTbData& without = *list.m_listData.back();
        EXPECT_EQ(with.m_llCallMemoNo, 1) << which;
        EXPECT_EQ(with.m_nProgress, 1) << which;
        EXPECT_EQ(without.m_nClass, 0) << which;
        EXPECT_EQ(without.m_nProgress, 0) << which;
        EXPECT_EQ(without.m_strEditor, "") << which;
        EXPECT_EQ(without.m_strAge, "") << which;
    };
    CCallMemoTbDataList filtered, plain, search, page;
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::InsTimeDesc, 0, 0, 0, filtered), DBRET_OK);
    checkSecond(filtered, "filtered list");
    EXPECT_EQ(filtered.m_listData.front()->m_nClass, 3);
    EXPECT_EQ(filtered.m_listData.front()->m_strEditor, "editor");
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::MemoNoAsc, 0, plain), DBRET_OK);
    checkSecond(plain, "plain list");
    EXPECT_EQ(plain.m_listData.front()->m_nClass, 3);
    ASSERT_EQ(m_db.CallMemo_SearchList(0, "", 0, 0, search), DBRET_OK);
    checkSecond(search, "search");
    ASSERT_EQ(m_db.CallMemo_GetList_ByOrderRule("01011112222", "2024-12-31 00:00:00", CallMemoPeerPage::Before, page),
              DBRET_OK);
    checkSecond(page, "peer page");
}

TEST_F(CallMemoTable, ClassAndProgressFiltersApplyBeforeTheLimit)
{
    // Memos 1 to 3 are private and 4 to 6 shared, memo i belongs to call 100 + i, and each is a
    // day newer than the last, so newest first means falling numbers.
    for (int i = 1; i <= 6; ++i)
        Add(Memo(i, i <= 3 ? 1 : 2, 100 + i, "2024-01-0" + std::to_string(i) + " 10:00:00"));
    SetSide(101, 3, 1, "", "");
    SetSide(104, 3, 2, "", "");
    SetSide(105, 4, 2, "", "");
    SetSide(106, 3, 2, "", "");

    struct Case {
        int type, nClass, nProgress, limit;
        std::vector<int64_t> expected;
    };
    // A class or progress of 0 or -1 means no filter, and a limit of 0 means no limit. For class 3
    // with limit 2 the result is 6 and 4; limiting first would take 6 and 5, then drop 5 for its
    // class 4 and leave only 6.
    const Case cases[] = {
        {0, 0, 0, 0, {6, 5, 4, 3, 2, 1}},
        {0, -1, -1, 0, {6, 5, 4, 3, 2, 1}},
        {0, 3, 0, 0, {6, 4, 1}},
        {2, 3, 0, 0, {6, 4}},
        {0, 0, 2, 0, {6, 5, 4}},
        {0, 3, 2, 0, {6, 4}},
        {1, 0, 0, 0, {3, 2, 1}},
        {0, 3, 0, 2, {6, 4}},
        {0, 8, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CCallMemoTbDataList list;
        // The limit comes before the class and the progress in this call, although the case table
        // lists it last.
        ASSERT_EQ(
            m_db.CallMemo_GetList_ByMemoType(c.type, CallMemoOrder::InsTimeDesc, c.limit, c.nClass, c.nProgress, list),
            DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.type << "/" << c.nClass << "/" << c.nProgress << "/" << c.limit;
    }
}

// Memos 30 and 20 share a creation time, which settles the ties: by time the higher number comes
// first. By type, 30 and 5 precede 20 and 10, newest first within each type.
TEST_F(CallMemoTable, ListOrdersAreTheCallersFixedOnes)
{
    Add(Memo(10, 2, 1, "2024-01-02 10:00:00"));
    Add(Memo(30, 1, 2, "2024-01-03 10:00:00"));
    Add(Memo(20, 2, 3, "2024-01-03 10:00:00"));
    Add(Memo(5, 1, 4, "2024-01-01 10:00:00"));
    m_db.SetUserID("user2");
    Add(Memo(99, 1, 5, "2024-01-09 10:00:00"));
    m_db.SetUserID("user1");

    struct Case {
        CallMemoOrder order;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {CallMemoOrder::InsTimeDesc, {30, 20, 10, 5}},
        {CallMemoOrder::MemoTypeAsc, {30, 5, 20, 10}},
        {CallMemoOrder::MemoNoAsc, {5, 10, 20, 30}},
    };
    for (const Case& c : cases) {
        CCallMemoTbDataList list;
        ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, c.order, 0, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << static_cast<int>(c.order);
    }
    // CallMemoOrder::None promises no order, so only the number of rows is checked; the other
    // user's memo 99 would make it five.
    CCallMemoTbDataList none;
    ASSERT_EQ(m_db.CallMemo_GetList_ByMemoType(0, CallMemoOrder::None, 0, none), DBRET_OK);
    EXPECT_EQ(none.m_listData.size(), 4u);
}

// Both pages leave out the reference time itself and run away from it: before gives 2, 1 and after
// gives 4, 5. Memo 6 shares the reference's second and falls in neither, so a caller paging this
// way does not see it.
TEST_F(CallMemoTable, PeerPagesGoBothWaysFromAnInsertTime)
{
    const std::string peer = "01055556666";
    Add(Memo(1, 2, 11, "2024-01-01 10:00:00", peer));
    Add(Memo(2, 2, 12, "2024-01-02 10:00:00", peer));
    Add(Memo(3, 2, 13, "2024-01-03 10:00:00", peer));  // the reference
    Add(Memo(4, 2, 14, "2024-01-04 10:00:00", peer));
    Add(Memo(5, 2, 15, "2024-01-05 10:00:00", peer));
    Add(Memo(6, 2, 16, "2024-01-03 10:00:00", peer));  // same second: in neither page
    Add(Memo(7, 2, 17, "2024-01-02 12:00:00", "01099990000"));

    CCallMemoTbDataList before, after;
    ASSERT_EQ(m_db.CallMemo_GetList_ByOrderRule(peer, "2024-01-03 10:00:00", CallMemoPeerPage::Before, before),
              DBRET_OK);
    ASSERT_EQ(m_db.CallMemo_GetList_ByOrderRule(peer, "2024-01-03 10:00:00", CallMemoPeerPage::After, after), DBRET_OK);
    EXPECT_EQ(Numbers(before), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(Numbers(after), (std::vector<int64_t>{4, 5}));

    // Type 0 counts memos of every type, so all six of this peer count, the two at the reference
    // second included. None of them is private, hence 0 for type 1.
    int count = -1;
    EXPECT_EQ(m_db.CallMemo_GetCount_ByPeerPhone(0, peer, count), DBRET_OK);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(m_db.CallMemo_GetCount_ByPeerPhone(1, peer, count), DBRET_OK);
    EXPECT_EQ(count, 0);
}

TEST_F(CallMemoTable, SearchTakesTheTextLiterally)
{
    struct Stored {
        int64_t no;
        std::string memoTitle, callTitle, peer, text;
    };
    // Each searched field, memo title, call title, phone and text, holds a match somewhere. Rows 5
    // and 6 are decoys: as a LIKE pattern 50% would also find "plain 50 percent", and 0_3 would
    // also find 01063.
    const Stored stored[] = {
        {1, "O'Brien's order", "t", "0101", "x"},
        {2, "t", "할인 50% 요청", "0102", "x"},
        {3, "t", "t", "010_3", "x"},
        {4, "t", "t", "0104", "고객 불만 접수"},
        {5, "t", "t", "0105", "plain 50 percent"},
        {6, "t", "t", "01063", "x"},
        {7, "t", "t", "0107", "back\\slash"},
    };
    for (const Stored& s : stored) {
        CCallMemoTbData m = Memo(s.no, 2, s.no, "2024-01-0" + std::to_string(s.no) + " 10:00:00", s.peer, s.text);
        m.m_strMemoTitle = s.memoTitle;
        m.m_strCallTitle = s.callTitle;
        Add(m);
    }
    struct Case {
        std::string text;
        std::vector<int64_t> expected;
    };
    // Letter case is ignored for O'Brien, and a lone percent sign, underscore or backslash finds
    // only the row that contains it.
    const Case cases[] = {
        {"O'Brien", {1}}, {"50%", {2}}, {"0_3", {3}},     {"불만", {4}},  {"%", {2}},
        {"_", {3}},       {"\\", {7}},  {"o'brien", {1}}, {"없는말", {}},
    };
    for (const Case& c : cases) {
        CCallMemoTbDataList list;
        ASSERT_EQ(m_db.CallMemo_SearchList(0, c.text, 0, 0, list), DBRET_OK) << c.text;
        EXPECT_EQ(Numbers(list), c.expected) << c.text;
    }
}

// Memo 4 is the newest but lacks the word, so it shows if the text condition is lost. Only memos 2
// and 3 have a class, and memo 2 alone has progress 3, so the last case needs text, class and
// progress to hold together.
TEST_F(CallMemoTable, SearchKeepsTypeClassAndProgressFiltersAndItsOrder)
{
    Add(Memo(1, 1, 201, "2024-01-01 10:00:00", "010", "대금 문의"));
    Add(Memo(2, 2, 202, "2024-01-02 10:00:00", "010", "대금 문의"));
    Add(Memo(3, 2, 203, "2024-01-03 10:00:00", "010", "대금 문의"));
    Add(Memo(4, 2, 204, "2024-01-04 10:00:00", "010", "다른 내용"));
    SetSide(202, 2, 3, "", "");
    SetSide(203, 2, 1, "", "");

    struct Case {
        int type, nClass, nProgress;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {{0, 0, 0, {3, 2, 1}}, {2, 0, 0, {3, 2}}, {1, 0, 0, {1}}, {0, 2, 0, {3, 2}}, {0, 2, 3, {2}}};
    for (const Case& c : cases) {
        CCallMemoTbDataList list;
        ASSERT_EQ(m_db.CallMemo_SearchList(c.type, "대금", c.nClass, c.nProgress, list), DBRET_OK);
        EXPECT_EQ(Numbers(list), c.expected) << c.type << "/" << c.nClass << "/" << c.nProgress;
    }
}

// Both users hold a memo 1 for the same call, so each of the changes below has to be limited to
// the logged-in user.
TEST_F(CallMemoTable, ChangesTouchOnlyWhatTheyName)
{
    Add(Memo(1, 2, 10, "2024-01-01 10:00:00", "0101", "text"));
    m_db.SetUserID("user2");
    Add(Memo(1, 2, 10, "2024-01-01 10:00:00", "0101", "their text"));
    m_db.SetUserID("user1");

    // The passed creation time of 2030 must not be stored by CallMemo_Mod, whereas type, call
    // number, text and change time are.
    CCallMemoTbData changed = Memo(1, 1, 11, "2030-01-01 00:00:00", "0109", "new text");
    changed.m_strModTime = "2024-02-02 12:00:00";
    ASSERT_EQ(m_db.CallMemo_Mod(changed), DBRET_OK);
    CCallMemoTbData read;
    m_db.CallMemo_Get(1, read);
    EXPECT_EQ(read.m_strMemo, "new text");
    EXPECT_EQ(read.m_nMemoType, 1);
    EXPECT_EQ(read.m_llCallLogNo, 11);
    EXPECT_EQ(read.m_strInsTime, "2024-01-01 10:00:00");
    EXPECT_EQ(read.m_strModTime, "2024-02-02 12:00:00");

    ASSERT_EQ(m_db.CallMemo_Mod_CallTitle(1, "홍길동"), DBRET_OK);
    ASSERT_EQ(m_db.CallMemo_Mod_CallTitlePeerPhone(1, "홍길동(010-1234-5678)", "01012345678"), DBRET_OK);
    // CallMemo_Mod_InsTime is the call that does change the creation time. It accepts a fraction
    // of a second and the time reads back without it. Like the two title changes, it leaves the
    // change time alone.
    ASSERT_EQ(m_db.CallMemo_Mod_InsTime(1, "2023-12-31 23:59:59.000"), DBRET_OK);
    m_db.CallMemo_Get(1, read);
    EXPECT_EQ(read.m_strCallTitle, "홍길동(010-1234-5678)");
    EXPECT_EQ(read.m_strPeerPhone, "01012345678");
    EXPECT_EQ(read.m_strInsTime, "2023-12-31 23:59:59");
    EXPECT_EQ(read.m_strModTime, "2024-02-02 12:00:00");
    EXPECT_EQ(m_db.CallMemo_Mod_InsTime(404, "2024-01-01 00:00:00"), DBRET_OK);  // no such memo

    m_db.SetUserID("user2");
    CCallMemoTbData theirs;
    m_db.CallMemo_Get(1, theirs);
    EXPECT_EQ(theirs.m_strMemo, "their text");
    EXPECT_EQ(theirs.m_strCallTitle, "title");
}

// Type 0 stands for both types in the counts and in CallMemo_DelAll. The last change is the latest
// time, not the last row stored: memo 2 of March wins over memo 3 of February, and the other
// user's memo of 2025 does not count.
TEST_F(CallMemoTable, CountsDeletesAndLastChangeByType)
{
    Add(Memo(1, 1, 1, "2024-01-01 10:00:00"));
    Add(Memo(2, 2, 2, "2024-03-01 10:00:00"));
    Add(Memo(3, 2, 3, "2024-02-01 10:00:00"));
    m_db.SetUserID("user2");
    Add(Memo(4, 2, 4, "2025-01-01 10:00:00"));
    m_db.SetUserID("user1");

    int count = -1;
    const std::pair<int, int> counts[] = {{0, 3}, {1, 1}, {2, 2}};
    for (const auto& [type, expected] : counts) {
        EXPECT_EQ(m_db.CallMemo_GetCount(type, count), DBRET_OK);
        EXPECT_EQ(count, expected) << type;
    }
    std::string last = "untouched";
    EXPECT_EQ(m_db.CallMemo_GetLastModTime(2, last), DBRET_OK);
    EXPECT_EQ(last, "2024-03-01 10:00:00");

    EXPECT_EQ(m_db.CallMemo_DelAll(2), DBRET_OK);
    // Once the type has no memos left, the call still succeeds and empties the text, so the
    // earlier result is not left standing.
    EXPECT_EQ(m_db.CallMemo_GetLastModTime(2, last), DBRET_OK);
    EXPECT_EQ(last, "");
    EXPECT_EQ(m_db.CallMemo_GetCount(0, count), DBRET_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_db.CallMemo_Del(1), DBRET_OK);
    EXPECT_EQ(m_db.CallMemo_DelAll(0), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, "CallMemo"), 1);  // the other user's memo
}

}  // namespace
