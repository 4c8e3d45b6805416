// The wizard's connections to the program's data file, opened and closed
// while the program holds its own, leave the program's locks as they were:
// a descriptor of the file closed outside the engine would drop them, and
// another program could then delete the file's write-ahead log.
#include "ProcessLocks.h"
#include "import_fixture.h"

namespace {

using process_locks::HoldsLockFrom;
using process_locks::kEngineSharedLockStart;
using process_locks::kEngineShmInUseLockStart;

using ImportLocksTest = ImportFixture;

TEST_F(ImportLocksTest, TheWizardsConnectionsKeepTheProgramsLocks)
{
    // The program's connection: the file in write-ahead-log mode, as the
    // program keeps it.
    CppSQLite3DB program;
    program.open(session.strMainDBPath);
    program.execQuery("PRAGMA journal_mode = WAL");
    program.execQuery("SELECT COUNT(*) FROM sqlite_master");
    const std::string &path = session.strMainDBPath;
    ASSERT_TRUE(HoldsLockFrom(path, kEngineSharedLockStart));
    ASSERT_TRUE(HoldsLockFrom(path + "-shm", kEngineShmInUseLockStart));

    {
        // As each step opens them: the program's file and the work file.
        QExDBManager main, work;
        ASSERT_TRUE(main.OpenDB(session.strMainDBPath, session.strUserID));
        ASSERT_TRUE(work.OpenWorkDB(session.strImportDBPath, session.strUserID));
        main.CloseDB();
        work.CloseDB();
    }

    EXPECT_TRUE(HoldsLockFrom(path, kEngineSharedLockStart));
    EXPECT_TRUE(HoldsLockFrom(path + "-shm", kEngineShmInUseLockStart));
}

} // namespace
