#include "SimStorage.h"

namespace hvsim {

SimStorage::SimStorage(const std::string &path)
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
    // of the simulator, which is all its state asks for.
    m_db.execQuery("PRAGMA journal_mode = WAL");
    m_db.execDML("PRAGMA synchronous = NORMAL");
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
