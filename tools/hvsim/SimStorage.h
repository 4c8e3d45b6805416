// The simulator's own SQLite file. One connection, used only while the
// simulator's state lock is held; each area's store keeps its own tables and
// statements, all with bound parameters.
#pragma once

#include "CppSQLite3.h"

#include <string>

namespace hvsim {

class SimStorage {
public:
    // Opens (creating when missing) the file; throws CppSQLite3Exception.
    explicit SimStorage(const std::string &path);
    SimStorage(const SimStorage &) = delete;
    SimStorage &operator=(const SimStorage &) = delete;

    CppSQLite3DB &Db() { return m_db; }

private:
    CppSQLite3DB m_db;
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
