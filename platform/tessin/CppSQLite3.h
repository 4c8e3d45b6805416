// SQLite access classes in the CppSQLite3 style, over libsqlite3.
// Every handle is owned by an object; values only ever reach SQL as bound
// parameters of prepared statements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

class CppSQLite3Exception : public std::runtime_error {
public:
    CppSQLite3Exception(int errorCode, const std::string& message);
    int errorCode() const { return m_nErrCode; }
    const char* errorMessage() const { return what(); }

private:
    int m_nErrCode;
};

namespace tessin_detail {
// A prepared statement shared between a statement object and the queries it
// produced; finalised when the last holder lets go.
using StmtPtr = std::shared_ptr<sqlite3_stmt>;
StmtPtr Prepare(sqlite3* db, std::string_view sql);
// The connection's step hook, shared with its statements and queries.
// The hook and the thread that set it: a statement stepped on another
// thread (a commit handed to a thread of its own) calls nothing.
struct StepHookSlot {
    std::function<void()> hook;
    std::thread::id thread;
};
using StepHook = std::shared_ptr<StepHookSlot>;
void RunStepHook(const StepHook& hook);
}  // namespace tessin_detail

// The rows of one query. Holds its statement; a query made from a
// CppSQLite3Statement resets that statement when it is finalised.
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    ~CppSQLite3Query();

    bool eof() const { return m_bEof; }
    void nextRow();
    void finalize();

    int numFields() const;
    bool fieldIsNull(int field) const;
    int getIntField(int field, int nullValue = 0) const;
    int64_t getInt64Field(int field, int64_t nullValue = 0) const;
    double getFloatField(int field, double nullValue = 0.0) const;
    std::string getStringField(int field, const std::string& nullValue = "") const;
    // By column name; throws when the query has no such column.
    int fieldIndex(const std::string& name) const;
    std::string fieldName(int field) const;

private:
    friend class CppSQLite3DB;
    friend class CppSQLite3Statement;
    CppSQLite3Query(sqlite3* db, tessin_detail::StmtPtr stmt, bool ownsStmt, tessin_detail::StepHook hook);
    void checkField(int field) const;
    void step();

    sqlite3* m_pDB = nullptr;
    tessin_detail::StmtPtr m_stmt;
    tessin_detail::StepHook m_stepHook;
    bool m_bOwnsStmt = true;  // false: reset, not finalise, when done
    bool m_bEof = true;
};

// A prepared statement with bound parameters (1-based indexes).
class CppSQLite3Statement {
public:
    CppSQLite3Statement() = default;
    CppSQLite3Statement(CppSQLite3Statement&&) noexcept = default;
    CppSQLite3Statement& operator=(CppSQLite3Statement&&) noexcept = default;
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;

    void bind(int param, std::string_view value);
    void bind(int param, const char* value) { bind(param, std::string_view(value ? value : "")); }
    void bind(int param, const std::string& value) { bind(param, std::string_view(value)); }
    // Binds without a copy, for many texts per row on a hot path: the text
    // must stay alive and unchanged until the statement has run.
    void bindNoCopy(int param, std::string_view value);
    void bind(int param, int value);
    void bind(int param, int64_t value);
    void bind(int param, double value);
    void bindNull(int param);
    int bindParameterCount() const;

    // Runs a statement that returns no rows; the number of rows changed.
    int execDML();
    CppSQLite3Query execQuery();
    // Clears the bindings and rewinds the statement for another run.
    void reset();
    void finalize() { m_stmt.reset(); }
    bool isValid() const { return m_stmt != nullptr; }
    // True while a query made from this statement is still alive.
    bool inUse() const { return m_stmt && m_stmt.use_count() > 1; }

private:
    friend class CppSQLite3DB;
    CppSQLite3Statement(sqlite3* db, tessin_detail::StmtPtr stmt, tessin_detail::StepHook hook)
        : m_pDB(db), m_stmt(std::move(stmt)), m_stepHook(std::move(hook))
    {
    }
    void check(int rc) const;

    sqlite3* m_pDB = nullptr;
    tessin_detail::StmtPtr m_stmt;
    tessin_detail::StepHook m_stepHook;
};

// One connection. Closes itself on destruction.
class CppSQLite3DB {
public:
    enum class OpenMode { ReadWriteCreate, ReadWrite, ReadOnly };
    // OwnThread: the connection and its statements stay on the thread that
    // opened it, so the engine takes no lock on each call.
    enum class Threading { Shared, OwnThread };

    CppSQLite3DB() = default;
    ~CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;

    void open(const std::string& path, OpenMode mode = OpenMode::ReadWriteCreate,
              Threading threading = Threading::Shared);
    void close();
    bool isOpen() const { return m_pDB != nullptr; }

    // One statement without parameters; the number of rows changed.
    int execDML(std::string_view sql);
    CppSQLite3Query execQuery(std::string_view sql);
    CppSQLite3Statement compileStatement(std::string_view sql);

    bool tableExists(const std::string& table);
    int64_t lastRowId() const;
    void setBusyTimeout(int milliseconds);
    // False while a transaction is open. The engine may end one by itself
    // (a full disk or an I/O error in its middle rolls it back).
    bool isAutoCommit() const;
    // Rows changed by every statement of this connection so far.
    int64_t totalChanges() const;
    // True when the engine could open the main file for reading only (the
    // file or its folder refuses writes).
    bool isReadOnly() const;
    // Writes a copy of the main database to path (an existing file there is
    // replaced by the copy) through SQLite's online backup, so the copy is
    // consistent even while this connection has statements open. Fails (throws)
    // while this connection holds a write transaction: the copy would be of a
    // state that may still roll back.
    void backupTo(const std::string& path);
    sqlite3* handle() const { return m_pDB; }
    // Called after every step of every statement of this connection, made
    // before or after, that runs on the thread setting it (long work on the
    // window's thread keeps its windows painted through it). It must not
    // use the statement it interrupts; an empty hook removes it.
    void setStepHook(std::function<void()> hook);

private:
    void checkOpen() const;

    sqlite3* m_pDB = nullptr;
    tessin_detail::StepHook m_stepHook = std::make_shared<tessin_detail::StepHookSlot>();
};
