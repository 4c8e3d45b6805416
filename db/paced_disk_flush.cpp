#include "paced_disk_flush.h"

#include "CQDBManager.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace {

// Syncs the connection's write-ahead log alone: every commit written to it
// so far, by any connection, is then on the disk.
int SyncLog(sqlite3 *db)
{
    sqlite3_file *log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || log == nullptr ||
        log->pMethods == nullptr)
        return SQLITE_OK;
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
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
    // The engine's own checkpoint runs inside a commit, on the caller's
    // thread, and waits for the disk: the flushes here take its place.
    m_bPaced = m_db.ExecQuery("PRAGMA wal_autocheckpoint = 0");
    if (m_bPaced && m_nSynchronous > 1)
        m_db.ExecQuery("PRAGMA synchronous = NORMAL");
}

CPacedDiskFlush::~CPacedDiskFlush()
{
    if (m_thread.joinable()) {
        {
            const std::lock_guard lock(m_flushMutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_db.RunEngineWork([this] {
            m_thread.join();
            FlushHeld();
        });
    }
    if (!m_bPaced)
        return;
    m_db.ExecQuery("PRAGMA synchronous = " + std::to_string(m_nSynchronous));
    m_db.ExecQuery("PRAGMA wal_autocheckpoint = " + std::to_string(m_nAutoCheckpoint));
    if (m_nFailures > 0)
        m_db.WriteLog("CPacedDiskFlush() ERROR. 디스크 반영 실패. nFailures=%d, rc=%d", m_nFailures, m_nLastFailure);
    m_db.WriteLog("CPacedDiskFlush() 디스크 반영 완료. nFlushes=%d", m_nFlushes);
}

void CPacedDiskFlush::Flush()
{
    if (!m_bPaced)
        return;
    m_db.RunEngineWork([this] {
        const std::lock_guard lock(m_flushMutex);
        FlushHeld();
    });
}

void CPacedDiskFlush::Run()
{
    std::unique_lock lock(m_flushMutex);
    while (!m_bStop) {
        m_wake.wait_for(lock, kInterval, [this] { return m_bStop; });
        if (!m_bStop)
            FlushHeld();
    }
}

void CPacedDiskFlush::FlushHeld()
{
    const int nRows = m_nRowsUnflushed.exchange(0);
    if (nRows == 0 || !m_flusher)
        return;
    sqlite3 *db = m_flusher.get();
    // The log is synced before its pages go into the file, and the file
    // after them; the log then starts again from its beginning. A writer
    // goes on meanwhile.
    int nLog = 0;
    int nCopied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &nLog, &nCopied);
    // A reader of an older state (another connection's search) keeps the
    // newest pages in the log, which the checkpoint then leaves unsynced;
    // another connection's checkpoint under way keeps this one from
    // running: the log alone is synced then.
    if (rc != SQLITE_OK || nCopied < nLog)
        rc = SyncLog(db);
    if (rc == SQLITE_OK) {
        ++m_nFlushes;
        return;
    }
    // A disk that failed: the next flush tries again.
    m_nRowsUnflushed.fetch_add(nRows);
    ++m_nFailures;
    m_nLastFailure = rc;
}
