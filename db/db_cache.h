// The database connection's cache of file pages, given back when the
// program goes idle after a long read: counting a long history fills it
// whole, and it would stay full for nothing until the next such read.
#pragma once

class CQDBManager;

// Frees the pages no statement is using; later reads take them from the
// file (the system's cache) again.
void ReleaseDatabaseCache(CQDBManager& db);
