/*
 * Has SQLite shrink one connection's page cache; no handle, no work.
 */
#include "db_cache.h"

#include "CQDBManager.h"

#include <sqlite3.h>

void ReleaseDatabaseCache(CQDBManager& db)
{
    if (sqlite3* handle = db.Connection().handle(); handle != nullptr)
        sqlite3_db_release_memory(handle);
}
