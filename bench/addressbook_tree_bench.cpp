// The address-book tree with 20,000 entries in 500 groups of the personal,
// shared and company books: building the tree model and the rows the window
// draws, against the data layer's raw read of the same trees (target 2x);
// and one search keystroke (search read, model and rows) against the raw
// indexed LIKE query over the same books (target 1.5x).
#include "CAddressbookTreeModel.h"
#include "CQDBManager.h"
#include "bench_folder.h"
#include "schema_upgrade.h"

#include "ratio_reporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kGroups = 500;
constexpr int kEntries = 20000;
const char *const kRootNames[3] = {"개인주소록", "공유주소록", "사내주소록"};
// Matches the entries whose number begins with 19: 19, 190-199, 1900-1999 and 19000-19999, 1,111
// in all. As numbers run on from book to book, 111 of them fall in book 1, none in book 2 and
// 1,000 in book 3.
const char kSearchText[] = "연락처 19";

struct BenchBooks {
    // Declared before db, so the folder exists when the database is opened and is removed only
    // after db is destroyed.
    BenchFolder folder{"hv_ab_bench_"};
    CQDBManager db;

    BenchBooks()
    {
        std::string error;
        db.OpenDB(folder.Path(), "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
        db.SetUserID("bench");
        // One transaction around all the inserts, since SQLite would otherwise commit, and sync,
        // each row by itself.
        CDbTransaction tx(db, "bench");
        int64_t arNo = 0;
        for (int book = 1; book <= 3; ++book) {
            // Book 1 takes the remainder so that the totals come out exact: 168 groups and 6,668
            // entries, against 166 and 6,666 in each of the others.
            const int groups = kGroups / 3 + (book == 1 ? kGroups % 3 : 0);
            const int entries = kEntries / 3 + (book == 1 ? kEntries % 3 : 0);
            for (int g = 1; g <= groups; ++g) {
                CAddressGroupTbData group;
                group.m_nAgType = book;
                group.m_llAgNo = g;
                group.m_strAgName = "그룹 " + std::to_string(g);
                group.m_nExpandFlag = 1;
                db.AddressGroup_Add(group);
            }
            for (int i = 0; i < entries; ++i) {
                CAddressTbData e;
                e.m_nAgType = book;
                // Deals the entries round the groups, numbered from 1: in book 1, i = 167 goes to
                // group 168 and i = 168 to group 1 again, about 40 entries a group.
                e.m_llAgNo = 1 + i % groups;
                e.m_llArNo = ++arNo;
                e.m_strArName = "연락처 " + std::to_string(arNo);
                // The large base keeps the digit count fixed: entry 1 gets 01010000001, entry
                // 20,000 gets 01010020000.
                e.m_strMobilePhone = "010" + std::to_string(10000000 + arNo);
                e.m_strOfficePhone = "02" + std::to_string(3000000 + arNo);
                e.m_strCompany = "회사 " + std::to_string(arNo % 97);
                e.m_nPhonePriority = 1;
                db.Address_Add(e);
            }
        }
        (void)tx.Commit();
    }
};

// Built on the first call and shared by all the benchmarks, which only read it. Each calls this
// before its timed loop, so filling the books is not measured.
BenchBooks &Books()
{
    static BenchBooks books;
    return books;
}

void ReadTrees(CQDBManager &db, CAddressbookTreeInfo (&trees)[3])
{
    for (int book = 1; book <= 3; ++book)
        db.Addressbook_GetRoot(book, kRootNames[book - 1], &trees[book - 1], false);
}

// The baseline for the tree build. The trees are made anew in each round here and in the build, so
// their construction and release weigh on both sides.
void BM_TreeRead_DataLayer(benchmark::State &state)
{
    CQDBManager &db = Books().db;
    for (auto _ : state) {
        CAddressbookTreeInfo trees[3];
        ReadTrees(db, trees);
        benchmark::DoNotOptimize(trees[0].GetAddressCount());
    }
}

// The tree read is timed along with the model, so a ratio of 2.0 leaves the model and its rows
// about as much time as the read itself.
void BM_TreeBuild_ModelAndRows(benchmark::State &state)
{
    CQDBManager &db = Books().db;
    CAddressbookTreeModel model;
    for (auto _ : state) {
        CAddressbookTreeInfo trees[3];
        ReadTrees(db, trees);
        model.Init(&trees[0], &trees[1], &trees[2], 1, 3);
        benchmark::DoNotOptimize(model.VisibleRows().size());
    }
}

void BM_Search_ModelAndRows(benchmark::State &state)
{
    CQDBManager &db = Books().db;
    CAddressbookTreeModel model;
    for (auto _ : state) {
        CAddressbookTreeInfo trees[3];
        for (int book = 1; book <= 3; ++book)
            db.Addressbook_GetRoot_BySearch(book, kSearchText, kRootNames[book - 1], &trees[book - 1]);
        model.Init(&trees[0], &trees[1], &trees[2], 2, 3);
        benchmark::DoNotOptimize(model.VisibleRows().size());
    }
}

// The data layer's part of a keystroke, to tell it from the model's.
void BM_Search_DataLayerOnly(benchmark::State &state)
{
    CQDBManager &db = Books().db;
    for (auto _ : state) {
        CAddressbookTreeInfo trees[3];
        for (int book = 1; book <= 3; ++book)
            db.Addressbook_GetRoot_BySearch(book, kSearchText, kRootNames[book - 1], &trees[book - 1]);
        benchmark::DoNotOptimize(trees[0].GetAddressCount());
    }
}

// Reads over a second connection to the same file, which sees the rows because the fill has
// committed them. The statement is prepared once, outside the timing; binding, stepping and
// reading the columns are timed.
void BM_Search_RawIndexedQuery(benchmark::State &state)
{
    Books();
    sqlite3 *raw = nullptr;
    sqlite3_open(Books().folder.File().c_str(), &raw);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT * FROM Address WHERE szUserID = ? AND nAgType = ? AND ((szArName LIKE ? ESCAPE '\\') "
                       "OR (szMobilePhone LIKE ? ESCAPE '\\') OR (szOfficePhone LIKE ? ESCAPE '\\') OR (szHomePhone "
                       "LIKE ? ESCAPE '\\') OR (szFaxPhone LIKE ? ESCAPE '\\') OR (szCompany LIKE ? ESCAPE '\\') OR "
                       "(szTeam LIKE ? ESCAPE '\\')) ORDER BY nAgNo, szArName",
                       -1, &st, nullptr);
    const std::string pattern = std::string("%") + kSearchText + "%";
    for (auto _ : state) {
        size_t rows = 0;
        for (int book = 1; book <= 3; ++book) {
            // Has to come before the binds: SQLite refuses to bind to a statement that has been
            // stepped and not reset.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, "bench", -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 2, book);
            // Parameters 3 to 9 are the seven LIKE columns. SQLITE_STATIC makes no copy, so
            // pattern has to outlive the stepping.
            for (int p = 3; p <= 9; ++p)
                sqlite3_bind_text(st, p, pattern.c_str(), -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                // Fetches every column as text, so that the raw side also pays for getting the
                // values out and not just for finding the rows.
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                ++rows;
            }
        }
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

} // namespace

BENCHMARK(BM_TreeRead_DataLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeBuild_ModelAndRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_RawIndexedQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_DataLayerOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search_ModelAndRows)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    InitializeForRatios(argc, argv);
    RatioReporter reporter;
    // The names given here are those of the registered functions and have to change with them.
    // BM_Search_DataLayerOnly is in no ratio; its time is only for reading beside the others.
    reporter.AddRatio("tree model and rows, 20,000 entries", "BM_TreeBuild_ModelAndRows", "BM_TreeRead_DataLayer", 2.0,
                      "the data layer's tree read");
    reporter.AddRatio("search keystroke", "BM_Search_ModelAndRows", "BM_Search_RawIndexedQuery", 1.5,
                      "the raw indexed query");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
