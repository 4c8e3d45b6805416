#include "paced_disk_flush.h"

#include "CQDBManager.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace {

// Syncs the connection's write-ahead log alone: every commit written to it
// so far, by any connection, is then on the disk.
int SyncLogOf(sqlite3 *db)
{
    sqlite3_file *log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
        log->pMethods == nullptr)
        return SQLITE_OK;
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

// After each commit of the paced connection: the pages its log holds.
int NoteLogFrames(void *frames, sqlite3 *, const char *, int nFrames)
{
    static_cast<std::atomic<int> *>(frames)->store(nFrames);
    return SQLITE_OK;
}

// A log copied whole into the file starts again from its beginning at the
// connection's next write, whose commit then waits for the disk to hold the
// log's new head: that write is made here, beside the caller, as the file's
// version number (PRAGMA user_version) written again as it is.
void StartLogAgain(sqlite3 *db)
{
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return;
    sqlite3_stmt *read = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW)
        version = sqlite3_column_int(read, 0);
    sqlite3_finalize(read);
    const std::string write = "PRAGMA user_version = " + std::to_string(version);
    if (version < 0 || sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace

void CPacedDiskFlush::Closer::operator()(sqlite3 *db) const { sqlite3_close_v2(db); }

CPacedDiskFlush::CPacedDiskFlush(CQDBManager &db) : m_db(db)
{
    if (!m_db.IsOpen() || m_db.InTransaction())
        return;
    std::string mode;
    if (m_db.GetText_ByQuery("PRAGMA journal_mode", {}, mode) != DBRET_OK || mode != "wal") {
        m_db.WriteLog("CPacedDiskFlush() 저장마다 디스크 반영. journal_mode=%s", mode.c_str());
        return;
    }
    if (m_db.GetInt64_ByQuery("PRAGMA synchronous", {}, &m_nSynchronous) != DBRET_OK ||
        m_db.GetInt64_ByQuery("PRAGMA wal_autocheckpoint", {}, &m_nAutoCheckpoint) != DBRET_OK)
        return;
    // The flushing connection reads the file once, which opens its log.
    sqlite3 *flusher = nullptr;
    const int rc = sqlite3_open_v2(m_db.FilePath().c_str(), &flusher, SQLITE_OPEN_READWRITE, nullptr);
    m_flusher.reset(flusher);
    if (rc != SQLITE_OK ||
        sqlite3_exec(flusher, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_db.WriteLog("CPacedDiskFlush() ERROR. 디스크 반영 연결 실패. rc=%d", rc);
        m_flusher.reset();
        return;
    }
    try {
        m_thread = std::thread(&CPacedDiskFlush::Run, this);
    } catch (const std::system_error &e) {
        m_db.WriteLog("CPacedDiskFlush() 별도 스레드를 시작하지 못함. %s", e.what());
        return;
    }
    m_bPaced = m_db.ExecQuery("PRAGMA wal_autocheckpoint = 0");
    if (!m_bPaced)
        return;
    sqlite3_wal_hook(m_db.Connection().handle(), &NoteLogFrames, &m_nLogFrames);
    if (m_nSynchronous > 1)
        m_db.ExecQuery("PRAGMA synchronous = NORMAL");
}

CPacedDiskFlush::~CPacedDiskFlush()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_db.RunEngineWork([this] { m_thread.join(); });
    }
    if (!m_bPaced)
        return;
    if (m_nRowsUnflushed.load() > 0)
        Checkpoint(false);
    // Gives the engine its own copying back (and so takes the hook away).
    m_db.ExecQuery("PRAGMA wal_autocheckpoint = " + std::to_string(m_nAutoCheckpoint));
    m_db.ExecQuery("PRAGMA synchronous = " + std::to_string(m_nSynchronous));
    if (m_nFailures > 0)
        m_db.WriteLog("CPacedDiskFlush() ERROR. 디스크 반영 실패. nFailures=%d, rc=%d", m_nFailures, m_nLastFailure);
    m_db.WriteLog("CPacedDiskFlush() 디스크 반영 완료. nSyncs=%d, nCheckpoints=%d", m_nSyncs, m_nCheckpoints);
}

void CPacedDiskFlush::RowStored()
{
    m_nRowsUnflushed.fetch_add(1);
    if (m_bPaced && m_nLogFrames.load() >= m_nCheckpointAt)
        Checkpoint(true);
}

void CPacedDiskFlush::Flush()
{
    if (!m_bPaced)
        return;
    m_db.RunEngineWork([this] {
        const std::lock_guard lock(m_mutex);
        SyncLog();
    });
}

void CPacedDiskFlush::Run()
{
    std::unique_lock lock(m_mutex);
    while (!m_bStop) {
        m_wake.wait_for(lock, kInterval, [this] { return m_bStop; });
        if (!m_bStop)
            SyncLog();
    }
}

void CPacedDiskFlush::SyncLog()
{
    const int nRows = m_nRowsUnflushed.exchange(0);
    if (nRows == 0)
        return;
    const int rc = SyncLogOf(m_flusher.get());
    if (rc == SQLITE_OK) {
        ++m_nSyncs;
        return;
    }
    // A disk that failed: the next flush tries again.
    m_nRowsUnflushed.fetch_add(nRows);
    ++m_nFailures;
    m_nLastFailure = rc;
}

void CPacedDiskFlush::Checkpoint(bool bStartAgain)
{
    sqlite3 *db = m_db.Connection().handle();
    int nLog = 0;
    int nCopied = 0;
    m_db.RunEngineWork([&] {
        const std::lock_guard lock(m_mutex);
        // The log is synced before its pages go into the file, and the file
        // after them.
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &nLog, &nCopied);
        if (rc == SQLITE_OK && nCopied == nLog) {
            ++m_nCheckpoints;
            m_nRowsUnflushed.store(0);
            if (bStartAgain && nLog > 0)
                StartLogAgain(db);
            return;
        }
        // A reader of an older state (another connection's search) keeps
        // the newest pages in the log, which the checkpoint then leaves
        // unsynced; another connection's checkpoint under way keeps this
        // one from running: the log alone is synced then.
        m_nRowsUnflushed.store(0);
        rc = SyncLogOf(db);
        if (rc != SQLITE_OK) {
            m_nRowsUnflushed.store(1);
            ++m_nFailures;
            m_nLastFailure = rc;
        }
    });
    // A log that could not be copied whole is tried again once it has grown
    // as much again.
    m_nCheckpointAt = nCopied == nLog ? kCheckpointFrames : m_nLogFrames.load() + kCheckpointFrames;
}
