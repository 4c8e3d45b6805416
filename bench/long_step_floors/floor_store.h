// Rows written the cheapest ways SQLite allows, in one transaction, into a
// data file of the program's layout: through one prepared statement of a
// row or of many rows, the table's text index kept in step row by row by
// its triggers or filled once after the rows. Each way runs on its own copy
// of the same prepared file, and the cheapest way's time is the floor's.
#pragma once

#include "floor_sqlite.h"

#include <string>
#include <vector>

namespace long_step_floors {

// A table's text index: its table (an FTS5 table, kept in step by triggers
// whose names begin with its own) and the statement that fills it from the
// table's rows after the rowid bound to ?1.
struct TextIndexPlan {
    std::string index;
    std::string fillAfterRowid;
};

// The plan of a table's text index as the program lays it out: the index's
// columns, and the values each row's entry is made from (of the table's own
// columns).
TextIndexPlan TextIndexFill(const std::string &table, const std::string &index,
                            const std::vector<std::string> &columns, const std::string &entryValues);

// One table's part of a store: the rows it replaces deleted first (a
// statement bound to deletionParams; none when empty), then its rows
// inserted.
struct TableStore {
    std::string deletion;
    std::vector<std::string> deletionParams;
    const FloorRows *rows = nullptr;
    // Null for a table without a text index.
    const TextIndexPlan *index = nullptr;
    // The program sets the index of a table it replaces whole aside and
    // builds it again beside once the step has ended: a way that fills it
    // after the rows does so after the commit, in a transaction of its own,
    // outside the store's time.
    bool bIndexBeside = false;
};

enum class InsertShape { RowAStatement, ManyRowsAStatement };
enum class IndexShape { RowByRow, FilledAfter };

struct StoreTimes {
    // The transaction's statements but the text index's own.
    double store = 0;
    // Setting the text index aside and filling it again (FilledAfter).
    double index = 0;
    // Filling it again beside, after the commit (bIndexBeside): not the
    // store's.
    double indexBeside = 0;
    std::string shape;
    double Seconds() const { return store + index; }
};

// The stores in one transaction into the data file at path, in the
// program's journal mode (WAL, its commits not waiting for the disk, as the
// program keeps them while it writes much). A store that deletes rows and
// fills its index after sets the whole index aside and fills it from every
// row; one that only adds rows keeps the index's entries and adds the new
// rows' after them.
StoreTimes StoreRows(const std::string &path, const std::vector<TableStore> &stores, InsertShape insert,
                     IndexShape index);

// Every way run on its own copy of the prepared file (copied into
// scratchFolder, which is emptied), the cheapest way's times.
StoreTimes StoreCheapest(const std::string &preparedFile, const std::string &scratchFolder,
                         const std::vector<TableStore> &stores);

} // namespace long_step_floors
