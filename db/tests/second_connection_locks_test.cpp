// Every second connection the program opens on its data file, beside the
// one it keeps open, leaves that connection's locks as they were. A
// descriptor of the file opened and closed outside the engine drops every
// POSIX lock the process holds on the file; another program then takes
// itself for the file's last user and deletes its write-ahead log, and what
// the program stores afterwards is lost at the next abrupt end. (The import
// wizard's connections are tested with the wizard: its record types cannot
// share an executable with these.)
#include "CStartDatabase.h"
#include "ProcessLocks.h"
#include "db_fixture.h"
#include "text_scan_worker.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace fs = std::filesystem;

namespace {

using process_locks::HoldsLockFrom;
using process_locks::kEngineSharedLockStart;
using process_locks::kEngineShmInUseLockStart;

const char kUser[] = "user01";

using SecondConnectionTest = DbFolderTest;

TEST_F(SecondConnectionTest, OpeningAndClosingASecondConnectionKeepsTheProgramsLocks)
{
    struct Case {
        const char *name;
        // Opens a second connection on the data file of the started
        // database, uses it and has closed it again when it returns.
        std::function<void(CStartDatabase &start, const std::string &path)> openAndClose;
    };
    const Case cases[] = {
        {"text-index worker",
         [](CStartDatabase &start, const std::string &) {
             ASSERT_TRUE(start.TextIndexesMissing());
             std::mutex mutex;
             bool ended = false;
             start.BeginTextIndexBuild([&] {
                 std::lock_guard lock(mutex);
                 ended = true;
             });
             ASSERT_TRUE(WaitFor([&] {
                 std::lock_guard lock(mutex);
                 return ended;
             }));
         }},
        {"text-scan worker",
         [](CStartDatabase &, const std::string &path) {
             std::mutex mutex;
             std::condition_variable scanned;
             bool done = false;
             int count = -1;
             {
                 CTextScanWorker worker(path, kUser, [&](uint64_t, std::vector<KeptTextScan>) {
                     std::lock_guard lock(mutex);
                     done = true;
                     scanned.notify_all();
                 });
                 worker.Start([&](CQDBManager &db) { db.GetCount_ByQuery("SELECT COUNT(*) FROM SmsLog", &count); });
                 std::unique_lock lock(mutex);
                 ASSERT_TRUE(scanned.wait_for(lock, std::chrono::seconds(30), [&] { return done; }));
             }
             // The worker's connection is closed once the worker is gone.
             EXPECT_EQ(count, 0);
         }},
        {"a data-access object of its own (the import's work file, the launcher's saved identifier)",
         [](CStartDatabase &start, const std::string &) {
             CQDBManager other;
             std::string error;
             ASSERT_TRUE(other.OpenDB(start.DB().GetDBFolder(), CStartDatabase::kFileName, error)) << error;
             other.CloseDB();
         }},
    };
    const fs::path delivered = m_dir / CStartDatabase::kFileName;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = m_dir / ("case" + std::to_string(&c - cases));
        fs::create_directories(folder / "Log");
        fs::copy_file(delivered, folder / CStartDatabase::kFileName);
        const std::string path = (folder / CStartDatabase::kFileName).string();

        CStartDatabase start;
        start.Begin(folder.string() + "/", false);
        std::string error;
        ASSERT_TRUE(start.Wait(error)) << error;
        start.DB().SetUserID(kUser);
        ASSERT_TRUE(HoldsLockFrom(path, kEngineSharedLockStart)) << "the program's connection holds no lock";
        ASSERT_TRUE(HoldsLockFrom(path + "-shm", kEngineShmInUseLockStart));

        c.openAndClose(start, path);

        EXPECT_TRUE(HoldsLockFrom(path, kEngineSharedLockStart)) << "the program's lock on the file is gone";
        EXPECT_TRUE(HoldsLockFrom(path + "-shm", kEngineShmInUseLockStart))
            << "the program's lock on the -shm file is gone";
        EXPECT_TRUE(start.DB().IsOpen());
    }
}

} // namespace
