// Every way the floors store their rows stores what the plainest way stores
// (a statement a row, the text index kept in step by its triggers): the
// same rows under the same row numbers, and text indexes that are whole,
// count the same entries and find the same rows, over generated mixtures of every kind of value (Korean
// and ASCII texts of both cases, quotes, empty texts, NULL, long texts), for
// a store that replaces rows (the refresh's, its index filled in the store
// or after it) and one that adds rows behind others or into an empty table
// (the restore's).
#include "floor_store.h"

#include "CQDBManager.h"
#include "CppSQLite3.h"
#include "TempFolder.h"
#include "delivered_files.h"
#include "schema_upgrade.h"
#include "text_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace long_step_floors;
namespace fs = std::filesystem;

constexpr char kUser[] = "floor";
constexpr char kOtherUser[] = "other";

// A fresh data file of the program's layout, text indexes and all.
std::string FreshFile(const fs::path &folder)
{
    fs::create_directories(folder);
    const std::string strFolder = folder.string() + "/";
    std::string error;
    EXPECT_TRUE(CreateDeliveredDatabases(strFolder, true, error)) << error;
    CQDBManager db;
    EXPECT_TRUE(db.OpenDB(strFolder, "Halvick.dat", error)) << error;
    db.SetUserID(kUser);
    Fix_Halvick_Table(db);
    Create_MessageSideTables(db);
    Create_TextIndexes(db);
    CppSQLite3Query q;
    EXPECT_TRUE(db.ExecSelect(q, "PRAGMA journal_mode = WAL"));
    return strFolder + "Halvick.dat";
}

TextIndexPlan PlanOf(TextIndexTable table)
{
    const TextIndexLayout &layout = TextIndexOf(table);
    return TextIndexFill(layout.strTable, layout.strIndex, layout.columns, TextIndexEntryValues(layout, ""));
}

// The texts the rows mix, every kind a field may hold.
FloorValue MixedText(int i)
{
    static const std::vector<FloorValue> texts = {
        std::string("홍길동"),
        std::string("Kim \"Q\" O'Neil, abcDEF"),
        std::string(),
        FloorValue(),
        std::string("ABCdef 거래처 상담 메모") + std::string(300, 'x'),
        std::string("010-1234-5678"),
        std::string("줄\r\n바꿈과\t탭"),
    };
    return texts[static_cast<size_t>(i) % texts.size()];
}

FloorRows Calls(const std::string &user, int64_t llFirstNo, int n, int64_t llRecorded)
{
    FloorRows rows{"CallLog",
                   {"szUserID", "nCallLogNo", "nCallDirect", "dtCallTime", "szCallerPhone", "szCalleePhone",
                    "nCallResult", "nCallKind", "szPeerName", "nRecordFlag", "szCallIdForRecord", "bIsRecordFile"},
                   {}};
    for (int i = 0; i < n; ++i) {
        const bool bRecorded = i < llRecorded;
        rows.rows.push_back({user, llFirstNo + i, int64_t{1 + i % 2}, std::string("2026-12-13 05:00:00"),
                             MixedText(i + 1), MixedText(i + 2), int64_t{200}, int64_t{i % 6}, MixedText(i),
                             int64_t{i % 2}, bRecorded ? FloorValue(std::string("rec-") + std::to_string(i))
                                                       : FloorValue(std::string()),
                             int64_t{bRecorded ? 1 : 0}});
    }
    return rows;
}

FloorRows Entries(int nAgType, int64_t llFirstNo, int n)
{
    FloorRows rows{"Address",
                   {"szUserID", "nAgType", "nAgNo", "nArNo", "szArName", "szMobilePhone", "szOfficePhone",
                    "szCompany", "szTeam", "szMemo", "nBirthdayType"},
                   {}};
    for (int i = 0; i < n; ++i)
        rows.rows.push_back({std::string(kUser), int64_t{nAgType}, int64_t{1}, llFirstNo + i, MixedText(i),
                             MixedText(i + 5), MixedText(i + 3), MixedText(i + 1), MixedText(i + 4), MixedText(i + 2),
                             int64_t{i % 3}});
    return rows;
}

// What a table holds, row by row, and what its text index finds.
std::string Dump(const std::string &file, const std::string &table, const std::string &index)
{
    const SqliteDb db = OpenSqlite(file, false);
    std::string dump;
    {
        const SqliteStatement read = PrepareSqlite(db.get(), "SELECT rowid, * FROM " + table + " ORDER BY rowid");
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(read.get()); ++c) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(read.get(), c));
                dump += std::to_string(sqlite3_column_type(read.get(), c)) + ":" + (text ? text : "") + "|";
            }
            dump += "\n";
        }
    }
    for (const char *word : {"길동", "홍길동", "abc", "ABC", "O'Neil", "010", "1234", "상담 메모", "xxxx", "바꿈"}) {
        const SqliteStatement find = PrepareSqlite(
            db.get(), "SELECT rowid FROM " + index + " WHERE " + index + " MATCH ?1 ORDER BY rowid");
        const std::string phrase = "\"" + std::string(word) + "\"";
        sqlite3_bind_text(find.get(), 1, phrase.c_str(), -1, SQLITE_TRANSIENT);
        dump += std::string(word) + ":";
        while (sqlite3_step(find.get()) == SQLITE_ROW)
            dump += " " + std::to_string(sqlite3_column_int64(find.get(), 0));
        dump += "\n";
    }
    // The index's count of its entries and of their tokens (its averages
    // record): an entry made twice shows there, as searches do not show it.
    {
        const SqliteStatement read = PrepareSqlite(db.get(), "SELECT hex(block) FROM " + index + "_data WHERE id = 1");
        while (sqlite3_step(read.get()) == SQLITE_ROW)
            dump += std::string("averages: ") + reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 0));
    }
    ExecSqlite(db.get(), "INSERT INTO " + index + "(" + index + ") VALUES('integrity-check')");
    return dump;
}

struct StoreCase {
    const char *name;
    std::string table, index;
    // Rows stored before (kept or replaced), and the store itself.
    std::vector<FloorRows> before;
    std::string deletion;
    FloorRows rows;
    TextIndexTable indexTable;
    bool bIndexBeside;
};

TEST(FloorStoreTest, EveryWayStoresWhatTheRowByRowWayStores)
{
    const StoreCase cases[] = {
        {"a history replaced, its recorded calls and another user's kept", "CallLog", "CallLog_fts",
         {Calls(kUser, 5000000001, 300, 20), Calls(kOtherUser, 6000000001, 40, 0)},
         "DELETE FROM CallLog WHERE szUserID = ? AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)",
         Calls(kUser, 7000000001, 350, 0), TextIndexTable::CallLog, false},
        {"a history replaced, its index built again after the commit", "CallLog", "CallLog_fts",
         {Calls(kUser, 5000000001, 300, 20), Calls(kOtherUser, 6000000001, 40, 0)},
         "DELETE FROM CallLog WHERE szUserID = ? AND (bIsRecordFile != 1 AND LENGTH(szCallIdForRecord) < 1)",
         Calls(kUser, 7000000001, 350, 0), TextIndexTable::CallLog, true},
        {"a book added behind another", "Address", "Address_fts", {Entries(3, 900001, 250)}, "",
         Entries(1, 100001, 400), TextIndexTable::Address, false},
        {"a book added to an empty table", "Address", "Address_fts", {}, "", Entries(1, 100001, 400),
         TextIndexTable::Address, false},
    };
    const struct {
        InsertShape insert;
        IndexShape index;
    } ways[] = {{InsertShape::RowAStatement, IndexShape::FilledAfter},
                {InsertShape::ManyRowsAStatement, IndexShape::RowByRow},
                {InsertShape::ManyRowsAStatement, IndexShape::FilledAfter}};
    for (const StoreCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("floor_store_test");
        ASSERT_FALSE(folder.Path().empty());
        const std::string prepared = FreshFile(folder.Path() / "prepared");
        const TextIndexPlan plan = PlanOf(c.indexTable);
        for (const FloorRows &rows : c.before)
            StoreRows(prepared, {{{}, {}, &rows, &plan}}, InsertShape::RowAStatement, IndexShape::RowByRow);
        const std::vector<TableStore> store = {{c.deletion, {kUser}, &c.rows, &plan, c.bIndexBeside}};
        const auto copy = [&](const std::string &name) {
            {
                const SqliteDb db = OpenSqlite(prepared);
                ExecSqlite(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
            }
            const fs::path to = folder.Path() / name;
            fs::create_directories(to);
            fs::copy_file(prepared, to / "Halvick.dat");
            return (to / "Halvick.dat").string();
        };
        const std::string plain = copy("plain");
        StoreRows(plain, store, InsertShape::RowAStatement, IndexShape::RowByRow);
        const std::string expected = Dump(plain, c.table, c.index);
        ASSERT_NE(expected.find("길동: "), std::string::npos) << "the plain way's index finds nothing";
        int nWay = 0;
        for (const auto &way : ways) {
            const std::string file = copy("way" + std::to_string(++nWay));
            StoreRows(file, store, way.insert, way.index);
            EXPECT_EQ(Dump(file, c.table, c.index), expected) << "way " << nWay;
        }
        // The cheapest way leaves the prepared file as it was.
        const std::string before = Dump(prepared, c.table, c.index);
        StoreCheapest(prepared, (folder.Path() / "scratch").string(), store);
        EXPECT_EQ(Dump(prepared, c.table, c.index), before);
        EXPECT_FALSE(fs::exists(folder.Path() / "scratch"));
    }
}

} // namespace
