/*
 * Times the writing of rows under four ways: one or many rows a statement, and the text index kept
 * by triggers or filled afterwards. StoreCheapest copies the prepared file for each way, lets
 * StoreRows run on the copy and keeps the quickest. StoreRows reads the index's and triggers' own
 * SQL before anything is dropped, since BuildIndexAgain needs it to make them again. One lap clock
 * splits the time between the store, the index and the work after the commit.
 */
#include "floor_store.h"

#include "floor_parts.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

namespace long_step_floors {

namespace {

// Rows a statement of many rows inserts: as many as the program's own
// stores of many rows put in one (the text index takes each statement's
// rows as one piece); a statement's values stay far below the engine's
// bound.
constexpr size_t kRowsAStatement = 128;
// Takes hold only above 250 columns (32000 / 128). A table of 18 columns keeps 128 rows and binds
// 2304 values.
constexpr size_t kMostValuesAStatement = 32000;

// What a text index is made of, as the file holds it: the FTS5 table's
// statement and its triggers' names and statements.
struct IndexObjects {
    std::string makeIndex;
    std::vector<std::pair<std::string, std::string>> triggers;
};

// Finds the index by its exact name and its triggers by that name followed by an underscore. The
// prefix is compared with substr, since in a LIKE pattern the underscore would match any
// character. Must run before the triggers are dropped, and throws if the table or the triggers are
// not found.
IndexObjects ObjectsOf(sqlite3 *db, const TextIndexPlan &plan)
{
    IndexObjects objects;
    const SqliteStatement read = PrepareSqlite(
        db, "SELECT type, name, sql FROM sqlite_master WHERE name = ?1 OR (type = 'trigger' AND "
            "substr(name, 1, length(?1) + 1) = ?1 || '_')");
    sqlite3_bind_text(read.get(), 1, plan.index.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(read.get()) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 0));
        const std::string name = reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 1));
        const std::string sql = reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 2));
        if (type == "trigger")
            objects.triggers.emplace_back(name, sql);
        else
            objects.makeIndex = sql;
    }
    if (objects.makeIndex.empty() || objects.triggers.empty())
        throw std::runtime_error("the file holds no text index " + plan.index);
    return objects;
}

// The highest rowid, or 0 for an empty table, so that a fill of later rows then takes them from
// rowid 1.
int64_t LastRowid(sqlite3 *db, const std::string &table)
{
    const SqliteStatement read = PrepareSqlite(db, "SELECT IFNULL(MAX(rowid), 0) FROM " + table);
    if (sqlite3_step(read.get()) != SQLITE_ROW)
        throw std::runtime_error("the last row of " + table);
    return sqlite3_column_int64(read.get(), 0);
}

// For columns a and b and two rows it ends in "(a, b) VALUES(?, ?), (?, ?)"; the marks are
// numbered on from row to row.
std::string InsertStatement(const FloorRows &rows, size_t nRows)
{
    std::string names, marks;
    for (const std::string &column : rows.columns) {
        names += (names.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
    }
    std::string sql = "INSERT INTO " + rows.table + "(" + names + ") VALUES";
    for (size_t i = 0; i < nRows; ++i)
        sql += (i == 0 ? "(" : ", (") + marks + ")";
    return sql;
}

// Inserts in batches through one statement prepared once. With 300 rows and 128 a statement the
// batches are 128, 128 and 44, and only the last needs a shorter statement. Each row must hold as
// many values as there are columns, or the values after it land on the wrong marks.
void InsertRows(sqlite3 *db, const FloorRows &rows, InsertShape shape)
{
    const size_t nColumns = rows.columns.size();
    const size_t nPer = shape == InsertShape::RowAStatement
                            ? 1
                            : std::max<size_t>(1, std::min(kRowsAStatement, kMostValuesAStatement / nColumns));
    const SqliteStatement whole = PrepareSqlite(db, InsertStatement(rows, nPer));
    // Declared outside the loop body so that it owns the short statement while st points to it.
    SqliteStatement rest;
    for (size_t first = 0; first < rows.rows.size(); first += nPer) {
        const size_t n = std::min(nPer, rows.rows.size() - first);
        sqlite3_stmt *st = whole.get();
        if (n < nPer) {
            rest = PrepareSqlite(db, InsertStatement(rows, n));
            st = rest.get();
        }
        int mark = 1;
        for (size_t r = first; r < first + n; ++r)
            for (const FloorValue &value : rows.rows[r])
                BindValue(st, mark++, value);
        StepToEnd(db, st);
    }
}

// The index made again where it was dropped (bDropped), filled from the
// rows after llAfterRowid, and its triggers made again.
void BuildIndexAgain(sqlite3 *db, const TextIndexPlan &plan, const IndexObjects &objects, bool bDropped,
                     int64_t llAfterRowid)
{
    // When only the triggers were dropped, the index table still stands with its old entries, and
    // making it again would fail.
    if (bDropped)
        ExecSqlite(db, objects.makeIndex);
    const SqliteStatement fill = PrepareSqlite(db, plan.fillAfterRowid);
    sqlite3_bind_int64(fill.get(), 1, llAfterRowid);
    StepToEnd(db, fill.get());
    for (const auto &[name, sql] : objects.triggers)
        ExecSqlite(db, sql);
}

std::string ShapeName(InsertShape insert, IndexShape index)
{
    return std::string(insert == InsertShape::RowAStatement ? "row_a_statement" : "rows_a_statement") +
           (index == IndexShape::RowByRow ? "+index_row_by_row" : "+index_filled_after");
}

} // namespace

TextIndexPlan TextIndexFill(const std::string &table, const std::string &index,
                            const std::vector<std::string> &columns, const std::string &entryValues)
{
    std::string names;
    for (const std::string &column : columns)
        names += ", " + column;
    // For columns a and b the statement begins "INSERT INTO index(rowid, a, b) SELECT rowid, ".
    // Each entry takes its row's rowid, which ties the two together, and entryValues must give one
    // value per column in the same order.
    return {index, "INSERT INTO " + index + "(rowid" + names + ") SELECT rowid, " + entryValues + " FROM " + table +
                       " WHERE rowid > ?1"};
}

StoreTimes StoreRows(const std::string &path, const std::vector<TableStore> &stores, InsertShape insert,
                     IndexShape index)
{
    const SqliteDb db = OpenSqlite(path);
    // Set before BEGIN, since SQLite cannot switch into WAL inside a transaction.
    ExecSqlite(db.get(), "PRAGMA journal_mode = WAL");
    ExecSqlite(db.get(), "PRAGMA synchronous = NORMAL");
    // Without this a commit could also copy the log back into the main file, and that work would
    // fall into the measured time.
    ExecSqlite(db.get(), "PRAGMA wal_autocheckpoint = 0");
    // What the indexes are made of and where the new rows begin, read
    // before the clock starts.
    std::vector<std::optional<IndexObjects>> objects;
    std::vector<int64_t> lastRowids;
    for (const TableStore &store : stores) {
        // One entry per store, an empty one where there is no index, so that objects, lastRowids
        // and stores share their positions.
        objects.push_back(store.index ? std::optional(ObjectsOf(db.get(), *store.index)) : std::nullopt);
        lastRowids.push_back(LastRowid(db.get(), store.rows->table));
    }
    StoreTimes times;
    times.shape = ShapeName(insert, index);
    CLapClock clock;
    ExecSqlite(db.get(), "BEGIN IMMEDIATE");
    for (size_t i = 0; i < stores.size(); ++i) {
        const TableStore &store = stores[i];
        const bool bAside = store.index && index == IndexShape::FilledAfter;
        const bool bWhole = !store.deletion.empty();
        if (bAside) {
            // Books the time so far to the store before index work begins; each later lap likewise
            // closes one kind of work.
            times.store += clock.Lap();
            // With the triggers gone, neither the deletion nor the inserts touch the index.
            for (const auto &[name, sql] : objects[i]->triggers)
                ExecSqlite(db.get(), "DROP TRIGGER " + name);
            // Deleted rows would leave their entries behind without the triggers, so a store that
            // deletes drops the index table and fills it from nothing.
            if (bWhole)
                ExecSqlite(db.get(), "DROP TABLE " + store.index->index);
            times.index += clock.Lap();
        }
        if (bWhole) {
            const SqliteStatement deletion = PrepareSqlite(db.get(), store.deletion);
            for (int p = 0; p < static_cast<int>(store.deletionParams.size()); ++p)
                sqlite3_bind_text(deletion.get(), p + 1, store.deletionParams[p].c_str(), -1, SQLITE_STATIC);
            StepToEnd(db.get(), deletion.get());
        }
        InsertRows(db.get(), *store.rows, insert);
        // A whole store with bIndexBeside commits with its index still missing; the loop after the
        // commit makes it.
        if (bAside && !(bWhole && store.bIndexBeside)) {
            times.store += clock.Lap();
            // A dropped index is filled from rowid 0 on. Otherwise only rows past the old highest
            // rowid are added: with 1000 as the highest before, the fill starts at 1001.
            BuildIndexAgain(db.get(), *store.index, *objects[i], bWhole, bWhole ? 0 : lastRowids[i]);
            times.index += clock.Lap();
        }
    }
    ExecSqlite(db.get(), "COMMIT");
    times.store += clock.Lap();
    for (size_t i = 0; i < stores.size(); ++i) {
        const TableStore &store = stores[i];
        if (!store.index || index != IndexShape::FilledAfter || store.deletion.empty() || !store.bIndexBeside)
            continue;
        // The result is dropped on purpose: the call only restarts the clock, so that the next lap
        // holds nothing but this rebuild.
        clock.Lap();
        ExecSqlite(db.get(), "BEGIN IMMEDIATE");
        BuildIndexAgain(db.get(), *store.index, *objects[i], true, 0);
        ExecSqlite(db.get(), "COMMIT");
        times.indexBeside += clock.Lap();
    }
    return times;
}

StoreTimes StoreCheapest(const std::string &preparedFile, const std::string &scratchFolder,
                         const std::vector<TableStore> &stores)
{
    // The prepared file whole in itself, its log copied in: each way's copy
    // starts from the same file.
    {
        // The inner block closes this handle before the first copy is made.
        const SqliteDb db = OpenSqlite(preparedFile);
        ExecSqlite(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const bool bIndexed =
        std::any_of(stores.begin(), stores.end(), [](const TableStore &store) { return store.index != nullptr; });
    std::optional<StoreTimes> cheapest;
    for (const InsertShape insert : {InsertShape::RowAStatement, InsertShape::ManyRowsAStatement})
        for (const IndexShape index : {IndexShape::RowByRow, IndexShape::FilledAfter}) {
            // Without an index both index shapes would do the same work, so two ways run instead
            // of four.
            if (!bIndexed && index == IndexShape::FilledAfter)
                continue;
            // Clears the whole folder, including log files beside the last copy, which must not
            // meet a fresh file of the same name.
            std::filesystem::remove_all(scratchFolder);
            std::filesystem::create_directories(scratchFolder);
            const std::string copy = (std::filesystem::path(scratchFolder) / "Halvick.dat").string();
            std::filesystem::copy_file(preparedFile, copy);
            const StoreTimes times = StoreRows(copy, stores, insert, index);
            // On equal times the earlier way stays. Seconds() leaves out indexBeside, so the
            // rebuild after the commit has no say in the choice.
            if (!cheapest || times.Seconds() < cheapest->Seconds())
                cheapest = times;
        }
    std::filesystem::remove_all(scratchFolder);
    // Holds a value whenever this is reached, as the row-by-row index shape is not skipped.
    return *cheapest;
}

} // namespace long_step_floors
