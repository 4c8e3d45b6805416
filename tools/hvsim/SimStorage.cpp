#include "SimStorage.h"

#include <chrono>
#include <condition_variable>

namespace hvsim {

namespace {
// Readers kept open for the next snapshot; more are opened while more read
// at once, and closed when they are done.
constexpr std::size_t kIdleReaders = 4;
// How often the log is copied into the file; a copy with nothing new to
// copy only reads the log's index.
constexpr std::chrono::milliseconds kCheckpointEvery{250};

bool InMemory(const std::string &path)
{
    return path.empty() || path == ":memory:";
}
} // namespace

SimSnapshot::SimSnapshot(SimStorage &storage, std::unique_ptr<CppSQLite3DB> own, CppSQLite3DB *shared)
    : m_storage(&storage), m_own(std::move(own)), m_shared(shared)
{
}

SimSnapshot::SimSnapshot(SimSnapshot &&other) noexcept
    : m_storage(other.m_storage), m_own(std::move(other.m_own)), m_shared(other.m_shared)
{
}

SimSnapshot::~SimSnapshot()
{
    if (!m_own)
        return;
    try {
        m_own->execDML("COMMIT");
        m_storage->GiveBack(std::move(m_own));
    } catch (const CppSQLite3Exception &) {
        // A reader that cannot end its read is closed rather than reused.
    }
}

SimStorage::SimStorage(const std::string &path) : m_path(path), m_bInMemory(InMemory(path))
{
    m_db.open(path, CppSQLite3DB::OpenMode::ReadWriteCreate);
    // Another process (a second simulator by mistake) would hold the file only
    // briefly; wait for it rather than fail the request.
    m_db.setBusyTimeout(2000);
    m_db.execDML("PRAGMA foreign_keys = ON");
    // Every request that changes the service's state commits on its own:
    // with a rollback journal each commit waits for several syncs of the
    // disk, which made a run of requests (a delete by period of a thousand
    // calls) wait on the disk rather than on the service. A write-ahead log
    // synced at its checkpoints keeps every committed request across a crash
    // of the simulator, which is all its state asks for; it also lets the
    // snapshots read while the writer writes.
    m_db.execQuery("PRAGMA journal_mode = WAL");
    m_db.execDML("PRAGMA synchronous = NORMAL");
    if (m_bInMemory)
        return;
    m_db.execQuery("PRAGMA wal_autocheckpoint = 0");
    m_checkpointer = std::jthread([this](std::stop_token stop) { CheckpointUntil(stop); });
}

void SimStorage::CheckpointUntil(std::stop_token stop)
{
    CppSQLite3DB db;
    std::mutex waitMutex;
    std::condition_variable_any wake;
    std::unique_lock waitLock(waitMutex);
    while (!stop.stop_requested()) {
        wake.wait_for(waitLock, stop, kCheckpointEvery, [] { return false; });
        if (stop.stop_requested())
            return;
        try {
            if (!db.isOpen())
                db.open(m_path, CppSQLite3DB::OpenMode::ReadWrite);
            // Copies what readers no longer need, waiting for nobody; what a
            // snapshot still reads is copied on a later round.
            db.execQuery("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const CppSQLite3Exception &) {
            // Busy or failed: the log keeps every commit, and the next round
            // tries again.
        }
    }
}

SimSnapshot SimStorage::Snapshot()
{
    if (m_bInMemory)
        return SimSnapshot(*this, nullptr, &m_db);
    std::unique_ptr<CppSQLite3DB> reader;
    {
        const std::lock_guard lock(m_readersMutex);
        if (!m_idleReaders.empty()) {
            reader = std::move(m_idleReaders.back());
            m_idleReaders.pop_back();
        }
    }
    if (!reader) {
        reader = std::make_unique<CppSQLite3DB>();
        reader->open(m_path, CppSQLite3DB::OpenMode::ReadWrite);
        reader->execDML("PRAGMA query_only = ON");
    }
    // The read transaction begins with its first read, here and now.
    reader->execDML("BEGIN");
    reader->execQuery("SELECT count(*) FROM sqlite_master");
    return SimSnapshot(*this, std::move(reader), nullptr);
}

void SimStorage::GiveBack(std::unique_ptr<CppSQLite3DB> reader)
{
    const std::lock_guard lock(m_readersMutex);
    if (m_idleReaders.size() < kIdleReaders)
        m_idleReaders.push_back(std::move(reader));
}

SimTransaction::SimTransaction(CppSQLite3DB &db) : m_db(db)
{
    m_db.execDML("BEGIN IMMEDIATE");
}

SimTransaction::~SimTransaction()
{
    if (!m_bOpen)
        return;
    try {
        m_db.execDML("ROLLBACK");
    } catch (const CppSQLite3Exception &) {
        // Nothing more can be done in a destructor; SQLite has already
        // abandoned the transaction when ROLLBACK itself fails.
    }
}

void SimTransaction::Commit()
{
    m_db.execDML("COMMIT");
    m_bOpen = false;
}

} // namespace hvsim
