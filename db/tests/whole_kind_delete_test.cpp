// A whole book or kind of the user replaced by what the service sent (a
// history downloaded again, a book restored or refreshed) is deleted first.
// Inside the replacement's transaction the delete goes in blocks, each a
// step of its own, so that the connection's step hook keeps the windows
// painted through tens of thousands of rows; it stays whole all the same: a
// rollback brings every row back, and rows of another kind, book or user,
// and the recorded calls, stay. Each block costs what its own rows cost:
// rows the delete keeps ahead of the deleted ones are walked past once, as
// the one statement walks past them, not once a block.
#include "db_fixture.h"
#include "schema_upgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>

namespace {

constexpr int kRows = 1000;
// Rows a block deletes at most: the step hook runs at least once a block.
constexpr int kBlock = 200;

struct WholeKindCase {
    const char* name;
    const char* table;
    // Stores kRows rows of the kind and one row that must stay.
    std::function<void(CQDBManager&)> seed;
    std::function<int(CQDBManager&)> deleteAll;
    friend void PrintTo(const WholeKindCase& c, std::ostream* os) { *os << c.name; }
};

CAddressTbData Entry(int nAgType, int64_t llArNo)
{
    CAddressTbData e;
    e.m_nAgType = nAgType;
    e.m_llArNo = llArNo;
    e.m_strArName = "이름" + std::to_string(llArNo);
    e.m_strMobilePhone = "010" + std::to_string(10000000 + llArNo);
    e.m_strMemo = std::string(300, 'm');
    return e;
}

CAddressGroupTbData Group(int nAgType, int64_t llAgNo)
{
    CAddressGroupTbData g;
    g.m_nAgType = nAgType;
    g.m_llAgNo = llAgNo;
    g.m_strAgName = "그룹" + std::to_string(llAgNo);
    return g;
}

CCallLogTbData Call(int64_t no, bool bRecorded, const char* time = "2026-12-17 09:00:00")
{
    CCallLogTbData c;
    c.m_llCallLogNo = no;
    c.m_nCallDirect = 2;
    c.m_nCallKind = 3;
    c.m_nCallResult = 200;
    c.m_strCallTime = time;
    c.m_strCallerPhone = "01012345678";
    c.m_strCalleePhone = "0212345678";
    c.m_bIsRecordFile = bRecorded ? 1 : 0;
    return c;
}

CSmsLogTbData Message(int64_t no, int nSmsKind)
{
    CSmsLogTbData m;
    m.m_llSmsLogNo = no;
    m.m_nSmsDirect = 2;
    m.m_nSmsKind = nSmsKind;
    m.m_nSmsType = 2;
    m.m_nSmsResult = 1200;
    m.m_strSmsTime = "2026-12-17 09:00:00";
    m.m_strCallerPhone = "01012345678";
    m.m_strCalleePhone = "0212345678";
    m.m_strMessage = "안녕하세요 " + std::string(500, 'x') + std::to_string(no);
    return m;
}

CCallMemoTbData Memo(int nMemoType, int64_t no)
{
    CCallMemoTbData m;
    m.m_llCallMemoNo = no;
    m.m_nMemoType = nMemoType;
    m.m_strPeerPhone = "01012345678";
    m.m_strMemoTitle = "제목";
    m.m_strMemo = "메모 " + std::to_string(no);
    m.m_strInsTime = m.m_strModTime = "2026-12-17 10:00:00";
    return m;
}

std::vector<WholeKindCase> Cases()
{
    return {
        {"PersonalBook", "Address",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.Address_Add(Entry(1, i)), DBRET_OK);
             ASSERT_EQ(db.Address_Add(Entry(3, 1)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.Address_DelAll(1); }},
        {"CompanyGroups", "AddressGroup",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.AddressGroup_Add(Group(3, i)), DBRET_OK);
             ASSERT_EQ(db.AddressGroup_Add(Group(1, 1)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.AddressGroup_DelAll(3); }},
        {"CallHistoryKeepsRecordedCalls", "CallLog",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.CallLog_Add(Call(i, false)), DBRET_OK);
             ASSERT_EQ(db.CallLog_Add(Call(kRows + 1, true)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.CallLog_DelAll(1, true); }},
        {"MessageHistory", "SmsLog",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.SmsLog_Add(Message(i, 3)), DBRET_OK);
             db.SetUserID("user2");
             ASSERT_EQ(db.SmsLog_Add(Message(1, 3)), DBRET_OK);
             db.SetUserID("user1");
         },
         [](CQDBManager& db) { return db.SmsLog_DelAll(1); }},
        {"ReceivedMessages", "SmsLog",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.SmsLog_Add(Message(i, 3)), DBRET_OK);
             ASSERT_EQ(db.SmsLog_Add(Message(kRows + 1, 2)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.SmsLog_DelAll(3); }},
        {"SharedMemos", "CallMemo",
         [](CQDBManager& db) {
             for (int i = 1; i <= kRows; ++i)
                 ASSERT_EQ(db.CallMemo_Add(Memo(2, i)), DBRET_OK);
             ASSERT_EQ(db.CallMemo_Add(Memo(1, kRows + 1)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.CallMemo_DelAll(2); }},
    };
}

class WholeKindDeleteTest : public DbFolderTest, public ::testing::WithParamInterface<WholeKindCase> {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user1");
        const int nBefore = RowCount(m_db, GetParam().table);
        {
            CDbTransaction tx(m_db, "seed");
            GetParam().seed(m_db);
            ASSERT_TRUE(tx.Commit());
        }
        m_nSeeded = RowCount(m_db, GetParam().table);
        ASSERT_EQ(m_nSeeded, nBefore + kRows + 1);
    }

    CQDBManager m_db;
    int m_nSeeded = 0;
};

TEST_P(WholeKindDeleteTest, InsideATransactionStepsInBlocksAndStaysWhole)
{
    const WholeKindCase& c = GetParam();
    int nSteps = 0;
    m_db.Connection().setStepHook([&] { ++nSteps; });
    {
        CDbTransaction tx(m_db, "replace");
        EXPECT_EQ(c.deleteAll(m_db), DBRET_OK);
        EXPECT_EQ(RowCount(m_db, c.table), m_nSeeded - kRows);
        EXPECT_GE(nSteps, kRows / kBlock) << "the delete ran as one long statement";
        // Cut short before the commit (the service's list could not be
        // stored): every row is back.
        tx.Rollback();
    }
    EXPECT_EQ(RowCount(m_db, c.table), m_nSeeded);
    {
        CDbTransaction tx(m_db, "replace");
        EXPECT_EQ(c.deleteAll(m_db), DBRET_OK);
        ASSERT_TRUE(tx.Commit());
    }
    m_db.Connection().setStepHook(nullptr);
    EXPECT_EQ(RowCount(m_db, c.table), m_nSeeded - kRows) << "the row that must stay went, or rows stayed";
}

// Outside a transaction the delete is one statement.
TEST_P(WholeKindDeleteTest, OutsideATransactionDeletesAllAtOnce)
{
    EXPECT_EQ(GetParam().deleteAll(m_db), DBRET_OK);
    EXPECT_EQ(RowCount(m_db, GetParam().table), m_nSeeded - kRows);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeKindDeleteTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WholeKindCase>& info) { return info.param.name; });

// Rows the delete keeps, ahead of the deleted ones in every order the
// engine may walk the user's rows (lower numbers, earlier times, or
// another user's name before this one's).
constexpr int kKept = 3000;

// Every caller's condition, with the rows it keeps: the login's and the
// refreshes' replacements (calls keeping the recorded ones, messages of a
// kind or all, the shared memos), a book's restore or download again.
struct KeptAheadCase {
    const char* name;
    const char* table;
    std::function<void(CQDBManager&)> seedDeleted;  // kRows rows
    std::function<void(CQDBManager&)> seedKept;     // kKept rows
    std::function<int(CQDBManager&)> deleteAll;
    // The one statement itself walks past the kept rows (no index leads it
    // past them).
    bool bWalkedPast;
    friend void PrintTo(const KeptAheadCase& c, std::ostream* os) { *os << c.name; }
};

template <class Add> void AddAs(CQDBManager& db, const char* user, Add add)
{
    const std::string self = db.GetUserID();
    db.SetUserID(user);
    add();
    db.SetUserID(self);
}

std::vector<KeptAheadCase> KeptAheadCases()
{
    return {
        {"SharedMemosBehindPrivateOnes", "CallMemo",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.CallMemo_Add(Memo(2, 100000 + i)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.CallMemo_Add(Memo(1, i)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.CallMemo_DelAll(2); }, true},
        {"CallsBehindRecordedOnes", "CallLog",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.CallLog_Add(Call(100000 + i, false)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.CallLog_Add(Call(i, true, "2026-01-01 09:00:00")), DBRET_OK);
         },
         [](CQDBManager& db) { return db.CallLog_DelAll(1, true); }, true},
        {"ReceivedCallsBehindRecordedOnes", "CallLog",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.CallLog_Add(Call(100000 + i, false)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.CallLog_Add(Call(i, true, "2026-01-01 09:00:00")), DBRET_OK);
         },
         [](CQDBManager& db) { return db.CallLog_DelAll(3, true); }, true},
        {"MessageHistoryBehindAnotherUsers", "SmsLog",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.SmsLog_Add(Message(100000 + i, 3)), DBRET_OK);
         },
         [](CQDBManager& db) {
             AddAs(db, "user0", [&] {
                 for (int i = 1; i <= kKept; ++i)
                     ASSERT_EQ(db.SmsLog_Add(Message(i, 3)), DBRET_OK);
             });
         },
         [](CQDBManager& db) { return db.SmsLog_DelAll(1); }, false},
        {"ReceivedMessagesBehindSentOnes", "SmsLog",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.SmsLog_Add(Message(100000 + i, 3)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.SmsLog_Add(Message(i, 2)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.SmsLog_DelAll(3); }, false},
        {"CompanyBookBehindPersonalOne", "Address",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.Address_Add(Entry(3, 100000 + i)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.Address_Add(Entry(1, i)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.Address_DelAll(3); }, false},
        {"CompanyGroupsBehindPersonalOnes", "AddressGroup",
         [](CQDBManager& db) {
             for (int i = 0; i < kRows; ++i)
                 ASSERT_EQ(db.AddressGroup_Add(Group(3, 100000 + i)), DBRET_OK);
         },
         [](CQDBManager& db) {
             for (int i = 1; i <= kKept; ++i)
                 ASSERT_EQ(db.AddressGroup_Add(Group(1, i)), DBRET_OK);
         },
         [](CQDBManager& db) { return db.AddressGroup_DelAll(3); }, false},
    };
}

class KeptAheadDeleteTest : public DbFolderTest, public ::testing::WithParamInterface<KeptAheadCase> {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenDelivered(m_db);
        // The program's own indexes and text index triggers: the engine
        // walks the rows as it does at a login.
        PrepareDatabaseAtStart(m_db);
        m_db.SetUserID("user1");
    }

    void Seed(const std::function<void(CQDBManager&)>& seed)
    {
        CDbTransaction tx(m_db, "seed");
        seed(m_db);
        ASSERT_TRUE(tx.Commit());
    }

    // The engine's steps (each point of a loop where it looks at its
    // progress handler: a row visited, by the statements and their
    // triggers) while the caller deletes its kind, taken back after.
    // Inside the program's transaction the delete goes in blocks; inside
    // the engine's own, where the program counts no transaction, it is the
    // one statement.
    int64_t StepsOfDelete(bool bInBlocks)
    {
        const int nBefore = RowCount(m_db, GetParam().table);
        int64_t nSteps = 0;
        std::unique_ptr<CDbTransaction> tx;
        if (bInBlocks)
            tx = std::make_unique<CDbTransaction>(m_db, "replace");
        else
            m_db.Connection().execDML("BEGIN");
        EXPECT_EQ(m_db.InTransaction(), bInBlocks);
        sqlite3_progress_handler(
            m_db.Connection().handle(), 1, [](void* p) { return ++*static_cast<int64_t*>(p), 0; }, &nSteps);
        EXPECT_EQ(GetParam().deleteAll(m_db), DBRET_OK);
        sqlite3_progress_handler(m_db.Connection().handle(), 0, nullptr, nullptr);
        EXPECT_EQ(RowCount(m_db, GetParam().table), nBefore - kRows);
        if (bInBlocks)
            tx->Rollback();
        else
            m_db.Connection().execDML("ROLLBACK");
        EXPECT_EQ(RowCount(m_db, GetParam().table), nBefore);
        return nSteps;
    }

    CQDBManager m_db;
};

// The rows kept ahead add to the blocks' work what they add to the one
// statement's (walked past once, where the rows to delete are found), not
// that once a block: 1,000 shared memos behind 3,000 private ones took
// 89,000 more steps in blocks against 15,000 more as one statement.
TEST_P(KeptAheadDeleteTest, KeptRowsAddToTheBlocksWhatTheyAddToOneStatement)
{
    const KeptAheadCase& c = GetParam();
    Seed(c.seedDeleted);
    const int64_t nBlocksAlone = StepsOfDelete(true), nOneAlone = StepsOfDelete(false);
    Seed(c.seedKept);
    const int64_t nBlocksBehind = StepsOfDelete(true), nOneBehind = StepsOfDelete(false);
    // (The rows seeded meanwhile may shorten the engine's way a little.)
    const int64_t nBlocksGrowth = nBlocksBehind - nBlocksAlone,
                  nOneGrowth = std::max<int64_t>(nOneBehind - nOneAlone, 0);
    const std::string figures = "blocks " + std::to_string(nBlocksAlone) + " -> " + std::to_string(nBlocksBehind) +
                                " steps, one statement " + std::to_string(nOneAlone) + " -> " +
                                std::to_string(nOneBehind);
    RecordProperty("steps", figures);
    if (c.bWalkedPast) {
        EXPECT_GE(nOneGrowth, kKept) << "the kept rows are not in the engine's way: " << figures;
    }
    // A few steps of slack for a case whose kept rows no statement walks.
    EXPECT_LE(nBlocksGrowth, 2 * nOneGrowth + kRows / 10) << figures;
}

INSTANTIATE_TEST_SUITE_P(Callers, KeptAheadDeleteTest, ::testing::ValuesIn(KeptAheadCases()),
                         [](const ::testing::TestParamInfo<KeptAheadCase>& info) { return info.param.name; });

}  // namespace
