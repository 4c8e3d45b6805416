#include "CppSQLite3.h"

#include <sqlite3.h>

#include <mutex>

namespace {
constexpr int kNotOpen = 1000;
constexpr int kBadField = 1001;
constexpr int kNoStatement = 1002;

// A statement inside a transaction that a constraint may stop after it wrote
// elsewhere keeps its own undo (the statement journal): every insert into a
// keyed table with triggers does (CallLog, SmsLog). SQLite keeps it in
// memory up to 64 KiB; once one statement outgrows that, every later
// statement of the transaction writes its pages to a temporary file, which
// made a batch of 10,000 calls more than twice as slow. More stays in memory
// here, and only while the statement runs; a larger statement goes to the
// file. The engine moves what it held in memory to the file in one write of
// that size, and the system's file layer writes at most 128 KiB at once and
// reports the rest as a full disk: with a larger size every statement whose
// undo outgrew it (a delete of a whole history with its text indexes) failed
// as "database or disk is full" whatever the free space. The engine takes
// this only before its first use, so the first open sets it for the process.
constexpr int kStatementJournalInMemory = 128 * 1024 - 4096;

void ConfigureEngineOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kStatementJournalInMemory); });
}

[[noreturn]] void Throw(sqlite3* db, int rc)
{
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw CppSQLite3Exception(rc, msg ? msg : "unknown error");
}
}  // namespace

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const std::string& message)
    : std::runtime_error(message), m_nErrCode(errorCode)
{
}

namespace tessin_detail {
StmtPtr Prepare(sqlite3* db, std::string_view sql)
{
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        Throw(db, rc);
    }
    if (!raw)  // empty text or only a comment
        throw CppSQLite3Exception(kNoStatement, "no statement in the SQL text");
    return StmtPtr(raw, [](sqlite3_stmt* s) { sqlite3_finalize(s); });
}

void RunStepHook(const StepHook& hook)
{
    if (hook && hook->hook && std::this_thread::get_id() == hook->thread)
        hook->hook();
}
}  // namespace tessin_detail

// ---- CppSQLite3Query ------------------------------------------------------

CppSQLite3Query::CppSQLite3Query(sqlite3* db, tessin_detail::StmtPtr stmt, bool ownsStmt,
                                 tessin_detail::StepHook hook)
    : m_pDB(db), m_stmt(std::move(stmt)), m_stepHook(std::move(hook)), m_bOwnsStmt(ownsStmt), m_bEof(false)
{
    step();
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_pDB(other.m_pDB), m_stmt(std::move(other.m_stmt)), m_stepHook(std::move(other.m_stepHook)),
      m_bOwnsStmt(other.m_bOwnsStmt), m_bEof(other.m_bEof)
{
    other.m_bEof = true;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other) {
        finalize();
        m_pDB = other.m_pDB;
        m_stmt = std::move(other.m_stmt);
        m_stepHook = std::move(other.m_stepHook);
        m_bOwnsStmt = other.m_bOwnsStmt;
        m_bEof = other.m_bEof;
        other.m_bEof = true;
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query() { finalize(); }

void CppSQLite3Query::finalize()
{
    if (m_stmt && !m_bOwnsStmt) {
        sqlite3_reset(m_stmt.get());
        sqlite3_clear_bindings(m_stmt.get());
    }
    m_stmt.reset();
    m_bEof = true;
}

void CppSQLite3Query::step()
{
    const int rc = sqlite3_step(m_stmt.get());
    tessin_detail::RunStepHook(m_stepHook);
    if (rc == SQLITE_ROW) {
        m_bEof = false;
    } else if (rc == SQLITE_DONE) {
        m_bEof = true;
    } else {
        m_bEof = true;
        // sqlite3_reset reports the real error code of the failed step.
        const int err = sqlite3_reset(m_stmt.get());
        Throw(m_pDB, err != SQLITE_OK ? err : rc);
    }
}

void CppSQLite3Query::nextRow()
{
    if (!m_stmt || m_bEof)
        return;
    step();
}

int CppSQLite3Query::numFields() const { return m_stmt ? sqlite3_column_count(m_stmt.get()) : 0; }

void CppSQLite3Query::checkField(int field) const
{
    if (!m_stmt || m_bEof || field < 0 || field >= sqlite3_column_count(m_stmt.get()))
        throw CppSQLite3Exception(kBadField, "invalid field index requested");
}

bool CppSQLite3Query::fieldIsNull(int field) const
{
    checkField(field);
    return sqlite3_column_type(m_stmt.get(), field) == SQLITE_NULL;
}

int CppSQLite3Query::getIntField(int field, int nullValue) const
{
    return fieldIsNull(field) ? nullValue : sqlite3_column_int(m_stmt.get(), field);
}

int64_t CppSQLite3Query::getInt64Field(int field, int64_t nullValue) const
{
    return fieldIsNull(field) ? nullValue : sqlite3_column_int64(m_stmt.get(), field);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) const
{
    return fieldIsNull(field) ? nullValue : sqlite3_column_double(m_stmt.get(), field);
}

std::string CppSQLite3Query::getStringField(int field, const std::string& nullValue) const
{
    checkField(field);
    // Only a NULL (or an empty blob) comes without an address, so the type
    // is asked only then: lists read many texts per row through here.
    const auto* text = sqlite3_column_text(m_stmt.get(), field);
    if (!text)
        return sqlite3_column_type(m_stmt.get(), field) == SQLITE_NULL ? nullValue : std::string();
    const int len = sqlite3_column_bytes(m_stmt.get(), field);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
}

int CppSQLite3Query::fieldIndex(const std::string& name) const
{
    if (m_stmt) {
        for (int i = 0; i < sqlite3_column_count(m_stmt.get()); ++i) {
            const char* n = sqlite3_column_name(m_stmt.get(), i);
            if (n && name == n)
                return i;
        }
    }
    throw CppSQLite3Exception(kBadField, "invalid field name requested: " + name);
}

std::string CppSQLite3Query::fieldName(int field) const
{
    if (!m_stmt || field < 0 || field >= sqlite3_column_count(m_stmt.get()))
        throw CppSQLite3Exception(kBadField, "invalid field index requested");
    const char* n = sqlite3_column_name(m_stmt.get(), field);
    return n ? n : "";
}

// ---- CppSQLite3Statement --------------------------------------------------

void CppSQLite3Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        Throw(m_pDB, rc);
}

void CppSQLite3Statement::bind(int param, std::string_view value)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    check(sqlite3_bind_text(m_stmt.get(), param, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
}

void CppSQLite3Statement::bindNoCopy(int param, std::string_view value)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    // A text without characters may have no address, which binds NULL.
    check(sqlite3_bind_text(m_stmt.get(), param, value.empty() ? "" : value.data(), static_cast<int>(value.size()),
                            SQLITE_STATIC));
}

void CppSQLite3Statement::bind(int param, int value)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    check(sqlite3_bind_int(m_stmt.get(), param, value));
}

void CppSQLite3Statement::bind(int param, int64_t value)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    check(sqlite3_bind_int64(m_stmt.get(), param, value));
}

void CppSQLite3Statement::bind(int param, double value)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    check(sqlite3_bind_double(m_stmt.get(), param, value));
}

void CppSQLite3Statement::bindNull(int param)
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    check(sqlite3_bind_null(m_stmt.get(), param));
}

int CppSQLite3Statement::bindParameterCount() const
{
    return m_stmt ? sqlite3_bind_parameter_count(m_stmt.get()) : 0;
}

int CppSQLite3Statement::execDML()
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        const int changed = sqlite3_changes(m_pDB);
        sqlite3_reset(m_stmt.get());
        tessin_detail::RunStepHook(m_stepHook);
        return changed;
    }
    const int err = sqlite3_reset(m_stmt.get());
    Throw(m_pDB, err != SQLITE_OK ? err : rc);
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    if (!m_stmt)
        throw CppSQLite3Exception(kNoStatement, "statement not prepared");
    return CppSQLite3Query(m_pDB, m_stmt, false, m_stepHook);
}

void CppSQLite3Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt.get());
        sqlite3_clear_bindings(m_stmt.get());
    }
}

// ---- CppSQLite3DB ---------------------------------------------------------

CppSQLite3DB::~CppSQLite3DB() { close(); }

void CppSQLite3DB::open(const std::string& path, OpenMode mode, Threading threading)
{
    close();
    int flags = threading == Threading::OwnThread ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case OpenMode::ReadWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    }
    ConfigureEngineOnce();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw CppSQLite3Exception(rc, msg);
    }
    sqlite3_extended_result_codes(db, 0);
    m_pDB = db;
    setBusyTimeout(2000);
    // sqlite3_open is lazy: read the header now, so that a file that is not a
    // database is refused here and not by the first statement.
    try {
        execQuery("SELECT count(*) FROM sqlite_master");
    } catch (...) {
        close();
        throw;
    }
}

void CppSQLite3DB::close()
{
    if (m_pDB) {
        // close_v2 defers the close until statements still held are finalised.
        sqlite3_close_v2(m_pDB);
        m_pDB = nullptr;
    }
}

void CppSQLite3DB::setStepHook(std::function<void()> hook)
{
    // The statements already made share the hook and see the change.
    m_stepHook->hook = std::move(hook);
    m_stepHook->thread = std::this_thread::get_id();
}

void CppSQLite3DB::checkOpen() const
{
    if (!m_pDB)
        throw CppSQLite3Exception(kNotOpen, "database not open");
}

int CppSQLite3DB::execDML(std::string_view sql)
{
    checkOpen();
    auto st = compileStatement(sql);
    return st.execDML();
}

CppSQLite3Query CppSQLite3DB::execQuery(std::string_view sql)
{
    checkOpen();
    return CppSQLite3Query(m_pDB, tessin_detail::Prepare(m_pDB, sql), true, m_stepHook);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(std::string_view sql)
{
    checkOpen();
    return CppSQLite3Statement(m_pDB, tessin_detail::Prepare(m_pDB, sql), m_stepHook);
}

bool CppSQLite3DB::tableExists(const std::string& table)
{
    auto st = compileStatement("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    st.bind(1, table);
    auto q = st.execQuery();
    return !q.eof() && q.getIntField(0) > 0;
}

int64_t CppSQLite3DB::lastRowId() const
{
    checkOpen();
    return sqlite3_last_insert_rowid(m_pDB);
}

void CppSQLite3DB::setBusyTimeout(int milliseconds)
{
    checkOpen();
    sqlite3_busy_timeout(m_pDB, milliseconds);
}

void CppSQLite3DB::backupTo(const std::string& path)
{
    checkOpen();
    sqlite3* raw = nullptr;
    const int rcOpen = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> dest(raw, sqlite3_close_v2);
    if (rcOpen != SQLITE_OK)
        throw CppSQLite3Exception(rcOpen, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rcOpen));

    sqlite3_backup* backup = sqlite3_backup_init(dest.get(), "main", m_pDB, "main");
    if (!backup)
        throw CppSQLite3Exception(sqlite3_errcode(dest.get()), sqlite3_errmsg(dest.get()));
    // All pages in one step: the source is the caller's own connection, so no
    // other writer can interleave, and one step keeps the copy a single
    // snapshot.
    const int rcStep = sqlite3_backup_step(backup, -1);
    const int rcFinish = sqlite3_backup_finish(backup);
    if (rcStep != SQLITE_DONE)
        throw CppSQLite3Exception(rcStep, sqlite3_errstr(rcStep));
    if (rcFinish != SQLITE_OK)
        throw CppSQLite3Exception(rcFinish, sqlite3_errmsg(dest.get()));
}

bool CppSQLite3DB::isAutoCommit() const
{
    return !m_pDB || sqlite3_get_autocommit(m_pDB) != 0;
}

bool CppSQLite3DB::isReadOnly() const
{
    return m_pDB && sqlite3_db_readonly(m_pDB, "main") == 1;
}

int64_t CppSQLite3DB::totalChanges() const
{
    return m_pDB ? sqlite3_total_changes64(m_pDB) : 0;
}
