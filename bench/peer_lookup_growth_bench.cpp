// How naming a number never seen grows with the call history: the three
// roads that name the other party from the newest call whose number ends
// with it (the caller popup's look-up, the click-to-call announcement and
// the call detail that every call event fetches), with 10,000, 100,000 and
// 1,000,000 calls stored. Each road runs as the program runs it, on a
// number of a new caller each time; for comparison, the search as it was
// written before an index served it (LIKE over every call) on plain
// sqlite3.
//
// Target: each road at 1,000,000 calls within 1.5 times itself at 10,000.
// The two sides of each ratio are timed in turns (the largest history's
// look-up and the smallest's), so that a shared machine's load weighs on
// both alike.
//
// The histories are written into a delivered file as an earlier version
// stored them (one transaction, prepared statements), and the program's own
// start then upgrades it: its lookup and text indexes are built from the
// stored rows, as on a user's PC. Choose the sizes with --sizes=10000,100000
// (all three by default); writing the largest takes about a minute.
#include "CTellaneFake.h"
#include "CTellaneService.h"
#include "HVDTypes.h"
#include "cid_peer_lookup.h"
#include "growth_report.h"
#include "null_service_ui.h"
#include "paired_timing.h"
#include "varied_history.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const char kUser[] = "bench";
const char *const kLine = VariedCallWriter::kLine;
constexpr int kAddressEntries = 1000;

std::vector<int> g_sizes = {10000, 100000, 1000000};

// A caller never seen: the history's numbers all begin with 010, so none
// ends with an 070 number. Each look-up takes the next one.
std::string NewNumber()
{
    static unsigned next = 0;
    char number[16];
    std::snprintf(number, sizeof number, "070%08u", (next++ * 7919u) % 100000000u);
    return number;
}

HVDObject CallOf(const std::string &caller)
{
    HVDCallData call;
    call.SetText("DBID", "9900000000001")
        .SetText("Date", "2026-01-01 09:00:00")
        .SetText("Caller", caller)
        .SetText("Callee", kLine)
        .SetText("Result", "200")
        .SetNumber("Kind", 3);
    return call;
}

// One history of count calls and a thousand address-book entries, stored
// oldest first (as downloads and events add them), then opened and
// upgraded by the program, with the facade the call events and
// click-to-call go through.
struct History {
    explicit History(int count)
        : history("hv_peer_lookup_" + std::to_string(count), kUser, count, [count](sqlite3 *db) { Seed(db, count); }),
          base(history.base), log(base.dir.string() + "/", "HalvickLog")
    {
        CTellaneService::Environment env;
        env.strProgramFolder = base.dir.string() + "/";
        svc = std::make_unique<CTellaneService>(fake, ui, base.db, log, env);
        sqlite3_open_v2((base.dir / "Halvick.dat").c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
    ~History() { sqlite3_close(raw); }

    static void Seed(sqlite3 *db, int count)
    {
        VariedCallWriter calls(db, kUser, count);
        std::mt19937 random(20260114);
        for (int i = 0; i < count; ++i)
            calls.Write(i, random);
        sqlite3_stmt *entry = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO Address (szUserID, nAgType, nAgNo, nArNo, szArName, szMobilePhone) "
                           "VALUES (?1, 1, 0, ?2, ?3, ?4)",
                           -1, &entry, nullptr);
        for (int i = 0; i < kAddressEntries; ++i) {
            const std::string name = "주소" + std::to_string(i), mobile = "0107777" + std::to_string(1000 + i);
            sqlite3_bind_text(entry, 1, kUser, -1, SQLITE_STATIC);
            sqlite3_bind_int(entry, 2, i + 1);
            sqlite3_bind_text(entry, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(entry, 4, mobile.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(entry);
            sqlite3_reset(entry);
        }
        sqlite3_finalize(entry);
    }

    UpgradedHistory history;
    BenchDatabase &base;
    CDailyLog log;
    CTellaneFake fake;
    NullServiceUi ui{kUser};
    std::unique_ptr<CTellaneService> svc;
    sqlite3 *raw = nullptr;
};

History &HistoryOf(int count) { return OnePerSize<History>(count); }

// The roads; each returns how many names it found (0 for a new number).
int Popup(History &h)
{
    const CidPeerName name = CidPeerLookup(h.base.db).FindName(NewNumber(), true, "", "", 0);
    return name.llArNo != 0 || name.strDisplay.find('(') != std::string::npos;
}

int Announcement(History &h)
{
    return !h.svc->ClickToCall().MakeAnnouncement(kLine, NewNumber()).strCalleeName.empty();
}

int CallDetail(History &h)
{
    h.fake.Script(tellane_method::GetCall, TellaneValue::Object(CallOf(NewNumber())));
    CCallLogTbData rec;
    std::string company, spam;
    int spamCount = 0, detail = 0;
    h.svc->CallLog().Tellane_GetCall(9900000000001LL, rec, company, spam, &spamCount, &detail);
    return !rec.m_strPeerName.empty();
}

// The search as it was written before the index: every call of the user
// read, newest first, until one ends with the number.
int ScanRaw(History &h)
{
    static sqlite3_stmt *st = nullptr;
    static sqlite3 *preparedOn = nullptr;
    if (preparedOn != h.raw) {
        sqlite3_finalize(st);
        sqlite3_prepare_v2(h.raw,
                           "SELECT * FROM CallLog WHERE szUserID = ?1 AND ((nCallDirect = 1 AND szCalleePhone LIKE "
                           "?2 ESCAPE '\\') OR (nCallDirect = 2 AND szCallerPhone LIKE ?2 ESCAPE '\\')) "
                           "ORDER BY dtCallTime DESC, nCallLogNo DESC LIMIT 1",
                           -1, &st, nullptr);
        preparedOn = h.raw;
    }
    const std::string like = "%" + NewNumber();
    sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, like.c_str(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++rows;
    sqlite3_reset(st);
    return rows;
}

using Road = int (*)(History &);

History &Sized(benchmark::State &state)
{
    return HistoryOf(static_cast<int>(state.range(0)));
}

void Timed(benchmark::State &state, Road road)
{
    History &h = Sized(state);
    int named = 0;
    for (auto _ : state)
        named += road(h);
    if (named != 0)
        state.SkipWithError("a new number was named");
}

// The largest history's look-up against the smallest's, in turns.
void Growth(benchmark::State &state, Road road)
{
    History &large = HistoryOf(g_sizes.back()), &small = HistoryOf(g_sizes.front());
    int named = 0;
    TimeSidesInTurns(state, {"largest", [&] { named += road(large); }}, {"smallest", [&] { named += road(small); }});
    if (named != 0)
        state.SkipWithError("a new number was named");
}

const std::pair<const char *, Road> kRoads[] = {
    {"Popup", Popup},
    {"Announcement", Announcement},
    {"CallDetail", CallDetail},
};

void Register()
{
    for (const auto &[name, road] : kRoads) {
        auto *b = benchmark::RegisterBenchmark((std::string("BM_") + name).c_str(),
                                               [road = road](benchmark::State &s) { Timed(s, road); });
        for (int size : g_sizes)
            b->Arg(size);
        b->Unit(benchmark::kMicrosecond)->MinTime(1.0);
    }
    auto *scan = benchmark::RegisterBenchmark("BM_ScanRaw", [](benchmark::State &s) { Timed(s, ScanRaw); });
    for (int size : g_sizes)
        scan->Arg(size);
    scan->Unit(benchmark::kMicrosecond);
    if (g_sizes.size() >= 2)
        for (const auto &[name, road] : kRoads)
            benchmark::RegisterBenchmark((std::string("BM_") + name + "_Growth").c_str(),
                                         [road = road](benchmark::State &s) { Growth(s, road); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(2.0);
}

// Prints the run's table and, after it, the ratios the target names. With
// --benchmark_repetitions=N the table holds each benchmark's median.
class GrowthReporter : public GrowthValuesReporter {
public:
    void Print() const
    {
        std::printf("\nlook-up of a new number, time on the clock / processor time (microseconds)\n");
        std::printf("%-8s %21s %21s %21s %21s\n", "calls", "popup", "click-to-call", "call detail",
                    "old LIKE scan (raw)");
        for (int size : g_sizes) {
            std::printf("%-8d", size);
            for (const char *name : {"BM_Popup", "BM_Announcement", "BM_CallDetail", "BM_ScanRaw"})
                std::printf(" %10.1f /%9.1f", Value(name, size, "time"), Value(name, size, "cpu"));
            std::printf("\n");
        }
        if (g_sizes.size() < 2)
            return;
        std::printf("%d calls against %d, in turns (target 1.5x): clock ratio, processor ratio\n", g_sizes.back(),
                    g_sizes.front());
        for (const auto &[name, road] : kRoads)
            std::printf("  %-13s %6.2fx %6.2fx\n", name, Value(std::string("BM_") + name + "_Growth", 0, "ratio"),
                        Value(std::string("BM_") + name + "_Growth", 0, "cpu_ratio"));
    }
};

} // namespace

int main(int argc, char **argv)
{
    return RunGrowthBenchmarks<GrowthReporter>(argc, argv, g_sizes, Register, [](int size) { HistoryOf(size); });
}
