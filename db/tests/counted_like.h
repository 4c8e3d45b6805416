// LIKE as the engine's own (sqlite3_strlike is its comparison), counting
// the rows it tests in the int64_t its function is registered with: a
// measure of the rows a search reads.
#pragma once

#include <sqlite3.h>

#include <cstdint>

inline void CountedLike(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    ++*static_cast<int64_t *>(sqlite3_user_data(context));
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    const auto *escape = argc == 3 ? reinterpret_cast<const char *>(sqlite3_value_text(argv[2])) : nullptr;
    if (pattern == nullptr || text == nullptr) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context,
                       sqlite3_strlike(pattern, text, escape != nullptr ? static_cast<unsigned>(*escape) : 0) == 0);
}

// Counts the rows the connection's LIKE tests from now on into *tests.
inline void CountLikeTests(sqlite3 *handle, int64_t *tests)
{
    sqlite3_create_function(handle, "like", 2, SQLITE_UTF8, tests, &CountedLike, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, SQLITE_UTF8, tests, &CountedLike, nullptr, nullptr);
}
