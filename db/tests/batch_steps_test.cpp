// Operations run as steps of a caller's batch: a failing step undoes only
// itself and says so; the batch keeps the rest. A commit that cannot commit
// says so too.
#include "db_fixture.h"
#include "write_lock_held.h"

#include <functional>

namespace {

// Checks how single database operations behave as steps of a CDbTransaction, and how a failed
// commit or a refused begin is reported. Each test opens the database as user1, then provokes a
// failure through an SQL trigger, a deferred foreign key or a write lock held by another
// connection. It then compares return codes, the transaction state and the rows left behind.
// Batches sit in their own blocks where the checks after them depend on the transaction object
// being gone.
class BatchStepsTest : public DbFolderTest {
protected:
    // The base fixture is set up before the database is opened. The user opened here is the one
    // the row counts filter on.
    void SetUp() override
    {
        DbFolderTest::SetUp();
        OpenCurrent(m_db, "user1");
    }

    // Rows of the step's table that these tests wrote (the delivered file
    // has rows of its own in some tables).
    int Count(const char* sql)
    {
        // Starts at -1 so that a failed query cannot pass for an empty table.
        int count = -1;
        EXPECT_EQ(m_db.GetCount_ByQuery(sql, &count), DBRET_OK) << sql;
        return count;
    }

    // A commit fails when a row refers to a parent that does not exist; the
    // check is deferred to the commit, so every statement before it succeeds.
    void MakeCommitFailFor(const char* table, const char* condition)
    {
        ASSERT_TRUE(m_db.ExecQuery("PRAGMA foreign_keys = ON"));
        ASSERT_TRUE(m_db.ExecQuery("CREATE TABLE Parent(id INTEGER PRIMARY KEY)"));
        ASSERT_TRUE(m_db.ExecQuery(
            "CREATE TABLE Child(pid INTEGER REFERENCES Parent(id) DEFERRABLE INITIALLY DEFERRED)"));
        // Parent stays empty, so the 99 written to Child refers to nothing. The triggering insert
        // still succeeds, and the violation surfaces only when the outermost transaction commits.
        ASSERT_TRUE(m_db.ExecQuery(std::string("CREATE TRIGGER dangling AFTER INSERT ON ") + table + " WHEN " +
                                   condition + " BEGIN INSERT INTO Child VALUES(99); END"));
    }

    CQDBManager m_db;
};

CAddressGroupTbData Group(const std::string& name)
{
    CAddressGroupTbData g;
    g.m_nAgType = 1;
    // A recognisable value that lets a test see whether a failed add has overwritten the number.
    g.m_llAgNo = -5;
    g.m_strAgName = name;
    g.m_strInsTime = g.m_strModTime = "2024-03-01 09:00:00";
    return g;
}

// One operation to run as a batch step, with what the shared test needs to make it fail and to
// count its rows. The step takes the text to write and returns the DBRET code.
struct StepCase {
    const char* name;
    const char* table;       // the step fails when it writes "bad" into this column
    const char* textColumn;
    std::function<int(CQDBManager&, const std::string&)> step;
    const char* countRows;
};

// Each entry must write the given text unchanged into textColumn, because the trigger compares
// that column with 'bad'. For SysConfig the text is the key as well as the value, so "good one"
// and "good two" give two rows instead of the second replacing the first.
std::vector<StepCase> StepCases()
{
    return {
        {"AddressGroup_AddNew", "AddressGroup", "szAgName",
         [](CQDBManager& db, const std::string& text) {
             CAddressGroupTbData g = Group(text);
             return db.AddressGroup_AddNew(g);
         },
         "SELECT COUNT(*) FROM AddressGroup WHERE szUserID = 'user1'"},
        {"Address_AddNew", "Address", "szArName",
         [](CQDBManager& db, const std::string& text) {
             CAddressTbData e;
             e.m_nAgType = 1;
             e.m_strArName = text;
             return db.Address_AddNew(e);
         },
         "SELECT COUNT(*) FROM Address WHERE szUserID = 'user1'"},
        {"SysConfig_Set", "SysConfig", "szValue",
         [](CQDBManager& db, const std::string& text) { return db.SysConfig_Set("user1", "BATCH", text, text); },
         "SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'BATCH'"},
        {"TodoMemo_Add", "TodoMemo", "szTodoMemo",
         [](CQDBManager& db, const std::string& text) {
             CTodoMemoTbData m;
             m.m_strTodoMemo = text;
             return db.TodoMemo_Add(&m);
         },
         "SELECT COUNT(*) FROM TodoMemo WHERE szUserID = 'user1'"},
        {"CallMemo_AddPrivate", "CallMemo", "szMemo",
         [](CQDBManager& db, const std::string& text) {
             CCallMemoTbData m;
             m.m_strMemo = text;
             return db.CallMemo_AddPrivate(m);
         },
         "SELECT COUNT(*) FROM CallMemo WHERE szUserID = 'user1'"},
    };
}

TEST_F(BatchStepsTest, AFailingStepIsReportedAndTheBatchKeepsTheOthers)
{
    for (const StepCase& c : StepCases()) {
        // RAISE(ABORT) undoes only the current statement and leaves the transaction open, so
        // whether the batch survives depends on how the step handles its error.
        ASSERT_TRUE(m_db.ExecQuery(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + c.table + " WHEN NEW." +
                                   c.textColumn + " = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            << c.name;
        // Counted before the batch because the table may already hold rows: with 3 before, 5 are
        // expected after, two good steps and nothing from the bad one.
        const int before = Count(c.countRows);
        {
            CDbTransaction batch(m_db, "test batch");
            EXPECT_EQ(c.step(m_db, "good one"), DBRET_OK) << c.name;
            EXPECT_EQ(c.step(m_db, "bad"), DBRET_SQL_ERROR) << c.name;
            EXPECT_TRUE(m_db.InTransaction()) << c.name << ": the batch is still open";
            EXPECT_EQ(c.step(m_db, "good two"), DBRET_OK) << c.name;
            EXPECT_TRUE(batch.Commit()) << c.name;
        }
        EXPECT_FALSE(m_db.InTransaction()) << c.name;
        EXPECT_EQ(Count(c.countRows), before + 2) << c.name;
        // The next case creates a trigger of the same name, so this one has to go first.
        ASSERT_TRUE(m_db.ExecQuery("DROP TRIGGER refuse")) << c.name;
    }
}

TEST_F(BatchStepsTest, AFailedReplaceInsideABatchKeepsTheOldValueAndTheOtherRows)
{
    // Written before the batch, so the old value is already committed when the refused replacement
    // runs.
    ASSERT_EQ(m_db.SysConfig_Set("user1", "BATCH", "kept", "old"), DBRET_OK);
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER refuse BEFORE INSERT ON SysConfig WHEN NEW.szValue = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        CDbTransaction batch(m_db, "test batch");
        EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "a", "1"), DBRET_OK);
        // The key exists, so the step must leave its old row in place when the new one is refused.
        EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "kept", "bad"), DBRET_SQL_ERROR);
        EXPECT_TRUE(batch.Commit());
    }
    std::string value;
    EXPECT_EQ(m_db.SysConfig_Get("user1", "BATCH", "kept", value), DBRET_OK);
    EXPECT_EQ(value, "old");
    EXPECT_EQ(m_db.SysConfig_Get("user1", "BATCH", "a", value), DBRET_OK);
}

TEST_F(BatchStepsTest, ABatchWhoseCommitFailsSaysSoAndKeepsNothing)
{
    MakeCommitFailFor("SysConfig", "NEW.szValue = 'dangling'");
    {
        CDbTransaction batch(m_db, "test batch");
        EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "a", "1"), DBRET_OK);
        // Succeeds although it adds the dangling Child row, because a step inside a batch does not
        // trigger the deferred check.
        EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "b", "dangling"), DBRET_OK);
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'BATCH'"), 0);
    // The trigger's row belongs to the same transaction, so it must vanish with the batch.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Child"), 0);

    // The connection is usable again afterwards.
    EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "c", "1"), DBRET_OK);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'BATCH'"), 1);
}

TEST_F(BatchStepsTest, AnOperationAloneWhoseCommitFailsReportsIt)
{
    MakeCommitFailFor("AddressGroup", "NEW.szAgName = 'dangling'");
    CAddressGroupTbData g = Group("dangling");
    // With no batch around it, the operation's own commit meets the deferred check, so its insert
    // succeeds and the call still has to fail.
    EXPECT_EQ(m_db.AddressGroup_AddNew(g), DBRET_SQL_ERROR);
    EXPECT_EQ(g.m_llAgNo, -5) << "no number handed out";
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM AddressGroup WHERE szUserID = 'user1'"), 0);

    ASSERT_TRUE(m_db.ExecQuery("DROP TRIGGER dangling"));
    // Only the trigger is moved to the other table. Parent and Child still exist, so calling
    // MakeCommitFailFor again would fail on creating them.
    ASSERT_TRUE(m_db.ExecQuery("CREATE TRIGGER dangling AFTER INSERT ON SysConfig WHEN NEW.szValue = 'dangling' "
                               "BEGIN INSERT INTO Child VALUES(99); END"));
    ASSERT_EQ(m_db.SysConfig_Set("user1", "BATCH", "n", "old"), DBRET_OK);
    // The replacement itself goes through and only the commit fails, so the rollback has to bring
    // "old" back.
    EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "n", "dangling"), DBRET_SQL_ERROR);
    std::string value;
    EXPECT_EQ(m_db.SysConfig_Get("user1", "BATCH", "n", value), DBRET_OK);
    EXPECT_EQ(value, "old");
}

TEST_F(BatchStepsTest, StepsKeepTheDesignedLogLines)
{
    m_db.SetLogEnable(true);
    {
        CDbTransaction batch(m_db, "CTest::Batch()");
        ASSERT_EQ(m_db.SysConfig_Set("user1", "BATCH", "a", "1"), DBRET_OK);
        ASSERT_TRUE(batch.Commit());
    }
    const std::string log = ReadLogFile();
    // The ERROR line is expected here: a step that begins inside an open batch logs it and still
    // returns DBRET_OK. The search checks that each line is present, not their order.
    for (const char* line : {"CQDBManager::BeginTransaction() strWhere=CTest::Batch()",
                             "CQDBManager::BeginTransaction() ERROR. 이미 트랜잭션 지정된 상태임. "
                             "strWhere=CQDBManager::SysConfig_Set()",
                             "CQDBManager::CommitTransaction() strWhere=CQDBManager::SysConfig_Set()",
                             "CQDBManager::CommitTransaction() strWhere=CTest::Batch()"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}


// A batch whose begin the engine refuses, because another connection held
// the write lock past the busy wait, runs none of its statements even once
// the lock is free: what it would delete stays, what it would add is not
// there, its steps and its commit fail, and the caller knows at its begin.
// The next batch works as before.
TEST_F(BatchStepsTest, ABatchWhoseBeginIsRefusedRunsNoneOfItsStatements)
{
    ASSERT_EQ(m_db.SysConfig_Set("user1", "BATCH", "old", "kept"), DBRET_OK);
    m_db.SetLogEnable(true);
    {
        // Declared before the batch so that the lock is in place when the batch begins.
        CWriteLockHeldPastTheWait held(m_db, m_folder + "Halvick.dat");
        CDbTransaction batch(m_db, "CTest::Refused()");
        EXPECT_EQ(held.Refusals(), 1);
        EXPECT_FALSE(batch.Begun());
        EXPECT_TRUE(m_db.BatchRefused());
        // Without an open transaction SQLite would commit this delete at once, so the refused
        // batch must block the statement itself.
        EXPECT_FALSE(m_db.ExecQuery("DELETE FROM SysConfig WHERE szGroup = 'BATCH'"));
        EXPECT_NE(m_db.SysConfig_Set("user1", "BATCH", "new", "1"), DBRET_OK);
        {
            // A nested step inherits the refusal, and ending it must not end the outer batch or
            // lift its refusal.
            CDbTransaction step(m_db, "CTest::Step()");
            EXPECT_FALSE(step.Begun());
            EXPECT_FALSE(m_db.ExecQuery("DELETE FROM SysConfig WHERE szGroup = 'BATCH'"));
            EXPECT_FALSE(step.Commit());
        }
        // The batch counts as open until its owner ends it, although the engine never started a
        // transaction.
        EXPECT_TRUE(m_db.InTransaction());
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_FALSE(m_db.InTransaction());
    EXPECT_FALSE(m_db.BatchRefused());
    // A refused batch that is rolled back leaves nothing open either.
    {
        // The same refusal, but with no Commit call, so leaving the block is what ends the batch.
        CWriteLockHeldPastTheWait held(m_db, m_folder + "Halvick.dat");
        CDbTransaction batch(m_db, "CTest::RefusedAndRolledBack()");
        EXPECT_FALSE(batch.Begun());
        EXPECT_FALSE(m_db.ExecQuery("DELETE FROM SysConfig WHERE szGroup = 'BATCH'"));
    }
    EXPECT_FALSE(m_db.InTransaction());

    std::string value;
    EXPECT_EQ(m_db.SysConfig_Get("user1", "BATCH", "old", value), DBRET_OK);
    EXPECT_EQ(value, "kept");
    // One row means that neither the deletes nor the added "new" took effect.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'BATCH'"), 1);
    const std::string log = ReadLogFile();
    EXPECT_NE(log.find("CQDBManager::BeginTransaction() ERROR. 트랜잭션을 시작하지 못함."), std::string::npos) << log;
    EXPECT_NE(log.find("CQDBManager::CommitTransaction() ERROR. 시작하지 못한 트랜잭션임."), std::string::npos);

    CDbTransaction batch(m_db, "CTest::Free()");
    EXPECT_TRUE(batch.Begun());
    EXPECT_EQ(m_db.SysConfig_Set("user1", "BATCH", "new", "1"), DBRET_OK);
    EXPECT_TRUE(batch.Commit());
    // The kept "old" row plus "new", the key that was refused earlier, make 2.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'BATCH'"), 2);
}

}  // namespace
