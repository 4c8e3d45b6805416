// A history of many calls and messages, written straight into the
// delivered database (filling it is not what the benchmarks measure).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>

// count calls and count messages of the user, one every 37 seconds from
// 2026-01-01 on, numbered from 5,000,000,000.
inline void SeedCallsAndMessages(const std::filesystem::path &database, const char *user, int count)
{
    sqlite3 *db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_exec(db, "begin transaction;", nullptr, nullptr, nullptr);
    sqlite3_stmt *call = nullptr;
    sqlite3_stmt *sms = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO CallLog VALUES(?, ?, 2, DATETIME('2026-01-01', ?), '01012345678', "
                       "'0212345678', 200, 3, 0, 0, '홍길동', 0, NULL, 0, 0, '', 0, 0)",
                       -1, &call, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO SmsLog VALUES(?, ?, 2, DATETIME('2026-01-01', ?), '0212345678', "
                       "'01012345678', '', 1, '안녕하세요 문자 본문입니다', 1200, 3, 0, 0, '', 0, "
                       "DATETIME('2026-01-01', ?))",
                       -1, &sms, nullptr);
    for (int i = 0; i < count; ++i) {
        const std::string offset = "+" + std::to_string(i * 37) + " seconds";
        for (sqlite3_stmt *st : {call, sms}) {
            sqlite3_bind_text(st, 1, user, -1, SQLITE_STATIC);
            sqlite3_bind_int64(st, 2, 5000000000LL + i);
            sqlite3_bind_text(st, 3, offset.c_str(), -1, SQLITE_TRANSIENT);
            if (st == sms)
                sqlite3_bind_text(st, 4, offset.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    sqlite3_finalize(call);
    sqlite3_finalize(sms);
    sqlite3_exec(db, "commit transaction;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
