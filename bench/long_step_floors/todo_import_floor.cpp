#include "todo_import_floor.h"

#include "csv_records.h"
#include "floor_sqlite.h"
#include "floor_store.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace long_step_floors {

namespace {

int64_t HighestMemoNo(const std::string &file, const std::string &user)
{
    const SqliteDb db = OpenSqlite(file, true);
    // MAX over no rows is NULL, which becomes 0, so a user without to-dos starts at 1. An
    // aggregate gives one row even then, so a step without a row is a failure.
    const SqliteStatement read =
        PrepareSqlite(db.get(), "SELECT IFNULL(MAX(nTodoMemoNo), 0) FROM TodoMemo WHERE szUserID = ?");
    sqlite3_bind_text(read.get(), 1, user.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(read.get()) != SQLITE_ROW)
        throw std::runtime_error("the highest to-do number");
    return sqlite3_column_int64(read.get(), 0);
}

} // namespace

FloorParts TodoImportFloor(const TodoImportFloorWork &work)
{
    const int64_t llFirst = HighestMemoNo(work.freshFile, work.user) + 1;
    CLapClock clock;
    std::string text;
    {
        // Opened at its end so that the position gives the size, then wound back to be read in one
        // go.
        std::ifstream in(work.csvFile, std::ios::binary | std::ios::ate);
        text.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
            throw std::runtime_error("the file was not read: " + work.csvFile);
    }
    const double read = clock.Lap();
    std::vector<std::vector<std::string>> records = SplitCsv(text);
    const double split = clock.Lap();
    // One record more than the to-dos, for the heading, which the loop below skips by starting at
    // 1.
    if (records.size() != work.nMemos + 1)
        throw std::runtime_error("the floor read " + std::to_string(records.size()) + " records");
    FloorRows rows{"TodoMemo",
                   {"szUserID", "nTodoMemoNo", "szTodoMemo", "szPeerPhone", "szCallTitle", "nIsPopup", "nBgColorIdx",
                    "nPosX", "nPosY", "nWidth", "nHeight", "dtInsTime", "dtModTime"},
                   {}};
    rows.rows.reserve(work.nMemos);
    for (size_t i = 1; i < records.size(); ++i) {
        std::vector<std::string> &memo = records[i];
        // The seven fields are the text, five numbers and a time; the code below indexes them
        // without further checks.
        if (memo.size() != 7)
            throw std::runtime_error("a to-do of " + std::to_string(memo.size()) + " fields");
        FloorRow &row = rows.rows.emplace_back();
        row.reserve(rows.columns.size());
        // Values go by position, so they must keep the order of the columns above. The first
        // record after the heading (i = 1) gets llFirst itself.
        row.emplace_back(work.user);
        row.emplace_back(llFirst + static_cast<int64_t>(i - 1));
        row.emplace_back(std::move(memo[0]));
        row.emplace_back(std::string());
        row.emplace_back(std::string());
        row.emplace_back(int64_t{0});
        // Fields 1 to 5 fill nBgColorIdx to nHeight; one without a leading number becomes 0.
        for (int k = 1; k <= 5; ++k)
            row.emplace_back(int64_t{std::atoi(memo[k].c_str())});
        // The one time fills both dtInsTime and dtModTime. It is copied first and moved second;
        // the other way round, the copy would be taken from a moved-from string.
        row.emplace_back(memo[6]);
        row.emplace_back(std::move(memo[6]));
    }
    const double build = clock.Lap();
    // The store takes the rows by pointer, and the null plan means no text index.
    const StoreTimes stored = StoreCheapest(work.freshFile, work.scratchFolder, {{{}, {}, &rows, nullptr}});
    return {{"read", read}, {"split", split + build}, {"store", stored.Seconds()}};
}

} // namespace long_step_floors
