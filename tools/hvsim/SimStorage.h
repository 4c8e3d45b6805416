// The simulator's own SQLite file. One connection writes, used only while the
// simulator's state lock is held; each area's store keeps its own tables and
// statements, all with bound parameters. Long reads go to snapshots: a read
// transaction on a connection of its own, begun under the state lock and
// read with it let go (the write-ahead log keeps what the snapshot sees).
// The log is copied into the file by a thread of its own, not by the commit
// that fills it: a commit of a backup of a hundred megabytes would otherwise
// copy it all again while it holds the state lock.
#pragma once

#include "CppSQLite3.h"

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace hvsim {

class SimStorage;

// The state as it was committed when the snapshot began; later commits do
// not show. Gives its connection back when it goes.
class SimSnapshot {
public:
    SimSnapshot(SimSnapshot &&other) noexcept;
    SimSnapshot &operator=(SimSnapshot &&) = delete;
    SimSnapshot(const SimSnapshot &) = delete;
    ~SimSnapshot();

    CppSQLite3DB &Db() { return m_own ? *m_own : *m_shared; }
    // False for an in-memory database, which no second connection reaches:
    // the snapshot is then the writing connection itself, used only under
    // the state lock.
    bool Separate() const { return m_own != nullptr; }

private:
    friend class SimStorage;
    SimSnapshot(SimStorage &storage, std::unique_ptr<CppSQLite3DB> own, CppSQLite3DB *shared);

    SimStorage *m_storage;
    std::unique_ptr<CppSQLite3DB> m_own;
    CppSQLite3DB *m_shared;
};

class SimStorage {
public:
    // Opens (creating when missing) the file; throws CppSQLite3Exception.
    explicit SimStorage(const std::string &path);
    SimStorage(const SimStorage &) = delete;
    SimStorage &operator=(const SimStorage &) = delete;

    CppSQLite3DB &Db() { return m_db; }

    // Call with the state lock held: the snapshot sees what the writing
    // connection committed so far. Throws CppSQLite3Exception.
    SimSnapshot Snapshot();

private:
    friend class SimSnapshot;
    void GiveBack(std::unique_ptr<CppSQLite3DB> reader);

    void CheckpointUntil(std::stop_token stop);

    const std::string m_path;
    const bool m_bInMemory;
    CppSQLite3DB m_db;
    std::mutex m_readersMutex; // guards m_idleReaders
    std::vector<std::unique_ptr<CppSQLite3DB>> m_idleReaders;
    // Last: it stops before the connections close.
    std::jthread m_checkpointer;
};

// Rolls back in its destructor unless committed, so a failed multi-statement
// change (seeding, reset, a new account with its lines) leaves nothing half done.
class SimTransaction {
public:
    explicit SimTransaction(CppSQLite3DB &db);
    SimTransaction(const SimTransaction &) = delete;
    SimTransaction &operator=(const SimTransaction &) = delete;
    ~SimTransaction();
    void Commit();

private:
    CppSQLite3DB &m_db;
    bool m_bOpen = true;
};

} // namespace hvsim
