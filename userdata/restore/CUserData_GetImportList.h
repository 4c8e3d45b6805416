// Writes a downloaded and decrypted backup back: the personal address book
// through the work database and the address-book import, personal call
// memos and to-do memos into the local database. Holds no state.
#pragma once

#include <string>
#include <vector>

class IUserDataRestoreHost;

// Results besides those of IUserDataRestoreHost::ImportWorkDatabase.
inline constexpr int kRestoreOk = 0;
inline constexpr int kRestoreWorkDbOpen = -1;
inline constexpr int kRestoreClearAddress = -2;
inline constexpr int kRestoreClearGroup = -3;
inline constexpr int kRestoreClearGroupPath = -4;
inline constexpr int kRestoreWorkDbWrite = -5;
inline constexpr int kRestoreFileUnread = -11;
inline constexpr int kRestoreMemosLost = -12;
inline constexpr int kRestoreMemosUncommitted = -13;
inline constexpr int kRestoreBookUncommitted = -14;

class CUserData_GetImportList {
public:
    explicit CUserData_GetImportList(IUserDataRestoreHost &host) : m_host(host) {}

    int Import_PriAddress(const std::string &strUserID, const std::string &strFilePath);
    // 0 when every memo of the file was stored; kRestoreFileUnread,
    // kRestoreMemosLost (some were skipped) or kRestoreMemosUncommitted.
    int Import_PriCallMemo(const std::string &strFilePath);
    // 0, kRestoreFileUnread, kRestoreMemosLost or kRestoreMemosUncommitted;
    // all rows are stored together or none.
    int Import_TodoMemo(const std::string &strFilePath);

private:
    // Stores the downloaded file's records in one transaction, a batch
    // read at a time away from the window's thread, each through
    // storeRecord(record, index, bLast, rowsLog, nLost, batches), which
    // answers false where the record needed the whole file read and it did
    // not read: 0, kRestoreFileUnread, kRestoreMemosLost or
    // kRestoreMemosUncommitted.
    template <class StoreRecord>
    int StoreRecords(const std::string &strFilePath, int nRecordFields, const char *where,
                     const StoreRecord &storeRecord);

    IUserDataRestoreHost &m_host;
};
