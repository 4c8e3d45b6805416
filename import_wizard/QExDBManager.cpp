/*
 * Runs the SQL of the address book import over one SQLite connection, on the work file as well as
 * on the main database. Nearly every method hands its SQL text and a binding lambda to Run, which
 * fetches the compiled statement from Statement, runs the lambda and turns an exception into a
 * logged code and a false result. The user given to OpenDB is kept and bound into the row queries,
 * so one object serves one user at a time. A database must be opened first, since Run and RunAside
 * refuse without one. Commit and close are handed to RunBesideHook instead of running as plain
 * calls.
 */
#include "QExDBManager.h"

#include "import_log.h"
#include "work_beside.h"

#include <algorithm>
#include <filesystem>

namespace {

// The order is a contract: ReadTexts takes column first + i as text i, and Address_Insert binds
// text i to parameter 5 + i. A column added or moved here must be matched by the text numbering,
// kEntryTextCount and the placeholders of the insert.
constexpr const char kEntryColumns[] =
    "szArName, szMobilePhone, szOfficePhone, szHomePhone, szFaxPhone, szCompany, szTeam, szTitle, szBusiness, "
    "szZipCode, szAddress, szEMail, szMemo, szBirthday, szRelatedName, szHowKnow, szRecommender, szFavority";

// Reads the 18 entry texts starting at column `first`.
void ReadTexts(const CppSQLite3Query &q, int first, std::string *texts)
{
    // The array must hold at least kEntryTextCount strings.
    for (int i = 0; i < kEntryTextCount; ++i)
        texts[i] = q.getStringField(first + i);
}

void ReadTexts(const CppSQLite3Query &q, int first, EntryTexts &texts)
{
    for (int i = 0; i < kEntryTextCount; ++i)
        texts.Set(i, q.getStringField(first + i));
}

// The user, a book and a group's or an entry's number, from parameter `first`.
void BindUserBookNo(CppSQLite3Statement &st, int first, const std::string &user, int book, int64_t no)
{
    // Takes three parameters in a row, so the SQL must name user, book and number in that order:
    // with first = 2 they land in parameters 2, 3 and 4.
    st.bind(first, user);
    st.bind(first + 1, book);
    st.bind(first + 2, no);
}

std::string WithEntryColumns(const char *head, const char *tail)
{
    // Nothing is put between the parts: the head must end with its own comma and space, and the
    // tail must begin with what follows the last column.
    return std::string(head) + kEntryColumns + tail;
}

}  // namespace

// m_pace is built from the hook before the body moves the hook on to the connection; the other way
// round it would get an emptied one.
QExDBManager::QExDBManager(std::function<void()> stepHook) : m_pace(stepHook)
{
    m_db.setStepHook(std::move(stepHook));
}

QExDBManager::~QExDBManager()
{
    // Covers an owner that never closed. After an earlier CloseDB, m_bOpen is false and the
    // connection is left alone.
    CloseDB();
}

// Can be called again for another file or user: the earlier connection and its statements go
// first. On failure the result is false and pstrError, when given, holds the reason.
bool QExDBManager::OpenDB(const std::string &path, const std::string &strUserID, std::string *pstrError)
{
    CloseDB();
    m_strUserID = strUserID;
    std::error_code ec;
    // With the error_code form a path that cannot be examined counts as a missing file instead of
    // throwing out of the method.
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (pstrError)
            *pstrError = "no database file";
        return false;
    }
    try {
        // Each step opens its own connection and uses it on its own thread.
        m_db.open(path, CppSQLite3DB::OpenMode::ReadWrite, CppSQLite3DB::Threading::OwnThread);
        // In milliseconds: a statement that meets another connection's lock waits up to five
        // seconds before it fails as busy.
        m_db.setBusyTimeout(5000);
        // An import writes tens of thousands of rows in one transaction:
        // with the default 2 MB of cache the engine would spill pages to the
        // file before the commit and write them again at it.
        m_db.execDML("PRAGMA cache_size = -32768");
        // Set last, so that Run and RunAside refuse to work after an opening that threw on the
        // way.
        m_bOpen = true;
        return true;
    } catch (const CppSQLite3Exception &e) {
        if (pstrError)
            *pstrError = e.errorMessage();
        return false;
    }
}

// Opens as OpenDB does, then tunes the connection for the work file. Only a failed open gives
// false; a setting that cannot be made is logged and the import goes on without it.
bool QExDBManager::OpenWorkDB(const std::string &path, const std::string &strUserID, std::string *pstrError)
{
    if (!OpenDB(path, strUserID, pstrError))
        return false;
    try {
        // Steps 2 and 3 each change a few rows on nearly every page of the
        // file, and a rollback journal wrote every such page twice (its old
        // bytes to the journal, its new ones to the file) with five syncs a
        // commit. A write-ahead log writes each page once, and with
        // synchronous NORMAL a commit syncs nothing: the log is synced when
        // the step's connection closes and copies it into the file. A killed
        // program loses nothing committed; a machine that loses power may
        // lose the last step's commits, but never leaves half of one: each
        // step's work stands whole or not at all, and the next preparation
        // empties the file anyway. The main database keeps the engine's
        // default: other parts of the program share it.
        bool logged = false;
        {
            CppSQLite3Query q = m_db.execQuery("PRAGMA journal_mode = WAL");
            logged = !q.eof() && q.getStringField(0) == "wal";
        }
        // NORMAL belongs to the write-ahead log alone: with a rollback journal it would weaken the
        // file's protection against a power loss.
        if (logged)
            m_db.execDML("PRAGMA synchronous = NORMAL");
        else
            WriteLog("QExDBManager::OpenWorkDB() journal mode not set");
    } catch (const CppSQLite3Exception &e) {
        // A slower commit is no reason to refuse the import.
        WriteLog("QExDBManager::OpenWorkDB() journal mode eNo=%d", e.errorCode());
    }
    // A try of its own, so that a failure to set the journal mode does not skip this setting.
    try {
        // The engine as built here overwrites every page a statement frees,
        // so emptying the tables rewrote and journaled the whole file at each
        // preparation. Freed pages now keep their bytes until they are used
        // again (the file is the user's own and its live rows hold as much);
        // a row deleted from a page still in use is wiped as before.
        m_db.execDML("PRAGMA secure_delete = FAST");
    } catch (const CppSQLite3Exception &e) {
        WriteLog("QExDBManager::OpenWorkDB() secure delete eNo=%d", e.errorCode());
    }
    return true;
}

void QExDBManager::CloseDB()
{
    // Compiled statements belong to the connection and must be gone before it closes. References
    // handed out by Statement end here too.
    m_statements.clear();
    m_busy.clear();
    if (m_bOpen) {
        // The last connection's closing copies the log into the file.
        RunBesideHook(&m_pace, [this] { m_db.close(); });
    }
    m_bOpen = false;
}

// Compiles each SQL text once and hands the same statement out again, reset. If compiling throws,
// the slot stays empty and the next call tries again. The reference holds until CloseDB, but the
// next call with the same text may reset what it refers to, so it should not be kept.
CppSQLite3Statement &QExDBManager::Statement(const char *sql)
{
    auto &slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<CppSQLite3Statement>(m_db.compileStatement(sql));
    else if (slot->inUse()) {
        // A query on the cached statement is still being read, and resetting it would cut that
        // read short, so this caller gets a second one. It is held by pointer, so the reference
        // stays good when the vector grows, and it is kept until CloseDB.
        m_busy.push_back(std::make_unique<CppSQLite3Statement>(m_db.compileStatement(sql)));
        return *m_busy.back();
    } else
        slot->reset();
    return *slot;
}

void QExDBManager::Fail(const char *what, const CppSQLite3Exception &e)
{
    // The statement's name and the engine's code only: values never reach
    // the log or a box.
    WriteLog("QExDBManager::%s eNo=%d", what, e.errorCode());
    // Whoever set m_report learns of each failure that comes through here, even where the method's
    // own result cannot tell an error from a missing row.
    if (m_report)
        m_report(e.errorCode());
}

// `what` is both the SQL to compile and the name in the log, so it must carry placeholders and
// never values. True means that nothing threw, not that a row was found or changed: callers that
// need to know keep a flag of their own. Rows the lambda stored before an error stay stored.
bool QExDBManager::Run(const char *what, const std::function<void(CppSQLite3Statement &)> &bindAndRun)
{
    if (!m_bOpen)
        return false;
    try {
        bindAndRun(Statement(what));
        return true;
    } catch (const CppSQLite3Exception &e) {
        Fail(what, e);
        return false;
    }
}

bool QExDBManager::BeginTransaction()
{
    // A plain BEGIN takes no write lock yet; the first write does, so a busy file shows up there
    // and not here.
    return Run("BEGIN TRANSACTION", [](CppSQLite3Statement &st) { st.execDML(); });
}

bool QExDBManager::CommitTransaction()
{
    // The commit is where changed pages are written out and may be synced, the long wait of a
    // transaction, so it goes the same way as closing.
    return RunAside("COMMIT TRANSACTION");
}

// Runs one statement through RunBesideHook, directly on the connection and past the statement
// cache. `failure` is a local captured by reference, so the work must have ended when
// RunBesideHook returns.
bool QExDBManager::RunAside(const char *what)
{
    if (!m_bOpen)
        return false;
    std::optional<CppSQLite3Exception> failure;
    RunBesideHook(&m_pace, [&] {
        try {
            m_db.execDML(what);
        } catch (const CppSQLite3Exception &e) {
            // The exception is carried out as a value, so that the log and m_report are reached by
            // the caller after the work and not from within it.
            failure = e;
        }
    });
    if (!failure)
        return true;
    Fail(what, *failure);
    return false;
}

// Gives no result and does not call m_report: after some errors, such as a full disk, the engine
// has already rolled back by itself, and this statement then fails with nothing left to undo.
void QExDBManager::RollbackTransaction()
{
    if (!m_bOpen)
        return;
    try {
        m_db.execDML("ROLLBACK TRANSACTION");
    } catch (const CppSQLite3Exception &e) {
        WriteLog("QExDBManager::RollbackTransaction() eNo=%d", e.errorCode());
    }
}

// Empties the three tables for all users, not only the one given at opening. The deletes are
// separate statements, so without a transaction around the call those before a failed one stay
// done.
bool QExDBManager::ClearWorkTables(int *pnFailedTable)
{
    int nTable = 0;
    for (const char *sql : {"DELETE FROM Address", "DELETE FROM AddressGroup", "DELETE FROM AddressGroupPath"}) {
        ++nTable;
        // Set before the delete runs, so a failure leaves the number of its table behind: if
        // emptying AddressGroup fails, the caller reads 2. After full success it is put back to 0.
        if (pnFailedTable)
            *pnFailedTable = nTable;
        WriteLog("CImportAddrbook::OpenGetAddress() dbImport.ExecQuery(%s)", sql);
        if (!Run(sql, [](CppSQLite3Statement &st) { st.execDML(); })) {
            WriteLog("CImportAddrbook::OpenGetAddress() dbImport.ExecQuery(() fail. strQuery=%s", sql);
            return false;
        }
    }
    if (pnFailedTable)
        *pnFailedTable = 0;
    return true;
}

// Serves look-ups by user, book and group number, as in Address_GetWithPath and the join of
// AddressGroup_ListToAdd. Calling it again does nothing once the index exists.
bool QExDBManager::GroupPath_EnsureIndex()
{
    return Run("CREATE INDEX IF NOT EXISTS user_index_AddressGroupPath_2 ON AddressGroupPath (szUserID, nAgType, nAgNo)",
               [](CppSQLite3Statement &st) { st.execDML(); });
}

// A partial index holding just the matched rows. The engine can use it only for a query whose own
// condition says nDupFlag = 1, which is why ListSql writes that as a literal and not as a
// parameter.
bool QExDBManager::Address_EnsureMatchedIndex()
{
    return Run("CREATE INDEX IF NOT EXISTS user_index_Address_2 ON Address (nDupFlag) WHERE nDupFlag = 1",
               [](CppSQLite3Statement &st) { st.execDML(); });
}

// Appends the user's groups of all books to `out` without clearing it. nNewAgFlag and nAddFlag are
// not read and keep the defaults of the structure.
bool QExDBManager::MainGroups_GetList(std::vector<CAddressGroupTbData> &out)
{
    return Run("SELECT szUserID, nAgType, nAgNo, nAgParentNo, szAgName, nExpandFlag FROM AddressGroup "
               "WHERE szUserID = ? ORDER BY nAgType ASC, nAgParentNo ASC, szAgName ASC",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, m_strUserID);
                   for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
                       CAddressGroupTbData g;
                       g.m_strUserID = m_strUserID;
                       g.m_nAgType = q.getIntField(q.fieldIndex("nAgType"));
                       g.m_llAgNo = q.getInt64Field(q.fieldIndex("nAgNo"));
                       g.m_llAgParentNo = q.getInt64Field(q.fieldIndex("nAgParentNo"));
                       // Read by position while its neighbours are read by name: szAgName is the
                       // fifth selected column, index 4, and must stay there.
                       g.m_strAgName = q.getStringField(4);
                       g.m_nExpandFlag = q.getIntField(q.fieldIndex("nExpandFlag"));
                       out.push_back(std::move(g));
                   }
               });
}

bool QExDBManager::AddressGroup_Insert(const CAddressGroupTbData &g)
{
    return Run("INSERT INTO AddressGroup (szUserID, nAgType, nAgNo, nAgParentNo, szAgName, nExpandFlag, "
               "nNewAgFlag, nAddFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               [&](CppSQLite3Statement &st) {
                   // Fills parameters 1 to 3; the group's other fields follow from 4 in the order
                   // of the column list.
                   BindUserBookNo(st, 1, m_strUserID, g.m_nAgType, g.m_llAgNo);
                   st.bind(4, g.m_llAgParentNo);
                   st.bind(5, g.m_strAgName);
                   st.bind(6, g.m_nExpandFlag);
                   st.bind(7, g.m_nNewAgFlag);
                   st.bind(8, g.m_nAddFlag);
                   st.execDML();
               });
}

bool QExDBManager::AddressGroupPath_Insert(int nAgType, int64_t llAgNo, const std::string &strPath)
{
    return Run("INSERT INTO AddressGroupPath (szUserID, nAgType, nAgNo, szAgPath) VALUES (?, ?, ?, ?)",
               [&](CppSQLite3Statement &st) {
                   BindUserBookNo(st, 1, m_strUserID, nAgType, llAgNo);
                   st.bind(4, strPath);
                   st.execDML();
               });
}

// Returns 0 when the group was found, 1 when there is none and -100 on an error. *pData is written
// only for 0.
int QExDBManager::AddressGroup_Get(int nAgType, int64_t llAgNo, CAddressGroupTbData *pData)
{
    bool found = false;
    const bool ok = Run("SELECT nAgParentNo, szAgName, nExpandFlag FROM AddressGroup "
                        "WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?",
                        [&](CppSQLite3Statement &st) {
                            BindUserBookNo(st, 1, m_strUserID, nAgType, llAgNo);
                            CppSQLite3Query q = st.execQuery();
                            if (q.eof())
                                return;
                            // Set inside the lambda because Run returns true for an empty result
                            // as well.
                            found = true;
                            pData->m_strUserID = m_strUserID;
                            pData->m_nAgType = nAgType;
                            pData->m_llAgNo = llAgNo;
                            pData->m_llAgParentNo = q.getInt64Field(0);
                            pData->m_strAgName = q.getStringField(1);
                            pData->m_nExpandFlag = q.getIntField(2);
                        });
    return !ok ? -100 : found ? 0 : 1;
}

// Appends the direct children only. No children is a success with nothing added, and since the
// query names no order, callers must not rely on one.
int QExDBManager::AddressGroup_GetList(int nAgType, int64_t llAgParentNo, std::vector<CAddressGroupTbData> &out)
{
    const bool ok = Run("SELECT nAgNo, szAgName, nExpandFlag, nNewAgFlag, nAddFlag FROM AddressGroup "
                        "WHERE szUserID = ? AND nAgType = ? AND nAgParentNo = ?",
                        [&](CppSQLite3Statement &st) {
                            BindUserBookNo(st, 1, m_strUserID, nAgType, llAgParentNo);
                            for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
                                CAddressGroupTbData g;
                                g.m_strUserID = m_strUserID;
                                g.m_nAgType = nAgType;
                                g.m_llAgParentNo = llAgParentNo;
                                g.m_llAgNo = q.getInt64Field(0);
                                g.m_strAgName = q.getStringField(1);
                                g.m_nExpandFlag = q.getIntField(2);
                                g.m_nNewAgFlag = q.getIntField(3);
                                g.m_nAddFlag = q.getIntField(4);
                                out.push_back(std::move(g));
                            }
                        });
    return ok ? 0 : -100;
}

namespace {
// One below the lowest number when that is negative, else -1.
int64_t NextNegative(int64_t lowest)
{
    // -5 gives -6 and 0 gives -1. A lowest number of 8 gives 7, which is not negative, so the
    // answer is -1 again. Numbers made here thus never meet a positive one.
    const int64_t v = lowest - 1;
    return v < 0 ? v : -1;
}
}  // namespace

// The minimum is taken over all books of the user, so the number is new in each of them. On an
// empty table MIN returns one row holding NULL, which reads as 0 and gives -1. Nothing is
// reserved: a second call before the insert returns the same number.
int QExDBManager::AddressGroup_GetNewAgNo(int64_t *pllAgNo)
{
    const bool ok = Run("SELECT MIN(nAgNo) FROM AddressGroup WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        CppSQLite3Query q = st.execQuery();
        *pllAgNo = NextNegative(q.eof() ? 0 : q.getInt64Field(0));
    });
    return ok ? 0 : -100;
}

// Works as AddressGroup_GetNewAgNo does, over the entries: the number must be used in an insert
// before the next one is asked for.
int QExDBManager::Address_GetNewArNo(int64_t *pllArNo)
{
    const bool ok = Run("SELECT MIN(nArNo) FROM Address WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        CppSQLite3Query q = st.execQuery();
        *pllArNo = NextNegative(q.eof() ? 0 : q.getInt64Field(0));
    });
    return ok ? 0 : -100;
}

namespace {
// Fills the node's children depth first. The root enters at depth 0, so nodes down to depth 100
// read their children and a call at 101 returns at once.
void FillSubTree(QExDBManager &db, CAddressbookTreeInfo &node, int depth)
{
    // Parent links that loop back would nest without end; no real book is
    // this deep.
    if (depth > 100)
        return;
    // The children are read whole before going down. The query has then ended, and the next level
    // can use the same compiled statement again.
    std::vector<CAddressGroupTbData> children;
    db.AddressGroup_GetList(node.group.m_nAgType, node.group.m_llAgNo, children);
    for (auto &child : children) {
        // 0 is the number of the root itself, so a stored group 0 with parent 0 would be its own
        // child.
        if (child.m_llAgNo == 0)
            continue;
        auto sub = std::make_unique<CAddressbookTreeInfo>();
        sub->group = std::move(child);
        FillSubTree(db, *sub, depth + 1);
        node.children.push_back(std::move(sub));
    }
}
}  // namespace

// The root is no stored row: it is made here with number 0 and the caller's name, and the stored
// groups whose parent is 0 become its children. Whatever `root` held before is dropped.
int QExDBManager::Addressbook_GetRoot(int nAgType, const std::string &strRootName, CAddressbookTreeInfo &root)
{
    root = CAddressbookTreeInfo{};
    root.group.m_strUserID = m_strUserID;
    root.group.m_nAgType = nAgType;
    root.group.m_llAgNo = 0;
    root.group.m_strAgName = strRootName;
    FillSubTree(*this, root, 0);
    return 0;
}

// Clears the user's entries and the groups numbered below -1000 with their paths, so a pass can be
// made again. The bound itself is kept: -1000 stays and -1001 goes. Each delete runs only if the
// one before succeeded, and undoing a half-done call is left to the caller's transaction.
bool QExDBManager::DeleteEarlierPass()
{
    constexpr int64_t kKeptMadeGroups = -1000;
    bool ok = Run("DELETE FROM AddressGroupPath WHERE szUserID = ? AND nAgNo < ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        st.bind(2, kKeptMadeGroups);
        st.execDML();
    });
    ok = ok && Run("DELETE FROM AddressGroup WHERE szUserID = ? AND nAgNo < ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        st.bind(2, kKeptMadeGroups);
        st.execDML();
    });
    return ok && Run("DELETE FROM Address WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        st.execDML();
    });
}

// The same path may exist in several books; the lowest book number wins, so a path held by books 1
// and 2 gives the group of book 1. An empty result means either no such path or an error, and
// pFailed tells which.
std::optional<std::pair<int, int64_t>> QExDBManager::GroupPath_Find(const std::string &strPath, bool *pFailed)
{
    std::optional<std::pair<int, int64_t>> found;
    const bool ok = Run("SELECT nAgType, nAgNo FROM AddressGroupPath WHERE szUserID = ? AND szAgPath = ? "
                        "ORDER BY nAgType ASC",
                        [&](CppSQLite3Statement &st) {
                            st.bind(1, m_strUserID);
                            st.bind(2, strPath);
                            CppSQLite3Query q = st.execQuery();
                            if (!q.eof())
                                found = std::make_pair(q.getIntField(0), q.getInt64Field(1));
                        });
    if (pFailed)
        *pFailed = !ok;
    return found;
}

// Asks one book only, so a path that exists just in another book is not found. pFailed separates
// an error from a missing path here too.
std::optional<int64_t> QExDBManager::GroupPath_FindInBook(int nAgType, const std::string &strPath, bool *pFailed)
{
    std::optional<int64_t> found;
    const bool ok = Run("SELECT nAgNo FROM AddressGroupPath WHERE szUserID = ? AND nAgType = ? AND szAgPath = ?",
                        [&](CppSQLite3Statement &st) {
                            st.bind(1, m_strUserID);
                            st.bind(2, nAgType);
                            st.bind(3, strPath);
                            CppSQLite3Query q = st.execQuery();
                            if (!q.eof())
                                found = q.getInt64Field(0);
                        });
    if (pFailed)
        *pFailed = !ok;
    return found;
}

bool QExDBManager::Address_Insert(const ImportEntry &e)
{
    // Static, so the text is put together once and not for each of the many rows.
    static const std::string sql =
        WithEntryColumns("INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, ",
                         ", nBirthdayType, nOpFlag, nDupFlag, nOvrArNo, nDisplaySeq) VALUES "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return Run(sql.c_str(), [&](CppSQLite3Statement &st) {
        // Of the 27 parameters, 1 to 3 are user, book and group, 4 is the entry's number, 5 to 22
        // are the 18 texts and 23 to 27 the rest.
        BindUserBookNo(st, 1, m_strUserID, e.nAgType, e.llAgNo);
        st.bind(4, e.llArNo);
        // Step 1 writes every row through here: the entry outlives the run,
        // so its texts need no copies.
        for (int i = 0; i < kEntryTextCount; ++i)
            st.bindNoCopy(5 + i, e.texts[i]);
        st.bind(23, e.nBirthdayType);
        st.bind(24, e.nOpFlag);
        // nDupFlag and nOvrArNo start at 0 whatever the entry holds: a new row is unmatched until
        // Address_MarkDuplicate sets both.
        st.bind(25, 0);
        st.bind(26, int64_t{0});
        st.bind(27, e.nDisplaySeq);
        st.execDML();
    });
}

namespace {
// Three key columns come before the texts, and ReadListed counts on it. The tail ends with a space
// so that ListSql can append a further condition.
constexpr const char kListHead[] = "SELECT nAgType, nAgNo, nArNo, ";
// "+szUserID" keeps the engine off the key index: a plain scan reads the rows
// in the order they were written, which is their display order, without a
// look-up of each row through the index.
constexpr const char kListTail[] = ", nBirthdayType, nOpFlag, nOvrArNo, nDisplaySeq FROM Address WHERE +szUserID = ?1 ";

// Turns one row of the list queries into an entry. The group's path is not among the columns, so
// strAgPath stays empty until the caller fills it in.
ImportEntry ReadListed(const CppSQLite3Query &q)
{
    ImportEntry e;
    e.nAgType = q.getIntField(0);
    e.llAgNo = q.getInt64Field(1);
    e.llArNo = q.getInt64Field(2);
    ReadTexts(q, 3, e.texts);
    // The texts take columns 3 to 20, so the four numbers behind them are 21 to 24.
    e.nBirthdayType = q.getIntField(3 + kEntryTextCount);
    e.nOpFlag = q.getIntField(4 + kEntryTextCount);
    e.llOvrArNo = q.getInt64Field(5 + kEntryTextCount);
    e.nDisplaySeq = q.getIntField(6 + kEntryTextCount);
    return e;
}
}  // namespace

// Keyed by book and group number, because both together name a group. If a group had two path
// rows, emplace would keep the first one read.
bool QExDBManager::PathsByGroup(std::map<std::pair<int, int64_t>, std::string> &out)
{
    return Run("SELECT nAgType, nAgNo, szAgPath FROM AddressGroupPath WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            out.emplace(std::make_pair(q.getIntField(0), q.getInt64Field(1)), q.getStringField(2));
    });
}

// The rows are joined with their group's path here rather than in SQL: a
// join would look the path up once per row.
bool QExDBManager::ScanListed(std::vector<ImportEntry> &sized, const std::string &sql, bool readsAll,
                              const std::function<void(ImportEntry &&, bool hasPath)> &take)
{
    // Loaded before the scan, as each row below is matched against it in memory. If the paths
    // cannot be read, `take` is never called.
    std::map<std::pair<int, int64_t>, std::string> paths;
    if (!PathsByGroup(paths))
        return false;
    // Growing a vector of this many entries step by step costs more than the
    // query itself.
    if (const int64_t count = readsAll ? Address_Count() : 0; count > 0)
        sized.reserve(sized.size() + static_cast<size_t>(count));
    return Run(sql.c_str(), [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
            ImportEntry e = ReadListed(q);
            const auto path = paths.find({e.nAgType, e.llAgNo});
            // A row whose group has no path still goes to `take`, which decides whether it counts.
            const bool hasPath = path != paths.end();
            if (hasPath)
                e.strAgPath = path->second;
            take(std::move(e), hasPath);
        }
    });
}

// Gives -1 on an error. ScanListed reserves only for a count above 0, so a failed count costs it
// the reservation and not the list, and the -1 never becomes a huge size.
int64_t QExDBManager::Address_Count()
{
    int64_t count = 0;
    const bool ok = Run("SELECT COUNT(*) FROM Address WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        CppSQLite3Query q = st.execQuery();
        count = q.eof() ? 0 : q.getInt64Field(0);
    });
    return ok ? count : -1;
}

// Gives entries the caller already holds the paths of their groups and drops those whose group has
// none, keeping the order of the rest. If the paths cannot be read, the entries are left as they
// were.
bool QExDBManager::GroupPaths_Attach(std::vector<ImportEntry> &entries)
{
    std::map<std::pair<int, int64_t>, std::string> paths;
    if (!PathsByGroup(paths))
        return false;
    std::erase_if(entries, [&](ImportEntry &e) {
        const auto path = paths.find({e.nAgType, e.llAgNo});
        if (path == paths.end())
            return true;
        e.strAgPath = path->second;
        return false;
    });
    return true;
}

namespace {
// Sorted here, not by the engine: its sorter would copy every whole row, and
// the rows come in display order already.
void SortByDisplaySeq(std::vector<ImportEntry> &out)
{
    auto bySeq = [](const ImportEntry &a, const ImportEntry &b) { return a.nDisplaySeq < b.nDisplaySeq; };
    // The check is one pass and usually settles it. When a sort is needed, the stable one keeps
    // entries with equal numbers in the order they were read.
    if (!std::is_sorted(out.begin(), out.end(), bySeq))
        std::stable_sort(out.begin(), out.end(), bySeq);
}
}  // namespace

namespace {
// Picks one of two fixed texts, each built once, so Statement compiles each only once per
// connection.
const std::string &ListSql(bool dupOnly)
{
    static const std::string all = WithEntryColumns(kListHead, kListTail);
    static const std::string dup = WithEntryColumns(kListHead, std::string(kListTail).append("AND nDupFlag = 1").c_str());
    return dupOnly ? dup : all;
}
}  // namespace

// Leaves out entries whose group has no path. `out` is not cleared: rows are added to what it
// holds and the whole is sorted, after a failed scan too, so the result must be checked before the
// list is used.
bool QExDBManager::Address_ListWithPath(std::vector<ImportEntry> &out, bool dupOnly)
{
    const bool ok = ScanListed(out, ListSql(dupOnly), !dupOnly, [&](ImportEntry &&e, bool hasPath) {
        if (hasPath)
            out.push_back(std::move(e));
    });
    SortByDisplaySeq(out);
    return ok;
}

// One scan feeds both lists by operation flag; entries with another flag go to neither. With
// matchedOnly, addCounts covers matched entries only, as the scan sees no others.
bool QExDBManager::Address_ListToApply(std::vector<ImportEntry> &adds, std::vector<ImportEntry> &overwrites,
                                       std::map<std::pair<int, int64_t>, int> &addCounts, bool matchedOnly)
{
    const bool ok = ScanListed(adds, ListSql(matchedOnly), !matchedOnly, [&](ImportEntry &&e, bool hasPath) {
        // Counted before the path is looked at: an entry to add in a group without a path raises
        // the count for its book and group but does not appear in `adds`.
        if (e.nOpFlag == kOpAdd)
            ++addCounts[{e.nAgType, e.llAgNo}];
        if (!hasPath)
            return;
        if (e.nOpFlag == kOpAdd)
            adds.push_back(std::move(e));
        else if (e.nOpFlag == kOpOverwrite)
            overwrites.push_back(std::move(e));
    });
    SortByDisplaySeq(adds);
    SortByDisplaySeq(overwrites);
    return ok;
}

// Reads one entry and then its group's path, in two queries. Nothing is returned for a missing
// entry, a group without a path or an error; of these only the error reaches the log and m_report.
std::optional<ImportEntry> QExDBManager::Address_GetWithPath(const EntryKey &key)
{
    // Unlike kListTail this names szUserID without the plus sign, so the engine may look the
    // single row up through the key index.
    static const std::string sql =
        WithEntryColumns(kListHead, ", nBirthdayType, nOpFlag, nOvrArNo, nDisplaySeq FROM Address WHERE szUserID = ?1 "
                                    "AND nAgType = ?2 AND nArNo = ?3");
    std::optional<ImportEntry> found;
    Run(sql.c_str(), [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        st.bind(2, key.nAgType);
        st.bind(3, key.llArNo);
        CppSQLite3Query q = st.execQuery();
        if (!q.eof())
            found = ReadListed(q);
    });
    if (!found)
        return found;
    bool hasPath = false;
    Run("SELECT szAgPath FROM AddressGroupPath WHERE szUserID = ? AND nAgType = ? AND nAgNo = ?",
        [&](CppSQLite3Statement &st) {
            BindUserBookNo(st, 1, m_strUserID, found->nAgType, found->llAgNo);
            CppSQLite3Query q = st.execQuery();
            if (!q.eof()) {
                hasPath = true;
                found->strAgPath = q.getStringField(0);
            }
        });
    // Keeps to the rule of Address_ListWithPath: an entry without a group path is treated as not
    // there.
    if (!hasPath)
        found.reset();
    return found;
}

// Without llNewAgNo only the book changes and the group number stays as it is. The entry keeps its
// own number either way. True is returned even when no row has this key.
bool QExDBManager::Address_Move(const EntryKey &key, int nNewAgType, std::optional<int64_t> llNewAgNo)
{
    if (!llNewAgNo)
        return Run("UPDATE Address SET nAgType = ? WHERE szUserID = ? AND nAgType = ? AND nArNo = ?",
                   [&](CppSQLite3Statement &st) {
                       st.bind(1, nNewAgType);
                       // The new book is parameter 1, so the key that finds the row starts at 2;
                       // key.nAgType is the old book.
                       BindUserBookNo(st, 2, m_strUserID, key.nAgType, key.llArNo);
                       st.execDML();
                   });
    return Run("UPDATE Address SET nAgType = ?, nAgNo = ? WHERE szUserID = ? AND nAgType = ? AND nArNo = ?",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, nNewAgType);
                   st.bind(2, *llNewAgNo);
                   BindUserBookNo(st, 3, m_strUserID, key.nAgType, key.llArNo);
                   st.execDML();
               });
}

// Deleting an entry that is not there is a success too.
bool QExDBManager::Address_Delete(const EntryKey &key)
{
    return Run("DELETE FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?", [&](CppSQLite3Statement &st) {
        BindUserBookNo(st, 1, m_strUserID, key.nAgType, key.llArNo);
        st.execDML();
    });
}

// Setting nDupFlag brings the row into the partial index and into the matched-only lists. The
// operation flag is put to 1 in the same statement, so an earlier choice for this entry is lost.
bool QExDBManager::Address_MarkDuplicate(const EntryKey &key, int64_t llOvrArNo)
{
    return Run("UPDATE Address SET nOpFlag = 1, nDupFlag = 1, nOvrArNo = ? WHERE szUserID = ? AND nAgType = ? "
               "AND nArNo = ?",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, llOvrArNo);
                   BindUserBookNo(st, 2, m_strUserID, key.nAgType, key.llArNo);
                   st.execDML();
               });
}

// nDupFlag and nOvrArNo are left alone, so a matched entry stays in the matched lists whichever
// operation is chosen.
bool QExDBManager::Address_SetOpFlag(const EntryKey &key, int nOpFlag)
{
    return Run("UPDATE Address SET nOpFlag = ? WHERE szUserID = ? AND nAgType = ? AND nArNo = ?",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, nOpFlag);
                   BindUserBookNo(st, 2, m_strUserID, key.nAgType, key.llArNo);
                   st.execDML();
               });
}

// Returns 1 when the entry is there, 0 when not and -1 on an error. It must be compared and not
// used as a condition, since -1 counts as true.
int QExDBManager::Address_Exists(const EntryKey &key)
{
    int count = 0;
    const bool ok = Run("SELECT COUNT(*) FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?",
                        [&](CppSQLite3Statement &st) {
                            BindUserBookNo(st, 1, m_strUserID, key.nAgType, key.llArNo);
                            CppSQLite3Query q = st.execQuery();
                            count = q.eof() ? 0 : q.getIntField(0);
                        });
    return !ok ? -1 : count > 0 ? 1 : 0;
}

// Gives the row at `from` the key of `to`, another group and operation flag 2, all in one
// statement, so no other query sees it half changed.
bool QExDBManager::Address_TakeOver(const EntryKey &from, const EntryKey &to, int64_t llToAgNo)
{
    return Run("UPDATE Address SET nAgType = ?, nAgNo = ?, nArNo = ?, nOpFlag = 2 WHERE szUserID = ? AND "
               "nAgType = ? AND nArNo = ?",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, to.nAgType);
                   st.bind(2, llToAgNo);
                   st.bind(3, to.llArNo);
                   // Parameters 1 to 3 are the new values and 4 to 6 the old key. The WHERE looks
                   // at the row as it was before the change.
                   BindUserBookNo(st, 4, m_strUserID, from.nAgType, from.llArNo);
                   st.execDML();
               });
}

namespace {
// The counterpart of ReadListed for an address row without the import's own columns. The user is
// not selected, so it comes from the caller.
CAddressTbData ReadMainEntry(const CppSQLite3Query &q, const std::string &user)
{
    CAddressTbData e;
    e.m_strUserID = user;
    e.m_nAgType = q.getIntField(0);
    e.m_llAgNo = q.getInt64Field(1);
    e.m_llArNo = q.getInt64Field(2);
    ReadTexts(q, 3, e.texts);
    e.m_nBirthdayType = q.getIntField(3 + kEntryTextCount);
    return e;
}
}  // namespace

// Fetches just the name and three phone numbers, so the other texts of each entry stay empty. Book
// 3 is left out. Higher book numbers come first, and within a book higher entry numbers.
bool QExDBManager::MainAddress_ListForDuplicates(std::vector<CAddressTbData> &out)
{
    return Run("SELECT nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, szHomePhone FROM Address "
               "WHERE szUserID = ? AND nAgType != 3 ORDER BY nAgType DESC, nArNo DESC",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, m_strUserID);
                   for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
                       CAddressTbData e;
                       e.m_strUserID = m_strUserID;
                       e.m_nAgType = q.getIntField(0);
                       e.m_llAgNo = q.getInt64Field(1);
                       e.m_llArNo = q.getInt64Field(2);
                       int column = 3;
                       // Columns 3 to 6 are handed out in this order, so the list must match the
                       // SELECT: name, mobile, office, home.
                       for (int field : {kName, kMobile, kOffice, kHome})
                           e.texts[field] = q.getStringField(column++);
                       out.push_back(std::move(e));
                   }
               });
}

// Reads all texts of one entry, unlike MainAddress_ListForDuplicates. An empty result stands for a
// missing entry and for an error alike.
std::optional<CAddressTbData> QExDBManager::MainAddress_Get(const EntryKey &key)
{
    static const std::string sql = WithEntryColumns(
        "SELECT nAgType, nAgNo, nArNo, ", ", nBirthdayType FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?");
    std::optional<CAddressTbData> found;
    Run(sql.c_str(), [&](CppSQLite3Statement &st) {
        BindUserBookNo(st, 1, m_strUserID, key.nAgType, key.llArNo);
        CppSQLite3Query q = st.execQuery();
        if (!q.eof())
            found = ReadMainEntry(q, m_strUserID);
    });
    return found;
}

// The key already fixes the book, so what the caller learns is the group the entry lies in and
// whether the entry exists.
std::optional<std::pair<int, int64_t>> QExDBManager::MainAddress_GetPlace(const EntryKey &key)
{
    std::optional<std::pair<int, int64_t>> found;
    Run("SELECT nAgType, nAgNo FROM Address WHERE szUserID = ? AND nAgType = ? AND nArNo = ?",
        [&](CppSQLite3Statement &st) {
            BindUserBookNo(st, 1, m_strUserID, key.nAgType, key.llArNo);
            CppSQLite3Query q = st.execQuery();
            if (!q.eof())
                found = std::make_pair(q.getIntField(0), q.getInt64Field(1));
        });
    return found;
}

// Clears marks 1 and 2 alike, as AddressGroup_ListToAdd takes both. It has to come before a new
// round of AddressGroup_MarkAdd, or groups marked earlier would be listed again.
bool QExDBManager::AddressGroup_ResetAddFlags()
{
    return Run("UPDATE AddressGroup SET nAddFlag = 0 WHERE szUserID = ?", [&](CppSQLite3Statement &st) {
        st.bind(1, m_strUserID);
        st.execDML();
    });
}

// Lists the groups whose nNewAgFlag is 1 or 2. Only the user, the book and the two numbers are
// filled in; the name and flags keep their defaults.
bool QExDBManager::AddressGroup_ListMade(std::vector<CAddressGroupTbData> &out)
{
    return Run("SELECT nAgType, nAgParentNo, nAgNo FROM AddressGroup WHERE szUserID = ? AND "
               "(nNewAgFlag = 1 OR nNewAgFlag = 2) ORDER BY nAgParentNo ASC, nAgNo ASC",
               [&](CppSQLite3Statement &st) {
                   st.bind(1, m_strUserID);
                   for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow()) {
                       CAddressGroupTbData g;
                       g.m_strUserID = m_strUserID;
                       g.m_nAgType = q.getIntField(0);
                       g.m_llAgParentNo = q.getInt64Field(1);
                       g.m_llAgNo = q.getInt64Field(2);
                       out.push_back(std::move(g));
                   }
               });
}

// A group with another nNewAgFlag is not touched, and the call still returns true.
bool QExDBManager::AddressGroup_MarkAdd(int nAgType, int64_t llAgNo)
{
    return Run("UPDATE AddressGroup SET nAddFlag = 1 WHERE szUserID = ? AND nAgType = ? AND nAgNo = ? AND "
               "(nNewAgFlag = 1 OR nNewAgFlag = 2)",
               [&](CppSQLite3Statement &st) {
                   BindUserBookNo(st, 1, m_strUserID, nAgType, llAgNo);
                   st.execDML();
               });
}

// Gives no parent for a group whose nNewAgFlag is neither 1 nor 2, so a climb by repeated calls
// ends there. With made groups -7 under -6 under a stored 12, the answers are -6, then 12, then
// nothing. An error also reads as nothing.
std::optional<int64_t> QExDBManager::AddressGroup_GetMadeParent(int nAgType, int64_t llAgNo)
{
    std::optional<int64_t> parent;
    Run("SELECT nAgParentNo FROM AddressGroup WHERE szUserID = ? AND nAgType = ? AND nAgNo = ? AND "
        "(nNewAgFlag = 1 OR nNewAgFlag = 2)",
        [&](CppSQLite3Statement &st) {
            BindUserBookNo(st, 1, m_strUserID, nAgType, llAgNo);
            CppSQLite3Query q = st.execQuery();
            if (!q.eof())
                parent = q.getInt64Field(0);
        });
    return parent;
}

// A marked group without a path row drops out of the join. Within a book the order is by path, so
// a path that is the beginning of another comes before it.
bool QExDBManager::AddressGroup_ListToAdd(std::vector<std::pair<int, std::string>> &out)
{
    return Run("SELECT AG.nAgType, AGP.szAgPath FROM AddressGroup AG, AddressGroupPath AGP WHERE AG.szUserID = ?1 "
               "AND AGP.szUserID = ?1 AND AG.nAgType = AGP.nAgType AND AG.nAgNo = AGP.nAgNo AND "
               "(AG.nAddFlag = 1 OR AG.nAddFlag = 2) ORDER BY AG.nAgType ASC, AGP.szAgPath ASC",
               [&](CppSQLite3Statement &st) {
                   // ?1 stands in the SQL twice and one bind fills both places.
                   st.bind(1, m_strUserID);
                   for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
                       out.emplace_back(q.getIntField(0), q.getStringField(1));
               });
}
