// A large history of calls of many numbers, written as an earlier version
// stored it and then upgraded by the program's own start, for the
// benchmarks that compare history sizes.
#pragma once

#include "bench_database.h"
#include "schema_upgrade.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>

// Writes the calls of such a history one by one: one every 37 seconds, the
// last at 2026-01-01 00:00, every third outgoing, the other party a random
// mobile number, every fifth incoming one missed, now and then a name.
class VariedCallWriter {
public:
    VariedCallWriter(sqlite3 *db, const char *user, int count)
        : m_user(user), m_first(1767225600 - static_cast<std::time_t>(count) * 37)
    {
        sqlite3_prepare_v2(db,
                           "INSERT INTO CallLog(szUserID, nCallLogNo, nCallDirect, dtCallTime, szCallerPhone, "
                           "szCalleePhone, nCallResult, nCallKind, nAgType, nArNo, szPeerName, nCallMemoNo, "
                           "szCallIdForRecord, nRecordFlag, nRecordUsed, bIsRecordFile, nAiRecord, nAiMemo) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, ?9, 0, '', 0, 0, 0, 0, 0)",
                           -1, &m_call, nullptr);
    }
    ~VariedCallWriter() { sqlite3_finalize(m_call); }
    VariedCallWriter(const VariedCallWriter &) = delete;
    VariedCallWriter &operator=(const VariedCallWriter &) = delete;

    // Call i (numbered 5,000,000,000 + i), its number drawn from random.
    void Write(int i, std::mt19937 &random)
    {
        static const char *const names[] = {"홍길동", "김영희", "", "", "박철수", ""};
        const std::time_t t = m_first + static_cast<std::time_t>(i) * 37;
        std::tm tm{};
        gmtime_r(&t, &tm);
        std::strftime(m_time, sizeof m_time, "%Y-%m-%d %H:%M:%S", &tm);
        std::snprintf(m_peer, sizeof m_peer, "010%08d", static_cast<int>(random() % 100000000));
        m_outgoing = i % 3 == 0;
        sqlite3_bind_text(m_call, 1, m_user, -1, SQLITE_STATIC);
        sqlite3_bind_int64(m_call, 2, 5000000000LL + i);
        sqlite3_bind_int(m_call, 3, m_outgoing ? 1 : 2);
        sqlite3_bind_text(m_call, 4, m_time, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_call, 5, m_outgoing ? kLine : m_peer, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_call, 6, m_outgoing ? m_peer : kLine, -1, SQLITE_STATIC);
        sqlite3_bind_int(m_call, 7, i % 5 == 4 ? 202 : 200);
        sqlite3_bind_int(m_call, 8, m_outgoing ? 2 : (i % 5 == 4 ? 4 : 3));
        sqlite3_bind_text(m_call, 9, names[i % 6], -1, SQLITE_STATIC);
        sqlite3_step(m_call);
        sqlite3_reset(m_call);
    }

    // The user's line, and of the call written last its time, the other
    // party's number and its direction.
    static constexpr const char *kLine = "0212345678";
    const char *Time() const { return m_time; }
    const char *Peer() const { return m_peer; }
    bool Outgoing() const { return m_outgoing; }

private:
    const char *m_user;
    std::time_t m_first;
    sqlite3_stmt *m_call = nullptr;
    char m_time[32] = {};
    char m_peer[16] = {};
    bool m_outgoing = false;
};

// A delivered database brought to the current layout without its indexes
// (a PC whose history an earlier version wrote), filled by seed on a plain
// connection in one transaction, then opened and upgraded by the program:
// its lookup and text indexes are built from the stored rows (with
// textIndexes false, its lookup indexes only, as the program's start leaves
// it before it builds the text indexes). Says on stderr how long the
// writing and the upgrade took.
struct UpgradedHistory {
    UpgradedHistory(const std::string &name, const char *user, int count, const std::function<void(sqlite3 *)> &seed,
                    bool textIndexes = true)
        : base(name, user, false)
    {
        const auto start = std::chrono::steady_clock::now();
        Fix_Halvick_Table(base.db);
        Create_MessageSideTables(base.db);
        base.db.CloseDB();
        sqlite3 *db = nullptr;
        sqlite3_open((base.dir / "Halvick.dat").c_str(), &db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        seed(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const auto seeded = std::chrono::steady_clock::now();
        std::string error;
        base.db.OpenDB(base.dir.string() + "/", "Halvick.dat", error);
        if (textIndexes)
            PrepareDatabaseAtStart(base.db);
        else
            PrepareDatabaseBeforeTextIndexes(base.db);
        base.db.SetUserID(user);
        const auto upgraded = std::chrono::steady_clock::now();
        using ms = std::chrono::milliseconds;
        std::fprintf(stderr, "%s, %d rows: written in %lld ms, upgraded (indexes built) in %lld ms\n", name.c_str(),
                     count, static_cast<long long>(std::chrono::duration_cast<ms>(seeded - start).count()),
                     static_cast<long long>(std::chrono::duration_cast<ms>(upgraded - seeded).count()));
    }

    BenchDatabase base;
};
