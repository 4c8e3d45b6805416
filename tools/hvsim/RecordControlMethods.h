// RecordStart (108) and RecordStop (109): the user starts or stops the
// recording of a live call of one of the account's lines; and the admin
// command that fills the account's recording storage, after which both
// answer 4004.
#pragma once

#include "AdminCommands.h"

#include <vector>

class CppSQLite3DB;

namespace hvsim {

class MethodTable;

void RegisterRecordControlMethods(MethodTable &table);

// Which accounts' recording storage is full.
class RecordStorageStore {
public:
    explicit RecordStorageStore(CppSQLite3DB &db) : m_db(db) {}
    void CreateTables();
    void SetFull(const std::string &account, bool full);
    bool IsFull(const std::string &account);

private:
    CppSQLite3DB &m_db;
};

// record-storage-full.
std::vector<AdminCommand> RecordControlAdminCommands();

} // namespace hvsim
