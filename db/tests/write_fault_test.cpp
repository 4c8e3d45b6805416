// Writes that fail for a cause the user can act on: the data layer names the
// cause, says when writes work again, refuses a file at the start that takes
// no write, and keeps a batch that the engine ended from going on row by row.
// The faults come through a file layer that fails writes on demand.
#include "CStartDatabase.h"
#include "WriteFaultVfs.h"
#include "db_fixture.h"
#include "text_index_builder.h"
#include "db_write_fault.h"

#include <sqlite3.h>

#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(WriteFaultOfEngineCodeTest, NamesTheCausesTheUserCanActOn)
{
    struct Case {
        int code;
        DbWriteFault expected;
    };
    const Case cases[] = {
        {SQLITE_FULL, DbWriteFault::NoSpace},
        {SQLITE_READONLY, DbWriteFault::NotWritable},
        {SQLITE_READONLY_DBMOVED, DbWriteFault::NotWritable},
        {SQLITE_PERM, DbWriteFault::NotWritable},
        {SQLITE_CANTOPEN, DbWriteFault::NotWritable},
        {SQLITE_IOERR, DbWriteFault::IoError},
        {SQLITE_IOERR_WRITE, DbWriteFault::IoError},
        {SQLITE_IOERR_FSYNC, DbWriteFault::IoError},
        {SQLITE_OK, DbWriteFault::None},
        {SQLITE_ERROR, DbWriteFault::None},
        {SQLITE_CONSTRAINT, DbWriteFault::None},
        {SQLITE_BUSY, DbWriteFault::None},
        {SQLITE_CORRUPT, DbWriteFault::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WriteFaultOfEngineCode(c.code), c.expected) << c.code;
}

TEST(WriteFaultMessageTest, EachCauseNamesTheFileAndWhatToDo)
{
    struct Case {
        DbWriteFault fault;
        const char *what;
    };
    const Case cases[] = {
        {DbWriteFault::NoSpace, "디스크 공간을 확보해 주세요"},
        {DbWriteFault::NotWritable, "쓰기 권한을 확인해 주세요"},
        {DbWriteFault::IoError, "디스크 상태와 여유 공간을 확인해 주세요"},
    };
    for (const Case &c : cases) {
        const std::string text = WriteFaultMessage(c.fault, "/opt/hv/Halvick.dat");
        EXPECT_NE(text.find(c.what), std::string::npos) << text;
        EXPECT_NE(text.find("(/opt/hv/Halvick.dat)"), std::string::npos) << text;
    }
    EXPECT_EQ(WriteFaultMessage(DbWriteFault::None, "/opt/hv/Halvick.dat"), "");
    const std::string start = NotWritableAtStartMessage("/opt/hv/Halvick.dat");
    EXPECT_NE(start.find("쓸 수 없습니다"), std::string::npos) << start;
    EXPECT_NE(start.find("(/opt/hv/Halvick.dat)"), std::string::npos) << start;
}

TEST(DbWriteFaultNoticeTest, TellsEachCauseOnceUntilAWriteSucceeds)
{
    CDbWriteFaultNotice notice;
    EXPECT_TRUE(notice.OnFault(DbWriteFault::NoSpace));
    EXPECT_FALSE(notice.OnFault(DbWriteFault::NoSpace));
    EXPECT_TRUE(notice.OnFault(DbWriteFault::NotWritable));
    EXPECT_FALSE(notice.OnFault(DbWriteFault::NotWritable));
    EXPECT_FALSE(notice.OnFault(DbWriteFault::None));
    notice.OnWriteSucceeded();
    EXPECT_TRUE(notice.OnFault(DbWriteFault::NoSpace));
    EXPECT_TRUE(notice.OnFault(DbWriteFault::IoError));
}

class WriteFaultTest : public DbFolderTest {
protected:
    void SetUp() override
    {
        DbFolderTest::SetUp();
        m_vfs = std::make_unique<test_support::WriteFaultVfs>(m_folder);
        ASSERT_TRUE(m_vfs->Registered());
    }
    void TearDown() override
    {
        m_vfs.reset();
        DbFolderTest::TearDown();
    }
    void Open(CQDBManager &db)
    {
        OpenCurrent(db, "user01");
        db.SetWriteFaultHandler([this](DbWriteFault fault) { m_told.push_back(fault); });
    }
    int Settings(CQDBManager &db)
    {
        int n = -1;
        db.GetCount_ByQuery("SELECT COUNT(*) FROM SysConfig WHERE szGroup = 'T'", &n);
        return n;
    }

    std::unique_ptr<test_support::WriteFaultVfs> m_vfs;
    std::vector<DbWriteFault> m_told;
};

TEST_F(WriteFaultTest, AFailedWriteNamesItsCauseAndTheFirstWriteThatWorksAgainSaysSo)
{
    struct Case {
        int code;
        DbWriteFault fault;
    };
    for (const Case c : {Case{SQLITE_FULL, DbWriteFault::NoSpace}, Case{SQLITE_READONLY, DbWriteFault::NotWritable},
                         Case{SQLITE_IOERR_WRITE, DbWriteFault::IoError}}) {
        CQDBManager db;
        Open(db);
        m_told.clear();
        m_vfs->FailWrites(c.code);
        EXPECT_NE(db.SysConfig_Set("", "T", "A", "1"), DBRET_OK) << c.code;
        EXPECT_NE(db.SysConfig_Set("", "T", "B", "1"), DBRET_OK) << c.code;
        EXPECT_EQ(db.PendingWriteFault(), c.fault) << c.code;
        ASSERT_GE(m_told.size(), 2u) << c.code;
        EXPECT_EQ(m_told.front(), c.fault) << c.code;

        // Reads go on; a statement that changes nothing is no sign of health,
        // nor is a change that no commit made durable.
        m_vfs->Disarm();
        m_told.clear();
        EXPECT_EQ(Settings(db), 0);
        EXPECT_EQ(db.SysConfig_Del("", "T", "none"), DBRET_OK);
        EXPECT_TRUE(db.ExecQuery("BEGIN IMMEDIATE"));
        EXPECT_TRUE(db.ExecQuery("INSERT INTO SysConfig VALUES('', 'T', 'X', '1')"));
        EXPECT_TRUE(db.ExecQuery("ROLLBACK"));
        EXPECT_TRUE(db.ExecQuery("CREATE TABLE IF NOT EXISTS SysConfig(x)"));
        EXPECT_TRUE(m_told.empty()) << c.code;

        EXPECT_EQ(db.SysConfig_Set("", "T", "A", "1"), DBRET_OK) << c.code;
        EXPECT_EQ(db.SysConfig_Set("", "T", "B", "1"), DBRET_OK) << c.code;
        EXPECT_EQ(m_told, std::vector<DbWriteFault>{DbWriteFault::None}) << c.code;
        EXPECT_EQ(db.PendingWriteFault(), DbWriteFault::None);
        EXPECT_EQ(db.SysConfig_DelByPrefix("", "T", ""), DBRET_OK);
    }
}

TEST_F(WriteFaultTest, ABatchThatFailsAtItsCommitIsToldAndItsCommitWorksAgainLater)
{
    CQDBManager db;
    Open(db);
    {
        CDbTransaction tx(db, "test");
        EXPECT_EQ(db.SysConfig_Set("", "T", "A", "1"), DBRET_OK);
        m_vfs->FailWrites(SQLITE_FULL);
        EXPECT_FALSE(tx.Commit());
    }
    EXPECT_EQ(db.PendingWriteFault(), DbWriteFault::NoSpace);
    EXPECT_EQ(m_told, std::vector<DbWriteFault>{DbWriteFault::NoSpace});
    m_vfs->Disarm();
    EXPECT_EQ(Settings(db), 0);
    {
        CDbTransaction tx(db, "test");
        EXPECT_EQ(db.SysConfig_Set("", "T", "A", "1"), DBRET_OK);
        EXPECT_TRUE(tx.Commit());
    }
    EXPECT_EQ(Settings(db), 1);
    EXPECT_EQ(m_told, (std::vector<DbWriteFault>{DbWriteFault::NoSpace, DbWriteFault::None}));
}

TEST_F(WriteFaultTest, ABatchTheEngineEndedStoresNothingMoreOfIt)
{
    CQDBManager db;
    Open(db);
    CDbTransaction tx(db, "test");
    // The journal cannot be written: the engine rolls the whole batch back.
    m_vfs->FailWrites(SQLITE_IOERR_WRITE);
    EXPECT_NE(db.SysConfig_Set("", "T", "A", "1"), DBRET_OK);
    m_vfs->Disarm();
    // The rest of the batch must not be stored row by row outside it.
    EXPECT_NE(db.SysConfig_Set("", "T", "B", "1"), DBRET_OK);
    {
        CDbTransaction step(db, "step");
        EXPECT_NE(db.SysConfig_Set("", "T", "C", "1"), DBRET_OK);
        EXPECT_FALSE(step.Commit());
    }
    EXPECT_FALSE(tx.Commit());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(Settings(db), 0);
    // The next batch is a batch again.
    CDbTransaction next(db, "next");
    EXPECT_EQ(db.SysConfig_Set("", "T", "D", "1"), DBRET_OK);
    EXPECT_TRUE(next.Commit());
    EXPECT_EQ(Settings(db), 1);
}

TEST_F(WriteFaultTest, TheProbeTellsWhetherTheFileTakesWritesAndLeavesNothing)
{
    CQDBManager db;
    Open(db);
    const std::string before = SchemaDump(db);
    EXPECT_EQ(db.ProbeWrite(), DbWriteFault::None);
    EXPECT_EQ(SchemaDump(db), before);
    m_vfs->FailWrites(SQLITE_FULL);
    EXPECT_EQ(db.ProbeWrite(), DbWriteFault::NoSpace);
    EXPECT_EQ(db.PendingWriteFault(), DbWriteFault::NoSpace);
    m_vfs->Disarm();
    EXPECT_EQ(db.ProbeWrite(), DbWriteFault::None);
    EXPECT_EQ(m_told, (std::vector<DbWriteFault>{DbWriteFault::NoSpace, DbWriteFault::None}));
    EXPECT_EQ(SchemaDump(db), before);
    EXPECT_FALSE(fs::exists(m_dir / "Halvick.dat-journal"));

    CQDBManager readOnly;
    m_vfs->OpenReadOnly(true);
    OpenDelivered(readOnly);
    EXPECT_EQ(readOnly.ProbeWrite(), DbWriteFault::NotWritable);
}

// On a full disk a write that fits the write-ahead log's room still works,
// and a change that is rolled back writes nothing in that mode: the probe
// must need room in the data file itself, or it would call a full disk
// writable and every minute would read the histories again in vain.
TEST_F(WriteFaultTest, TheProbeNeedsRoomInTheDataFileItself)
{
    struct Case {
        const char *journalMode;
        int64_t room; // bytes the folder's files may still grow by
        DbWriteFault expected;
    };
    const Case cases[] = {
        {"wal", 0, DbWriteFault::NoSpace},
        {"wal", CQDBManager::kWriteProbeBytes / 2, DbWriteFault::NoSpace},
        {"wal", 4 * CQDBManager::kWriteProbeBytes, DbWriteFault::None},
        {"delete", 0, DbWriteFault::NoSpace},
        {"delete", 4 * CQDBManager::kWriteProbeBytes, DbWriteFault::None},
    };
    for (const Case &c : cases) {
        const std::string name = std::string(c.journalMode) + ", room " + std::to_string(c.room);
        m_vfs->UnlimitRoom();
        CQDBManager db;
        Open(db);
        CppSQLite3Query mode;
        ASSERT_TRUE(db.ExecSelect(mode, std::string("PRAGMA journal_mode = ") + c.journalMode)) << name;
        ASSERT_FALSE(mode.eof());
        EXPECT_EQ(std::string(mode.getStringField(0)), c.journalMode);
        mode = CppSQLite3Query();
        // No free pages left by an earlier case; a log that has room for
        // some pages once its content is in the file.
        ASSERT_TRUE(db.ExecQuery("VACUUM")) << name;
        ASSERT_EQ(db.SysConfig_Set("", "T", "FILL", std::string(256 * 1024, 'x')), DBRET_OK) << name;
        ASSERT_TRUE(db.ExecQuery("PRAGMA wal_checkpoint(PASSIVE)")) << name;
        const std::string schema = SchemaDump(db);

        m_vfs->LimitRoom(c.room);
        m_told.clear();
        if (std::string(c.journalMode) == "wal") {
            EXPECT_EQ(db.SysConfig_Set("", "T", "A", "small"), DBRET_OK) << name << ": the log's room takes it";
        }
        EXPECT_EQ(db.ProbeWrite(), c.expected) << name;
        EXPECT_EQ(db.PendingWriteFault(), c.expected) << name;
        EXPECT_EQ(SchemaDump(db), schema) << name;
        m_vfs->UnlimitRoom();
        EXPECT_EQ(db.ProbeWrite(), DbWriteFault::None) << name;
        EXPECT_EQ(SchemaDump(db), schema) << name;
        db.CloseDB();
    }
}

TEST_F(WriteFaultTest, TheStartRefusesAFileThatOpensButTakesNoWrite)
{
    // Opened for reading only: refused with the opening. Opened for writing
    // but refusing the writes: refused once the try of a write has ended.
    for (const bool readOnlyOpen : {true, false}) {
        SCOPED_TRACE(readOnlyOpen ? "opened for reading only" : "writes refused");
        m_vfs->Disarm();
        m_vfs->OpenReadOnly(readOnlyOpen);
        if (!readOnlyOpen)
            m_vfs->FailWrites(SQLITE_READONLY);
        CStartDatabase start;
        start.Begin(m_folder, true);
        std::string error;
        EXPECT_EQ(start.Wait(error), !readOnlyOpen);
        EXPECT_FALSE(start.WaitWriteProbe(error));
        EXPECT_FALSE(start.WaitWriteProbe(error)) << "asked again";
        EXPECT_EQ(error, NotWritableAtStartMessage(m_folder + "Halvick.dat"));
        EXPECT_FALSE(start.DB().IsOpen());
        EXPECT_FALSE(start.TextIndexesMissing());
        EXPECT_NE(ReadLogFile().find("CStartDatabase::Run() ERROR. 데이터 파일에 쓸 수 없음."), std::string::npos);
    }
}

TEST_F(WriteFaultTest, TheStartKeepsAFileOnAFullDiskThatTheRunSaysSoLater)
{
    m_vfs->FailWrites(SQLITE_FULL);
    CStartDatabase start;
    start.Begin(m_folder, false);
    std::string error;
    EXPECT_TRUE(start.Wait(error)) << error;
    EXPECT_TRUE(start.WaitWriteProbe(error)) << error;
    EXPECT_EQ(start.DB().PendingWriteFault(), DbWriteFault::NoSpace);
}

// The try of a write waits for the disk; the start reads the database
// meanwhile. Here another program writes the file all through the opening:
// the opening is handed over all the same, and the try goes through once
// the other has ended its write, without a failure in the log.
TEST_F(WriteFaultTest, TheStartReadsTheDatabaseWhileItsTryOfAWriteWaits)
{
    {
        // Brought up to date and into its write-ahead log once.
        CStartDatabase first;
        first.Begin(m_folder, false);
        std::string error;
        ASSERT_TRUE(first.Wait(error)) << error;
        ASSERT_TRUE(first.WaitWriteProbe(error)) << error;
    }
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open_v2((m_folder + "Halvick.dat").c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    CStartDatabase start;
    start.Begin(m_folder, true);
    std::string error;
    ASSERT_TRUE(start.Wait(error)) << error;
    int n = -1;
    EXPECT_EQ(start.DB().GetCount_ByQuery("SELECT COUNT(*) FROM SysConfig", &n), DBRET_OK);
    EXPECT_GE(n, 0);

    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(start.WaitWriteProbe(error)) << error;
    EXPECT_EQ(start.DB().PendingWriteFault(), DbWriteFault::None);
    EXPECT_EQ(ReadLogFile().find("ProbeWrite() ERROR"), std::string::npos);
}

} // namespace
