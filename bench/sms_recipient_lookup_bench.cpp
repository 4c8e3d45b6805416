// The compose panel's look-up of a typed number ending (four digits) in an
// address book of 20,000 entries, against the one raw indexed query that
// finds the entry by that ending. Target: within 1.5x. The ratio is printed
// at the end.
#include "CQDBManager.h"
#include "bench_folder.h"
#include "delivered_files.h"
#include "recipient_lookup.h"
#include "schema_upgrade.h"

#include "paired_timing.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kEntries = 20000;
const char kTyped[] = "7321";  // the ending of exactly one entry's mobile number

void Fill(const std::string &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone, szOfficePhone, "
                       "szHomePhone, szFaxPhone) VALUES (?, ?, 0, ?, ?, ?, ?, '', '')",
                       -1, &ins, nullptr);
    for (int i = 0; i < kEntries; ++i) {
        // Names without digits, so that only the numbers can match the typed text.
        const std::string name = std::string("고객") + char('A' + i % 26) + char('A' + i / 26 % 26) +
                                 char('A' + i / 676 % 26);
        char mobile[16], office[16];
        // Endings 0000..9999 twice over, except the one typed, held by one entry.
        const int ending = (i * 7) % 10000;
        std::snprintf(mobile, sizeof mobile, "010%04d%04d", i, i == 12345 ? 7321 : ending == 7321 ? 1 : ending);
        std::snprintf(office, sizeof office, "02%03d%04d", i % 1000, (i * 3) % 10000 == 7321 ? 2 : (i * 3) % 10000);
        sqlite3_bind_text(ins, 1, "bench", -1, SQLITE_STATIC);
        sqlite3_bind_int(ins, 2, 1 + i % 3);
        sqlite3_bind_int(ins, 3, i + 1);
        sqlite3_bind_text(ins, 4, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 5, mobile, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 6, office, -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

struct Book {
    BenchFolder folder{"hv_lookup_bench_"};
    Book()
    {
        CQDBManager db;
        std::string error;
        db.OpenDB(folder.dir.string() + "/", "Halvick.dat", error);
        PrepareDatabaseAtStart(db);
        db.CloseDB();
        Fill(folder.File());
    }
};

Book &SharedBook()
{
    static Book book;
    return book;
}

// The look-up and the raw query take turns and their median times are
// compared: as two benchmarks one after the other they met different loads
// of the shared machine, and their ratio wandered between 1.15 and 2.18.
void BM_Lookup_CascadeAndRaw(benchmark::State &state)
{
    CQDBManager db;
    std::string error;
    db.OpenDB(SharedBook().folder.dir.string() + "/", "Halvick.dat", error);
    db.SetUserID("bench");
    sqlite3 *raw = nullptr;
    sqlite3_open(SharedBook().folder.File().c_str(), &raw);
    sqlite3_stmt *sel = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT nAgType, nArNo, szArName, szMobilePhone FROM Address WHERE szUserID = ? AND "
                       "(szMobilePhone LIKE ? OR szOfficePhone LIKE ? OR szHomePhone LIKE ? OR szFaxPhone LIKE ?) "
                       "ORDER BY nAgType ASC, nArNo DESC LIMIT 1",
                       -1, &sel, nullptr);
    const std::string pattern = std::string("%") + kTyped;
    bool right = true;
    TimeInTurns(
        state, "cascade",
        [&] {
            const auto pick = LookupTypedRecipient(db, kTyped);
            right = right && pick && pick->number == "01012345" "7321";
            benchmark::DoNotOptimize(pick);
        },
        "raw",
        [&] {
            sqlite3_bind_text(sel, 1, "bench", -1, SQLITE_STATIC);
            for (int i = 2; i <= 5; ++i)
                sqlite3_bind_text(sel, i, pattern.c_str(), -1, SQLITE_STATIC);
            right = sqlite3_step(sel) == SQLITE_ROW && right;
            benchmark::DoNotOptimize(sqlite3_column_text(sel, 3));
            sqlite3_reset(sel);
        });
    sqlite3_finalize(sel);
    sqlite3_close(raw);
    if (!right)
        state.SkipWithError("wrong entry or no row");
}

BENCHMARK(BM_Lookup_CascadeAndRaw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    TurnsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("typed ending, 20,000 entries", "BM_Lookup_CascadeAndRaw", "raw SQLite", 1.5);
    benchmark::Shutdown();
    return 0;
}
