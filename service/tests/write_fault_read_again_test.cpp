// Histories that a full disk (or a file that takes no write) kept from being
// stored: the download that lost rows stays owed, and the histories are read
// again as soon as a write of the data file works, whatever room the disk
// has, at most once in each minute of the scheduler. The faults come through
// a file layer that fails writes on demand or gives the files a disk with
// only so much room.
#include "call_log_test_util.h"

#include "WriteFaultRetry.h"
#include "WriteFaultVfs.h"

#include <sqlite3.h>

#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace {

TEST(WriteFaultRetryTest, ATryIsDueAtOnceAndAtMostOnceInEachMinute)
{
    enum class Event { Owe, Minute, Failed, Whole, Forget };
    struct Step {
        Event event;
        bool bOwed;
        bool bDue;
    };
    struct Case {
        const char *name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"nothing owed", {{Event::Minute, false, false}, {Event::Failed, false, false}}},
        {"owed: due at once, read whole", {{Event::Owe, true, true}, {Event::Whole, false, false}}},
        {"a failed try waits for the next minute, not longer",
         {{Event::Owe, true, true},
          {Event::Failed, true, false},
          {Event::Owe, true, false},
          {Event::Minute, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true}}},
        // However long the tries kept failing, the next minute allows one.
        {"many failed minutes",
         {{Event::Owe, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Whole, false, false}}},
        {"owed again in the minute of a whole try: due at once",
         {{Event::Owe, true, true}, {Event::Whole, false, false}, {Event::Owe, true, true}}},
        {"owed again in the minute of a failed try that was followed by a whole one",
         {{Event::Owe, true, true},
          {Event::Failed, true, false},
          {Event::Minute, true, true},
          {Event::Whole, false, false},
          {Event::Owe, true, true},
          {Event::Failed, true, false},
          {Event::Owe, true, false}}},
        {"a logout forgets, the next login's fault is due at once",
         {{Event::Owe, true, true},
          {Event::Failed, true, false},
          {Event::Forget, false, false},
          {Event::Owe, true, true}}},
    };
    for (const Case &c : cases) {
        CWriteFaultRetry retry;
        int n = 0;
        for (const Step &step : c.steps) {
            switch (step.event) {
            case Event::Owe:
                retry.Owe();
                break;
            case Event::Minute:
                retry.NewMinute();
                break;
            case Event::Failed:
                retry.Retried(false);
                break;
            case Event::Whole:
                retry.Retried(true);
                break;
            case Event::Forget:
                retry.Forget();
                break;
            }
            ++n;
            EXPECT_EQ(retry.Owed(), step.bOwed) << c.name << ", step " << n;
            EXPECT_EQ(retry.Due(), step.bDue) << c.name << ", step " << n;
        }
    }
}

class WriteFaultReadAgainTest : public CallLogTest {
protected:
    WriteFaultReadAgainTest() : m_vfs(m_prog.folder)
    {
        // Reopened through the file layer that fails writes on demand, with
        // the write-ahead log the program's start gives the file.
        Db().CloseDB();
        std::string error;
        if (!Db().OpenDB(m_prog.folder, "Halvick.dat", error))
            throw std::runtime_error(error);
        CppSQLite3Query mode;
        if (!Db().ExecSelect(mode, "PRAGMA journal_mode = WAL") || mode.eof() ||
            std::string(mode.getStringField(0)) != "wal")
            throw std::runtime_error("no write-ahead log");
        mode = CppSQLite3Query();
        Db().SetUserID("demo01");
        // Wired as the main window wires it: the fault at once, the write
        // that works once the database call has returned.
        Db().SetWriteFaultHandler([this](DbWriteFault fault) {
            if (fault == DbWriteFault::None)
                m_bWorksAgain = true;
            else
                m_svc->OnDataWriteFault();
        });
        m_fake.Script(tellane_method::GetCallMemoCount, TellaneValue::Number(0));
        FireAndPump<&ITellaneEvents::OnLogin>(200);
        FireAndPump<&ITellaneEvents::OnConnect>(1);
    }
    // Closed while its files still go through the file layer.
    ~WriteFaultReadAgainTest() override { Db().CloseDB(); }
    void ScriptHistories(int nCalls, int nMessages)
    {
        std::vector<HVDObject> calls, messages;
        for (int i = 0; i < nCalls; ++i)
            calls.push_back(
                CallObject(100 + i, "2026-01-02 09:00:00", "0102222" + std::to_string(1000 + i), "0212345678", 3));
        for (int i = 0; i < nMessages; ++i)
            messages.push_back(SmsObject(200 + i, "2026-01-02 09:05:00", "0103333" + std::to_string(1000 + i),
                                         "0212345678", "문자 " + std::to_string(i) + std::string(200, 'x')));
        m_fake.SetDefault(tellane_method::GetCallCount, TellaneValue::Number(nCalls));
        m_fake.SetDefault(tellane_method::GetCallList, TellaneValue::List(calls));
        m_fake.SetDefault(tellane_method::GetSmsCount, TellaneValue::Number(nMessages));
        m_fake.SetDefault(tellane_method::GetSmsList, TellaneValue::List(messages));
        m_nCalls = nCalls;
        m_nMessages = nMessages;
    }
    // What the main window does once a database call has returned.
    void AfterDatabaseCall()
    {
        if (std::exchange(m_bWorksAgain, false))
            m_svc->OnDataWritesWorkAgain();
    }
    // The scheduler's minute.
    void Minute()
    {
        m_svc->OnWriteFaultMinute();
        AfterDatabaseCall();
    }
    // A write of the user's, as an incoming call makes one.
    bool SmallWrite()
    {
        const bool bStored = Db().SysConfig_Set("", "T", "W", std::to_string(++m_nWrites)) == DBRET_OK;
        AfterDatabaseCall();
        return bStored;
    }
    size_t Fetches()
    {
        return m_fake.CallsOf(tellane_method::GetCallList).size() + m_fake.CallsOf(tellane_method::GetSmsList).size();
    }
    bool HistoriesStored() { return CountRows("CallLog") == m_nCalls && CountRows("SmsLog") == m_nMessages; }
    // The login's downloads, refused.
    void LoseTheHistories(const std::string &name)
    {
        EXPECT_FALSE(CallLog().Download_CallLogAll(1)) << name;
        EXPECT_FALSE(CallLog().Download_SmsLogAll(1)) << name;
        AfterDatabaseCall();
        EXPECT_EQ(CountRows("CallLog"), 0) << name;
        EXPECT_EQ(CountRows("SmsLog"), 0) << name;
        EXPECT_TRUE(m_svc->OwesAfterWriteFault()) << name;
        EXPECT_TRUE(m_svc->Gaps().Has(SessionGap::CallHistoryAll)) << name;
        EXPECT_TRUE(m_svc->Gaps().Has(SessionGap::SmsHistoryAll)) << name;
    }

    test_support::WriteFaultVfs m_vfs;
    bool m_bWorksAgain = false;
    int m_nCalls = 0;
    int m_nMessages = 0;
    int m_nWrites = 0;
};

TEST_F(WriteFaultReadAgainTest, DownloadsAFaultRefusedStayOwedAndAreReadAgainAtTheFirstWriteThatWorks)
{
    ASSERT_TRUE(m_vfs.Registered());
    ScriptHistories(3, 2);
    for (const int code : {SQLITE_FULL, SQLITE_READONLY, SQLITE_IOERR_WRITE}) {
        const std::string name = "code " + std::to_string(code);
        m_vfs.FailWrites(code);
        // Each row of a download refused (the batch itself may survive each
        // refused row): the download does not count as read.
        EXPECT_FALSE(CallLog().Download_CallLog(2, 3)) << name;
        EXPECT_EQ(m_svc->Gaps().OwedCalls(), (std::map<int, int>{{2, 3}})) << name;
        LoseTheHistories(name);

        // While the file takes no write, the minutes' probes fail and
        // nothing is fetched in vain.
        const size_t fetchesBefore = Fetches();
        for (int minute = 0; minute < 3; ++minute)
            Minute();
        EXPECT_EQ(Fetches(), fetchesBefore) << name;
        EXPECT_FALSE(m_bWorksAgain) << name;

        // The fault ends: the first write that works reads both histories
        // again, at once.
        m_vfs.Disarm();
        EXPECT_TRUE(SmallWrite()) << name;
        EXPECT_TRUE(HistoriesStored()) << name;
        EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
        EXPECT_FALSE(m_svc->OwesAfterWriteFault()) << name;

        ASSERT_TRUE(Db().ExecQuery("DELETE FROM CallLog"));
        ASSERT_TRUE(Db().ExecQuery("DELETE FROM SmsLog"));
    }
}

// A disk that stays full for many minutes, then has room again: the
// histories are read again at the first sign that a write of the data file
// works (a write of the user's, or the probe of the scheduler's next
// minute), however long the disk was full and whether the room is more or
// less than the daily log keeps free for the data. Where an earlier large
// write left the write-ahead log room, small writes still work on the full
// disk (a history does not): they try the histories once in each minute,
// and the histories come at the next minute's try at the latest.
struct LongFullDiskCase {
    const char *name;
    int nMinutesFull;
    bool bLogHasRoom;
    int64_t roomAfter;
    bool bSignIsAWrite;    // else the scheduler's minute
    bool bStoredAtTheSign; // else at the next minute
};

void PrintTo(const LongFullDiskCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr int64_t kMiB = 1024 * 1024;

class LongFullDiskTest : public WriteFaultReadAgainTest, public ::testing::WithParamInterface<LongFullDiskCase> {};

TEST_P(LongFullDiskTest, TheHistoriesAreReadAgainWithinAMinuteOfTheFirstSignThatAWriteWorks)
{
    const LongFullDiskCase &c = GetParam();
    ASSERT_TRUE(m_vfs.Registered());
    // Histories larger than the log's room even without their text indexes
    // (set aside for a whole history's store).
    ScriptHistories(6000, 3000);
    if (c.bLogHasRoom) {
        // Copied into the file, the log's space is taken again from its
        // start: room for small writes, not for the histories.
        ASSERT_EQ(Db().SysConfig_Set("", "T", "LARGE", std::string(kMiB / 2, 'x')), DBRET_OK);
        ASSERT_TRUE(Db().ExecQuery("PRAGMA wal_checkpoint(PASSIVE)"));
    }
    m_vfs.LimitRoom(0);
    LoseTheHistories(c.name);

    for (int minute = 0; minute < c.nMinutesFull; ++minute) {
        // A minute of the scheduler with three small writes in it: the
        // histories are tried once where writes work, never where none does.
        const size_t fetches = Fetches();
        Minute();
        EXPECT_EQ(SmallWrite(), c.bLogHasRoom) << c.name << ", minute " << minute;
        SmallWrite();
        SmallWrite();
        EXPECT_EQ((Fetches() - fetches) / 2, c.bLogHasRoom ? 1u : 0u) << c.name << ", minute " << minute;
        EXPECT_FALSE(HistoriesStored()) << c.name;
        EXPECT_TRUE(m_svc->OwesAfterWriteFault()) << c.name;
    }

    m_vfs.LimitRoom(c.roomAfter);
    if (c.bSignIsAWrite)
        EXPECT_TRUE(SmallWrite()) << c.name;
    else
        Minute();
    EXPECT_EQ(HistoriesStored(), c.bStoredAtTheSign) << c.name;
    if (!c.bStoredAtTheSign)
        Minute();
    EXPECT_TRUE(HistoriesStored()) << c.name << ": calls " << CountRows("CallLog") << ", messages "
                                   << CountRows("SmsLog");
    EXPECT_FALSE(m_svc->OwesAfterWriteFault()) << c.name;
    EXPECT_TRUE(m_svc->Gaps().Empty()) << m_svc->Gaps().Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LongFullDiskTest,
    ::testing::Values(
        LongFullDiskCase{"full 22 minutes, 27 MB back, the minute's probe", 22, false, 27 * kMiB, false, true},
        LongFullDiskCase{"full 22 minutes, 27 MB back, a call's write", 22, false, 27 * kMiB, true, true},
        LongFullDiskCase{"full 22 minutes, 60 MB back, a call's write", 22, false, 60 * kMiB, true, true},
        LongFullDiskCase{"full 1 minute, 5 MB back, the minute's probe", 1, false, 5 * kMiB, false, true},
        LongFullDiskCase{"full, the log with room, 4 minutes, 27 MB back, the minute", 4, true, 27 * kMiB, false, true},
        // This minute's try ran at its first small write.
        LongFullDiskCase{"full, the log with room, 4 minutes, 27 MB back, a call's write", 4, true, 27 * kMiB, true,
                         false}));

// Every place where the data file's work runs on a thread of its own while
// the window's thread waits for it: a full disk met there reaches the fault
// handler (which notes what the service owes, state of the window's thread)
// only once the work has ended, on the thread that handed it over.
TEST_F(WriteFaultReadAgainTest, AFullDiskMetBesideIsToldOnTheThreadThatHandedTheWorkOver)
{
    ASSERT_TRUE(m_vfs.Registered());
    struct Case {
        const char *name;
        // Pages the engine keeps before it writes to the file: a small cache
        // writes in the middle of the statements, as a long history does; a
        // large one writes at the commit.
        int nCachePages;
        int nCalls;
        int nMessages;
        std::function<bool(CCallLogService &)> download;
        SessionGap owed;
    };
    const Case cases[] = {
        {"문자내역 새로고침: the old messages' removal and the new ones' store", 8, 0, 300,
         [](CCallLogService &calls) { return calls.Download_SmsLogAll(1); }, SessionGap::SmsHistoryAll},
        {"a whole history's commit", 4000, 1200, 0, [](CCallLogService &calls) { return calls.Download_CallLogAll(1); },
         SessionGap::CallHistoryAll},
    };
    const std::thread::id windowThread = std::this_thread::get_id();
    for (const Case &c : cases) {
        std::mutex mutex;
        std::vector<std::thread::id> toldOn;
        Db().SetWriteFaultHandler([&](DbWriteFault fault) {
            {
                const std::lock_guard lock(mutex);
                toldOn.push_back(std::this_thread::get_id());
            }
            if (fault == DbWriteFault::None)
                m_bWorksAgain = true;
            else
                m_svc->OnDataWriteFault();
        });
        int nRefusedBeside = 0;
        Db().SetEngineWorkAside([&](const std::function<void()> &work) {
            std::thread beside([&] {
                const int nBefore = m_vfs.RefusedWrites();
                work();
                nRefusedBeside += m_vfs.RefusedWrites() - nBefore;
            });
            beside.join();
        });
        ASSERT_TRUE(Db().ExecQuery("PRAGMA cache_size = " + std::to_string(c.nCachePages))) << c.name;
        ScriptHistories(c.nCalls, c.nMessages);

        m_vfs.FailWrites(SQLITE_FULL);
        EXPECT_FALSE(c.download(CallLog())) << c.name;
        m_vfs.Disarm();
        EXPECT_GT(nRefusedBeside, 0) << c.name << ": the disk refused nothing of the work beside";
        {
            const std::lock_guard lock(mutex);
            EXPECT_FALSE(toldOn.empty()) << c.name;
            for (const std::thread::id &thread : toldOn)
                EXPECT_EQ(thread, windowThread) << c.name << ": told on the thread beside";
        }
        EXPECT_TRUE(m_svc->OwesAfterWriteFault()) << c.name;
        EXPECT_TRUE(m_svc->Gaps().Has(c.owed)) << c.name;
        EXPECT_EQ(CountRows("CallLog"), 0) << c.name;
        EXPECT_EQ(CountRows("SmsLog"), 0) << c.name;

        Db().SetEngineWorkAside(nullptr);
        // A write that works ends the cause and reads the histories again.
        EXPECT_TRUE(SmallWrite()) << c.name;
        EXPECT_TRUE(HistoriesStored()) << c.name;
        ASSERT_TRUE(Db().ExecQuery("DELETE FROM CallLog"));
        ASSERT_TRUE(Db().ExecQuery("DELETE FROM SmsLog"));
    }
}

TEST_F(WriteFaultReadAgainTest, AFaultWhileLoggedOutOwesNothing)
{
    ASSERT_TRUE(m_vfs.Registered());
    FireAndPump<&ITellaneEvents::OnLogin>(300);
    m_vfs.FailWrites(SQLITE_FULL);
    EXPECT_NE(Db().SysConfig_Set("", "T", "A", "1"), DBRET_OK);
    EXPECT_FALSE(m_svc->OwesAfterWriteFault());
    EXPECT_TRUE(m_svc->Gaps().Empty());
}

} // namespace
