// The floors' own SQLite handles (each closed by its owner) and the rows
// they write: each row's values in the order of its table's columns.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace long_step_floors {

struct SqliteClose {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// Opens a file for reading and writing (or reading only), with a busy
// timeout: the program may hold its own file a moment longer.
SqliteDb OpenSqlite(const std::string &path, bool bReadOnly = false);
SqliteStatement PrepareSqlite(sqlite3 *db, const std::string &sql);
// Runs statements without results; throws with the engine's message.
void ExecSqlite(sqlite3 *db, const std::string &sql);
// Steps a statement to its end; throws with the engine's message.
void StepToEnd(sqlite3 *db, sqlite3_stmt *st);

using FloorValue = std::variant<std::monostate, int64_t, double, std::string>;
using FloorRow = std::vector<FloorValue>;

// Rows of one table, its columns named.
struct FloorRows {
    std::string table;
    std::vector<std::string> columns;
    std::vector<FloorRow> rows;
};

void BindValue(sqlite3_stmt *st, int index, const FloorValue &value);

// Every column of the rows of table that hold under where (its marks bound
// to params, as texts), as they are stored: for a floor that writes again
// the rows the program wrote.
FloorRows ReadRows(sqlite3 *db, const std::string &table, const std::string &where,
                   const std::vector<std::string> &params);

} // namespace long_step_floors
