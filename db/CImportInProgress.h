// An import that writes its rows one by one (or through the service, one
// request each) leaves a record of itself in the settings before its first
// row and removes it after its last. A record found at the next start is an
// import the program's end cut short: what it kept is the difference between
// the rows stored then and the rows stored when it began.
#pragma once

#include <optional>
#include <string>

class CQDBManager;

enum class ImportKind { Addressbook = 1, CallMemo = 2, TodoMemo = 3 };

// Rows of the user in the tables an import of one kind writes: groups and
// entries for the address book, memos (in nRows) for the two memo kinds.
struct ImportTally {
    int nGroups = 0;
    int nRows = 0;
};

struct InterruptedImport {
    ImportKind kind = ImportKind::TodoMemo;
    std::string strFileName;  // the file's name without its folder
    std::string strStartTime; // when the import began
    ImportTally total;        // what the import set out to store
    ImportTally kept;         // what the cut import left stored
    // Groups and entries of an address-book import counted together, as a
    // record of an earlier version kept them; -1 when kept apart in total.
    int nCombinedTotal = -1;
};

class CImportInProgress {
public:
    // Stores the record for the database's current user; strFilePath may be
    // a full path (only its last part is kept). total: the groups and the
    // rows (entries or memos) the import sets out to store, each apart.
    CImportInProgress(CQDBManager &db, ImportKind kind, const std::string &strFilePath, ImportTally total,
                      const std::string &strNow);
    // Every ending that reaches here (done, failed, refused) is an ending
    // the user saw; only a killed program leaves the record behind.
    ~CImportInProgress();
    // The import's last row is stored: the record goes now, before the user
    // is told, so that a program ended while the report is shown does not
    // take the whole import for a cut one.
    void End();
    CImportInProgress(const CImportInProgress &) = delete;
    CImportInProgress &operator=(const CImportInProgress &) = delete;

    // The record of the current user left by a cut import, removed as it is
    // read; nothing when there is none (an unreadable record is removed too).
    static std::optional<InterruptedImport> Take(CQDBManager &db);
    static ImportTally Count(CQDBManager &db, ImportKind kind);

private:
    CQDBManager &m_db;
    std::string m_strUserID;
    bool m_bStored = false;
};

// The start's notice of a cut import: which import, from which file, what
// it kept and how to finish it.
std::string InterruptedImportMessage(const InterruptedImport &cut);
