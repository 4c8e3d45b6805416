/*
 * Thin wrappers that turn SQLite's error codes into exceptions and give handles and statements an
 * owner. A statement is prepared, bound with BindValue and run with StepToEnd, which leaves it
 * ready for the next values. ReadRows goes the other way and turns stored rows into FloorValues
 * that BindValue can bind again.
 */
#include "floor_sqlite.h"

#include <stdexcept>

namespace long_step_floors {

SqliteDb OpenSqlite(const std::string &path, bool bReadOnly)
{
    sqlite3 *raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, bReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    // Owned before the result is checked, because SQLite mostly hands out a handle even when
    // opening fails and it must still be closed. Neither mode creates a missing file; that is an
    // error here.
    SqliteDb db(raw);
    if (rc != SQLITE_OK)
        throw std::runtime_error("opening " + path + ": " + (raw ? sqlite3_errmsg(raw) : "no memory"));
    sqlite3_busy_timeout(raw, 60000);
    return db;
}

SqliteStatement PrepareSqlite(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    // Only the first statement in sql is compiled, as no pointer to the rest is asked for.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sql.substr(0, 300));
    return SqliteStatement(st);
}

void ExecSqlite(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before the engine's buffer is freed, since the exception needs it
        // afterwards.
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw std::runtime_error(message + ": " + sql.substr(0, 300));
    }
}

void StepToEnd(sqlite3 *db, sqlite3_stmt *st)
{
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string(sqlite3_errmsg(db)) + ": " + sqlite3_sql(st));
    // A reset keeps the bindings but lets the statement be bound and stepped again, which
    // InsertRows relies on for each batch.
    sqlite3_reset(st);
}

void BindValue(sqlite3_stmt *st, int index, const FloorValue &value)
{
    // The cases follow the order of FloorValue's alternatives: 1 integer, 2 double, 3 text, and 0,
    // the empty one, binds NULL. Changing that order means changing these numbers.
    switch (value.index()) {
    case 1:
        sqlite3_bind_int64(st, index, std::get<int64_t>(value));
        break;
    case 2:
        sqlite3_bind_double(st, index, std::get<double>(value));
        break;
    case 3: {
        const std::string &text = std::get<std::string>(value);
        // SQLITE_STATIC makes no copy, so the value must stay alive and unchanged until the
        // statement has been stepped.
        sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    default:
        sqlite3_bind_null(st, index);
    }
}

FloorRows ReadRows(sqlite3 *db, const std::string &table, const std::string &where,
                   const std::vector<std::string> &params)
{
    FloorRows rows;
    rows.table = table;
    {
        const SqliteStatement info = PrepareSqlite(db, "SELECT name FROM pragma_table_info(?)");
        sqlite3_bind_text(info.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(info.get()) == SQLITE_ROW)
            rows.columns.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0)));
    }
    std::string names;
    // Naming the columns ties each value's position in a row to its name in rows.columns.
    for (const std::string &column : rows.columns)
        names += (names.empty() ? "" : ", ") + column;
    const SqliteStatement read =
        PrepareSqlite(db, "SELECT " + names + " FROM " + table + (where.empty() ? "" : " WHERE " + where));
    for (int i = 0; i < static_cast<int>(params.size()); ++i)
        sqlite3_bind_text(read.get(), i + 1, params[i].c_str(), -1, SQLITE_TRANSIENT);
    const int nColumns = static_cast<int>(rows.columns.size());
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        // Values start out empty, so a NULL column needs no assignment.
        FloorRow row(nColumns);
        for (int i = 0; i < nColumns; ++i) {
            switch (sqlite3_column_type(read.get(), i)) {
            case SQLITE_INTEGER:
                row[i] = static_cast<int64_t>(sqlite3_column_int64(read.get(), i));
                break;
            case SQLITE_FLOAT:
                row[i] = sqlite3_column_double(read.get(), i);
                break;
            case SQLITE_NULL:
                break;
            default:
                // The length comes from the column's byte count, so a text holding a zero byte is
                // not cut short.
                row[i] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(read.get(), i)),
                                     static_cast<size_t>(sqlite3_column_bytes(read.get(), i)));
            }
        }
        rows.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        throw std::runtime_error("reading " + table + ": " + sqlite3_errmsg(db));
    return rows;
}

} // namespace long_step_floors
