// The address books the service keeps: per account the personal book (1) and
// the backup copy of it (6); per company (the accounts that log in with one
// service key) the shared (2) and company (3) books. Numbers are the
// service's own: groups from 1001, entries from 100001, per owner and book.
#pragma once

#include "CppSQLite3.h"
#include "TellaneAddressFields.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hvsim {

inline constexpr int kBookPersonal = 1;
inline constexpr int kBookShared = 2;
inline constexpr int kBookCompany = 3;
inline constexpr int kBookPersonalBackup = 6;
// A shared group sent by an import.
inline constexpr int kBookSharedImport = 20;

struct SimAddressGroup {
    int64_t no = 0;
    int64_t parent = 0;
    std::string name;
    std::string idate;
    std::string udate;
};

struct SimAddressEntry {
    int64_t group = 0;
    int64_t no = 0;
    TellaneAddressFields fields;
    std::string idate;
    std::string udate;
};

struct SimBook {
    std::vector<SimAddressGroup> groups;
    std::vector<SimAddressEntry> entries;
};

// Entries with their fields written already as the text the table keeps:
// a seeded book or a restored copy of tens of thousands is made ready with
// the state lock let go, and only stored under it.
struct SimEntryRows {
    SimEntryRows() = default;
    explicit SimEntryRows(std::vector<SimAddressEntry> made);

    std::vector<SimAddressEntry> entries;
    std::vector<std::string> fields; // one per entry
};

struct SimBackupInfo {
    std::string xml;
    std::string device;
    std::string date;
    int count = 0;
};

class AddressBookStore {
public:
    explicit AddressBookStore(CppSQLite3DB &db) : m_db(db) {}
    void CreateTables();
    void DeleteAll();

    // Groups under a parent and entries of a group, by number.
    std::vector<SimAddressGroup> Groups(const std::string &owner, int kind, int64_t parent);
    std::vector<SimAddressEntry> Entries(const std::string &owner, int kind, int64_t group);
    std::optional<SimAddressGroup> FindGroup(const std::string &owner, int kind, int64_t no);
    std::optional<SimAddressEntry> FindEntry(const std::string &owner, int kind, int64_t no);

    // Give the stored row its service number (no is set on return).
    void AddGroup(const std::string &owner, int kind, SimAddressGroup &group);
    void AddEntry(const std::string &owner, int kind, SimAddressEntry &entry);
    // Many at once, numbered one after another (a seeded book of 50000).
    void AddEntries(const std::string &owner, int kind, SimEntryRows &rows);
    void PutGroup(const std::string &owner, int kind, const SimAddressGroup &group);
    void PutEntry(const std::string &owner, int kind, const SimAddressEntry &entry);
    bool DeleteGroup(const std::string &owner, int kind, int64_t no);
    bool DeleteEntry(const std::string &owner, int kind, int64_t no);
    // Replaces the whole book (the restore of a backup copy).
    void ReplaceBook(const std::string &owner, int kind, const std::vector<SimAddressGroup> &groups,
                     const SimEntryRows &rows);
    int EntryCount(const std::string &owner, int kind);

    // The backup copy's stored document and what describes it.
    std::optional<SimBackupInfo> Backup(const std::string &account);
    // The same without the document (xml left empty), which may be a hundred
    // megabytes: what describes the copy is read under the state lock.
    std::optional<SimBackupInfo> BackupDescription(const std::string &account);
    void SetBackup(const std::string &account, const SimBackupInfo &info);
    // The text the last AddressXmlImport handed in, waiting for
    // AddressRemoteBackup; shared, so that it is read with the state lock
    // let go. Null when there is none.
    std::shared_ptr<const std::string> PendingXml(const std::string &account) const;
    void SetPendingXml(const std::string &account, std::shared_ptr<const std::string> xml);
    // Forgets the account's pending text if it is still `xml`.
    void DropPendingXml(const std::string &account, const std::shared_ptr<const std::string> &xml);

    // Grows with every change of any book: what was read of a book under
    // one value is still the book while the value holds.
    uint64_t Version() const { return m_version; }

    // Transient refusals owed to the next write requests of an owner's clients.
    void SetRefusals(const std::string &owner, int count) { m_refusals[owner] = count; }
    bool TakeRefusal(const std::string &owner);

private:
    int64_t NextNo(const char *table, const std::string &owner, int kind, int64_t base);
    // Through one prepared statement: a restored or seeded book has tens of
    // thousands of entries.
    void PutEntries(const std::string &owner, int kind, const SimEntryRows &rows);
    void PutEntry(CppSQLite3Statement &st, const std::string &owner, int kind, const SimAddressEntry &entry,
                  const std::string &fields);

    CppSQLite3DB &m_db;
    std::map<std::string, int> m_refusals;
    std::map<std::string, std::shared_ptr<const std::string>> m_pendingXml;
    uint64_t m_version = 0;
};

} // namespace hvsim
