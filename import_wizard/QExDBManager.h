// The import wizard's access to "Halvick.dat" and "AddressbookImport.dat".
// Every operation is typed and binds its values; no caller hands in SQL.
// A failing statement is logged with its error code and told to the failure
// report, which the steps turn into a box that names the code only.
#pragma once

#include "import_records.h"

#include "CppSQLite3.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QExDBManager {
public:
    using FailureReport = std::function<void(int errorCode)>;

    // stepHook: called after every step of every statement (the wizard
    // keeps its windows painted through it during long work). With it, a
    // commit and the closing, which write a whole step into the file (tens
    // of megabytes at the largest imports), run on a thread of their own
    // while the calling thread keeps calling it: each step opens a
    // connection of its own, so nothing else uses this one meanwhile.
    explicit QExDBManager(std::function<void()> stepHook = {});
    ~QExDBManager();
    QExDBManager(const QExDBManager &) = delete;
    QExDBManager &operator=(const QExDBManager &) = delete;

    // Opens path (the caller joins the program folder and the file name);
    // the file must exist: a missing work database is a failure, never a
    // new empty file. The error text goes to *pstrError.
    bool OpenDB(const std::string &path, const std::string &strUserID, std::string *pstrError = nullptr);
    // Opens the work database "AddressbookImport.dat" as OpenDB does, with
    // a write-ahead log whose commits do not sync (see the definition);
    // never for the main database.
    bool OpenWorkDB(const std::string &path, const std::string &strUserID, std::string *pstrError = nullptr);
    void CloseDB();
    bool IsOpen() const { return m_bOpen; }
    CppSQLite3DB &Connection() { return m_db; }
    const std::string &UserID() const { return m_strUserID; }
    void SetFailureReport(FailureReport report) { m_report = std::move(report); }

    bool BeginTransaction();
    bool CommitTransaction();
    void RollbackTransaction();

    // --- preparation -------------------------------------------------------
    // Empties the three work tables for every user; *pnFailedTable: 1, 2 or
    // 3 for Address, AddressGroup or AddressGroupPath when one failed.
    bool ClearWorkTables(int *pnFailedTable = nullptr);
    // The delivered file indexes the paths by text only; the steps also find
    // a group's path by its book and number.
    bool GroupPath_EnsureIndex();
    // Step 4 reads back only the rows the duplicate test matched, a tenth
    // of them or fewer: an index of those rows alone spares it a pass over
    // all, and the rows that are only written cost it nothing.
    bool Address_EnsureMatchedIndex();
    // The user's groups of the main database, by book, parent and name.
    bool MainGroups_GetList(std::vector<CAddressGroupTbData> &out);
    bool AddressGroup_Insert(const CAddressGroupTbData &group);
    bool AddressGroupPath_Insert(int nAgType, int64_t llAgNo, const std::string &strPath);

    // --- reads shared by the steps -----------------------------------------
    // 0 found, 1 no row, -100 the query failed; the record is untouched
    // unless found.
    int AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData *pData);
    int AddressGroup_GetList(int nAgType, int64_t llAgParentNo, std::vector<CAddressGroupTbData> &out);
    int AddressGroup_GetNewAgNo(int64_t *pllAgNo);
    int Address_GetNewArNo(int64_t *pllArNo);
    int Addressbook_GetRoot(int nAgType, const std::string &strRootName, CAddressbookTreeInfo &root);

    // --- step 1 ------------------------------------------------------------
    // Drops what an earlier pass wrote: the user's rows and the groups below
    // -1000 with their paths.
    bool DeleteEarlierPass();
    // The first group with that path, personal book before shared before
    // company; nullopt when none (or the query failed: *pFailed).
    std::optional<std::pair<int, int64_t>> GroupPath_Find(const std::string &strPath, bool *pFailed = nullptr);
    std::optional<int64_t> GroupPath_FindInBook(int nAgType, const std::string &strPath, bool *pFailed = nullptr);
    bool Address_Insert(const ImportEntry &entry);
    // Gives each entry its group's path and drops those whose group has
    // none, as the listing of the rows does.
    bool GroupPaths_Attach(std::vector<ImportEntry> &entries);

    // --- steps 2 to 4 --------------------------------------------------------
    // The rows with their group's path, in display order; dupOnly: only the
    // matched ones.
    bool Address_ListWithPath(std::vector<ImportEntry> &out, bool dupOnly = false);
    // In one read: the rows to add and to overwrite, each in display order,
    // and the number of rows to add per (book, group), rows without a path
    // counted too.
    // matchedOnly: only the rows the duplicate test matched.
    bool Address_ListToApply(std::vector<ImportEntry> &adds, std::vector<ImportEntry> &overwrites,
                             std::map<std::pair<int, int64_t>, int> &addCounts, bool matchedOnly = false);
    // The user's rows, with or without a path; -1 when the query failed.
    int64_t Address_Count();
    std::optional<ImportEntry> Address_GetWithPath(const EntryKey &key);
    bool Address_Move(const EntryKey &key, int nNewAgType, std::optional<int64_t> llNewAgNo);
    bool Address_Delete(const EntryKey &key);
    bool Address_MarkDuplicate(const EntryKey &key, int64_t llOvrArNo);
    bool Address_SetOpFlag(const EntryKey &key, int nOpFlag);
    // 1 a row holds the key, 0 none, -1 the query failed.
    int Address_Exists(const EntryKey &key);
    bool Address_TakeOver(const EntryKey &from, const EntryKey &to, int64_t llToAgNo);
    // Entries of the main database's personal and shared books, lowest book
    // and number last; of the texts only the name and the three phones the
    // duplicate test compares are read.
    bool MainAddress_ListForDuplicates(std::vector<CAddressTbData> &out);
    std::optional<CAddressTbData> MainAddress_Get(const EntryKey &key);
    // The book and group of an entry of the main database.
    std::optional<std::pair<int, int64_t>> MainAddress_GetPlace(const EntryKey &key);

    bool AddressGroup_ResetAddFlags();
    // Groups made during the import: (book, parent, number).
    bool AddressGroup_ListMade(std::vector<CAddressGroupTbData> &out);
    bool AddressGroup_MarkAdd(int nAgType, int64_t llAgNo);
    std::optional<int64_t> AddressGroup_GetMadeParent(int nAgType, int64_t llAgNo);
    // Groups marked to create: (book, path), by book and path.
    bool AddressGroup_ListToAdd(std::vector<std::pair<int, std::string>> &out);

private:
    bool PathsByGroup(std::map<std::pair<int, int64_t>, std::string> &out);
    // Reads the rows of sql (parameter 1 the user) with their group's path;
    // `sized` is reserved for all of the user's rows when sql reads them all.
    bool ScanListed(std::vector<ImportEntry> &sized, const std::string &sql, bool readsAll,
                    const std::function<void(ImportEntry &&, bool hasPath)> &take);
    CppSQLite3Statement &Statement(const char *sql);
    bool Run(const char *what, const std::function<void(CppSQLite3Statement &)> &bindAndRun);
    // The engine's work of sql beside the step hook; a failure is reported
    // here, on the calling thread.
    bool RunAside(const char *what);
    void Fail(const char *what, const CppSQLite3Exception &e);

    CppSQLite3DB m_db;
    std::function<void()> m_pace;
    bool m_bOpen = false;
    std::string m_strUserID;
    FailureReport m_report;
    // By the address of their text: every text is a literal or a static string.
    std::unordered_map<const char *, std::unique_ptr<CppSQLite3Statement>> m_statements;
    std::vector<std::unique_ptr<CppSQLite3Statement>> m_busy;
};

// Rolls back unless committed.
class ImportTransaction {
public:
    explicit ImportTransaction(QExDBManager &db) : m_db(db), m_bBegun(db.BeginTransaction()) {}
    ~ImportTransaction()
    {
        if (m_bBegun && !m_bDone)
            m_db.RollbackTransaction();
    }
    ImportTransaction(const ImportTransaction &) = delete;
    ImportTransaction &operator=(const ImportTransaction &) = delete;
    bool Begun() const { return m_bBegun; }
    [[nodiscard]] bool Commit()
    {
        if (!m_bBegun || m_bDone)
            return false;
        m_bDone = true;
        return m_db.CommitTransaction();
    }

private:
    QExDBManager &m_db;
    bool m_bBegun;
    bool m_bDone = false;
};
