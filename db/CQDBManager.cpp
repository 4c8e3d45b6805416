#include "CQDBManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint32_t ReadBigEndian32(const unsigned char* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

enum class FileCheck { Ok, Unreadable, Truncated };

// The file must exist and be readable. Nothing here opens a descriptor of
// it (stat and access take none): closing one would drop every POSIX lock
// the process holds on the file, those of the program's other connections
// to it included.
FileCheck CheckDatabaseFileBeforeOpen(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) != 0)
        return FileCheck::Unreadable;
    return FileCheck::Ok;
}

// The main file as it lies on disk (not as the write-ahead log shows it):
// its size and up to `amount` of its first bytes, read through the engine's
// own descriptor of the file and never one of ours (see above). False when
// the engine cannot say.
bool ReadMainFileHead(sqlite3* db, int amount, int64_t& size, std::string& bytes)
{
    // Held so that no statement of another thread moves the file meanwhile.
    sqlite3_mutex* mutex = sqlite3_db_mutex(db);
    sqlite3_mutex_enter(mutex);
    sqlite3_file* file = nullptr;
    sqlite3_int64 fileSize = 0;
    bool read = sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
                file->pMethods && file->pMethods->xFileSize(file, &fileSize) == SQLITE_OK && fileSize >= 0;
    if (read) {
        size = fileSize;
        bytes.assign(static_cast<size_t>(std::min<sqlite3_int64>(amount, fileSize)), '\0');
        // A file that shrank since its size was read reads short, the
        // missing bytes as zeros.
        const int rc =
            bytes.empty() ? SQLITE_OK : file->pMethods->xRead(file, bytes.data(), static_cast<int>(bytes.size()), 0);
        read = rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
    }
    sqlite3_mutex_leave(mutex);
    return read;
}

// When the header of the file the engine opened states a size, the file
// must hold that many bytes (a copy cut short is refused here rather than
// failing later in the middle of the user's work).
FileCheck CheckOpenedDatabaseFileOnce(sqlite3* db)
{
    int64_t size = 0;
    std::string head;
    if (!ReadMainFileHead(db, 100, size, head))
        return FileCheck::Unreadable;
    if (head.size() < 100)
        return FileCheck::Ok;  // empty or foreign: the engine decides
    const auto* header = reinterpret_cast<const unsigned char*>(head.data());
    if (std::string_view(head.data(), 16) != std::string_view("SQLite format 3\0", 16))
        return FileCheck::Ok;
    uint32_t pageSize = (uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1)
        pageSize = 65536;
    const uint32_t pages = ReadBigEndian32(header + 28);
    const bool sizeValid = ReadBigEndian32(header + 24) == ReadBigEndian32(header + 92) && pages > 0;
    if (sizeValid && static_cast<uint64_t>(size) < static_cast<uint64_t>(pages) * pageSize)
        return FileCheck::Truncated;
    return FileCheck::Ok;
}

// A write under way keeps its journal, or frames in the write-ahead log,
// beside the file. The log alone says nothing: the engine makes an empty one
// beside a file in that mode as soon as it reads it.
bool WriteUnderWayBeside(const std::string& path)
{
    struct stat st {};
    return (::stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0) ||
           ::stat((path + "-journal").c_str(), &st) == 0;
}

// Another connection growing the file (the program's own, its index worker,
// the add-in) writes the first page, which states the new size, before the
// pages past the old end, so the file looks cut short for a moment. Such a
// write always has its journal, or frames in the write-ahead log, beside the
// file, and the engine then reads the file under its own locks; once none is
// left the write has ended, so a file still short is cut indeed.
FileCheck CheckOpenedDatabaseFile(sqlite3* db, const std::string& path)
{
    constexpr int kLooks = 3;
    for (int look = 0; look < kLooks; ++look) {
        const FileCheck check = CheckOpenedDatabaseFileOnce(db);
        if (check != FileCheck::Truncated)
            return check;
        if (WriteUnderWayBeside(path))
            return FileCheck::Ok;
    }
    return FileCheck::Truncated;
}

}  // namespace

CQDBManager::CQDBManager(std::string logPrefix) : m_log("", std::move(logPrefix)) {}

CQDBManager::~CQDBManager() { CloseDB(); }

bool CQDBManager::OpenDB(const std::string& folder, const std::string& fileName, std::string& strError)
{
    // The log folder must be known even when the open fails.
    m_strDBFolder = folder;
    m_log.SetProgramFolder(folder);
    CloseDB();
    const std::string path = folder + fileName;
    m_strFilePath = path;
    m_pendingWriteFault = DbWriteFault::None;

    const auto refuseUnreadable = [&] {
        strError = StringFormat("파일이 존재하지 않거나 다른 프로그램에서 사용 중 입니다.\n(%s)", path.c_str());
        WriteLog("CQDBManager::OpenDB() DB Open ERROR. strDBFilePath=%s", path.c_str());
        return false;
    };
    if (CheckDatabaseFileBeforeOpen(path) == FileCheck::Unreadable)
        return refuseUnreadable();

    try {
        m_db.open(path, CppSQLite3DB::OpenMode::ReadWrite);
    } catch (const CppSQLite3Exception& e) {
        strError = StringFormat("%s\n파일 위치=%s", e.errorMessage(), path.c_str());
        WriteLog("CQDBManager::OpenDB() ERROR. eNo=%d, eMsg=%s\n파일 위치=%s", e.errorCode(), e.errorMessage(),
                 path.c_str());
        return false;
    }
    switch (CheckOpenedDatabaseFile(m_db.handle(), path)) {
    case FileCheck::Unreadable:
        m_db.close();
        return refuseUnreadable();
    case FileCheck::Truncated:
        m_db.close();
        strError = StringFormat("database disk image is malformed\n파일 위치=%s", path.c_str());
        WriteLog("CQDBManager::OpenDB() ERROR. eNo=%d, eMsg=%s\n파일 위치=%s", 11, "database disk image is malformed",
                 path.c_str());
        return false;
    case FileCheck::Ok:
        break;
    }
    m_bOpen = true;
    return true;
}

void CQDBManager::CloseDB()
{
    while (m_nTransactionDepth > 0)
        RollbackTransaction("CQDBManager::CloseDB()");
    m_statements.clear();
    if (m_bOpen) {
        m_db.close();
        m_bOpen = false;
    }
}

CQDBManager::Place CQDBManager::GetPlace() const
{
    // OpenDB made the path of the folder and the file's name.
    return {m_strDBFolder, m_strFilePath.substr(std::min(m_strDBFolder.size(), m_strFilePath.size())), m_strUserID,
            m_log.IsEnabled()};
}

bool CQDBManager::OpenDB(const Place& place, std::string& strError)
{
    SetLogEnable(place.bLog);
    if (!OpenDB(place.folder, place.fileName, strError))
        return false;
    SetUserID(place.userID);
    return true;
}

void CQDBManager::SetUserID(const std::string& userID) { m_strUserID = userID; }

void CQDBManager::WriteLog(const char* format, ...)
{
    if (!m_log.IsEnabled())
        return;
    va_list args;
    va_start(args, format);
    m_log.VWriteF(format, args);
    va_end(args);
}

void CQDBManager::LogStatementFailure(const char* where, const CppSQLite3Exception& e, const std::string& sql)
{
    // Only the program itself interrupts a statement (a progress handler
    // that answers non-zero).
    if ((e.errorCode() & 0xFF) == SQLITE_INTERRUPT) {
        WriteLog("%s 중단 요청으로 실행을 그만둠.\n\tstrQuery=%s", where, sql.c_str());
        return;
    }
    WriteLog("%s ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", where, e.errorCode(), e.errorMessage(), sql.c_str());
}

std::string CQDBManager::DescribeParams(const DbParams& params) const
{
    std::string out;
    for (size_t i = 0; i < params.size(); ++i) {
        const DbValue& v = params[i];
        out += i ? ", " : "";
        if (v.isNull()) {
            out += "NULL";
        } else if (v.isInt()) {
            out += std::to_string(v.asInt());
        } else if (v.isReal()) {
            out += std::to_string(v.asReal());
        } else if (v.logForm() == DbLogForm::Secret || v.logForm() == DbLogForm::Content) {
            out += LogLength(v.asText());
        } else if (v.logForm() == DbLogForm::Identifier || (!m_strUserID.empty() && v.asText() == m_strUserID)) {
            out += "'" + LogMask(v.asText()) + "'";
        } else {
            out += "'" + v.asText() + "'";
        }
    }
    return out;
}

void CQDBManager::LogStatement(const char* where, const std::string& sql, const DbParams& params)
{
    if (!m_log.IsEnabled() || m_bRowsQuiet)
        return;
    if (params.empty())
        WriteLog("%s strQuery=%s", where, sql.c_str());
    else
        WriteLog("%s strQuery=%s <- (%s)", where, sql.c_str(), DescribeParams(params).c_str());
}

CppSQLite3Statement& CQDBManager::Prepared(const std::string& sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.emplace(sql, std::make_unique<CppSQLite3Statement>(m_db.compileStatement(sql))).first;
    return *it->second;
}

void CQDBManager::BindAll(CppSQLite3Statement& st, const DbParams& params)
{
    st.reset();
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        const DbValue& v = params[i];
        if (v.isNull())
            st.bindNull(index);
        else if (v.isInt())
            st.bind(index, v.asInt());
        else if (v.isReal())
            st.bind(index, v.asReal());
        else
            st.bind(index, v.asText());
    }
}

bool CQDBManager::ExecQuery(const std::string& sql, const DbParams& params)
{
    LogStatement("CQDBManager::ExecQuery()", sql, params);
    if (BatchEndedByEngine("CQDBManager::ExecQuery()", sql))
        return false;
    try {
        CppSQLite3Statement& st = Prepared(sql);
        BindAll(st, params);
        const int64_t changesBefore = m_db.totalChanges();
        st.execDML();
        // Rows this statement changed (not the engine's count of the last
        // changing statement, which a ROLLBACK or a CREATE leaves as it was),
        // and durable only once no transaction holds them.
        if (m_db.totalChanges() != changesBefore) {
            if (m_nTransactionDepth > 0)
                m_bBatchWrote = true;
            else if (m_db.isAutoCommit())
                NoteWriteSuccess();
        }
        return true;
    } catch (const CppSQLite3Exception& e) {
        LogStatementFailure("CQDBManager::ExecQuery()", e, sql);
        NoteWriteFailure(e.errorCode());
        return false;
    }
}

int CQDBManager::DeleteAllOf(const char* table, const std::string& condition, const DbParams& params)
{
    const std::string all = std::string("DELETE FROM ") + table + " WHERE " + condition;
    if (!InTransaction())
        return ExecQuery_Ret(all, params);
    if (BatchEndedByEngine("CQDBManager::DeleteAllOf()", all))
        return DBRET_SQL_ERROR;
    // The rows are found once, as the one statement finds them (the step
    // hook runs at each), and then deleted by their row numbers, a block a
    // statement: each block costs what its own rows cost. Blocks that each
    // looked for their rows anew walked again past every kept row ahead of
    // them: 2.7 s for 5,000 shared memos behind 200,000 private ones, where
    // the one statement took 0.45 s. A block is about a tenth of a second
    // of the engine's work for rows that carry a long text each.
    constexpr size_t kBlockRows = 200;
    std::vector<int64_t> rowids;
    {
        CppSQLite3Query q;
        if (!ExecSelect(q, std::string("SELECT rowid FROM ") + table + " WHERE " + condition, params))
            return DBRET_SQL_ERROR;
        try {
            for (; !q.eof(); q.nextRow())
                rowids.push_back(q.getInt64Field(0));
        } catch (const CppSQLite3Exception& e) {
            LogStatementFailure("CQDBManager::DeleteAllOf()", e, all);
            return DBRET_SQL_ERROR;
        }
    }
    std::sort(rowids.begin(), rowids.end());
    // By row number only (NOT INDEXED: an index of the condition's columns
    // would walk them all again), and only a row the condition still picks.
    std::string block = std::string("DELETE FROM ") + table + " NOT INDEXED WHERE rowid IN (?";
    for (size_t i = 1; i < kBlockRows; ++i)
        block += ", ?";
    block += ") AND (" + condition + ")";
    DbParams blockParams(kBlockRows);
    blockParams.insert(blockParams.end(), params.begin(), params.end());
    for (size_t first = 0; first < rowids.size(); first += kBlockRows) {
        // The last block's free places stay NULL, which no row number equals.
        for (size_t i = 0; i < kBlockRows; ++i)
            blockParams[i] = first + i < rowids.size() ? DbValue(rowids[first + i]) : DbValue();
        if (!ExecQuery(block, blockParams))
            return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

bool CQDBManager::BatchEndedByEngine(const char* where, const std::string& sql)
{
    if (m_nTransactionDepth > 0 && m_bBatchRefused) {
        if (m_nRefusedStatements++ == 0)
            WriteLog("%s ERROR. 트랜잭션을 시작하지 못하여 실행하지 않음.\n\tstrQuery=%s", where, sql.c_str());
        return true;
    }
    if (m_nTransactionDepth == 0 || !m_db.isOpen() || !m_db.isAutoCommit())
        return false;
    WriteLog("%s ERROR. 저장 오류로 트랜잭션이 이미 취소되어 실행하지 않음.\n\tstrQuery=%s", where, sql.c_str());
    return true;
}

void CQDBManager::NoteWriteFailure(int engineCode)
{
    const DbWriteFault fault = WriteFaultOfEngineCode(engineCode);
    if (fault == DbWriteFault::None)
        return;
    m_pendingWriteFault = fault;
    ++m_nWriteFaults;
    TellWriteFault(fault);
}

void CQDBManager::NoteWriteSuccess()
{
    if (m_pendingWriteFault == DbWriteFault::None)
        return;
    m_pendingWriteFault = DbWriteFault::None;
    WriteLog("CQDBManager::NoteWriteSuccess() 데이터 파일 저장이 다시 가능함.");
    TellWriteFault(DbWriteFault::None);
}

void CQDBManager::TellWriteFault(DbWriteFault fault)
{
    if (!m_onWriteFault)
        return;
    if (m_pHeldWriteFaults == nullptr) {
        m_onWriteFault(fault);
        return;
    }
    // A full disk refuses every row of a long store: one entry for the run.
    if (!m_pHeldWriteFaults->empty() && m_pHeldWriteFaults->back().first == fault)
        ++m_pHeldWriteFaults->back().second;
    else
        m_pHeldWriteFaults->emplace_back(fault, 1);
}

DbWriteFault CQDBManager::ProbeWrite()
{
    if (!m_bOpen)
        return DbWriteFault::NotWritable;
    if (m_nTransactionDepth > 0)
        return m_pendingWriteFault;
    if (m_db.isReadOnly()) {
        WriteLog("CQDBManager::ProbeWrite() ERROR. 읽기 전용으로 열림. strDBFilePath=%s", m_strFilePath.c_str());
        NoteWriteFailure(SQLITE_READONLY);
        return DbWriteFault::NotWritable;
    }
    try {
        // Pages the file may not have yet, committed and copied into the data
        // file. In the write-ahead log's mode a change that is rolled back
        // writes nothing at all, and one the log still has room for says
        // nothing of the data file: a full disk refuses the file's growth.
        // The table goes in the same commit; its pages stay behind as free
        // pages, which the next rows take.
        m_db.execDML("BEGIN IMMEDIATE;");
        try {
            m_db.execDML("CREATE TABLE hv_write_probe(x);");
            {
                CppSQLite3Statement fill = m_db.compileStatement("INSERT INTO hv_write_probe VALUES (randomblob(?));");
                fill.bind(1, kWriteProbeBytes);
                fill.execDML();
            }
            m_db.execDML("DROP TABLE hv_write_probe;");
            m_db.execDML("COMMIT;");
        } catch (const CppSQLite3Exception&) {
            if (!m_db.isAutoCommit())
                m_db.execDML("ROLLBACK;");
            throw;
        }
        // A reader of an older state (another connection's search) may keep
        // part of the log from the file: the commit then answers alone.
        m_db.execDML("PRAGMA wal_checkpoint(PASSIVE);");
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::ProbeWrite() ERROR. eNo=%d, eMsg=%s, strDBFilePath=%s", e.errorCode(), e.errorMessage(),
                 m_strFilePath.c_str());
        NoteWriteFailure(e.errorCode());
        const DbWriteFault fault = WriteFaultOfEngineCode(e.errorCode());
        return fault == DbWriteFault::None ? DbWriteFault::IoError : fault;
    }
    NoteWriteSuccess();
    return DbWriteFault::None;
}

int CQDBManager::ExecQuery_Ret(const std::string& sql, const DbParams& params)
{
    return ExecQuery(sql, params) ? DBRET_OK : DBRET_SQL_ERROR;
}

bool CQDBManager::ExecSelect(CppSQLite3Query& result, const std::string& sql, const DbParams& params)
{
    try {
        CppSQLite3Statement* st = &Prepared(sql);
        CppSQLite3Statement fresh;
        if (st->inUse()) {
            // The same query is still being read (a nested read of the same
            // table): give this one a statement of its own.
            fresh = m_db.compileStatement(sql);
            st = &fresh;
        }
        BindAll(*st, params);
        result = st->execQuery();
        return true;
    } catch (const CppSQLite3Exception& e) {
        LogStatementFailure("CQDBManager::ExecSelect()", e, sql);
        return false;
    }
}

int CQDBManager::GetCount_ByQuery(const std::string& sql, int* count) { return GetCount_ByQuery(sql, {}, count); }

int CQDBManager::GetCount_ByQuery(const std::string& sql, const DbParams& params, int* count)
{
    int64_t value = 0;
    const int ret = GetInt64_ByQuery(sql, params, &value);
    *count = static_cast<int>(value);
    return ret;
}

int CQDBManager::GetInt64_ByQuery(const std::string& sql, const DbParams& params, int64_t* value)
{
    *value = 0;
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            *value = q.getInt64Field(0, 0);
    } catch (const CppSQLite3Exception& e) {
        LogStatementFailure("CQDBManager::GetCount_ByQuery()", e, sql);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

int CQDBManager::GetText_ByQuery(const std::string& sql, const DbParams& params, std::string& value)
{
    value.clear();
    CppSQLite3Query q;
    if (!ExecSelect(q, sql, params))
        return DBRET_SQL_ERROR;
    try {
        if (!q.eof())
            value = q.getStringField(0, "");
    } catch (const CppSQLite3Exception& e) {
        LogStatementFailure("CQDBManager::GetText_ByQuery()", e, sql);
        return DBRET_SQL_ERROR;
    }
    return DBRET_OK;
}

// ---- transactions ----------------------------------------------------------
//
// The outermost begin opens the batch. A begin inside it opens a savepoint:
// an operation that fails rolls back to it, undoing only its own statements,
// and returns its error; the batch then decides whether to commit the rest.

namespace {

std::string SavepointName(int depth) { return "hv_step_" + std::to_string(depth); }

}  // namespace

bool CQDBManager::RunTransactionStatement(const std::string& sql, const std::string& strWhere)
{
    try {
        m_db.execDML(sql);
        return true;
    } catch (const CppSQLite3Exception& e) {
        ReportTransactionFailure(e, sql, strWhere);
        return false;
    }
}

void CQDBManager::ReportTransactionFailure(const CppSQLite3Exception& e, const std::string& sql,
                                           const std::string& strWhere)
{
    WriteLog("CQDBManager::RunTransactionStatement() ERROR. eNo=%d, eMsg=%s, strQuery=%s, strWhere=%s", e.errorCode(),
             e.errorMessage(), sql.c_str(), strWhere.c_str());
    NoteWriteFailure(e.errorCode());
}

void CQDBManager::RunEngineWork(const std::function<void()>& work)
{
    // The handler belongs to this thread (the window's, which its owner
    // tells and whose state it changes): what the work meets beside waits
    // here until the work has ended. Work inside work adds to the outer's.
    HeldWriteFaults held;
    HeldWriteFaults* const outer = std::exchange(m_pHeldWriteFaults, &held);
    const auto tellHeld = [&] {
        m_pHeldWriteFaults = outer;
        for (const auto& [fault, nTimes] : held)
            for (uint64_t i = 0; i < nTimes; ++i)
                TellWriteFault(fault);
    };
    try {
        HandEngineWorkAside(work);
    } catch (...) {
        tellHeld();
        throw;
    }
    tellHeld();
}

void CQDBManager::HandEngineWorkAside(const std::function<void()>& work)
{
    if (m_workAside) {
        bool bRan = false;
        try {
            m_workAside([&] {
                bRan = true;
                work();
            });
            return;
        } catch (const std::system_error& e) {
            if (bRan)
                throw;
            // No thread could be started for it: it runs here.
            WriteLog("CQDBManager::RunEngineWork() 별도 스레드를 시작하지 못함. %s", e.what());
        }
    }
    work();
}

bool CQDBManager::RunBatchCommit(const std::string& strWhere)
{
    static const std::string kCommit = "commit transaction;";
    if (m_db.totalChanges() - m_nChangesAtBegin < kRowsForCommitAside)
        return RunTransactionStatement(kCommit, strWhere);
    // Only the engine's work goes aside; the log line and the fault notice
    // stay on this thread, as for every other statement.
    std::optional<CppSQLite3Exception> failure;
    RunEngineWork([&] {
        try {
            m_db.execDML(kCommit);
        } catch (const CppSQLite3Exception& e) {
            failure = e;
        }
    });
    if (!failure)
        return true;
    ReportTransactionFailure(*failure, kCommit, strWhere);
    return false;
}

bool CQDBManager::BeginTransaction(const std::string& strWhere, bool bLogged)
{
    if (m_nTransactionDepth > 0) {
        if (!m_bRowsQuiet && bLogged)
            WriteLog("CQDBManager::BeginTransaction() ERROR. 이미 트랜잭션 지정된 상태임. strWhere=%s", strWhere.c_str());
        // Counted even when the savepoint fails, so that begins and commits
        // still pair up; that step's own commit then reports the failure.
        ++m_nTransactionDepth;
        const std::string savepoint = "SAVEPOINT " + SavepointName(m_nTransactionDepth) + ";";
        // Outside a transaction a savepoint would open one of its own.
        if (!BatchEndedByEngine("CQDBManager::BeginTransaction()", savepoint))
            RunTransactionStatement(savepoint, strWhere);
        return !m_bBatchRefused;
    }
    if (bLogged)
        WriteLog("CQDBManager::BeginTransaction() strWhere=%s", strWhere.c_str());
    // A batch writes: it takes the write lock at its begin, where the busy
    // handler waits for another connection's write (a text index built
    // beside). A batch that read first and only then wrote would be refused
    // at once while the other writes, every row of it lost.
    m_nTransactionDepth = 1;
    m_bBatchWrote = false;
    m_nRefusedStatements = 0;
    m_bBatchRefused = !RunTransactionStatement("BEGIN IMMEDIATE;", strWhere);
    if (m_bBatchRefused) {
        // Still counted as open, so that its statements are turned away
        // rather than each committed alone, and its commit fails.
        WriteLog("CQDBManager::BeginTransaction() ERROR. 트랜잭션을 시작하지 못함. 이 작업의 문장은 실행하지 않음. "
                 "strWhere=%s",
                 strWhere.c_str());
        return false;
    }
    m_nChangesAtBegin = m_db.totalChanges();
    return true;
}

bool CQDBManager::CommitTransaction(const std::string& strWhere, bool bLogged)
{
    if (m_nTransactionDepth == 0) {
        WriteLog("CQDBManager::CommitTransaction() ERROR. 현재 트랜잭션 지정된 상태가 아님. strWhere=%s",
                 strWhere.c_str());
        return false;
    }
    if (bLogged && (m_nTransactionDepth == 1 || !m_bRowsQuiet))
        WriteLog("CQDBManager::CommitTransaction() strWhere=%s", strWhere.c_str());
    if (m_bBatchRefused) {
        if (--m_nTransactionDepth == 0) {
            WriteLog("CQDBManager::CommitTransaction() ERROR. 시작하지 못한 트랜잭션임. 실행하지 않은 문장=%d, "
                     "strWhere=%s",
                     m_nRefusedStatements, strWhere.c_str());
            m_bBatchRefused = false;
        }
        return false;
    }
    if (m_nTransactionDepth > 1) {
        // The step's statements join the batch; they become durable only
        // with the batch's own commit.
        const bool released =
            RunTransactionStatement("RELEASE SAVEPOINT " + SavepointName(m_nTransactionDepth) + ";", strWhere);
        --m_nTransactionDepth;
        return released;
    }
    m_nTransactionDepth = 0;
    if (RunBatchCommit(strWhere)) {
        if (m_bBatchWrote)
            NoteWriteSuccess();
        return true;
    }
    // The engine may have ended the transaction itself (a full disk, an I/O
    // error); a rollback then has nothing left to undo and fails quietly.
    RunTransactionStatement("rollback transaction;", strWhere);
    return false;
}

void CQDBManager::RollbackTransaction(const std::string& strWhere)
{
    if (m_nTransactionDepth == 0) {
        WriteLog("CQDBManager::RollbackTransaction() ERROR. 현재 트랜잭션 지정된 상태가 아님. strWhere=%s",
                 strWhere.c_str());
        return;
    }
    WriteLog("CQDBManager::RollbackTransaction() strWhere=%s", strWhere.c_str());
    if (m_bBatchRefused) {
        // Nothing of it ran: nothing to undo.
        if (--m_nTransactionDepth == 0)
            m_bBatchRefused = false;
        return;
    }
    if (m_nTransactionDepth > 1) {
        const std::string name = SavepointName(m_nTransactionDepth);
        if (RunTransactionStatement("ROLLBACK TO SAVEPOINT " + name + ";", strWhere))
            RunTransactionStatement("RELEASE SAVEPOINT " + name + ";", strWhere);
        --m_nTransactionDepth;
        return;
    }
    m_nTransactionDepth = 0;
    RunTransactionStatement("rollback transaction;", strWhere);
}

// ---- the telephony control's data file ---------------------------------------

int CQDBManager::GetUser_TeamCode(const std::string& folder, int64_t llMiSeqNo, int64_t& llTeamCode,
                                  std::string& strTeamName)
{
    WriteLog("CQDBManager::GetUser_TeamCode() strHvOpenApiDirPath=%s", folder.c_str());
    llTeamCode = 0;
    strTeamName.clear();

    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    path += "Pelta_A.dat";

    CppSQLite3DB control;
    try {
        control.open(path, CppSQLite3DB::OpenMode::ReadOnly);
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::GetUser_TeamCode() DB Open ERROR. eNo=%d, eMsg=%s\n", e.errorCode(), e.errorMessage());
        return DBRET_NO_ROW;
    }

    static const char kLinkQuery[] =
        "SELECT ag_seqno FROM address_link WHERE al_type = ? AND mi_seqno = ? AND ad_seqno = ? "
        "ORDER BY al_udate DESC";
    static const char kNameQuery[] =
        "SELECT ag_name FROM address_group WHERE ag_type = ? AND mi_seqno = ? AND ag_seqno = ?";
    const char* lastQuery = kLinkQuery;
    try {
        auto link = control.compileStatement(kLinkQuery);
        link.bind(1, "3");
        link.bind(2, llMiSeqNo);
        link.bind(3, llMiSeqNo);
        {
            auto q = link.execQuery();
            if (!q.eof())
                llTeamCode = q.getInt64Field(0, 0);
        }
        lastQuery = kNameQuery;
        auto name = control.compileStatement(kNameQuery);
        name.bind(1, "3");
        name.bind(2, llMiSeqNo);
        name.bind(3, llTeamCode);
        auto q = name.execQuery();
        if (!q.eof())
            strTeamName = q.getStringField(0, "");
    } catch (const CppSQLite3Exception& e) {
        WriteLog("CQDBManager::GetUser_TeamCode() ERROR. eNo=%d, eMsg=%s\n\tstrQuery=%s", e.errorCode(),
                 e.errorMessage(), lastQuery);
        return DBRET_TEAM_SQL_ERROR;
    }
    WriteLog("CQDBManager::GetUser_TeamCode() llTeamCode=%lld, llMiSeqNo=%lld, strTeamName=%s <- strQuery=\n\t%s",
             static_cast<long long>(llTeamCode), static_cast<long long>(llMiSeqNo), strTeamName.c_str(), lastQuery);
    return DBRET_OK;
}
